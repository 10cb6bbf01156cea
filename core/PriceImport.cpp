// Turning an import file into an imported item, and keeping references sound when one replaces
// another.
#include "core/PriceImport.h"

#include "core/ImportsFile.h"
#include "core/Memory.h"
#include "core/Portfolio.h"
#include "core/PriceStatistics.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "platform/ByteOrder.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

constexpr uint16_t kClassWordBase = 0x31C0;
// Names are cut to this many characters, and the stream's room is sized for a name this long, so
// any name the import gives still fits.
constexpr size_t kImportNameLimit = 50;
constexpr size_t kNameAt = RecordLayout::Text;
constexpr size_t kSedolAt = 12; // within the price sub-record's stored head
constexpr const char* kTooManyImports = "More than 4000 imports would be created";

// The dialog lives in a function-local static that SetImportNameDialog overwrites; until one is
// set it is empty, and a series that needs a name then ends the run as cancelled.
ImportNameDialog& NameDialog()
{
    static ImportNameDialog dialog;
    return dialog;
}

// Keeps the first messages for the report and counts them all, so that a file of millions of bad
// lines costs no more than its first few.
void Collect(ImportRun& run, std::string text)
{
    // Only the first kCollectedMessages texts are kept, but collectedCount counts every one, so
    // with 8 messages the report shows 5 and "... and 3 more".
    if (run.collected.size() < kCollectedMessages)
        run.collected.push_back(std::move(text));
    ++run.collectedCount;
}

// A message that ends a file's import: shown, or in a folder import collected or left out by the
// error level.
void Tell(ImportRun& run, const std::string& text)
{
    // Outside a folder import, or at error level 2, the box is always shown; a quiet run drops the
    // message at level 0 and collects it at level 1.
    if (run.quiet && run.settings.errorLevel < 2) {
        if (run.settings.errorLevel == 1)
            Collect(run, text);
        return;
    }
    ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// A file not read at all: shown, or in a folder import listed for the end with the reason.
void RefuseFile(ImportRun& run, const std::filesystem::path& path, const std::string& message, const char* reason)
{
    // Skipped files are listed whatever the error level, because SkippedFilesReport reads them at
    // the end.
    if (run.quiet)
        run.skippedFiles.push_back(path.filename().string() + ": " + reason);
    else
        ShowMessage(message, {}, MsgButtons::Ok, MsgIcon::Exclamation);
}

// A bad line: error level 0 skips it unasked, level 1 keeps it for the report at the end, level 2
// asks: OK skips it, Cancel ends the import.
bool LineError(ImportRun& run, const std::filesystem::path& path, const std::string& message)
{
    // Counted even at level 0, but CollectedImportReport stays empty while nothing was collected,
    // so at level 0 this count is never reported.
    ++run.skippedLines;
    if (run.settings.errorLevel == 0)
        return true;
    if (run.settings.errorLevel == 1) {
        Collect(run, path.filename().string() + ": " + message);
        return true;
    }
    // Only Cancel returns false, and it also marks the run cancelled so that the reader stops and
    // the caller sees why.
    if (ShowMessage(message, {}, MsgButtons::OkCancel, MsgIcon::Exclamation) == MsgAnswer::Ok)
        return true;
    run.cancelled = true;
    return false;
}

uint8_t* CopyRecord(std::span<const uint8_t> record, uint16_t id)
{
    // The block is zero-filled, with kImportSpareBytes past the record. It belongs to the
    // imported-item list until ReplaceImportedItem frees it with ProFree.
    auto* block = static_cast<uint8_t*>(ProCalloc(uint32_t(record.size()) + kImportSpareBytes, 1, "Imported item"));
    std::memcpy(block, record.data(), record.size());
    // The id is stamped over the copy, so the record passed in keeps its own bytes.
    StoreU16(block + RecordLayout::Id, id);
    const size_t sub = LoadU16(block + RecordLayout::FirstSubRecord);
    FinishImportedRecord(block, sub, record.size());
    return block;
}

// Links the node before the first whose name, over that name's length, sorts after the new one.
void LinkInNameOrder(RecordListNode* node)
{
    // Only the other name's length is compared. With "ABC" in the list, "ABCD" goes after it. With
    // "ABCD" in the list, "ABC" goes before it, since "ABCD" sorts after "ABC".
    const std::string_view name = GetRecordName(node->record);
    RecordListNode** link = &ImportedItemList;
    while (*link) {
        const std::string_view other = GetRecordName((*link)->record);
        if (other.compare(name.substr(0, other.size())) > 0)
            break;
        link = &(*link)->next;
    }
    node->next = *link;
    *link = node;
}

void Repoint(RecordCursor* entries, size_t slots, const uint8_t* from, uint8_t* to)
{
    // The scan stops at the first slot with no record, at `slots`, or at once when the array is
    // null.
    for (size_t i = 0; entries && i < slots && entries[i].record; ++i)
        if (entries[i].record == from)
            entries[i].record = to;
}

std::string TitleUpToDot(const std::filesystem::path& path)
{
    const std::string file = path.filename().string();
    // The name is cut at the first dot, so "vod.l.csv" gives "vod".
    return file.substr(0, file.find('.'));
}

} // namespace

std::vector<uint8_t> BuildImportedRecord(const std::string& name, const ImportKeywords& k, int16_t scale,
                                         PackedDate firstDate, double lastValue, std::span<const uint8_t> stream)
{
    const size_t n = name.size();
    // The price sub-record starts 32 bytes plus the name's length into the record; everything not
    // stored below stays zero.
    const size_t sub = n + 32;
    std::vector<uint8_t> record(sub + SubRecordLayout::Stream + stream.size(), 0);
    // The length field is 16 bits wide; the record limits checked in ImportOneSeries keep a record
    // under them.
    StoreU16(&record[RecordLayout::Length], uint16_t(record.size()));
    StoreU16(&record[4], uint16_t(kClassWordBase | (k.currency & 7) | ((k.listing & 7) << 3) | ((k.event & 7) << 9)));
    record[6] = 0xFA;
    StoreU16(&record[8], k.nms);
    StoreU16(&record[RecordLayout::FirstSubRecord], uint16_t(sub));
    record[RecordLayout::TextLength] = uint8_t(n);
    std::memcpy(&record[kNameAt], name.data(), n);
    uint8_t* price = &record[sub];
    price[SubRecordLayout::Kind] = k.type;
    StoreF32(price + SubRecordLayout::IssueFigure, k.numShares);
    StoreU16(price + SubRecordLayout::PriceScale, uint16_t(scale));
    StoreU16(price + SubRecordLayout::FirstDate, firstDate);
    StoreU32(price + kSedolAt, k.sedol);
    // The market value is the last value times the share count times 0.01, so a last value of 250
    // with 1,000,000 shares stores 2,500,000.
    StoreF32(price + kStatMarketValue, float(lastValue * k.numShares * 0.01));
    std::memcpy(price + SubRecordLayout::Stream, stream.data(), stream.size());
    return record;
}

RecordListNode* FindImportedItemByName(std::string_view name)
{
    // A linear walk in list order that skips nodes without a record; with duplicate names, the one
    // linked first wins.
    for (RecordListNode* node = ImportedItemList; node; node = node->next)
        if (node->record && GetRecordName(node->record) == name)
            return node;
    return nullptr;
}

uint8_t* AddImportedItem(std::span<const uint8_t> record)
{
    const uint16_t id = NewImportedId();
    // An id of 0 means none is free, and then nothing is allocated or linked.
    if (id == 0) {
        ShowMessage(kTooManyImports, {}, MsgButtons::Ok, MsgIcon::Exclamation);
        return nullptr;
    }
    uint8_t* block = CopyRecord(record, id);
    LinkInNameOrder(NewListNode(block, 0));
    ++ImportedItemCount;
    return block;
}

void RepointRecordEntries(const uint8_t* from, uint8_t* to)
{
    for (Portfolio* p = PortfolioChain(); p; p = p->next)
        Repoint(p->entries, PortfolioEntrySlots(*p), from, to);
    for (ShareList* list = ShareListChain(); list; list = list->next)
        Repoint(list->entries, size_t(list->capacity), from, to);
}

uint8_t* ReplaceImportedItem(RecordListNode* item, std::span<const uint8_t> record)
{
    uint8_t* old = item->record;
    // The copy keeps the old id. It is linked and every entry is moved to it before the old node
    // is unlinked and freed, so no portfolio or share list is left holding a freed record.
    uint8_t* block = CopyRecord(record, RecordId(old));
    LinkInNameOrder(NewListNode(block, 0));
    RepointRecordEntries(old, block);
    RemoveListNode(&ImportedItemList, item);
    ProFree(old);
    return block;
}

void SetImportNameDialog(ImportNameDialog dialog) { NameDialog() = std::move(dialog); }

std::string CollectedImportReport(const ImportRun& run)
{
    // An empty result tells the caller there is no report to show.
    if (run.collectedCount == 0)
        return {};
    std::string text = "Errors found while importing:";
    if (run.skippedLines > 0)
        text += "\n\n" + std::to_string(run.skippedLines) + (run.skippedLines == 1 ? " line" : " lines") +
                " could not be imported";
    for (const std::string& message : run.collected)
        text += "\n\n" + message;
    if (run.collectedCount > run.collected.size())
        text += "\n\n... and " + std::to_string(run.collectedCount - run.collected.size()) + " more";
    return text;
}

std::string SkippedFilesReport(const ImportRun& run)
{
    if (run.skippedFiles.empty())
        return {};
    const size_t count = run.skippedFiles.size();
    std::string text = count == 1 ? "1 file was not imported:" : std::to_string(count) + " files were not imported:";
    text += "\n";
    // With 13 skipped files, the first 10 are named, followed by "... and 3 more".
    constexpr size_t kNamed = 10;
    for (size_t i = 0; i < count && i < kNamed; ++i)
        text += "\n" + run.skippedFiles[i];
    if (count > kNamed)
        text += "\n... and " + std::to_string(count - kNamed) + " more";
    return text;
}

namespace {

// One series of the file as an imported item; true when the caller should stop.
bool ImportOneSeries(ImportSeries& series, const std::filesystem::path& path, ImportRun& run)
{
    const std::string shownPath = path.string();
    // The values must read back as they are: a range too wide for any scale, or a value the scale
    // would lose, is refused whole.
    const std::optional<int16_t> scale = ChooseImportScale(series.days);
    // A series with any full day may use the larger record limit at the size check below.
    const bool fullDays =
        std::any_of(series.days.begin(), series.days.end(), [](const ImportDay& day) { return day.full(); });
    // The stream's room in the largest record, whatever name the item is given.
    const size_t room = kImportFullRecordLimit - (kImportNameLimit + 32 + SubRecordLayout::Stream);
    const std::optional<std::vector<uint8_t>> stream =
        scale ? EncodeImportStream(series.days, *scale, room) : std::nullopt;
    if (!stream) {
        Tell(run, "Prices too large\n\n" + shownPath);
        return true;
    }
    // A file without a name line can take its file's title, if the settings say so, before the
    // user is asked.
    if (series.name.empty() && run.settings.fileNameForShare)
        series.name = TitleUpToDot(path).substr(0, kImportNameLimit);
    if (series.name.empty()) {
        // A missing dialog, a cancel or an empty answer all end the whole run as cancelled.
        std::optional<std::string> typed = NameDialog() ? NameDialog()(path.filename().string()) : std::nullopt;
        if (!typed || typed->empty()) {
            run.cancelled = true;
            return true;
        }
        series.name = typed->substr(0, kImportNameLimit);
    }
    // `days` is never empty here, because ImportPriceFile drops empty series; the first date and
    // the last close come from its two ends.
    const std::vector<uint8_t> record = BuildImportedRecord(series.name, series.keywords, *scale,
                                                            series.days.front().date, series.days.back().value, *stream);
    // A series of closes alone is held to 30000 bytes, even though its stream was sized for the
    // larger limit.
    if (record.size() > ImportRecordLimit(fullDays)) {
        Tell(run, "Too much data...\n\n" + shownPath + " was not imported");
        return true;
    }
    // Without the replace setting, a second item of the same name is added beside the first.
    RecordListNode* existing = run.settings.replace ? FindImportedItemByName(series.name) : nullptr;
    uint8_t* made = existing ? ReplaceImportedItem(existing, record) : AddImportedItem(record);
    // A null result comes only from AddImportedItem, which has already shown its message.
    if (!made)
        return true;
    // createdIds gathers every series of this file, because ImportPriceFile clears it once at the
    // start.
    run.createdId = RecordId(made);
    run.createdIds.push_back(run.createdId);
    return false;
}

} // namespace

bool ImportPriceFile(const std::filesystem::path& path, ImportRun& run)
{
    run.createdId = 0;
    run.createdIds.clear();
    const std::string shownPath = path.string();
    // The read is capped at kImportTextLimit; a larger file comes back as TooLarge and is refused
    // whole.
    FileRead file = ReadRegularFile(path, kImportTextLimit);
    if (file.error == FileReadError::TooLarge) {
        RefuseFile(run, path, "Too much data...\n\n" + shownPath + " was not imported", "too large to import");
        return true;
    }
    if (file.error == FileReadError::NotRegular) {
        RefuseFile(run, path, "Unable to import " + shownPath + "\nIt is not an ordinary file (a pipe, a device or a folder)",
                   "not an ordinary file (a pipe, a device or a folder)");
        return true;
    }
    if (file.error != FileReadError::None) {
        RefuseFile(run, path, "Unable to open Import file\n\n" + shownPath, "it could not be opened");
        return true;
    }
    std::vector<ImportSeries> all;
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    auto lineError = [&](const std::string& message) { return LineError(run, path, message); };
    ImportTextResult read = ReadImportText(text, run.settings, shownPath, lineError, all, run.progress);
    // The series hold their own values, so the file's bytes are released before the items are
    // built.
    file.bytes = {};
    if (read == ImportTextResult::Cancelled) {
        run.cancelled = true;
        return true;
    }
    if (read == ImportTextResult::TooManyItems) {
        Tell(run, kTooManyImports);
        return true;
    }
    // A series whose lines all had missing values has no days and is dropped, not imported empty.
    std::erase_if(all, [](const ImportSeries& series) { return series.days.empty(); });
    if (read == ImportTextResult::NoDays || all.empty()) {
        const std::string message = "Unable to import " + shownPath + "\nCheck the settings in Import Options";
        // A folder import returns false here so that the next file is still tried; a single import
        // lets Cancel stop the caller.
        if (run.quiet) {
            Tell(run, message);
            return false;
        }
        run.cancelled = ShowMessage(message, {}, MsgButtons::OkCancel, MsgIcon::Exclamation) != MsgAnswer::Ok;
        return run.cancelled;
    }
    // The first series that fails stops the rest, and the series already imported from this file
    // stay in the list.
    for (ImportSeries& series : all)
        if (ImportOneSeries(series, path, run))
            return true;
    return false;
}

} // namespace qv
