// Column commands on a share list's layout.
#include "lists/ListColumnCommands.h"

#include "core/ColumnDef.h"
#include "core/Memory.h"
#include "core/ShareList.h"
#include "lists/ColumnCatalogues.h"
#include "lists/ListSettings.h"
#include "lists/RowSort.h"
#include "platform/MessageBox.h"
#include "shell/PortfolioAdd.h"
#include "shell/ViewGroups.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace qv {
namespace {

int MarketOf(const ShareList* list, int kind)
{
    // Only a trade list keys its layout by market; every other kind uses market 0.
    return kind == kListKindTrades ? list->tradeMarket : 0;
}

// The magnitude is column + 1 and the sign is the direction. For example, -3 becomes column 2
// descending, and 0 becomes column -1 ascending.
void SetSignedSort(ShareList* list, int signedSort)
{
    list->sortColumn = (signedSort < 0 ? -signedSort : signedSort) - 1;
    list->sortDirection = signedSort < 0 ? -1 : 1;
}

// Copies the builder's new layout into a fresh block and installs it for the list's kind, setting
// and market. When the builder returns nothing, the edit was refused and the layout and sort stay
// unchanged.
bool Install(ShareList* list, int kind, const std::optional<std::vector<uint8_t>>& layout)
{
    if (!layout)
        return false;
    auto* buffer = static_cast<uint8_t*>(ProCalloc(uint32_t(layout->size()), 1, "column layout"));
    std::memcpy(buffer, layout->data(), layout->size());
    const uint8_t* old = SettingLayout(kind, list->tableSetting, MarketOf(list, kind));
    if (list->columnLayout != old)
        list->columnLayout = old;
    SetLayoutPointer(list, kind, buffer);
    // The setting's layout is read back after the swap, so the list's cached pointer names the
    // newly installed block.
    list->columnLayout = SettingLayout(kind, list->tableSetting, MarketOf(list, kind));
    return true;
}

// An out-of-range position means append. With 5 columns, insertAt -1 or 9 both resolve to 5.
int ResolvedInsertion(const ShareList* list, int kind, int insertAt)
{
    const int count = ListColumnCount(list, kind);
    return insertAt < 0 || insertAt > count ? count : insertAt;
}

void AfterInsert(ShareList* list, int kind, int at)
{
    // SortAfterInsert gives the signed sort renumbered for a column added at `at`. The setting is
    // written only when the result differs from the current sort.
    const int before = ListSignedSort(list);
    const int after = SortAfterInsert(before, at);
    if (after != before) {
        SetSignedSort(list, after);
        StoreSortColumn(list, kind);
    }
    RedrawListViews(list, kind);
}

} // namespace

// Returns an empty span when there is no list or no layout. Otherwise the span is cut to the
// length ValidateColumnLayout accepts within the allocated block.
std::span<const uint8_t> ListLayout(const ShareList* list, int kind)
{
    if (!list)
        return {};
    const uint8_t* layout = SettingLayout(kind, list->tableSetting, MarketOf(list, kind));
    if (!layout)
        return {};
    const size_t n = ValidateColumnLayout({layout, ProBlockSize(layout)});
    return {layout, n};
}

int ListColumnCount(const ShareList* list, int kind)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    return layout.empty() ? 0 : CountColumnDefs(layout.data());
}

int ListSignedSort(const ShareList* list)
{
    // This is the inverse of SetSignedSort: column 2 descending gives -3, and the unsorted column
    // -1 gives 0.
    return (list->sortColumn + 1) * (list->sortDirection < 0 ? -1 : 1);
}

void RedrawListViews(ShareList* list, int kind)
{
    // The views of the layout rebuild their headings, then everything of the kind and setting redraws.
    constexpr uint32_t kListChangedMessage = 0x445;
    SendMessageToAllViews(kListChangedMessage, 0, 0, false, list->family, kind, list->tableSetting);
    InvalidateMatchingViews(ShareListChain(), false, kind, list->tableSetting, 0xFFFFFFFF, nullptr);
}

bool AddListColumn(ShareList* list, int kind, std::span<const uint8_t> templ, const AddColumnRequest& request)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    if (layout.empty())
        return false;
    // The position is resolved against the old layout, before Install changes the column count.
    const int at = ResolvedInsertion(list, kind, request.insertAt);
    if (!Install(list, kind, AddTemplateColumn(layout, templ, request)))
        return false;
    AfterInsert(list, kind, at);
    return true;
}

// Returns a copy of the record. Only an intraday record long enough to hold the form byte after
// the intraday word is adjusted; any other record comes back unchanged.
std::vector<uint8_t> PreparedIntradayColumn(std::span<const uint8_t> record)
{
    std::vector<uint8_t> out(record.begin(), record.end());
    constexpr size_t kForm = ColumnDefLayout::IntradayWord + 1;
    if (out.size() <= kForm || out[ColumnDefLayout::Kind] != kColumnIntraday)
        return out;
    // Bit 0x20 is masked off before comparing the form, so 0x21 is treated as form 1.
    const uint8_t form = out[kForm] & uint8_t(~0x20);
    // Percentages from the open or the close show their zero as "0".
    if (form == 1 || form == 2)
        out[ColumnDefLayout::FormatA] = 1;
    const uint8_t code = out[ColumnDefLayout::FieldCode];
    const bool change = form == 1 || form == 2 || form == 5 || form == 6;
    // A 'K' field in a change form (1, 2, 5 or 6), or an 'I' field in form 0, gets bit 0x10 set in
    // its alignment byte.
    if ((code == 'K' && change) || (code == 'I' && form == 0))
        out[ColumnDefLayout::Align] |= 0x10;
    return out;
}

bool InsertListColumn(ShareList* list, int kind, std::span<const uint8_t> given, int insertAt, int pointSize, int dpi)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    if (layout.empty())
        return false;
    const std::vector<uint8_t> record = PreparedIntradayColumn(given);
    const int at = ResolvedInsertion(list, kind, insertAt);
    // The builder receives the caller's raw position, while the resolved `at` is used only to
    // renumber the sort.
    if (!Install(list, kind, InsertColumnRecord(layout, record, insertAt, pointSize, dpi)))
        return false;
    AfterInsert(list, kind, at);
    return true;
}

bool AddListFieldColumn(ShareList* list, int kind, uint8_t code, bool narrow, int insertAt, int pointSize, int dpi)
{
    // The field record is built first and then goes through the same template path as any added
    // column.
    const std::vector<uint8_t> record = FieldColumnRecord(code, narrow);
    AddColumnRequest request;
    request.insertAt = insertAt;
    request.pointSize = pointSize;
    request.dpi = dpi;
    return AddListColumn(list, kind, record, request);
}

bool AddListRecord(ShareList* list, int kind, std::span<const uint8_t> record, int insertAt)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    if (layout.empty())
        return false;
    const int at = ResolvedInsertion(list, kind, insertAt);
    if (!Install(list, kind, InsertRecordAsIs(layout, record, insertAt)))
        return false;
    AfterInsert(list, kind, at);
    return true;
}

bool AddHighLowColumn(ShareList* list, int kind, const HighLowChoice& choice, AddColumnRequest request)
{
    // Each share-family measure starts a pair of catalogue templates, and the side picks within
    // the pair. For example, measure 2 with side 1 gives template 55. Out-of-range measures are
    // clamped to 0..3.
    static constexpr int kShareTemplates[] = {19, 52, 54, 63};
    const int measure = std::clamp(choice.measure, 0, 3);
    const int side = choice.side != 0 ? 1 : 0;
    if (choice.family == 0) {
        // Share templates take no parameters. `request` is a copy, so clearing these fields does
        // not touch the caller's request.
        request.parameter1 = request.parameter2 = 0;
        return AddListColumn(list, kind, CatalogueTemplate(Catalogue::Shares, kShareTemplates[measure] + side), request);
    }
    request.parameter1 = choice.parameter1;
    request.parameter2 = choice.parameter2;
    // High-low templates are numbered measure * 2 + side, so measure 3 with side 1 gives 7.
    return AddListColumn(list, kind, CatalogueTemplate(Catalogue::HighLow, measure * 2 + side), request);
}

bool RemoveListColumn(ShareList* list, int kind, int column)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    // The other lists on the table: their own sorts name columns of the same layout.
    std::vector<ShareList*> sharing;
    // These lists are collected before Install, while `layout.data()` still names the block the
    // other lists point at.
    for (ShareList* l = ShareListChain(); l; l = l->next)
        if (l != list && !layout.empty() && l->columnLayout == layout.data())
            sharing.push_back(l);
    if (!Install(list, kind, RemoveColumn(layout, column)))
        return false;
    bool unsorted = false;
    // SortAfterRemove renumbers this list's sort for the removed column and reports through
    // `unsorted`.
    SetSignedSort(list, SortAfterRemove(ListSignedSort(list), column, unsorted));
    StoreSortColumn(list, kind);
    // The rows are not sorted by anything shown: no triangle here, and the setting keeps "unsorted"
    // (0), so that a list filled again or after a restart draws none on column 0 either.
    if (unsorted) {
        list->unsortedMark = 1;
        SetSettingSort(kind, list->tableSetting, MarketOf(list, kind), 0);
    }
    // Every other window on the table keeps its rows and marks the column they are sorted by, or
    // none when that column went.
    for (ShareList* other : sharing) {
        bool otherUnsorted = false;
        // The other lists' sorts are renumbered in memory only. Just this list's sort is stored to
        // the setting.
        SetSignedSort(other, SortAfterRemove(ListSignedSort(other), column, otherUnsorted));
        if (otherUnsorted)
            other->unsortedMark = 1;
    }
    RedrawListViews(list, kind);
    return true;
}

bool MoveListColumn(ShareList* list, int kind, int from, int to)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    // A move onto itself is refused before any layout work is done.
    if (from == to || !Install(list, kind, MoveColumn(layout, from, to)))
        return false;
    const int count = ListColumnCount(list, kind);
    // The target is clamped to the last column, so moving to 9 in a 6-column layout lands at 5.
    SetSignedSort(list, SortAfterMove(ListSignedSort(list), from, std::min(to, count - 1)));
    StoreSortColumn(list, kind);
    RedrawListViews(list, kind);
    return true;
}

bool RetitleListColumn(ShareList* list, int kind, int column, std::string_view title, std::string_view defaultHeading)
{
    // Retitling does not change column order, so the sort is left alone and only the views are
    // redrawn.
    if (!Install(list, kind, RetitleColumn(ListLayout(list, kind), column, title, defaultHeading)))
        return false;
    RedrawListViews(list, kind);
    return true;
}

bool SetListColumnWidth(ShareList* list, int kind, int column, int width)
{
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    // The width is edited in place on the current block rather than through a copied layout, so
    // the column index is bounds-checked here first.
    if (layout.empty() || column < 0 || column >= CountColumnDefs(layout.data()))
        return false;
    SetColumnWidth(GetColumnDef(const_cast<uint8_t*>(layout.data()), column), width);
    // KeepLayoutEdit records the in-place change, because Install is not used for it.
    KeepLayoutEdit(list, kind);
    RedrawListViews(list, kind);
    return true;
}

NotesAnswer AskNotesRemoval(int otherColumns)
{
    const MsgAnswer first = ShowMessage("Do you want to delete all attached notes?", {}, MsgButtons::YesNoCancel, MsgIcon::Question, 1);
    if (first == MsgAnswer::Cancel)
        return NotesAnswer::Cancel;
    // Any answer other than Yes or Cancel keeps the notes.
    if (first != MsgAnswer::Yes)
        return NotesAnswer::Keep;
    // When no other column uses these notes, the first answer is final.
    if (otherColumns == 0)
        return NotesAnswer::Delete;
    const std::string text = "This will delete notes used in " + std::to_string(otherColumns)
        + " other columns.\n\nAre you sure you want to delete these notes?";
    const MsgAnswer second = ShowMessage(text, {}, MsgButtons::YesNoCancel, MsgIcon::Question, 1);
    if (second == MsgAnswer::Cancel)
        return NotesAnswer::Cancel;
    return second == MsgAnswer::Yes ? NotesAnswer::Delete : NotesAnswer::Keep;
}

// Counts note columns with this note number in every setting of the kind, skipping `excluded`. A
// record shorter than kColumnDefBytes is skipped before its kind is read.
int CountOtherNoteColumns(int kind, int noteNumber, const uint8_t* excluded)
{
    int count = 0;
    for (int setting = 0; setting < kListSettings; ++setting) {
        const uint8_t* layout = SettingLayout(kind, setting);
        if (!layout)
            continue;
        for (int c = 0; c < CountColumnDefs(layout); ++c) {
            const uint8_t* def = GetColumnDef(layout, c);
            if (def != excluded && def[0] >= kColumnDefBytes && ColumnDefKind(def) == kColumnNote && def[ColumnDefLayout::FormatA] == noteNumber)
                ++count;
        }
    }
    return count;
}

void SortListColumn(ShareList* list, int kind, int signedSort)
{
    // The rows are sorted first, then the new sort is recorded, stored and shown.
    SortRows(list, signedSort, true);
    SetSignedSort(list, signedSort);
    StoreSortColumn(list, kind);
    RedrawListViews(list, kind);
}

} // namespace qv
