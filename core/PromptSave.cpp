// Saving the changed chart files at once: the settings' interim copy, "Graph.cfg" with the
// program's setting records, and "EditPrice.cfg".
#include "core/PromptSave.h"

#include "core/ConfigFile.h"
#include "core/FilterFile.h"
#include "core/KeyedItemStore.h"
#include "core/LinesAndTextFiles.h"
#include "core/SaveProtocol.h"
#include "platform/MessageBox.h"

#include <string>

namespace qv {

namespace {

bool& Enabled()
{
    static bool enabled = false;
    return enabled;
}

// The files whose failure the user has been told of and that have not been written since.
uint32_t& FailuresTold()
{
    static uint32_t told = 0;
    return told;
}

void NoteOutcome(uint32_t file, bool written, const std::string& name)
{
    if (written) {
        FailuresTold() &= ~file;
        return;
    }
    if (FailuresTold() & file)
        return;
    FailuresTold() |= file;
    ShowMessage("Unable to save " + name + ". The previous file has been kept.", {}, MsgButtons::Ok,
                MsgIcon::Exclamation);
}

// The setting records travel in "Graph.cfg" as the exit writes them; the store keeps none between
// saves, so the copy goes into the image only.
bool SaveLinesAndText()
{
    KeyedItemStore& store = LinesAndTextStore();
    Blob records = KeyedItemStore::SettingRecordsBlob();
    return store.WriteFile(store.WriteImageWith(KeyedItemStore::kSettingRecordsKey, records.get()));
}

bool SavePriceCorrections()
{
    KeyedItemStore& store = PriceCorrectionStore();
    return store.WriteFile(store.WriteImage());
}

// The list stays as it is (the exit's own save empties it); a save the user gave up for lack of
// space is no failure to report.
bool SaveFilterList()
{
    return SaveFileImage(FilterSavePlan(), BuildFilterFile(FilterList(), CurrentFilter())) != SaveResult::Failed;
}

} // namespace

void EnablePromptSaves(bool enabled) { Enabled() = enabled; }
bool PromptSavesEnabled() { return Enabled(); }

void SaveChangedFiles(uint32_t files)
{
    if (!Enabled())
        return;
    if (files & kPromptSaveSettings)
        NoteOutcome(kPromptSaveSettings, SaveConfigInterim() != SaveResult::Failed, "Quorva.new");
    if (files & kPromptSaveLinesAndText)
        NoteOutcome(kPromptSaveLinesAndText, SaveLinesAndText(), LinesAndTextStore().fileName());
    if (files & kPromptSavePriceCorrections)
        NoteOutcome(kPromptSavePriceCorrections, SavePriceCorrections(), PriceCorrectionStore().fileName());
    if (files & kPromptSaveFilters)
        NoteOutcome(kPromptSaveFilters, SaveFilterList(), "Filter.cfg");
}

} // namespace qv
