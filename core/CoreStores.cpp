// How each core store makes its image and writes it for the keeper.
#include "core/CoreStores.h"

#include "core/CashAccountFile.h"
#include "core/ConfigFile.h"
#include "core/ConfigInterim.h"
#include "core/DMFilter.h"
#include "core/FilterFile.h"
#include "core/ImportsFile.h"
#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/RegistrySettings.h"
#include "core/StoreKeeper.h"
#include "core/WindowLayoutFile.h"
#include "core/WindowLayouts.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace qv {

namespace {

std::function<void()>& SettingsNoting()
{
    static std::function<void()> note;
    return note;
}

SaveResult Outcome(bool written) { return written ? SaveResult::Saved : SaveResult::Failed; }

// The bytes of a file below the program folder; none when it is not there.
std::function<std::vector<uint8_t>()> FileBytes(std::string name, uint64_t limit)
{
    return [name, limit] { return ReadFileBytes(AppPath(name), limit).value_or(std::vector<uint8_t>{}); };
}

// The exit writes the image whole under another name than the keeper's file.
std::function<std::vector<FileImage>(std::span<const uint8_t>)> ExitWritesAs(std::string name)
{
    return [name](std::span<const uint8_t> image) {
        return std::vector<FileImage>{{name, std::vector<uint8_t>(image.begin(), image.end())}};
    };
}

// Whether any of the files is below the program folder: a failed save then kept it.
std::function<bool()> FileThere(std::vector<std::string> names)
{
    return [names] {
        std::error_code ec;
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return fs::exists(AppPath(name), ec); });
    };
}

// The settings part of the interim copy, its trailer left off.
std::vector<uint8_t> InterimSettingsOnDisk()
{
    std::vector<uint8_t> copy = FileBytes(kSettingsStore, kSettingsFileLimit)();
    copy.resize(copy.size() > kInterimTrailerBytes ? copy.size() - kInterimTrailerBytes : 0);
    return copy;
}

// The image compared is the settings alone; the interim copy's trailer names the "Quorva.cfg" on
// disk and is made as the copy is written. Under "/NC" nothing is written, by the user's wish.
KeptStore SettingsStore()
{
    return {kSettingsStore,
            [] {
                if (SettingsNoting())
                    SettingsNoting()();
                return CurrentConfigImage();
            },
            [](std::span<const uint8_t>) { return ConfigSavesAllowed() ? SaveConfigInterim() : SaveResult::Saved; },
            {}, InterimSettingsOnDisk, ExitWritesAs(ConfigurationSavePlan().name)};
}

// The setting records (share notes, stop-losses, alarms) travel in "Graph.cfg"; the store keeps none
// between saves, so the copy goes into the image only.
KeptStore LinesAndTextKept()
{
    return {kLinesAndTextStore,
            [] {
                Blob records = KeyedItemStore::SettingRecordsBlob();
                return LinesAndTextStore().WriteImageWith(KeyedItemStore::kSettingRecordsKey, records.get());
            },
            [](std::span<const uint8_t> image) { return Outcome(LinesAndTextStore().WriteFile(image)); }, {},
            FileBytes(kLinesAndTextStore, kKeyedStoreFileLimit)};
}

KeptStore PriceCorrectionsKept()
{
    return {kPriceCorrectionsStore, [] { return PriceCorrectionStore().WriteImage(); },
            [](std::span<const uint8_t> image) { return Outcome(PriceCorrectionStore().WriteFile(image)); }, {},
            FileBytes(kPriceCorrectionsStore, kKeyedStoreFileLimit)};
}

KeptStore FiltersStore()
{
    return {kFiltersStore, [] { return BuildFilterFile(FilterList(), CurrentFilter()); },
            [](std::span<const uint8_t> image) { return SaveFileImage(FilterSavePlan(), image); }, {},
            FileBytes(FilterSavePlan().name, kFilterFileLimit)};
}

// The layouts as a save writes them: the current one holds the windows open now.
KeptStore LayoutsStore()
{
    return {kLayoutsStore, [] { return BuildLayoutFile(LayoutsAsOpen(), -1, std::nullopt); },
            [](std::span<const uint8_t> image) { return SaveFileImage(WindowLayoutSavePlan(), image); }, {},
            FileBytes(WindowLayoutSavePlan().name, kLayoutFileLimit)};
}

KeptStore ImportsStore()
{
    return {kImportsStore, [] { return BuildImportsImage(); },
            [](std::span<const uint8_t> image) { return SaveFileImage(ImportsSavePlan(), image); }, {},
            FileBytes(ImportsSavePlan().name, kImportsFileLimit), ExitWritesAs(ImportsSavePlan().name)};
}

// An entry made since the last save goes to the interim copy, which outranks "Cash.dat" at the next
// start; the exit's save writes "Cash.dat" itself.
KeptStore CashStore()
{
    return {kCashStore, [] { return CashAccountsImage(); },
            [](std::span<const uint8_t> image) { return SaveCashImageInterim(image); }, {},
            FileBytes(kInterimCashFile, kCashFileLimit), ExitWritesAs(CashAccountsSavePlan().name)};
}

} // namespace

void SetSettingsNoting(std::function<void()> note) { SettingsNoting() = std::move(note); }

void KeepCoreStores()
{
    // Each with the files its report may say were kept: the settings and the cash accounts have an
    // interim copy beside the file.
    const std::pair<KeptStore, std::vector<std::string>> stores[] = {
        {SettingsStore(), {"Quorva.cfg", kSettingsStore}},
        {LinesAndTextKept(), {kLinesAndTextStore}},
        {PriceCorrectionsKept(), {kPriceCorrectionsStore}},
        {FiltersStore(), {FilterSavePlan().name}},
        {LayoutsStore(), {WindowLayoutSavePlan().name}},
        {ImportsStore(), {ImportsSavePlan().name}},
        {CashStore(), {CashAccountsSavePlan().name, kInterimCashFile}}};
    for (const auto& [store, files] : stores) {
        KeptStore kept = store;
        kept.fileThere = FileThere(files);
        KeepStore(std::move(kept));
    }
    KeepRegistry();
}

} // namespace qv
