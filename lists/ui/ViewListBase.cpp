// The list view engine: layout, paint into one image, title, list messages.
#include "lists/ui/ViewListBase.h"

#include "core/ColumnDef.h"
#include "core/ConfigDefaults.h"
#include "core/ConfigRecords.h"
#include "core/SectorFilter.h"
#include "core/ShareList.h"
#include "lists/ColumnFit.h"
#include "lists/ColumnHeading.h"
#include "lists/ListColumnCommands.h"
#include "lists/ListRows.h"
#include "lists/ListSettings.h"
#include "lists/ListStyle.h"
#include "lists/ListTitle.h"
#include "lists/ListViewOptions.h"
#include "lists/RowSort.h"
#include "platform/ByteOrder.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/store/RTStore.h"
#include "shell/ListTipRules.h"
#include "shell/SettingCommands.h"
#include "shell/StatusPaneTexts.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/StatusBarEx.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace qv {
namespace {

// An intraday column record: its days back at byte 29.
constexpr size_t kIntradayColumnBytes = 31;
// LoadU16 reads the two bytes at 29 and 30, so a column record is read there only once its length
// byte shows at least 31 bytes (kIntradayColumnBytes).
constexpr size_t kIntradayDaysBack = 29;
constexpr uint8_t kFieldI = 'I';

// The clock the live re-sort throttle counts in: milliseconds, wrapping at 32 bits.
uint32_t TickMilliseconds()
{
    using namespace std::chrono;
    // The steady clock does not move with changes to the wall clock; cutting the count to its low
    // 32 bits makes it wrap to 0 every 2^32 ms, about 49.7 days.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The rows of the view's share list, formatted by the cell engine.
class ShareListRows : public ListRowSource {
public:
    // A row source is made on the stack for one paint, fit or cell text and dropped at its end; it
    // owns neither the view nor the list.
    ShareListRows(CViewListBase& view, ShareList* list) : view_(view), list_(list) {}
    int RowCount() const override { return ShareListCount(list_); }
    int CurrentRow() const override { return list_->current; }
    std::string CellText(int row, const uint8_t* column, CellValue& value) override
    {
        // A row with no entry gives an empty text and leaves `value` as the caller passed it.
        RecordCursor* entry = ShareListEntry(list_, row);
        if (!entry)
            return {};
        char text[kCellTextBytes];
        // The text is built in a fixed buffer of kCellTextBytes; only the n bytes the formatter
        // reports are copied. LastCellValue is read at once, before any other cell is formatted.
        size_t n = FormatColumnValue(entry->record, entry->count, column, text, sizeof text, row + 1, list_, 0);
        value = LastCellValue();
        return std::string(text, n);
    }
    bool HasUpDownColour(const uint8_t* column) override { return view_.HasUpDownColour(column); }
    // An 'I' column's arrow is the share's last trade's direction.
    int UpDownState(const uint8_t* column, int row, const CellValue& value) override
    {
        // Every other case falls through to the view's own colouring: a column that is not 'I', no
        // direction source, no entry, a list not of shares, or a record too short to hold the days
        // back.
        const auto& direction = CurrentCellSources().intradayDirection;
        RecordCursor* entry = ShareListEntry(list_, row);
        if (ColumnDefCode(column) == kFieldI && direction && entry && list_->family == kFamilyShares &&
            column[ColumnDefLayout::Length] >= kIntradayColumnBytes)
            return direction(entry->record, LoadU16(column + kIntradayDaysBack));
        return view_.GetUpDownState(column, row, value);
    }
    int Family() const override { return list_->family; }
    int FlashState(int row, const uint8_t* column) override
    {
        // 0 (no flash) whenever the flash source, the entry or the share family is missing.
        const auto& flash = CurrentCellSources().intradayFlash;
        RecordCursor* entry = ShareListEntry(list_, row);
        return flash && entry && list_->family == kFamilyShares ? flash(entry->record, ColumnDefCode(column)) : 0;
    }
    bool GraphDay(int row, const uint8_t* column, IntradayGraphDay& day) override
    {
        // False, leaving `day` untouched, on the same missing cases and on a record too short to
        // hold the days back.
        const auto& read = CurrentCellSources().intradayDay;
        RecordCursor* entry = ShareListEntry(list_, row);
        if (!read || !entry || list_->family != kFamilyShares || column[ColumnDefLayout::Length] < kIntradayColumnBytes)
            return false;
        return read(entry->record, LoadU16(column + kIntradayDaysBack), day);
    }

private:
    CViewListBase& view_;
    ShareList* list_;
};

// The name of a list window's table as its menu and toolbar button show it; "Table n" while it has none.
std::string TableTitleName(int32_t kind, int32_t number)
{
    // ConfigurationName may give a null pointer, an empty optional or an empty string; each falls
    // back to the numbered name, so setting 2 with no name shows "Table 3".
    ConfigKind table;
    table.kind = kind;
    const std::optional<std::string>* name = ConfigurationName(Config(), table, number);
    if (name && *name && !(*name)->empty())
        return **name;
    return "Table " + std::to_string(number + 1);
}

// Brings the rows into the order of the signed column (the table's stored sort) before a paint: the
// current share stays current, and is scrolled into view when the sort moved it.
void SortKeepingCurrentRow(ShareList* list, int signedColumn)
{
    // With no filled current row there is nothing to keep, so the rows are only sorted.
    const RecordCursor* entry = CurrentEntry(list);
    if (!entry || !entry->record) {
        SortRows(list, signedColumn, false);
        return;
    }
    // The record id and count are copied before the sort because the sort moves entries;
    // FindListEntryIndex finds the same share again afterwards.
    const uint32_t id = EntryRecordId(*entry);
    const uint32_t sub = entry->count;
    const int32_t at = list->current;
    SortRows(list, signedColumn, false);
    list->current = FindListEntryIndex(list->entries, list->capacity, id, sub);
    // Set only when the index changed; DrawInit consumes it and scrolls the row into view if it
    // left the shown rows.
    if (list->current != at)
        list->pendingScroll = 1;
}

} // namespace

bool CViewListBase::HasHeaderStrip(int kind)
{
    // These kinds get a strip one row plus 2 pixels high above their headings (see DrawInit).
    return kind == 2 || kind == 4 || kind == 5 || kind == 7 || kind == 8;
}

CViewListBase::CViewListBase(int32_t kind, QWidget* parent) : CViewBase(kind), CViewBaseWnd(kind, parent)
{
    // paintEvent covers the whole widget from one image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The cursor shapes and the cell tip follow the mouse without a button held.
    setMouseTracking(true);
    // Both bars stay hidden until PlaceScrollBars finds the grid needs them.
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->hide();
    hbar_->hide();
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
        // settingBars_ is set while PlaceScrollBars loads the bars from the grid; without it those
        // valueChanged signals would write back into the list and ask for another paint.
        if (settingBars_ || !list)
            return;
        list->firstVisible = value;
        update();
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (settingBars_)
            return;
        grid_.SetGridScrollPos(value);
        update();
    });
}

CViewListBase::~CViewListBase()
{
    // The watch list was made only if WatchVisibleRows ever started watching.
    if (watching_)
        FreeRTWatchList(liveWatch_);
}

bool CViewListBase::ShowsIntradayColumns() const
{
    if (!list || !list->columnLayout)
        return false;
    // Stops at a null record, a zero length byte or kMaxLayoutColumns columns; records shorter
    // than kColumnDefBytes are passed over, not read for their kind.
    for (int c = 0;; ++c) {
        const uint8_t* def = GetColumnDef(list->columnLayout, c);
        if (!def || def[0] == 0 || c >= kMaxLayoutColumns)
            return false;
        if (def[0] >= kColumnDefBytes && ColumnDefKind(def) == kColumnIntraday)
            return true;
    }
}

void CViewListBase::WatchVisibleRows()
{
    // The feed keeps exactly the shown shares of a table with intraday columns live.
    if (!list || !RTStoreExists() || (kind != 1 && kind != 2 && kind != 6) || list->family != kFamilyShares)
        return;
    // A view that never watched and shows no intraday columns does nothing; one that did still
    // rebuilds its list, adding no shares once its intraday columns have gone.
    if (!ShowsIntradayColumns() && !watching_)
        return;
    if (!watching_) {
        InitRTWatchList(this, targetId(), liveWatch_);
        watching_ = true;
    }
    BeginRTWatchListUpdate(liveWatch_, true);
    if (ShowsIntradayColumns()) {
        // One row past the visible count takes in a partly shown last row, capped by the row
        // count: first 10, 20 visible, 25 rows watches rows 10 to 24.
        const int first = grid_.firstRow(), count = ShareListCount(list);
        for (int row = first; row < std::min(count, first + grid_.visibleRows() + 1); ++row)
            if (RecordCursor* entry = ShareListEntry(list, row))
                AddRTWatchShare(ShareRef{entry->record, 0, 0}, liveWatch_);
    }
    EndRTWatchListUpdate(liveWatch_);
}

void CViewListBase::SelectColumnSetting(int32_t number, bool deferredSort, bool reset)
{
    // A negative number, no list, or a view that keeps its own setting goes to the base class.
    if (number < 0 || !list || KeepsOwnSetting()) {
        CViewBase::SelectColumnSetting(number, deferredSort, reset);
        return;
    }
    // The grid scrolls back to row 0 and column 0 only when the setting code asks for it.
    if (!qv::SelectColumnSetting(list, kind, number, deferredSort, reset).resetGrid)
        return;
    list->firstVisible = 0;
    grid_.SetGridScrollPos(0);
}

// The base gives state 2 for every cell.
int CViewListBase::GetUpDownState(const uint8_t*, int, const CellValue&) { return 2; }

bool CViewListBase::HasUpDownColour(const uint8_t*) { return false; }

void CViewListBase::SetResyncCode(uint32_t code)
{
    CViewBaseWnd::SetResyncCode(code);
    // Kept so that the next DrawInit sees kResyncScrollToSelection; DrawInit clears it after each
    // layout.
    resync_ = code;
}

void CViewListBase::NotifyListChanged(bool repaint)
{
    // The headings are rebuilt even without a list, from a null layout.
    headings_.BuildHeadings(list, list ? list->columnLayout : nullptr);
    if (repaint)
        update();
}

intptr_t CViewListBase::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    // lParam 0 repaints; any other value only rebuilds the headings.
    case kMsgListChanged: NotifyListChanged(lParam == 0); return 0;
    case kMsgColumnFormatChanged: {
        // The column comes from the low 16 bits; columns at or past the grid's count are ignored.
        int column = int(wParam & 0xFFFF);
        if (column < grid_.columnCount())
            for (int band = 0; band <= std::max(grid_.lastBand(), 1); ++band) {
                GridBand b = grid_.UpdateGridVisibleRange(band);
                update(QRect(grid_.columnX(column) + b.xOffset, 0, grid_.columnX(column + 1) - grid_.columnX(column), height()));
            }
        return 0;
    }
    case kMsgLiveTick:
        // With live prices off a tick neither re-sorts nor repaints.
        if (!CurrentListViewOptions().livePrices)
            return 0;
        if (list)
            if (int column = LiveResortColumn(liveResort_, *list, TickMilliseconds()))
                PostProgramMessage(*this, kMsgResortLater, uintptr_t(intptr_t(column)), 3);
        // Only after a full paint has laid the grid out (paintReady_), and only for kinds 1, 2 and
        // 6.
        if (paintReady_ && (kind == 1 || kind == 2 || kind == 6))
            update();
        return 0;
    case kMsgResortLater: ResortByColumn(int(intptr_t(wParam)), (lParam & 2) != 0); return 0;

    case kMsgListRepaint:
        // Also new ticks for a shown share: the live cells are drawn again now, and once more when
        // their flash has run its time.
        update();
        if (watching_)
            QTimer::singleShot(int(TheRTEngine().highlightDuration) * 100 + 50, this, [this] { update(); });
        return 0;
    default: break;
    }
    return CViewBaseWnd::onProgramMessage(message, wParam, lParam);
}

void CViewListBase::ResortByColumn(int signedColumn, bool keepRow)
{
    // Column 0 means no sort; an empty list or no list has nothing to sort.
    if (!list || ShareListCount(list) == 0 || signedColumn == 0)
        return;
    // After the sort `entry` is only tested for null, never read; the id and count copied here
    // find the row again.
    const RecordCursor* entry = keepRow ? CurrentEntry(list) : nullptr;
    const uint32_t id = entry ? EntryRecordId(*entry) : 0;
    const uint32_t sub = entry ? entry->count : 0;
    SortListColumn(list, kind, signedColumn);
    if (entry) {
        // The current share stays current wherever the sort put it, shown four rows below the top.
        list->current = FindListEntryIndex(list->entries, list->capacity, id, sub);
        // Current row 12 puts row 8 at the top; row 2 gives 0, not -2.
        list->firstVisible = std::max(list->current - 4, 0);
        // DrawInit then checks the row against the fitted grid and centres it if the fit left it
        // out of view.
        SetResyncCode(kResyncScrollToSelection);
    } else {
        list->current = 0;
        list->firstVisible = 0;
    }
    update();
}

void CViewListBase::OnRefresh()
{
    // Clearing paintReady_ stops LiveRedraw and the live-tick paints until the next full paint.
    paintReady_ = false;
    portfolioGraphMode = 0; // a graph of the whole list is asked for afresh
    CViewBaseWnd::OnRefresh();
}

int CViewListBase::SettingNumber() const
{
    // A stored setting out of range is pulled into 0 to kListSettings - 1: 99 gives the last, -3
    // gives 0.
    return list ? std::clamp(list->tableSetting, 0, kListSettings - 1) : 0;
}

ListStyle CViewListBase::CurrentStyle() const
{
    // The style stored for the kind, setting and trade market; without one, the default table
    // style.
    if (const TableStyle* style = SettingStyle(kind, SettingNumber(), list ? list->tradeMarket : 0))
        return ReadListStyle(*style);
    TableStyle fallback;
    InitDefaultTableStyle(fallback);
    return ReadListStyle(fallback);
}

std::string CViewListBase::GetListTitle() const
{
    ListTitleParts parts;
    parts.viewKind = kind;
    parts.source = GetSourceTitle(false);
    if (list)
        parts.sector = FormatSectorFilterText(*list);
    parts.setting = TableTitleName(kind, SettingNumber());
    parts.portfolio = list && list->source ? PortfolioDisplayName(list->source) : std::string();
    parts.windowNumbering = WindowNumberingOption != 0;
    parts.tradeMarket = list ? list->tradeMarket : 0;
    if (list)
        parts.dealingOptions = list->viewState2;
    parts.linkedHasSource = secondList && secondList->source;
    AddTitleParts(parts);
    return ListTitle(parts);
}

QString CViewListBase::Title() const
{
    if (!list)
        return CViewBaseWnd::Title();
    return FromCp1252(DecorateTitle(GetListTitle()));
}

bool CViewListBase::DrawInit(const QSize& size, bool onScreen)
{
    if (!list)
        return false;
    // A stored sort that differs from the rows' order, or rows not sorted since their fill,
    // re-sorts them; 0 and -1 never do.
    if (kind != 4) {
        int stored = GetSettingSort(kind, SettingNumber(), list->tradeMarket);
        // The rows' order as a signed one-based column, to compare with the stored sort: column
        // index 2 with direction -1 gives -3.
        int current = (list->sortColumn + 1) * list->sortDirection;
        // The table owns the sort. Its 0 (the sorted column was removed) keeps the rows as they are
        // with no mark; rows left so take the table's next sort like any others.
        if (stored == 0 && IsListViewKind(kind))
            list->unsortedMark = 1;
        // Re-sorts on a stored sort that differs, rows not marked sorted, or the unsorted mark;
        // stored 0 or -1 never sort.
        if ((stored != current || !list->sorted || list->unsortedMark) && stored != 0 && stored != -1) {
            if (list->unsortedMark)
                list->sorted = 0;
            SortKeepingCurrentRow(list, stored);
            // A sort running elsewhere (this paint came from its progress text) refused or stopped
            // this one: paint again once it is over, so that the rows shown follow the heading.
            constexpr int kMostRefusedSortRepaints = 3;
            if (!list->sorted && ShareListCount(list) > 0 && refusedSortRepaints_++ < kMostRefusedSortRepaints)
                QTimer::singleShot(0, this, [this] { update(); });
        }
        // A sort that held ends the run of refused-sort paints, so a later refusal may ask for 3
        // more.
        if (list->sorted)
            refusedSortRepaints_ = 0;
    }
    ListStyle style = CurrentStyle();
    fonts_ = MakeListFonts(style, fixedPixels_);
    QFontMetrics metrics(fonts_[0]);
    // The row height is the body font's height plus the style's white space: 13 and 3 give 16.
    rowHeight_ = metrics.height() + style.whiteSpace;
    headings_.BuildHeadings(list, list->columnLayout);
    auto* layout = const_cast<uint8_t*>(list->columnLayout);
    int rows = ShareListCount(list);
    // Wrapped columns lay out in bands; otherwise the options' frozen columns stay fixed at the
    // left.
    if (style.wrapColumns)
        grid_.LayoutGridBanded(layout, rows, 0);
    else
        grid_.LayoutGridNormal(layout, CurrentListViewOptions().frozenColumns, rows, 0);
    headingTop_ = HasHeaderStrip(kind) ? rowHeight_ + 2 : 0;
    headings_.MeasureHeadingHeight(grid_, QtTextMetrics(fonts_[1]), onScreen);
    int extent = this->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid_.SetScrollBarSizes(extent, extent);
    grid_.SetGridFirstRow(list->firstVisible);
    grid_.FitGridToRect({0, 0, size.width(), size.height()}, headingTop_ + headings_.height, rowHeight_, !onScreen);
    grid_.SetGridFirstRow(list->firstVisible);
    if (resync_ == kResyncScrollToSelection || list->pendingScroll) {
        int visible = std::max(grid_.visibleRows(), 1);
        // Only a current row outside the shown rows is centred: 20 rows visible and row 50 current
        // put row 40 at the top.
        if (list->current < grid_.firstRow() || list->current >= grid_.firstRow() + visible)
            grid_.SetGridFirstRow(list->current - visible / 2);
        list->pendingScroll = 0;
    }
    resync_ = 0;
    // The grid's first row, as fitted, goes back into the list so the list and the vertical bar
    // agree.
    list->firstVisible = grid_.firstRow();
    return true;
}

void CViewListBase::PaintTable(QPainter& painter, const QSize& size, bool onScreen)
{
    // Cleared first so lastOps holds this paint alone; the no-data path leaves it empty.
    ops_.clear();
    if (!DrawInit(size, onScreen)) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        painter.setPen(Qt::black);
        DrawNoData(painter, QRect(QPoint(0, 0), size), size.height() / 2 - painter.fontMetrics().height() / 2);
        return;
    }
    ListStyle style = CurrentStyle();
    if (headingTop_ > 0)
        ops_.push_back(FillOp(0, 0, size.width(), headingTop_, style.background));
    PlanTable(grid_, headings_, style, QtTextMetrics(fonts_[1]), headingTop_, onScreen, fonts_);
    const GridRect& table = grid_.table();
    // Any area right of or below the table is filled grey.
    if (table.right < size.width())
        ops_.push_back(FillOp(table.right, 0, size.width(), size.height(), 0xC8C8C8));
    if (table.bottom < size.height())
        ops_.push_back(FillOp(0, table.bottom, size.width(), size.height(), 0xC8C8C8));
    ReplayPaintOps(painter, ops_, fonts_);
    if (headingTop_ > 0)
        PaintHeaderStrip(painter, size, onScreen);
    // The live-cell memory starts afresh at each full paint, and paintReady_ then lets LiveRedraw
    // and the live ticks work.
    live_.clear();
    paintReady_ = true;
    if (onScreen)
        WatchVisibleRows();
    PublishCurrentShare();
}

void CViewListBase::PublishCurrentShare()
{
    // Other views follow the current share of a share list.
    if ((kind == 1 || kind == 6) && list->windowSlot >= 0)
        if (RecordCursor* entry = CurrentEntry(list))
            PublishWindowShare(list->windowSlot, EntryRecordId(*entry), entry->count);
}

void CViewListBase::PlanTable(const ListGrid& grid, const ListHeadings& headings, const ListStyle& style,
                              const TextMetrics& bold, int headingTop, bool onScreen, const ListFonts& fonts,
                              const QPaintDevice* device)
{
    HeadingPaint heading;
    heading.top = headingTop;
    heading.viewKind = kind;
    heading.sortColumn = list->sortColumn;
    heading.sortDirection = list->sortDirection;
    heading.unsorted = list->unsortedMark != 0;
    heading.onScreen = onScreen;
    PlanHeadings(ops_, grid, headings, style, bold, heading);
    BodyPaint body;
    body.viewKind = kind;
    body.indices = kind == 1 && list->word == 3;
    body.onScreen = onScreen;
    body.windowNumbering = WindowNumberingOption != 0;
    body.rowCount = ShareListCount(list);
    body.textWidth = [&fonts, device](std::string_view text, int font) {
        // The font index is masked to 0-7, so index 9 measures with font 1; a print device, when
        // given, gets metrics of its own.
        const QFont& f = fonts[size_t(font) & 7];
        QFontMetrics metrics = device ? QFontMetrics(f, device) : QFontMetrics(f);
        return metrics.horizontalAdvance(FromCp1252(std::string(text)));
    };
    ShareListRows rows(*this, list);
    PlanBody(ops_, grid, style, rows, body);
}

QImage CViewListBase::RenderImage(const QSize& size)
{
    // Painted as on screen, so this also rebuilds the watch list and publishes the current share.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintTable(painter, size, true);
    return image;
}

int CViewListBase::LiveRedraw(QImage& image)
{
    // 0 before the first full paint, since the grid and fonts come from it.
    if (!list || !paintReady_)
        return 0;
    std::vector<PaintOp> ops;
    BodyPaint body;
    body.viewKind = kind;
    body.rowCount = ShareListCount(list);
    body.liveOnly = true;
    body.memory = &live_;
    ShareListRows rows(*this, list);
    PlanBody(ops, grid_, CurrentStyle(), rows, body);
    QPainter painter(&image);
    ReplayPaintOps(painter, ops, fonts_);
    // Each Fill step stands for one repainted cell.
    return int(std::count_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.step == PaintStep::Fill; }));
}

void CViewListBase::PlaceScrollBars()
{
    settingBars_ = true;
    const GridRect& table = grid_.table();
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A hidden table (a view that gives its whole area to something else) shows no bars over it.
    const bool tableShown = TableHeight() > 0;
    // A bar is shown only when the grid asks for it and the table has height.
    bool v = tableShown && grid_.verticalBar();
    bool h = tableShown && grid_.horizontalBar();
    if (v) {
        vbar_->setGeometry(width() - extent, 0, extent, table.bottom);
        vbar_->setRange(0, grid_.GetGridMaxFirstRow());
        // The page step is four fifths of the visible rows, at least 1: 20 rows give 16.
        vbar_->setPageStep(std::max(grid_.visibleRows() * 4 / 5, 1));
        vbar_->setValue(grid_.firstRow());
    }
    if (h) {
        // The horizontal bar sits along the bottom of the table's area, that height first kept
        // between one bar extent and the widget's height.
        hbar_->setGeometry(0, std::clamp(TableHeight(), extent, height()) - extent, table.right, extent);
        hbar_->setRange(0, grid_.GetGridMaxScrollPos());
        hbar_->setPageStep(std::max(grid_.GridColumnsPerPage(), 1));
        hbar_->setValue(grid_.scrollPos());
    }
    vbar_->setVisible(v);
    hbar_->setVisible(h);
    settingBars_ = false;
}

void CViewListBase::paintEvent(QPaintEvent*)
{
    // The table cannot be taller than the widget: 300 asked in a 200-high view paints 200.
    const int tableHeight = std::clamp(TableHeight(), 0, height());
    QImage image(size(), QImage::Format_RGB32);
    {
        // The inner block ends the image's painter before the image is drawn to the widget.
        QPainter below(&image);
        if (tableHeight > 0)
            PaintTable(below, QSize(width(), tableHeight), true);
        if (tableHeight < height())
            PaintBelowTable(below, QRect(0, tableHeight, width(), height() - tableHeight));
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    // The drag marks go on the widget over the image, not into it.
    DrawDragMarks(painter);
    painter.end();
    // Placed after the paint because the bars read the grid DrawInit just laid out.
    PlaceScrollBars();
    UpdateTitle();
    ShowStatusTexts();
}

// The column drags' marks over the table: the resize line and the moving column's outline.
void CViewListBase::DrawDragMarks(QPainter& painter)
{
    const GridRect& table = grid_.table();
    if (resize_.column >= 0) {
        // XOR with white inverts the pixels under it, so the resize line shows on any background.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(Qt::white);
        painter.drawLine(resize_.lineX, headingTop_, resize_.lineX, table.bottom);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The outline shows only once the mouse has left its press point, centred on its last x and as
    // wide as the dragged column.
    if (move_.column >= 0 && move_.lastX != move_.startX && move_.column < grid_.columnCount()) {
        const int width = grid_.columnX(move_.column + 1) - grid_.columnX(move_.column);
        const int left = move_.lastX - width / 2;
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(QColor(0, 0, 128, 60));
        painter.drawRect(left, headingTop_, width, grid_.rowsTop() - headingTop_ - 1);
    }
}

void CViewListBase::OnSetFocus()
{
    CViewBaseWnd::OnSetFocus();
    ShowStatusTexts();
}

void CViewListBase::ShowStatusTexts()
{
    auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget());
    // Nothing shows without the main frame's status bar, an active view or a list.
    if (!frame || !frame->statusBarEx() || !active || !list)
        return;
    ShowDetailStatusPanes(list, *frame->statusBarEx(), kEpicPaneColumn, false);
    frame->statusBarEx()->SetPaneText(3, FromCp1252(GetSourceTitle(true)));
}

void CViewListBase::resizeEvent(QResizeEvent* event)
{
    CViewBaseWnd::resizeEvent(event);
    update();
}

int CViewListBase::FitColumn(int column)
{
    if (!list)
        return 0;
    const uint8_t* def = GetColumnDef(list->columnLayout, column);
    // A record shorter than kColumnDefBytes is not measured.
    if (!def || def[0] < kColumnDefBytes)
        return 0;
    const ListStyle style = CurrentStyle();
    fonts_ = MakeListFonts(style, fixedPixels_);
    QtTextMetrics body(fonts_[0]);
    QtTextMetrics bold(fonts_[1]);
    // Window numbering halves the white space; bit 0x10 of the record's alignment byte is passed
    // on.
    FitMeasures measures{&body, &bold, WindowNumberingOption ? style.whiteSpace / 2 : style.whiteSpace, (def[ColumnDefLayout::Align] & 0x10) != 0};
    ShareListRows rows(*this, list);
    // The heading the column shows, the user's own title included.
    const int width = FitColumnWidth(rows, def, GetColumnHeading(list, def, false), measures);
    // Nothing is stored when the fit gives 0 or the width the column already has.
    if (width == 0 || width == ColumnDefWidth(def))
        return 0;
    SetListColumnWidth(list, kind, column, width);
    return width;
}

bool CViewListBase::WidenColumnToHeading(int column)
{
    if (!list)
        return false;
    const uint8_t* def = GetColumnDef(list->columnLayout, column);
    if (!def || def[0] < kColumnDefBytes)
        return false;
    fonts_ = MakeListFonts(CurrentStyle(), fixedPixels_);
    QtTextMetrics bold(fonts_[1]);
    const int width = HeadingWordsWidth(GetColumnHeading(list, def, false), bold);
    // Only ever widens; a heading narrower than the column leaves it as it is.
    if (width <= ColumnDefWidth(def))
        return false;
    return SetListColumnWidth(list, kind, column, width);
}

std::string CViewListBase::CellTextAt(int row, const uint8_t* def)
{
    if (!list)
        return {};
    // The same formatting the paint uses; the cell value is discarded.
    ShareListRows rows(*this, list);
    CellValue value;
    return rows.CellText(row, def, value);
}

} // namespace qv
