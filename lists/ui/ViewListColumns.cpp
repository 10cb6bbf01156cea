// The list view's interaction: columns under the cursor, the context menus, the column and format
// commands, the mouse (selection, resize and move drags, double clicks, links), keys and the wheel.
#include "lists/ui/ViewListBase.h"

#include "core/ColumnDef.h"
#include "core/Document.h"
#include "core/PackedPen.h"
#include "core/ui/PenSelect.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/ShareList.h"
#include "core/ShareNotes.h"
#include "lists/AddColumnCommands.h"
#include "lists/ColumnCatalogues.h"
#include "lists/ColumnEdit.h"
#include "lists/ColumnFormatCommands.h"
#include "lists/ColumnHeading.h"
#include "lists/ColumnMenu.h"
#include "lists/ListColumnCommands.h"
#include "lists/ListSettings.h"
#include "lists/ListRows.h"
#include "lists/ListStyle.h"
#include "lists/RowSort.h"
#include "lists/ListViewOptions.h"
#include "lists/ui/ColumnDialogs.h"
#include "lists/ui/ListViewSeams.h"
#include "platform/Beep.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"
#include "resources/MessageIds.h"
#include "shell/CompanyLinks.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ListTipRules.h"
#include "shell/ViewGroups.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/PopupListTip.h"
#include "shell/ui/MenuGuard.h"
#include "shell/ui/SoftMenuQt.h"
#include "views/CommandUpdate.h"
#include "views/FrameState.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <array>

namespace qv {
namespace {

using namespace ColumnCommand;

// Upper bound on a list's columns for adding. UpdateListCommand greys add commands once the count
// reaches it, RunAddColumnCommand reports the command handled without adding, and the intraday
// callback refuses further records.
constexpr int kMaxColumnsForAdd = 120;
// Pixels the pointer may travel between press and release on a heading and still count as a click,
// not a move drag. It is used together with the double-click interval in mouseReleaseEvent.
constexpr int kMoveSlop = 2;

// Range tests on ColumnCommand ids. These commands take their check mark from ColumnFormatState in
// UpdateListCommand. RunColumnCommand hands them to ApplyColumnFormat before its own switch.
bool IsFormatCommand(uint32_t c)
{
    return (c >= LeftJustify && c <= CentreJustify) || c == ZeroBlank || c == ZeroAsZero || (c >= ZeroAsHyphen && c <= Thousands)
        || (c >= Fractions && c <= Decimals0 + 5) || (c >= Significant1 && c <= Significant1 + 4) || (c >= ManyDecimals && c <= UpDownArrow)
        || c == ArrowPlacement || c == ConsensusNumbers || c == ExchangeCode;
}

// Commands that act on the cursor column as a whole. They share the enabling rule of the format
// commands but never set a check mark.
bool IsStructuralCommand(uint32_t c)
{
    return c == SetWidth || c == Rename || c == Remove || c == Sort || c == Move || c == Fit || c == ChangeContents
        || c == Borders;
}

// The catalogues a view kind adds columns from.
bool KindAddsFrom(int kind, const AddColumnCommand& c)
{
    // A separator is offered by kinds 1, 2, 6 and 10 whatever its catalogue, so this test comes
    // before the catalogue switch.
    if (c.route == AddColumnRoute::Separator)
        return kind == 1 || kind == 2 || kind == 6 || kind == 10;
    switch (c.catalogue) {
    case Catalogue::Shares: return kind == 1 || kind == 2 || kind == 6;
    case Catalogue::Transactions: return kind == 2 || kind == 4;
    case Catalogue::Dealings: return kind == 5;
    case Catalogue::Cash: return kind == 7;
    case Catalogue::News: return kind == 8;
    case Catalogue::Trades: return kind == 10;
    case Catalogue::HighLow: return kind == 1 || kind == 2 || kind == 6;
    }
    // A catalogue value not named in the switch adds to no kind.
    return false;
}

// The field tables' width flag: dates and currency units narrow, texts wide.
bool NarrowFieldColumn(int code)
{
    // Codes 0x60 to 0x6F, 0x73 and 0x81 get the narrow flag; every other field code is added with
    // the wide one.
    return (code >= 0x60 && code <= 0x6F) || code == 0x73 || code == 0x81;
}

// Results, results-change, holding and cash columns never tick an add command, even when their
// code matches the command's code.
bool CountsAsChecked(const uint8_t* def)
{
    const uint8_t kind = ColumnDefKind(def);
    return kind != kColumnResults && kind != kColumnResultsChange && kind != kColumnHolding && kind != kColumnCash;
}

// Delay in milliseconds handed to ShowAfter before a cell tip appears.
constexpr int kTipDelayMs = 500;

// What the cell tip asks of a list view.
class ViewTip : public ListTipView {
public:
    // Holds a reference to the view, so it must not outlive it. TrackCellTip builds a new one for
    // each cell the pointer enters, using the view's first font and the style's white space as
    // margin.
    ViewTip(const CViewListBase& view, const QFont& font, int margin) : view_(view), metrics_(font), margin_(margin) {}
    // False when there is no list and when the list has no entries.
    bool hasEntries() const override { return view_.list && ShareListCount(view_.list) > 0; }
    // Maps the view's kind onto the tip's list kinds. Any kind not listed is reported as Other.
    TipListKind listKind() const override
    {
        switch (view_.kind) {
        case 1: case 6: return TipListKind::PlainList;
        case 2: return TipListKind::Portfolio;
        case 4: return TipListKind::Transactions;
        case 8: return TipListKind::News;
        default: return TipListKind::Other;
        }
    }
    RecordCursor rowShare(int row) const override
    {
        // With no list, or no entry for the row, an empty RecordCursor is returned instead of a
        // copy of the entry.
        const RecordCursor* entry = view_.list ? ShareListEntry(view_.list, row) : nullptr;
        return entry ? *entry : RecordCursor{};
    }
    // Widths come from the view's font after the text is converted from Windows-1252, so they
    // match what the grid draws.
    int textWidth(const std::string& text) const override { return metrics_.horizontalAdvance(FromCp1252(text)); }
    int cellMargin() const override { return margin_; }
    // Always an empty string, and the date pointer is left untouched.
    std::string vgItem(int, int, PackedDate*) const override { return {}; }

private:
    const CViewListBase& view_;
    QFontMetrics metrics_;
    int margin_;
};

// The change flag picks the record type. A change record takes the item and the year cut to one
// byte, and the item group is not used.
std::vector<uint8_t> ResultsChoiceRecord(const ResultsChoice& choice)
{
    return choice.change ? ResultsChangeColumnRecord(choice.item, uint8_t(choice.year))
                         : ResultsColumnRecord(choice.itemGroup, choice.item, choice.year);
}

// A column's stored parameters as (mode << 16) | value for its first and second date (a high/low
// column keeps its period kind and value in the first); bytes beyond the record read as zero.
std::pair<int32_t, int32_t> StoredDateParameters(const uint8_t* def)
{
    // Reads parameter byte k. def[0] is the record's length, so a byte at or past it reads as zero
    // instead of being read from beyond the record.
    const auto at = [def](size_t k) -> int32_t {
        const size_t index = ColumnDefLayout::Parameters + 1 + k;
        return index < def[0] ? def[index] : 0;
    };
    // The low three bits of byte k become the mode in bits 16 to 18, and bytes k+1 and k+2 form a
    // little-endian value. Example: bytes 0x0A, 0x34, 0x12 give mode 2 and value 0x1234, which is
    // 0x21234.
    const auto parameter = [&](size_t k) { return ((at(k) & 7) << 16) | at(k + 1) | (at(k + 2) << 8); };
    // The first date comes from bytes 0 to 2 and the second from bytes 3 to 5.
    return {parameter(0), parameter(3)};
}

} // namespace

// Collects the on-screen left and right of each column shown in each band. Heading hit tests, the
// appearance preview and the cell tip all look columns up in this list.
std::vector<ColumnSpan> CViewListBase::VisibleColumnSpans() const
{
    std::vector<ColumnSpan> spans;
    // With no columns, an empty list is returned and every lookup in it finds nothing.
    if (grid_.columnCount() == 0)
        return spans;
    // A banded grid scans only its first band. Otherwise band 0 is scanned, plus band 1 when a
    // frozen part exists. Example: an unbanded grid with a frozen part gives bands 0 and 1.
    const int lastBand = grid_.banded() ? grid_.firstBand() : (grid_.frozenPart() ? 1 : 0);
    for (int band = grid_.banded() ? grid_.firstBand() : 0; band <= lastBand; ++band) {
        const GridBand b = grid_.UpdateGridVisibleRange(band);
        // The bound on columnCount stops a band's last column from running past the table. Each
        // span's right edge is the next column's x, shifted by the band's offset.
        for (int c = b.firstColumn; c <= b.lastColumn && c < grid_.columnCount(); ++c)
            spans.push_back({c, grid_.columnX(c) + b.xOffset, grid_.columnX(c + 1) + b.xOffset});
    }
    // Spans from different bands are merged into one left-to-right order on screen.
    std::sort(spans.begin(), spans.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.left < b.left; });
    return spans;
}

// The heading band runs from headingTop_ down to rowsTop; rowsTop itself belongs to the rows.
bool CViewListBase::InHeadingBand(int y) const
{
    return y >= headingTop_ && y < grid_.rowsTop();
}

// Returns -1 with no list, above the rows, below the last row slot, and on a slot past the list's
// end, such as the blank space under a short list.
int CViewListBase::RowFromPoint(QPoint point) const
{
    if (!list || point.y() < grid_.rowsTop())
        return -1;
    for (int i = 0; i < grid_.visibleRows(); ++i)
        if (point.y() >= grid_.RowTop(i) && point.y() < grid_.RowTop(i + 1)) {
            // Slot i shows list row firstRow + i. Example: firstRow 10 and slot 3 give row 13,
            // which becomes -1 when the list has only 12 entries.
            const int row = grid_.firstRow() + i;
            return row < ShareListCount(list) ? row : -1;
        }
    return -1;
}

// Clicking the current row or a blank area changes nothing, so the share is not published again.
void CViewListBase::SelectRowAt(QPoint point)
{
    const int row = RowFromPoint(point);
    if (row < 0 || row == list->current)
        return;
    list->current = row;
    CurrentRowChanged();
}

// Every change to list->current made by this view's mouse and keys ends here. The share is
// published before the linked views are invalidated.
void CViewListBase::CurrentRowChanged()
{
    PublishCurrentShare();
    // The other views of the list follow its share (a trade list's rows are not shares).
    if (kind != 10)
        InvalidateLinkedViews(false, false);
    update();
}

// Context menu ------------------------------------------------------------------------------------

QMenu* CViewListBase::BuildContextMenu(QPoint point)
{
    // With no list, or a point above the heading, no menu is made and contextMenuEvent only
    // repaints.
    if (!list || point.y() < headingTop_)
        return nullptr;
    std::vector<SoftMenuEntry> entries;
    if (InHeadingBand(point.y())) {
        // The table's right edge is passed as the limit for a click beyond the last column.
        const int column = ColumnFromPoint(VisibleColumnSpans(), point.x(), grid_.table().right);
        const uint8_t* def = column >= 0 && column < grid_.columnCount() ? grid_.column(column) : nullptr;
        // A column with no definition, or a kind whose heading menu id is zero, gets no menu.
        if (!def || ListHeadingMenuId(kind) == 0)
            return nullptr;
        // Column commands chosen from the menu act on this column. It stays set after the menu
        // closes.
        cursorColumn_ = column;
        entries = BuildColumnMenu(kind, def, HasUpDownColour(def));
    } else {
        // A body menu clears the cursor column, so UpdateListCommand finds no definition and greys
        // the column commands. bodyColumn_ keeps the clicked column for NoteColumnToEdit.
        cursorColumn_ = -1;
        bodyColumn_ = grid_.GridColumnFromX(point.x());
        // Only the first entry's items are used. An empty soft menu gives no menu.
        const SoftMenu body = LoadSoftMenu(ListBodyMenuId(kind), true, 0xFF);
        if (body.entries.empty())
            return nullptr;
        entries = body.entries.front().items;
    }
    QMenu* menu = CreateSoftQMenu(QString(), entries, this);
    // The chosen command is run through the list's own handler first and routed on only when that
    // declines it.
    RunChosenCommandsLater(*menu, this, [this](uint32_t command) {
        if (!RunListCommand(command))
            RouteCommand(command);
    });
    return menu;
}

void CViewListBase::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = BuildContextMenu(event->pos());
    if (!menu) {
        update();
        return;
    }
    // The heading the column menu is for is drawn pressed while the menu is open.
    headings_.pressed = cursorColumn_;
    update();
    ExecHeld(*menu, event->globalPos());
    // deleteLater leaves destruction of the menu to the event loop.
    menu->deleteLater();
    headings_.pressed = -1;
    update();
}

// Commands ----------------------------------------------------------------------------------------

bool CViewListBase::UpdateListCommand(CommandUi& ui)
{
    const uint32_t c = ui.command;
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    const int count = ListColumnCount(list, kind);
    // A definition is looked up only when the cursor column lies within the layout's count;
    // otherwise def stays null.
    const uint8_t* def = list && cursorColumn_ >= 0 && cursorColumn_ < count ? GetColumnDef(layout.data(), cursorColumn_) : nullptr;
    if (IsFormatCommand(c) || IsStructuralCommand(c)) {
        // A record shorter than a full definition counts as no column, which greys every format
        // and structural command.
        if (def && def[0] < kColumnDefBytes)
            def = nullptr;
        // The state is still asked for when def is null, and the check mark is taken from it, but
        // the command is enabled only with a definition.
        const ColumnItemState state = ColumnFormatState(def, int(c), count);
        ui.enabled = state.enabled && def != nullptr;
        if (IsFormatCommand(c))
            ui.checked = state.checked;
        return true;
    }
    if (const AddColumnCommand* add = FindAddColumnCommand(int(c), kind)) {
        // An add command from a catalogue this kind does not use returns false, leaving the
        // command to other handlers.
        if (!KindAddsFrom(kind, *add))
            return false;
        // Enabled only with a list that has fewer than kMaxColumnsForAdd columns.
        ui.enabled = list && count < kMaxColumnsForAdd;
        // Without its dialogs (a build without the intraday views) the intraday column is greyed.
        if (add->route == AddColumnRoute::Intraday && !ColumnDialogs().intraday)
            ui.enabled = false;
        // A dialog that makes a new column each time, or another separator, marks nothing as present.
        if (add->route == AddColumnRoute::Intraday || add->route == AddColumnRoute::Results ||
            add->route == AddColumnRoute::Separator)
            return true;
        // A note command also carries its note set number. The number is zero for other commands.
        const int code = AddColumnCommandCode(*add);
        const int note = NoteCommandNumber(int(c));
        // A note column and a field column may share a code (the transactions' note and time).
        const bool addsNote = AddColumnCommandAddsNote(*add);
        bool checked = false;
        // The command is ticked when some full-size, countable column has its code and the same
        // note-or-not kind. For a note command, that column must also hold the same set in
        // FormatA. Example: the command for set 3 ticks only a note column whose FormatA is 3.
        for (int i = 0; code >= 0 && i < count; ++i) {
            const uint8_t* column = GetColumnDef(layout.data(), i);
            if (column[0] >= kColumnDefBytes && ColumnDefCode(column) == code && CountsAsChecked(column)
                && (ColumnDefKind(column) == kColumnNote) == addsNote)
                checked = checked || note == 0 || column[ColumnDefLayout::FormatA] == note;
        }
        ui.checked = checked;
        return true;
    }
    // Source commands are settled by UpdateListSourceCommand before the fixed ids below.
    if (UpdateListSourceCommand(ui))
        return true;
    if (c == 26228) {
        // Edit imported data hands over to the main window's editor (26214), live once that is.
        ui.enabled = list != nullptr && QueryCommandUi(26214).enabled;
        return true;
    }
    // Editing a note needs a list outside the transactions family, a current entry and some note
    // column.
    if (c == 26229) {
        ui.enabled = list && list->family != kFamilyTransactions && CurrentEntry(list) && NoteColumnToEdit() >= 0;
        return true;
    }
    if (c == 27200) {
        // Enabled only with the live prices option, a kind other than 7, entries in the list
        // unless the kind is 10 or 3, and a registered dialog for the command.
        ui.enabled = CurrentListViewOptions().livePrices && kind != 7 && (kind == 10 || kind == 3 || ShareListCount(list) > 0) &&
                     FindCommandDialog(27200);
        return true;
    }
    // Each of these ids is run by RunListCommand or RunMoveCommand, and needs nothing but a list.
    if (c == 26170 || c == 20610 || c == 20607 || c == 20604 || c == 20605 || c == 20608 || c == 20609 || c == 26014
        || c == 26015 || c == 26016 || c == 26017 || c == 26018 || c == 26019 || c == 20616 || c == 20617 || c == 20600
        || c == 20601 || c == 26172 || c == 26173 || c == 20618 || c == 20619 || c == 27207 || c == 27208 || c == 20606
        || c == 20615) {
        ui.enabled = list != nullptr;
        return true;
    }
    // False lets the caller settle the command elsewhere.
    return false;
}

bool CViewListBase::RunListCommand(uint32_t command)
{
    // With no list, nothing is handled, so the caller routes the command on.
    if (!list)
        return false;
    // The tests run in the same order as in UpdateListCommand, so a command is enabled and run by
    // the same branch. Move commands are tried last.
    if (IsFormatCommand(command) || IsStructuralCommand(command))
        return RunColumnCommand(command);
    if (FindAddColumnCommand(int(command), kind))
        return RunAddColumnCommand(command);
    if (RunListSourceCommand(command))
        return true;
    switch (command) {
    // This command only repaints the view.
    case 26170: update(); return true;
    case 26228: RouteCommand(26214); return true;
    case 26229:
        // The note edited is the one in the current row, in the column NoteColumnToEdit picks.
        if (const int column = NoteColumnToEdit(); column >= 0)
            EditNote(list->current, column);
        return true;
    case 27200:
        if (const CommandDialog* summary = FindCommandDialog(27200))
            (*summary)();
        return true;
    case 20606: LoopForward(); return true;
    case 20615: LoopBack(); return true;
    default: break;
    }
    return RunMoveCommand(command);
}

bool CViewListBase::RunAddColumnCommand(uint32_t command)
{
    const AddColumnCommand* add = FindAddColumnCommand(int(command), kind);
    if (!KindAddsFrom(kind, *add))
        return false;
    // At the cap the command counts as handled, and nothing is added.
    if (ListColumnCount(list, kind) >= kMaxColumnsForAdd)
        return true;
    AddColumnRequest request;
    // insertAt is the cursor column, or -1 when the command came from the body menu or a key.
    request.insertAt = cursorColumn_;
    request.parameter1 = add->parameter1;
    request.pointSize = CurrentStyle().pointSize;
    // Point size and vertical dpi let the added column be sized for the current font.
    request.dpi = logicalDpiY();
    // Only a note command sets a note number; other requests keep the default.
    if (const int note = NoteCommandNumber(int(command)))
        request.noteNumber = note;
    switch (add->route) {
    case AddColumnRoute::Template:
    case AddColumnRoute::Separator:
        // Templates and separators both copy the catalogue's template record into the layout.
        AddListColumn(list, kind, CatalogueTemplate(add->catalogue, add->index), request);
        break;
    case AddColumnRoute::Field:
        // For a field the catalogue index is the field code, and NarrowFieldColumn picks its width
        // class.
        AddListFieldColumn(list, kind, uint8_t(add->index), NarrowFieldColumn(add->index), cursorColumn_, request.pointSize, request.dpi);
        break;
    case AddColumnRoute::DateDialog: {
        // The date dialog starts from zero parameters. A cancel counts as handled and adds
        // nothing.
        const auto chosen = AskDateParameters(this, int(command), add->index, {0, 0});
        if (!chosen)
            return true;
        // The percentage variants mark their first date with bit 23.
        const bool percentage = add->index == 31 || add->index == 57;
        // Example: a first parameter of 0x21234 for index 31 is stored as 0xA1234.
        request.parameter1 = chosen->first | (percentage ? 1 << 23 : 0);
        request.parameter2 = chosen->second;
        AddListColumn(list, kind, CatalogueTemplate(add->catalogue, add->index), request);
        break;
    }
    case AddColumnRoute::Results: {
        // "Add Now" adds each column at once, the next one to its right.
        const auto add = [this](const ResultsChoice& choice) {
            if (AddListRecord(list, kind, ResultsChoiceRecord(choice), cursorColumn_) && cursorColumn_ >= 0)
                ++cursorColumn_;
            headings_.BuildHeadings(list, list->columnLayout);
            update();
            return ListColumnCount(list, kind);
        };
        // After the dialog closes, its final choice is added at the cursor column, which the
        // earlier additions may have moved.
        const auto chosen = AskResultsColumn(this, int(command), nullptr, ListColumnCount(list, kind), add);
        if (!chosen)
            return true;
        AddListRecord(list, kind, ResultsChoiceRecord(*chosen), cursorColumn_);
        break;
    }
    case AddColumnRoute::HighLow: {
        // The high/low dialog starts from an empty choice. A cancel adds nothing.
        const auto chosen = AskHighLowColumn(this, 0, 0, 0, 0);
        if (!chosen)
            return true;
        AddHighLowColumn(list, kind, *chosen, request);
        break;
    }
    case AddColumnRoute::Intraday: {
        const auto& ask = ColumnDialogs().intraday;
        // Without an intraday dialog, the command is handled and nothing is added.
        if (!ask)
            return true;
        // Each column goes in front of the column under the cursor and becomes that column.
        ask(this, [this, &request](std::span<const uint8_t> record) {
            // Returning false stops the insertion when the cap is reached or the insert fails.
            if (ListColumnCount(list, kind) >= kMaxColumnsForAdd ||
                !InsertListColumn(list, kind, record, cursorColumn_, request.pointSize, request.dpi))
                return false;
            headings_.BuildHeadings(list, list->columnLayout);
            update();
            return true;
        });
        // Returns before the common rebuild, since the callback rebuilt the headings after each
        // insert.
        return true;
    }
    }
    // Every route that adds a column ends here, rebuilding the headings from the new layout before
    // the repaint.
    headings_.BuildHeadings(list, list->columnLayout);
    update();
    return true;
}

void CViewListBase::ColumnFormatChanged(int column)
{
    // The edit is kept first, so the views reached by the broadcast read the changed layout. The
    // column index is cut to 16 bits for the message.
    KeepLayoutEdit(list, kind);
    SendMessageToAllViews(kMsgColumnFormatChanged, uint16_t(column), 0, false, list->family, kind, list->tableSetting);
    update();
}

void CViewListBase::RemoveCursorColumn()
{
    const uint8_t* def = GetColumnDef(list->columnLayout, cursorColumn_);
    // A share notes column whose note set is empty goes without a question. (The notes of a
    // transactions list are its transactions' texts, which the transactions view removes.)
    const int note = ColumnDefKind(def) == kColumnNote && kind != 4 ? def[ColumnDefLayout::FormatA] : 0;
    NotesAnswer notes = NotesAnswer::Keep;
    // The question is asked only when the set holds notes, and it is told how many other columns
    // show the same set.
    if (note && NoteSetHasNotes(note))
        notes = AskNotesRemoval(CountOtherNoteColumns(kind, note, def));
    // Cancel leaves the column in place.
    if (notes == NotesAnswer::Cancel)
        return;
    // The cursor is cleared only when the removal succeeded.
    if (RemoveListColumn(list, kind, cursorColumn_))
        cursorColumn_ = -1;
    // The set is deleted after its column has gone, and all of the list's views are redrawn
    // without those notes.
    if (notes == NotesAnswer::Delete) {
        DeleteNoteSet(note);
        RedrawListViews(list, kind);
    }
    update();
}

// Returns true even when it does nothing, so a column command is never routed past the list.
bool CViewListBase::RunColumnCommand(uint32_t command)
{
    const int count = ListColumnCount(list, kind);
    if (cursorColumn_ < 0 || cursorColumn_ >= count)
        return true;
    // The definition is changed in place by ApplyColumnFormat and the appearance editor, hence the
    // cast.
    auto* def = const_cast<uint8_t*>(GetColumnDef(ListLayout(list, kind).data(), cursorColumn_));
    // A short record is left untouched by every column command.
    if (def[0] < kColumnDefBytes)
        return true;
    // Format commands are applied first and broadcast. Structural commands are left to the switch.
    if (ApplyColumnFormat(def, int(command))) {
        ColumnFormatChanged(cursorColumn_);
        return true;
    }
    switch (command) {
    case Remove:
        // The last remaining column is never removed.
        if (count > 1)
            RemoveCursorColumn();
        break;
    case Sort:
        // The current share stays current, wherever the sort puts it.
        ResortByColumn(SortForColumnCommand(ListSignedSort(list), cursorColumn_), true);
        break;
    case Fit: FitColumn(cursorColumn_); update(); break;
    case Rename: {
        // The own title may be null, in which case an empty string is offered. The dialog also
        // gets the current heading and the default heading.
        const char* own = ColumnDefOwnTitle(def);
        const std::string defaultName = GetColumnHeading(list, def, true);
        const auto title = AskColumnName(this, GetColumnHeading(list, def, false), own ? own : "", defaultName);
        // A longer title widens the column rather than being cut at the old width.
        if (title && RetitleListColumn(list, kind, cursorColumn_, *title, defaultName))
            WidenColumnToHeading(cursorColumn_);
        break;
    }
    case SetWidth: {
        // The dialog is prefilled with the stored width.
        const auto width = AskColumnNumber(this, "Set Column Width", "Enter the column width",
            "You can also resize the column with the left mouse button.", ColumnDefWidth(def), true);
        if (width)
            SetListColumnWidth(list, kind, cursorColumn_, *width);
        break;
    }
    case Move: {
        // Positions are shown counting from 1. Example: cursor column 2 is offered as 3, and an
        // answer of 5 moves it to index 4. The target is clamped to 0..count, and answering the
        // same position does nothing.
        const auto position = AskColumnNumber(this, "Move this Column", "Enter the new column number",
            "You can also move the column by dragging with the left mouse button.", cursorColumn_ + 1, false);
        if (position && *position - 1 != cursorColumn_)
            MoveListColumn(list, kind, cursorColumn_, std::clamp(*position - 1, 0, count));
        break;
    }
    case ChangeContents: ChangeCursorColumnContents(def); break;
    case Borders: EditCursorColumnAppearance(def); break;
    default: break;
    }
    // The view repaints after every column command, including cancelled dialogs.
    update();
    return true;
}

void CViewListBase::EditCursorColumnAppearance(uint8_t* def)
{
    // The span points into the column's own record, so packing into it changes the definition
    // directly.
    const std::span<uint8_t, kColumnAppearanceBytes> bytes(def + ColumnDefLayout::Appearance, kColumnAppearanceBytes);
    const ListStyle style = CurrentStyle();
    CColumnStyleDlg dialog(UnpackColumnAppearance(bytes), style.text, style.background, this);
    // The column is taken now, for the preview's crop and for the broadcast after the dialog.
    const int column = cursorColumn_;
    // The preview draws the table with the dialog's settings put into the record for a moment.
    dialog.setPreviewSource([this, bytes, column](const ColumnAppearance& appearance, QSize size) {
        // The record is saved, overwritten for one render and restored. Outside the preview it
        // only changes when the dialog is accepted.
        std::array<uint8_t, kColumnAppearanceBytes> saved{};
        std::copy(bytes.begin(), bytes.end(), saved.begin());
        PackColumnAppearance(appearance, bytes);
        const QImage table = RenderImage(this->size());
        std::copy(saved.begin(), saved.end(), bytes.begin());
        // When the column is not on screen, the crop centres on the image.
        int centre = table.width() / 2;
        for (const ColumnSpan& span : VisibleColumnSpans())
            if (span.column == column)
                centre = (span.left + span.right) / 2;
        // The crop is kept inside the rendered image. Example: an 800-wide table, a 300-wide
        // preview and a column centred at 750 give left 500.
        const int left = std::clamp(centre - size.width() / 2, 0, std::max(table.width() - size.width(), 0));
        return table.copy(left, 0, size.width(), size.height());
    });
    if (RunModalDialog(dialog) != QDialog::Accepted)
        return;
    // The accepted appearance is packed into the record and then broadcast like any format change.
    PackColumnAppearance(dialog.appearance(), bytes);
    ColumnFormatChanged(column);
}

void CViewListBase::ChangeCursorColumnContents(const uint8_t* def)
{
    // Each branch below removes the column and adds its replacement at the same index. That
    // happens only after the dialog returns a choice and the removal succeeds.
    const int column = cursorColumn_;
    const uint8_t code = ColumnDefCode(def);
    const uint8_t columnKind = ColumnDefKind(def);
    AddColumnRequest request;
    request.insertAt = column;
    request.pointSize = CurrentStyle().pointSize;
    request.dpi = logicalDpiY();
    if (columnKind == kColumnResults || columnKind == kColumnResultsChange) {
        // The results dialog gets the present definition and no callback for adding at once.
        const auto chosen = AskResultsColumn(this, ChangeContents, def, ListColumnCount(list, kind), nullptr);
        if (chosen && RemoveListColumn(list, kind, column))
            AddListRecord(list, kind, ResultsChoiceRecord(*chosen), column);
        return;
    }
    // Only these six price-history codes go through the date dialog.
    const bool dated = columnKind == kColumnPriceHistory && (code == 30 || code == 31 || code == 56 || code == 57 || code == 87 || code == 88);
    if (dated) {
        const auto chosen = AskDateParameters(this, ChangeContents, code, StoredDateParameters(def));
        if (!chosen || !RemoveListColumn(list, kind, column))
            return;
        // The same percentage bit as when adding is set for codes 31 and 57.
        request.parameter1 = chosen->first | (code == 31 || code == 57 ? 1 << 23 : 0);
        request.parameter2 = chosen->second;
        AddListColumn(list, kind, CatalogueTemplate(Catalogue::Shares, code), request);
        return;
    }
    // Every other column goes to the high/low dialog. It is prefilled with the code, the sub-kind,
    // the stored mode (bits 16 and up) and the low 16 bits of the first parameter.
    const auto stored = StoredDateParameters(def);
    const auto chosen = AskHighLowColumn(this, code, def[ColumnDefLayout::SubKind], stored.first >> 16, stored.first & 0xFFFF);
    if (chosen && RemoveListColumn(list, kind, column))
        AddHighLowColumn(list, kind, *chosen, request);
}

// Keys and scrolling ------------------------------------------------------------------------------

bool CViewListBase::OnFindShareKey(uint32_t character)
{
    // The current row is compared before and after the base handler.
    const int before = list ? list->current : -1;
    const bool used = CViewBaseWnd::OnFindShareKey(character);
    if (list && list->current != before) {
        // When the key moved the selection, the list scrolls to keep up to four rows above it.
        // Example: current 10 gives first row 6, and current 2 gives 0.
        list->firstVisible = std::max(list->current - 4, 0);
        update();
    }
    return used;
}

void CViewListBase::ScrollRows(int delta)
{
    // The first row is clamped to 0..GetGridMaxFirstRow. The max with 0 covers a list shorter than
    // the view. Example: max 40, first 38, delta 5 gives 40.
    list->firstVisible = std::clamp(list->firstVisible + delta, 0, std::max(grid_.GetGridMaxFirstRow(), 0));
    update();
}

void CViewListBase::MoveSelection(int delta)
{
    // An empty list ignores selection moves.
    const int count = ShareListCount(list);
    if (count == 0)
        return;
    const int before = list->current;
    // Example: 50 rows, current 48 and delta 5 give row 49.
    list->current = std::clamp(list->current + delta, 0, count - 1);
    // The resync flag makes the next layout scroll the new current row into view.
    resync_ = kResyncScrollToSelection;
    if (list->current != before)
        CurrentRowChanged();
    update();
}

void CViewListBase::ScrollColumns(int delta)
{
    grid_.SetGridScrollPos(grid_.scrollPos() + delta);
    update();
}

bool CViewListBase::RunMoveCommand(uint32_t command)
{
    // A page is four fifths of the visible rows and at least one. Example: 20 rows give 16, and 1
    // row gives 1.
    const int page = std::max(grid_.visibleRows() * 4 / 5, 1);
    const int count = ShareListCount(list);
    switch (command) {
    case 20610: ScrollRows(1); return true;
    case 20607: ScrollRows(-1); return true;
    // Moving by the full count reaches either end, since the clamps take up the overshoot.
    case 20604: ScrollRows(-count); return true;
    case 20605: ScrollRows(count); return true;
    case 20608: ScrollRows(page); return true;
    case 20609: ScrollRows(-page); return true;
    case 26017: MoveSelection(1); return true;
    case 26016: MoveSelection(-1); return true;
    case 26018: MoveSelection(-count); return true;
    case 26019: MoveSelection(count); return true;
    case 26014: MoveSelection(page); return true;
    case 26015: MoveSelection(-page); return true;
    // Space and Shift+Space step to the next and previous share.
    case 20618: case 27207: MoveSelection(1); return true;
    case 20619: case 27208: MoveSelection(-1); return true;
    // The delta lands on the last visible row. Example: first row 10, 20 visible rows and current
    // 12 give delta 17, so row 29.
    case 20617: MoveSelection(grid_.firstRow() + grid_.visibleRows() - 1 - list->current); return true;
    case 20616: MoveSelection(grid_.firstRow() - list->current); return true;
    // Left moves the horizontal position one column on, Right one back.
    case 20600: ScrollColumns(1); return true;
    case 20601: ScrollColumns(-1); return true;
    // A page of columns is at least one column.
    case 26172: ScrollColumns(std::max(grid_.GridColumnsPerPage(), 1)); return true;
    case 26173: ScrollColumns(-std::max(grid_.GridColumnsPerPage(), 1)); return true;
    default: return false;
    }
}

void CViewListBase::LoopForward()
{
    MessageTarget* frame = MainFrameTarget();
    // A beep tells the user there is no next view to show, or no frame to ask.
    if (!LoopForwardShowsNextKind(kind, CurrentListViewOptions().loopViews, CurrentEntry(list) != nullptr) || !frame) {
        SystemBeep();
        return;
    }
    // The list comes back with the share it left on at its top row.
    if (kind == 1 || kind == 2)
        list->firstVisible = std::max(list->current, 0);
    // The switch is posted to the frame, not made here.
    PostProgramMessage(*frame, WM_COMMAND, ID_NEXT_VIEW);
}

void CViewListBase::LoopBack()
{
    MessageTarget* frame = MainFrameTarget();
    // Unlike LoopForward, a refusal here is silent.
    if (frame && LoopBackShowsPreviousKind(kind, CurrentListViewOptions().loopViews, CurrentEntry(list) != nullptr))
        PostProgramMessage(*frame, WM_COMMAND, ID_PREVIOUS_VIEW);
}

void CViewListBase::keyPressEvent(QKeyEvent* event)
{
    // Maps Qt keys onto list keys. Return and Enter both become Enter. Keys not in the table go to
    // the base class.
    static const std::pair<int, ListKey> kKeys[] = {{Qt::Key_Down, ListKey::Down}, {Qt::Key_Up, ListKey::Up},
        {Qt::Key_Home, ListKey::Home}, {Qt::Key_End, ListKey::End}, {Qt::Key_PageDown, ListKey::PageDown},
        {Qt::Key_PageUp, ListKey::PageUp}, {Qt::Key_Left, ListKey::Left}, {Qt::Key_Right, ListKey::Right},
        {Qt::Key_Space, ListKey::Space}, {Qt::Key_Return, ListKey::Enter}, {Qt::Key_Enter, ListKey::Enter},
        {Qt::Key_Escape, ListKey::Escape}};
    for (auto [key, listKey] : kKeys) {
        if (event->key() != key)
            continue;
        // Shift and Ctrl choose among a key's commands.
        const int command = ListKeyCommand(listKey, event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::ControlModifier);
        // A key the list gives no work (Ctrl with an arrow) is the frame's: a menu may show it.
        if (!command)
            CViewBaseWnd::keyPressEvent(event);
        else if (list && !RunListCommand(uint32_t(command)))
            RouteCommand(uint32_t(command));
        event->accept();
        return;
    }
    CViewBaseWnd::keyPressEvent(event);
}

void CViewListBase::wheelEvent(QWheelEvent* event)
{
    // Any resize or move drag is cancelled by the wheel.
    resize_ = {};
    move_ = {};
    if (!list)
        return;
    const int steps = ListWheel().add(event->angleDelta().y());
    // No whole step yet means nothing moves.
    if (steps == 0)
        return;
    // Steps are negated, so turning the wheel away from the user moves up. Shift moves the
    // selection, and a banded grid does not scroll rows by wheel.
    if (event->modifiers() & Qt::ShiftModifier)
        MoveSelection(-steps);
    else if (!grid_.banded())
        ScrollRows(-steps);
}

// Mouse -------------------------------------------------------------------------------------------

void CViewListBase::mousePressEvent(QMouseEvent* event)
{
    // Any press takes focus, hides the tip and cancels drags, before the button and position are
    // checked.
    setFocus();
    if (tip_)
        tip_->Hide();
    resize_ = {};
    move_ = {};
    const QPoint point = event->position().toPoint();
    // Only the left button acts, and only on the heading band or the rows.
    if (!list || point.y() < headingTop_ || event->button() != Qt::LeftButton)
        return;
    if (!InHeadingBand(point.y())) {
        // A press on the rows selects; any other press started on the heading band.
        SelectRowAt(point);
        return;
    }
    const std::vector<ColumnSpan> spans = VisibleColumnSpans();
    // A press near a column edge starts a resize drag, which keeps the column's left and the
    // pointer's x for the guide line.
    const int edge = HitTestColumnEdge(spans, point.x());
    if (edge >= 0) {
        const auto span = std::find_if(spans.begin(), spans.end(), [edge](const ColumnSpan& s) { return s.column == edge; });
        if (span != spans.end()) {
            resize_ = {edge, span->left, point.x()};
            update();
        }
        // An edge whose column has no visible span starts nothing.
        return;
    }
    const int column = ColumnFromPoint(spans, point.x(), grid_.table().right);
    if (column < 0 || column >= grid_.columnCount())
        return;
    // A press on a heading makes it the cursor column and starts a possible move, timed for
    // mouseReleaseEvent.
    cursorColumn_ = column;
    move_ = {column, point.x(), point.x(), QDateTime::currentMSecsSinceEpoch()};
}

void CViewListBase::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While resizing, only the guide line follows the pointer. The width is set on release.
    if (resize_.column >= 0) {
        resize_.lineX = point.x();
        update();
        return;
    }
    // A move drag keeps the last x for drawing and does not touch the cursor shape or tip.
    if (move_.column >= 0) {
        move_.lastX = point.x();
        update();
        return;
    }
    if (!list)
        return;
    // The resize cursor shows over a heading edge. The pointing hand shows over a non-empty field
    // cell with code 0x71 or 0x72, the cells OpenCellLink opens.
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (InHeadingBand(point.y()) && HitTestColumnEdge(VisibleColumnSpans(), point.x()) >= 0)
        shape = Qt::SizeHorCursor;
    else if (const int row = RowFromPoint(point); row >= 0) {
        const int column = grid_.GridColumnFromX(point.x());
        const uint8_t* def = column >= 0 && column < grid_.columnCount() ? grid_.column(column) : nullptr;
        if (def && ColumnDefKind(def) == kColumnField && (ColumnDefCode(def) == 0x71 || ColumnDefCode(def) == 0x72)
            && !CellTextAt(row, def).empty())
            shape = Qt::PointingHandCursor;
    }
    setCursor(shape);
    TrackCellTip(point);
}

void CViewListBase::TrackCellTip(QPoint point)
{
    // A heading counts as row -2 here; the tip knows it as its header row.
    constexpr int kHeadingRow = -2;
    const bool heading = InHeadingBand(point.y());
    const int row = heading ? kHeadingRow : RowFromPoint(point);
    const int column = heading || row >= 0 ? grid_.GridColumnFromX(point.x()) : -1;
    // A pointer moving within one cell keeps the tip as it is, so the delay is not restarted.
    if (row == tipRow_ && column == tipColumn_)
        return;
    tipRow_ = row;
    tipColumn_ = column;
    // Any change of cell hides the tip before a new one is considered.
    if (tip_)
        tip_->Hide();
    // "Enable Data Tips" cleared on the Lists page: no cell tips at all.
    if (!ListTipOption)
        return;
    // Blank rows, the gaps between columns and columns beyond the table get no tip.
    if ((row < 0 && !heading) || column < 0 || column >= grid_.columnCount())
        return;
    const uint8_t* def = grid_.column(column);
    if (!def || def[0] < kColumnDefBytes)
        return;
    if (!tip_) {
        // The popup is made once and reused for later cells.
        tip_ = new CPopupListTip();
        tip_->Create(0, 0, this);
    }
    const ListStyle style = CurrentStyle();
    // A new ViewTip is built each time, so the tip reads the current style and font.
    tipView_ = std::make_unique<ViewTip>(*this, fonts_[0], style.whiteSpace);
    const auto spans = VisibleColumnSpans();
    const auto span = std::find_if(spans.begin(), spans.end(), [column](const ColumnSpan& s) { return s.column == column; });
    // A column with no visible span falls back to its grid x and its stored width.
    const int left = span != spans.end() ? span->left : grid_.columnX(column);
    const int width = span != spans.end() ? span->right - span->left : ColumnDefWidth(def);
    // A row's top comes from its slot relative to the first shown row; a heading tip sits at the
    // heading's top.
    const int top = heading ? headingTop_ : grid_.RowTop(row - grid_.firstRow());
    tip_->SetCell(left, top, tipView_.get(), heading ? kTipHeaderRow : row, TipColumn{ColumnDefCode(def), ColumnDefKind(def)},
                  width, fonts_[0]);
    // The tip is told when sorting or reloading is under way.
    tip_->SetState(TipState{SortBusy != 0 || ReloadInProgress, WindowNumberingOption != 0, ListTipOption != 0});
    tip_->SetViewColours(ColourFromWord(style.background), ColourFromWord(style.text),
                         ColourFromWord(PenColourOf(style.horizontalPen)));
    // The view's right edge limits where the tip may extend.
    tip_->SetRightLimit(rect().right() + 1);
    tip_->ShowAfter(kTipDelayMs);
}

void CViewListBase::leaveEvent(QEvent* event)
{
    // The tip itself standing over the cell makes some window systems report a leave while the
    // pointer still rests on the view; the tip stays for as long as it does.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) {
        CViewBaseWnd::leaveEvent(event);
        return;
    }
    // Clearing the cell means re-entering the same cell starts a new tip.
    tipRow_ = tipColumn_ = -1;
    if (tip_)
        tip_->Hide();
    CViewBaseWnd::leaveEvent(event);
}

void CViewListBase::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (resize_.column >= 0) {
        // The drag is copied and cleared before acting, so nothing below sees a drag still
        // running.
        const ResizeDrag drag = resize_;
        resize_ = {};
        // The new width comes from the release x measured against the column's left.
        SetListColumnWidth(list, kind, drag.column, ResizedWidth(point.x(), drag.left));
        update();
        return;
    }
    if (move_.column < 0)
        return;
    const MoveDrag drag = move_;
    move_ = {};
    // A release within the slop and the double-click interval is a click, not a move. Example:
    // press at 100 and release at 102 within 200 ms does not move, while release at 103 does.
    const bool moved = std::abs(point.x() - drag.startX) > kMoveSlop
        || QDateTime::currentMSecsSinceEpoch() - drag.pressTime > QApplication::doubleClickInterval();
    const int target = ColumnFromPoint(VisibleColumnSpans(), point.x(), grid_.table().right);
    // MoveDragTarget may give no target. When it gives one, the cursor column follows the moved
    // column.
    if (const auto to = MoveDragTarget(drag.column, target, grid_.columnCount()); to && moved) {
        MoveListColumn(list, kind, drag.column, *to);
        cursorColumn_ = *to;
    }
    update();
}

void CViewListBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Drags started by the first press of the pair are cancelled.
    resize_ = {};
    move_ = {};
    const QPoint point = event->position().toPoint();
    if (!list || point.y() < headingTop_)
        return;
    if (InHeadingBand(point.y())) {
        const std::vector<ColumnSpan> spans = VisibleColumnSpans();
        if (const int edge = HitTestColumnEdge(spans, point.x()); edge >= 0) {
            // A double click on a heading edge fits the column to its contents.
            FitColumn(edge);
            update();
            return;
        }
        const int column = ColumnFromPoint(spans, point.x(), grid_.table().right);
        if (column < 0 || column >= grid_.columnCount())
            return;
        // Only a column whose menu bits have bit 0 set sorts on a double click, by the same path
        // as the Sort command.
        if (ColumnMenuBits(MenuFamilyOfKind(kind), grid_.column(column)) & 1) {
            cursorColumn_ = column;
            RunColumnCommand(Sort);
        }
        return;
    }
    // These kinds do nothing on a double click in the rows.
    if (kind == 5 || kind == 7 || kind == 8 || kind == 10)
        return;
    const int row = RowFromPoint(point);
    const int column = grid_.GridColumnFromX(point.x());
    if (row < 0)
        return;
    // A note or link cell is handled first. Any other cell opens the row.
    if (column >= 0 && column < grid_.columnCount() && OpenCellLink(row, column))
        return;
    OpenRow(row);
}

bool CViewListBase::OpenCellLink(int row, int column)
{
    const uint8_t* def = grid_.column(column);
    // A note column always counts as handled, even when EditNote refuses the edit.
    if (ColumnDefKind(def) == kColumnNote) {
        EditNote(row, column);
        return true;
    }
    const uint8_t code = ColumnDefCode(def);
    if (ColumnDefKind(def) != kColumnField || (code != 0x71 && code != 0x72))
        return false;
    // An empty link cell returns false, so the row opens instead.
    const std::string text = CellTextAt(row, def);
    if (text.empty())
        return false;
    // Code 0x71 opens as a website link and 0x72 as a mail link.
    ShellOpen(code == 0x71 ? WebsiteLink(text) : MailLink(text));
    return true;
}

int CViewListBase::NoteColumnToEdit() const
{
    // Looks first at the cursor column, then at the column last right-clicked in the body, then at
    // the first note column. Short records never count. -1 means none.
    const std::span<const uint8_t> layout = ListLayout(list, kind);
    const int count = ListColumnCount(list, kind);
    const auto isNote = [&](int column) {
        if (column < 0 || column >= count)
            return false;
        const uint8_t* def = GetColumnDef(layout.data(), column);
        return def[0] >= kColumnDefBytes && ColumnDefKind(def) == kColumnNote;
    };
    if (isNote(cursorColumn_))
        return cursorColumn_;
    if (isNote(bodyColumn_))
        return bodyColumn_;
    for (int column = 0; column < count; ++column)
        if (isNote(column))
            return column;
    return -1;
}

void CViewListBase::EditNote(int row, int column)
{
    const uint8_t* def = GetColumnDef(ListLayout(list, kind).data(), column);
    const RecordCursor* entry = ShareListEntry(list, row);
    // A transactions list's notes are its transactions' own texts, edited by the transactions view.
    if (!def || ColumnDefKind(def) != kColumnNote || !entry || !entry->record || list->family == kFamilyTransactions)
        return;
    // The note is keyed by the entry's record id, its count as a line byte, and the set in
    // FormatA.
    const int note = def[ColumnDefLayout::FormatA];
    const uint16_t id = EntryRecordId(*entry);
    const uint8_t line = uint8_t(entry->count);
    const auto text = AskNote(this, GetColumnHeading(list, def, false), std::string(GetRecordName(entry->record)),
                              ShareNote(id, line, note));
    // A cancel leaves the note as it was.
    if (!text)
        return;
    // When the store fails, nothing is redrawn.
    if (!SetShareNote(id, line, note, *text))
        return;
    // Re-sorting when the list is sorted by this column keeps the order right after the text
    // changed.
    if (list->sortColumn == column)
        SortListColumn(list, kind, ListSignedSort(list));
    // Every view of the list is redrawn with the new note.
    RedrawListViews(list, kind);
    update();
}

void CViewListBase::OpenRow(int row)
{
    const RecordCursor* entry = ShareListEntry(list, row);
    if (!entry || !entry->record)
        return;
    // An extra or imported item is edited rather than charted.
    if (IsMadeItemId(EntryRecordId(*entry))) {
        RouteCommand(26214);
        return;
    }
    MessageTarget* frame = MainFrameTarget();
    // When the option is off, or no frame exists, a double click on a share does nothing.
    if (!CurrentListViewOptions().doubleClickOpens || !frame)
        return;
    // Row, id and sub-entry are recorded on the list before the message is posted.
    list->current = row;
    list->currentId = EntryRecordId(*entry);
    list->currentSub = entry->count;
    // The chart opened from a row is the row's share, never a graph of the whole list.
    portfolioGraphMode = 0;
    update();
    PostProgramMessage(*frame, WM_COMMAND, ID_INTERNAL_508);
}

} // namespace qv
