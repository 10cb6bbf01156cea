// How the keeper sees the portfolio files: one image made of every portfolio's, and a write that
// goes only to the portfolios whose own image changed.
#include "portfolio/PortfolioKeeping.h"

#include "core/CoreStores.h"
#include "core/Portfolio.h"
#include "core/StoreKeeper.h"
#include "platform/ByteOrder.h"
#include "portfolio/PortfolioFile.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv {

namespace {

using Images = std::map<uint16_t, std::vector<uint8_t>>;

// Each portfolio's image as last written or read.
Images& Written()
{
    static Images images;
    return images;
}

bool HasFile(const Portfolio& p) { return p.type == kUserPortfolio || p.type == kGroupPortfolio; }

Images CurrentImages()
{
    Images images;
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        if (HasFile(*p))
            images[p->number] = BuildPortfolioImage(*p);
    return images;
}

// Number, length and image of each portfolio, one after another.
std::vector<uint8_t> Joined(const Images& images)
{
    ByteWriter out;
    for (const auto& [number, image] : images) {
        out.u16(number);
        out.u32(uint32_t(image.size()));
        out.bytes(image.data(), image.size());
    }
    return out.take();
}

// The final file of each portfolio in the joined image, as the exit writes it.
std::vector<FileImage> FinalFiles(std::span<const uint8_t> joined)
{
    std::vector<FileImage> files;
    ByteReader in(joined);
    uint16_t number = 0;
    uint32_t length = 0;
    while (in.u16(number) && in.u32(length)) {
        std::vector<uint8_t> image(length);
        if (!in.bytes(image.data(), length))
            break;
        if (std::optional<std::string> name = MakePortfolioFileName(number, false))
            files.push_back({*name, std::move(image)});
    }
    return files;
}

SaveResult WriteChanged()
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next) {
        if (!HasFile(*p))
            continue;
        auto written = Written().find(p->number);
        if (written != Written().end() && written->second == BuildPortfolioImage(*p))
            continue;
        if (!WritePortfolioInterimCopy(p))
            return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

} // namespace

void KeepPortfolios()
{
    SetSettingsNoting(NotePortfolioPlaces);
    KeepStore({kPortfoliosStore, [] { return Joined(CurrentImages()); },
               [](std::span<const uint8_t>) { return WriteChanged(); },
               [] {
                   // Keeping starts with the portfolios as they were read.
                   Written() = CurrentImages();
                   return Joined(Written());
               },
               {}, FinalFiles});
}

void NotePortfolioWritten(uint16_t number, std::span<const uint8_t> image)
{
    Written()[number].assign(image.begin(), image.end());
}

void NotePortfolioFilesGone(uint16_t number)
{
    Written().erase(number);
    // A portfolio brought back within the same keep leaves the joined image as it was.
    TheStoreKeeper().markUnwritten(kPortfoliosStore);
}

} // namespace qv
