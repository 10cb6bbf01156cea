// The exit's saves, their files made as they make them, and the comparison with the keeper's last
// images.
#include "shell/ExitFiles.h"

#include "core/CashAccountFile.h"
#include "core/ConfigFile.h"
#include "core/CoreStores.h"
#include "core/DMFilter.h"
#include "core/FilterFile.h"
#include "core/ImportsFile.h"
#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/Portfolio.h"
#include "core/SaveProtocol.h"
#include "core/WindowLayoutFile.h"
#include "core/WindowLayouts.h"
#include "platform/Paths.h"
#include "portfolio/PortfolioFile.h"
#include "realtime/RTMarketTable.h"
#include "shell/AppServices.h"
#include "shell/KeyTable.h"
#include "shell/StartupSteps.h"
#include "shell/ToolbarFile.h"
#include "shell/UserToolbars.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace qv {

namespace {

std::vector<FileImage> PortfolioImages()
{
    // Portfolios are taken in chain order, and only user and group portfolios get an image. A
    // portfolio whose number yields no file name is skipped rather than failing the list.
    std::vector<FileImage> files;
    for (Portfolio* p = PortfolioChain(); p; p = p->next) {
        if (p->type != kUserPortfolio && p->type != kGroupPortfolio)
            continue;
        if (std::optional<std::string> name = MakePortfolioFileName(p->number, false))
            files.push_back({*name, BuildPortfolioImage(*p)});
    }
    return files;
}

// The settings as the exit writes them: its first step reads the printer's orientation back, and
// the portfolio save before it notes the current portfolio.
std::vector<FileImage> SettingsImages()
{
    // When configuration saves are not allowed, no image is returned, so the settings file is left
    // out of the comparison.
    if (!ConfigSavesAllowed())
        return {};
    // Both steps run before CurrentConfigImage, so the image holds the orientation and portfolio
    // places they record.
    SyncPrinterOrientation(true);
    NotePortfolioPlaces();
    return {{ConfigurationSavePlan().name, CurrentConfigImage()}};
}

// The setting records travel in "Graph.cfg". The exit first drops the run-time ones (of this
// session alone, which the next start makes afresh); the keeper's image keeps them, so they are
// compared as the keeper makes them.
std::vector<FileImage> LinesAndTextImages()
{
    const KeyedItemStore& lines = LinesAndTextStore();
    // A store with no file name has nothing to write, so it adds no image.
    if (lines.fileName().empty())
        return {};
    // The blob is held until WriteImageWith returns, because the image reads the records through
    // its raw pointer. The store itself is not changed, since it is read through a const
    // reference.
    Blob records = KeyedItemStore::SettingRecordsBlob();
    return {{lines.fileName(), lines.WriteImageWith(KeyedItemStore::kSettingRecordsKey, records.get())}};
}

std::vector<FileImage> PriceCorrectionImages()
{
    const KeyedItemStore& corrections = PriceCorrectionStore();
    if (corrections.fileName().empty())
        return {};
    return {{corrections.fileName(), corrections.WriteImage()}};
}

std::vector<FileImage> ToolbarImages()
{
    // The toolbar file counts only when there are toolbars or key assignments; with both empty
    // there is no image.
    if (ProgramToolbars().toolbars.empty() && KeyTable().empty())
        return {};
    return {{ToolbarSavePlan().name, WriteToolbarFile(ProgramToolbars(), KeyTable())}};
}

std::vector<FileImage> NewsImages()
{
    const auto& news = steps::UpperStartUpSteps().newsCatalogueImage;
    // An unset hook is treated like an empty catalogue, and neither produces an image.
    std::vector<uint8_t> image = news ? news() : std::vector<uint8_t>{};
    if (image.empty())
        return {};
    return {{"data\\News.dat", std::move(image)}};
}

// The store's name as the keeper knows it, and its file below the program folder.
void TellIfUnsaved(bool saved, const std::string& name, const char* file)
{
    if (saved)
        return;
    // The error_code form of exists reports a filesystem error as "missing" rather than throwing
    // during the exit.
    std::error_code ec;
    ReportOwnSave(name, SaveResult::Failed, std::filesystem::exists(AppPath(file), ec));
}

std::vector<ExitSave> MakeExitSaves()
{
    // Entries with an empty images function (the registry value, RTMarket.cfg) are only saved,
    // never compared. The final true marks News.dat as written by the exit alone.
    return {
        {"View.cfg", [] { return std::vector<FileImage>{{WindowLayoutSavePlan().name,
                                                          BuildLayoutFile(LayoutsAsOpen(), -1, std::nullopt)}}; },
         [](bool) { SaveViews(-1); }},
        {"Quorva%03i.por", PortfolioImages, [](bool) { SaveAllPortfolios(true); }},
        {"Filter.cfg",
         [] { return std::vector<FileImage>{{FilterSavePlan().name, BuildFilterFile(FilterList(), CurrentFilter())}}; },
         [](bool exiting) { TellIfUnsaved(SaveFilters(exiting), kFiltersStore, "Filter.cfg"); }},
        {"Data\\Cash.dat", [] { return std::vector<FileImage>{{CashAccountsSavePlan().name, CashAccountsImage()}}; },
         [](bool) { TellIfUnsaved(SaveCashAccounts(), kCashStore, "Data\\Cash.dat"); }},
        {"Quorva.cfg", SettingsImages, [](bool) { SaveConfig(-1); }},
        {"the registry value \"signal\" (a copy of a setting, written with the key at the exit's end)", {},
         [](bool) { steps::SaveSignalSetting(); }},
        {"data\\Imports.dat", [] { return std::vector<FileImage>{{ImportsSavePlan().name, BuildImportsImage()}}; },
         [](bool exiting) { TellIfUnsaved(SaveImports(exiting), kImportsStore, "data\\Imports.dat"); }},
        {"Graph.cfg", LinesAndTextImages,
         [](bool exiting) {
             // The setting records go into the store before Save, just as LinesAndTextImages adds
             // them to its image.
             LinesAndTextStore().StoreSettingRecords();
             LinesAndTextStore().Save(exiting);
         }},
        {"EditPrice.cfg", PriceCorrectionImages, [](bool exiting) { PriceCorrectionStore().Save(exiting); }},
        {"RTMarket.cfg (made from the feed's market definitions)", {},
         [](bool exiting) { SaveProgramMarketTable(exiting); }},
        {"Toolbar.cfg", ToolbarImages, [](bool) { SaveToolbarConfig(); }},
        {"data\\News.dat", NewsImages, [](bool) { steps::SaveNewsDatabase(); }, true},
    };
}

} // namespace

const std::vector<ExitSave>& ExitSaves()
{
    // The table is built once, on the first call, and shared by every later caller.
    static const std::vector<ExitSave> saves = MakeExitSaves();
    return saves;
}

std::vector<FileImage> ExitFileImages()
{
    std::vector<FileImage> files;
    for (const ExitSave& save : ExitSaves()) {
        if (!save.images)
            continue;
        // One save may yield several files (one per portfolio) or none, and all of them are
        // appended in table order.
        for (FileImage& file : save.images())
            files.push_back(std::move(file));
    }
    return files;
}

std::vector<std::string> ExitWouldWriteNew()
{
    // The kept map is copied once, and each image is looked up by its exact name. The string
    // comparison is case-sensitive, so "data\\" and "Data\\" are different names.
    const std::map<std::string, std::vector<uint8_t>> kept = TheStoreKeeper().keptExitFiles();
    std::vector<std::string> faults;
    for (const FileImage& file : ExitFileImages()) {
        auto it = kept.find(file.name);
        // A name the keeper lacks and bytes that differ are reported separately. A matching file
        // adds nothing, and kept files the exit would not write are never reported.
        if (it == kept.end())
            faults.push_back(file.name + " not kept");
        else if (it->second != file.bytes)
            faults.push_back(file.name + " differs");
    }
    return faults;
}

} // namespace qv
