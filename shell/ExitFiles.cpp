// The exit's files made as its saves make them, compared with the keeper's last images.
#include "shell/ExitFiles.h"

#include "core/CashAccountFile.h"
#include "core/ConfigFile.h"
#include "core/DMFilter.h"
#include "core/FilterFile.h"
#include "core/ImportsFile.h"
#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/Portfolio.h"
#include "core/SaveProtocol.h"
#include "core/WindowLayoutFile.h"
#include "core/WindowLayouts.h"
#include "portfolio/PortfolioFile.h"
#include "shell/AppServices.h"
#include "shell/KeyTable.h"
#include "shell/StartupSteps.h"
#include "shell/ToolbarFile.h"
#include "shell/UserToolbars.h"

#include <optional>

namespace qv {

namespace {

void AddPortfolios(std::vector<FileImage>& files)
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next) {
        if (p->type != kUserPortfolio && p->type != kGroupPortfolio)
            continue;
        if (std::optional<std::string> name = MakePortfolioFileName(p->number, false))
            files.push_back({*name, BuildPortfolioImage(*p)});
    }
}

// The settings as the exit writes them: its first step reads the printer's orientation back, and
// the portfolio save before it notes the current portfolio.
void AddSettings(std::vector<FileImage>& files)
{
    if (!ConfigSavesAllowed())
        return;
    SyncPrinterOrientation(true);
    NotePortfolioPlaces();
    files.push_back({ConfigurationSavePlan().name, CurrentConfigImage()});
}

// The setting records travel in "Graph.cfg". The exit first drops the run-time ones (of this
// session alone, which the next start makes afresh); the keeper's image keeps them, so they are
// compared as the keeper makes them.
void AddKeyedStores(std::vector<FileImage>& files)
{
    if (const KeyedItemStore& lines = LinesAndTextStore(); !lines.fileName().empty()) {
        Blob records = KeyedItemStore::SettingRecordsBlob();
        files.push_back({lines.fileName(), lines.WriteImageWith(KeyedItemStore::kSettingRecordsKey, records.get())});
    }
    if (const KeyedItemStore& corrections = PriceCorrectionStore(); !corrections.fileName().empty())
        files.push_back({corrections.fileName(), corrections.WriteImage()});
}

} // namespace

std::vector<FileImage> ExitFileImages()
{
    std::vector<FileImage> files;
    files.push_back({WindowLayoutSavePlan().name, BuildLayoutFile(LayoutsAsOpen(), -1, std::nullopt)});
    AddPortfolios(files);
    files.push_back({FilterSavePlan().name, BuildFilterFile(FilterList(), CurrentFilter())});
    files.push_back({CashAccountsSavePlan().name, CashAccountsImage()});
    AddSettings(files);
    files.push_back({ImportsSavePlan().name, BuildImportsImage()});
    AddKeyedStores(files);
    if (!ProgramToolbars().toolbars.empty() || !KeyTable().empty())
        files.push_back({ToolbarSavePlan().name, WriteToolbarFile(ProgramToolbars(), KeyTable())});
    if (const auto& news = steps::UpperStartUpSteps().newsCatalogueImage)
        if (std::vector<uint8_t> image = news(); !image.empty())
            files.push_back({"data\\News.dat", std::move(image)});
    return files;
}

std::vector<std::string> ExitWouldWriteNew()
{
    const std::map<std::string, std::vector<uint8_t>> kept = TheStoreKeeper().keptExitFiles();
    std::vector<std::string> faults;
    for (const FileImage& file : ExitFileImages()) {
        auto it = kept.find(file.name);
        if (it == kept.end())
            faults.push_back(file.name + " not kept");
        else if (it->second != file.bytes)
            faults.push_back(file.name + " differs");
    }
    return faults;
}

} // namespace qv
