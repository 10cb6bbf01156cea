// The share details view's window.
#include "lists/ui/ViewDetailWindow.h"

#include "core/Captions.h"
#include "core/ConfigState.h"
#include "core/Currency.h"
#include "core/RecordAccess.h"
#include "core/RecordLookup.h"
#include "core/SectorFilter.h"
#include "core/ShareList.h"
#include "core/ui/PenSelect.h"
#include "lists/DetailPage.h"
#include "lists/ListInteraction.h"
#include "lists/ListPortfolioAdd.h"
#include "lists/ListRows.h"
#include "lists/ListViewOptions.h"
#include "lists/ResultsFigures.h"
#include "lists/RowSort.h"
#include "lists/ViewHold.h"
#include "lists/ui/DetailDialogs.h"
#include "lists/ui/ListPagePrinter.h"
#include "platform/MessageDispatch.h"
#include "platform/qt/QtText.h"
#include "resources/MessageIds.h"
#include "shell/PortfolioAdd.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ModalDialog.h"
#include "shell/StatusPaneTexts.h"
#include "shell/ViewRequest.h"
#include "shell/ui/StatusBarEx.h"
#include "views/FrameState.h"
#include "views/ViewKinds.h"
#include "views/ui/ViewClassRegistry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

namespace qv {
namespace {

constexpr uint32_t kCommandAddToPortfolio = 20803;
constexpr uint32_t kCommandAddToAnother = 26548;
constexpr uint32_t kCommandDisplayDesign = 25002;
constexpr uint32_t kCommandSelectItems = 26224;
constexpr uint32_t kCommandShowNotes = 26650;
// The view kind EditDetailSettings passes when it repaints the details views. RunCommand passes
// the window's own kind.
constexpr int32_t kDetailViewKind = 3;
// In screen pixels; Px scales it to device units when printing.
constexpr int kMargin = 6;

DetailPortfolioHooks& Hooks()
{
    // One set of hooks serves every details window. Until SetDetailPortfolioHooks fills it, its
    // functions are empty, and the add commands stay disabled or add nothing.
    static DetailPortfolioHooks hooks;
    return hooks;
}

QPen PenOf(uint32_t word)
{
    // The low 24 bits give the colour and the top four bits give the width minus one. For example,
    // 0x30FF0000 is a 4-pixel solid pen in colour 0xFF0000.
    return QPen(ColourFromWord(word & 0xFFFFFF), int((word >> 28) & 0xF) + 1, Qt::SolidLine);
}

QString Q(const std::string& text) { return FromCp1252(text); }

// Screen pixels as units of the painter's device: the same on screen, scaled on paper.
int Px(const QPainter& p, int pixels, bool printing) { return printing ? DevicePixels(p, pixels) : pixels; }

// The page's own switches in the details menu: the stored option each command turns over.
bool DetailSettings::*PageSwitch(uint32_t command)
{
    // Returns a pointer to the DetailSettings member the command toggles. Commands that are not
    // page switches get nullptr, which lets UpdateCommand and RunCommand fall through.
    switch (command) {
    case kCommandInterimResults: return &DetailSettings::showInterims;
    case kCommandPercentChanges: return &DetailSettings::showChanges;
    case kCommandShowNotes: return &DetailSettings::showNotes;
    default: return nullptr;
    }
}

std::string CellLine(const DetailCell& cell)
{
    // A cell with a second part shows as "value (second)", e.g. "12.5 (3%)"; otherwise only the
    // value.
    if (cell.second.empty())
        return cell.value;
    return cell.value + " (" + cell.second + ")";
}

} // namespace

void SetDetailPortfolioHooks(DetailPortfolioHooks hooks) { Hooks() = std::move(hooks); }

CViewDetailWnd::CViewDetailWnd(QWidget* parent) : CViewBase(kViewDetails), CViewBaseWnd(kViewDetails, parent)
{
    bar_ = new QScrollBar(Qt::Vertical, this);
    // Every bar movement is routed through ScrollTo. UpdateScrollBar blocks these signals when it
    // sets the bar itself.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v); });
    // The registration lets the command routing reach UpdateCommand and RunCommand; the destructor
    // removes it.
    AddCommandTarget(this);
}

CViewDetailWnd::~CViewDetailWnd() { RemoveCommandTarget(this); }

// The cast picks the CViewBase sub-object, whose address is what the frame stores as the active
// view.
bool CViewDetailWnd::IsActiveView() const { return MainFrameState().activeView == static_cast<const CViewBase*>(this); }

const RecordCursor* CViewDetailWnd::CurrentRow() const
{
    // Null when there is no list, no entries or a negative current index, or when the first entry
    // has no record.
    if (!list || !list->entries || list->current < 0 || !list->entries[0].record)
        return nullptr;
    const RecordCursor* row = &list->entries[list->current];
    // A current entry without a record falls back to the first entry.
    return row->record ? row : &list->entries[0];
}

QString CViewDetailWnd::Title() const
{
    // A list with a source is titled as a portfolio list.
    const int listType = list && list->source ? kViewPortfolio : kViewList;
    const std::string sector = list ? FormatSectorFilterText(*list) : std::string();
    const std::string portfolio =
        GetPortfolioCaption(list && list->source ? std::optional(PortfolioDisplayName(list->source)) : std::nullopt,
                            std::nullopt);
    return FromCp1252(
        DecorateTitle(DetailTitle(listType, DealingsParentListMode(), GetSourceTitle(true), sector, portfolio)));
}

void CViewDetailWnd::UpdateTitle()
{
    const QString title = Title();
    setWindowTitle(title);
    // Inside an MDI subwindow, the subwindow's own title is what the frame shows, so both titles
    // are set.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->setWindowTitle(title);
}

void CViewDetailWnd::ShowStatusTexts()
{
    auto* frame = dynamic_cast<CMainFrame*>(MainFrameTarget());
    // Status panes are written only for the active view, with a list and a frame that has the
    // extended status bar.
    if (!frame || !frame->statusBarEx() || !IsActiveView() || !list)
        return;
    ShowDetailStatusPanes(list, *frame->statusBarEx(), kEpicPaneColumn, false);
    // Pane 3 is written after ShowDetailStatusPanes, so the source title is what it finally shows.
    frame->statusBarEx()->SetPaneText(3, FromCp1252(GetSourceTitle(true)));
}

void CViewDetailWnd::focusInEvent(QFocusEvent* event)
{
    CViewBaseWnd::focusInEvent(event);
    ShowStatusTexts();
}

void CViewDetailWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const ListViewOptions& options = CurrentListViewOptions();
    MessageTarget* frame = MainFrameTarget();
    if (!options.doubleClickOpens || !frame) {
        CViewBaseWnd::mouseDoubleClickEvent(event);
        return;
    }
    // With the option on, the base handler is skipped. The previous-view command is posted only
    // when LoopBackShowsPreviousKind allows it.
    if (LoopBackShowsPreviousKind(kind, options.loopViews, CurrentRow() != nullptr))
        PostProgramMessage(*frame, WM_COMMAND, ID_PREVIOUS_VIEW);
}

void CViewDetailWnd::OnRefresh()
{
    // While a sort runs, the sort is asked to stop and the refresh is posted again to this window.
    // The refill then waits for a later message instead of touching a list being sorted.
    if (SortBusy) {
        SortStop = 1;
        PostProgramMessage(*this, WM_COMMAND, ID_REFRESH);
        return;
    }
    // A page restored on its own at start-up has a list that no list window has filled yet.
    FillListForShareViews(list);
    CViewBaseWnd::OnRefresh();
    ShowStatusTexts();
    // A refreshed page starts at its top. maximum_ is recomputed at the next paint.
    scroll_ = 0;
    UpdateScrollBar();
    update();
}

intptr_t CViewDetailWnd::onProgramMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The command id is the low 16 bits of wParam. Commands this view handles return 1; all others
    // go to the base window.
    if (message == WM_COMMAND && RunCommand(uint32_t(wParam & 0xFFFF)))
        return 1;
    return CViewBaseWnd::onProgramMessage(message, wParam, lParam);
}

bool CViewDetailWnd::UpdateCommand(CommandUi& ui)
{
    // An inactive window leaves ui untouched and returns false, so another target can answer.
    if (!IsActiveView())
        return false;
    const bool hasRows = CurrentRow() != nullptr;
    switch (ui.command) {
    case kCommandAddToPortfolio: {
        Portfolio* current = Hooks().current ? Hooks().current() : nullptr;
        // The add command needs both a row and a current portfolio. Its menu text is built around
        // that portfolio.
        ui.enabled = hasRows && current;
        ui.text = AddCommandMenuText(ui.command, CurrentPortfolioView{current != nullptr, current});
        return true;
    }
    case kCommandAddToAnother: ui.enabled = hasRows; return true;
    case kCommandDisplayDesign: case kCommandSelectItems: ui.enabled = true; return true;
    default: break;
    }
    bool DetailSettings::*option = PageSwitch(ui.command);
    if (!option)
        return false;
    ui.enabled = true;
    // Page switches are always enabled, and the tick mirrors the stored option.
    ui.checked = ProgramDetailSettings().*option;
    return true;
}

bool CViewDetailWnd::RunCommand(uint32_t command)
{
    if (!IsActiveView())
        return false;
    if (command == kCommandDisplayDesign || command == kCommandSelectItems) {
        EditDetailSettings(command == kCommandSelectItems);
        return true;
    }
    if (bool DetailSettings::*option = PageSwitch(command)) {
        DetailSettings settings = ProgramDetailSettings();
        // The option is flipped in a copy and saved. Every view of this kind is then invalidated,
        // so all details windows redraw with it.
        settings.*option = !(settings.*option);
        SaveProgramDetailSettings(settings);
        InvalidateMatchingViews(ShareListChain(), false, kind, -1, 0xFFFFFFFF, nullptr);
        return true;
    }
    if (command != kCommandAddToPortfolio && command != kCommandAddToAnother)
        return false;
    const RecordCursor* row = CurrentRow();
    // Without a row the command is still consumed, but nothing is added.
    if (!row)
        return true;
    // The add command uses the current portfolio and the other uses the chooser. A missing hook,
    // or one returning null, adds nothing.
    const auto& source = command == kCommandAddToPortfolio ? Hooks().current : Hooks().choose;
    if (Portfolio* portfolio = source ? source() : nullptr)
        AddShareToPortfolio(portfolio, *row, nullptr);
    return true;
}

void CViewDetailWnd::EditDetailSettings(bool items)
{
    DetailSettings settings = ProgramDetailSettings();
    if (items) {
        std::vector<uint8_t> selection;
        // The selection holds positions in kDetailItemCodes. The names list one heading per code
        // in the same order, so the dialog's indexes line up with both.
        for (const int index : DetailItemIndexes(settings.items.data()))
            selection.push_back(uint8_t(index));
        std::vector<QString> names;
        for (const uint8_t code : kDetailItemCodes)
            names.push_back(Q(DetailItemHeading(code)));
        CSelectDetailsDlg dialog(selection, names, this);
        // A cancelled dialog returns before anything is saved.
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return;
        SetDetailItems(settings, dialog.selection());
    } else {
        CDisplayDesignDlg dialog(DisplaySettingsOf(settings), this);
        if (RunModalDialog(dialog) != QDialog::Accepted)
            return;
        ApplyDisplaySettings(settings, dialog.settings());
    }
    SaveProgramDetailSettings(settings);
    InvalidateMatchingViews(ShareListChain(), false, kDetailViewKind, -1, 0xFFFFFFFF, nullptr);
}

void CViewDetailWnd::ScrollTo(int position)
{
    // The position is clamped by ClampDetailScroll against maximum_.
    position = ClampDetailScroll(position, maximum_);
    if (position == scroll_)
        return;
    // scroll_ is set before the bar moves. The bar's valueChanged re-enters ScrollTo with the same
    // value, and the early return above ends that loop.
    scroll_ = position;
    bar_->setValue(scroll_);
    update();
}

void CViewDetailWnd::UpdateScrollBar()
{
    // Blocking signals stops a range or value set here from re-entering ScrollTo and repainting
    // mid-update.
    bar_->blockSignals(true);
    bar_->setRange(0, maximum_);
    bar_->setPageStep(page_);
    bar_->setValue(scroll_);
    bar_->blockSignals(false);
}

void CViewDetailWnd::resizeEvent(QResizeEvent* event)
{
    CViewBaseWnd::resizeEvent(event);
    // The bar runs along the right edge at its hint width. paintEvent leaves that strip out of the
    // drawn page.
    bar_->setGeometry(width() - bar_->sizeHint().width(), 0, bar_->sizeHint().width(), height());
}

void CViewDetailWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home: ScrollTo(0); return;
    // The maximum already leaves the last page in view.
    case Qt::Key_End: ScrollTo(maximum_); return;
    // Arrow keys move one line and page keys move ten, whatever page_ is. ScrollTo clamps both.
    case Qt::Key_Up: ScrollTo(scroll_ - 1); return;
    case Qt::Key_Down: ScrollTo(scroll_ + 1); return;
    case Qt::Key_PageUp: ScrollTo(scroll_ - 10); return;
    case Qt::Key_PageDown: ScrollTo(scroll_ + 10); return;
    default: CViewBaseWnd::keyPressEvent(event);
    }
}

void CViewDetailWnd::wheelEvent(QWheelEvent* event)
{
    // A non-zero result moves page_ lines for each page. The event is not passed on to the base
    // window.
    const int pages = DetailWheelPages(wheel_, event->angleDelta().y());
    if (pages)
        ScrollTo(scroll_ + pages * page_);
}

void CViewDetailWnd::paintEvent(QPaintEvent*)
{
    QPainter window(this);
    const QRect client = rect().adjusted(0, 0, -bar_->width(), 0);
    // Without a list nothing is drawn, not even the background.
    if (!list)
        return;
    if (!CurrentRow()) {
        window.fillRect(client, palette().window());
        window.drawText(100, 60, QStringLiteral("Not enough data"));
        return;
    }
    // The page is drawn off-screen at client size, then shown in a single blit.
    QPixmap page(client.size());
    // A page that became shorter (a switch of the Details menu, another share) while scrolled past its
    // new end is drawn again from that end, instead of leaving the window blank below it.
    for (int pass = 0; pass < 2; ++pass) {
        QPainter p(&page);
        // DrawBody returns the page's total line count, independent of the scroll position.
        const int lines = DrawBody(p, QRect(QPoint(0, 0), client.size()), false);
        // The lines that fit, e.g. 400 pixels at a 20-pixel step give 20.
        page_ = std::max(1, client.height() / lineStep_);
        const int maximum = std::max(0, lines - page_ + 1);
        const bool pastEnd = scroll_ > maximum;
        if (maximum != maximum_ || pastEnd) {
            maximum_ = maximum;
            scroll_ = ClampDetailScroll(scroll_, maximum_);
            UpdateScrollBar();
        }
        // A second pass runs only after the position was clamped back from past the end, so there
        // are at most two passes.
        if (!pastEnd)
            break;
    }
    window.drawPixmap(0, 0, page);
}

int CViewDetailWnd::DrawBody(QPainter& p, const QRect& area, bool printing)
{
    // Fonts, colours and items are read from the program-wide settings on every draw.
    const DetailSettings settings = ProgramDetailSettings();
    QFont normal(QString::fromStdString(settings.face));
    normal.setPointSize(settings.fontPoints);
    normal.setItalic(settings.italic);
    normal.setUnderline(settings.underline);
    normal.setBold(settings.bold);
    QFont bold = normal;
    // Bold is the normal weight raised by 200 and capped at 900, so 400 becomes 600 and 800
    // becomes 900.
    bold.setWeight(QFont::Weight(std::min(900, normal.weight() + 200)));
    p.setFont(normal);
    // Printing puts both the page and the value boxes on white.
    const QColor page = printing ? Qt::white : ColourFromWord(settings.labelBack);
    const QColor valueBack = printing ? Qt::white : ColourFromWord(settings.boxBack);
    p.fillRect(area, page);
    // Screen pixels of the layout become device units on paper.
    const int margin = Px(p, kMargin, printing);

    const QFontMetrics metrics(normal, p.device());
    // The character width is the extent of the sample text, as measured.
    const int charWidth = std::max(1, metrics.horizontalAdvance(QStringLiteral("Testing012345678")));
    const DetailLayout layout = ComputeDetailLayout(area.width(), charWidth, metrics.height(), margin,
                                                    Px(p, settings.whiteSpace, printing), printing);
    const int step = layout.lineStep;
    const int inset = layout.textInset;
    // Only screen drawing records the step, so printing never changes how many lines paintEvent
    // counts per page.
    if (!printing)
        lineStep_ = std::max(1, step);
    // Lines count from -scroll_, so the line at the scroll position lands at the top of the area.
    int line = -scroll_;
    auto y = [&](int l) { return area.top() + l * step + step / 4; };

    // The caller must have checked that CurrentRow is non-null; paintEvent and PrintPage both do.
    const RecordCursor row = *CurrentRow();
    // Heading block: two halves side by side on a wide page.
    p.setFont(bold);
    p.setPen(ColourFromWord(settings.labelText));
    DetailCell name = GetDetailCell(0x0F, row);
    if (name.value.empty())
        name.value = std::string(GetRecordName(row.record));
    const std::string heading[4] = {
        name.value + (GetDetailCell(0x80, row).value.empty() ? "" : " (" + GetDetailCell(0x80, row).value + ")"),
        GetDetailCell(0x1A, row).value, CellLine(GetDetailCell(0x71, row)), GetDetailCell(0x70, row).value};
    const int halfWidth = area.width() / 2;
    for (int i = 0; i < 4; ++i) {
        // On a split heading, entries 0 and 1 fill two lines of the left half and entries 2 and 3
        // the right half; otherwise the four run down four lines. Empty entries still keep their
        // line.
        const int column = layout.splitHeading ? i / 2 : 0;
        const int l = layout.splitHeading ? line + i % 2 : line + i;
        if (!heading[i].empty())
            p.drawText(QRect(margin + column * halfWidth, y(l), halfWidth, step), Qt::AlignLeft, Q(heading[i]));
    }
    line += layout.splitHeading ? 2 : 4;

    // Security types, one per sub-record.
    p.setFont(normal);
    p.drawText(QRect(0, y(line), layout.labelWidth - margin, step), Qt::AlignRight, QStringLiteral("Share type(s)"));
    std::string types;
    const uint8_t* previous = nullptr;
    // n addresses each sub-record in turn. Empty type cells are skipped and the rest are joined
    // with ", ".
    for (uint32_t n = 0;; ++n) {
        // The walk stops at the last sub-record, which it then gives again.
        const uint8_t* sub = GetSubRecord({row.record, n}, n);
        if (!sub || sub == previous)
            break;
        previous = sub;
        const std::string type = GetDetailCell(7, {row.record, n}).value;
        if (!type.empty())
            types += (types.empty() ? "" : ", ") + type;
    }
    p.drawText(QRect(layout.labelWidth, y(line), area.width() - layout.labelWidth, step), Qt::AlignLeft, Q(types));
    ++line;
    // An item whose addressed sub-record is of type 1 has nothing more to show.
    if (const uint8_t* sub = GetSubRecord(row, row.count); sub && sub[SubRecordLayout::Kind] == 1)
        return line + scroll_;

    if (settings.showNotes)
        for (const auto& [number, text] : DetailNotes(row)) {
            p.setPen(ColourFromWord(settings.labelText));
            p.drawText(QRect(0, y(line), layout.labelWidth - margin, step), Qt::AlignRight,
                       QStringLiteral("Note %1").arg(number));
            p.drawText(QRect(layout.labelWidth, y(line), area.width() - layout.labelWidth, step), Qt::AlignLeft,
                       Q(text));
            ++line;
        }

    // The chosen items, as many to a row as there are columns.
    const std::vector<int> items = DetailItemIndexes(settings.items.data());
    for (size_t i = 0; i < items.size(); ++i) {
        // Items fill the columns left to right and start a new line when the column wraps to 0.
        // With 3 columns, 7 items use lines of 3, 3 and 1.
        const int column = int(i % size_t(layout.columns));
        if (column == 0 && i > 0)
            ++line;
        const DetailCell cell = GetDetailCell(kDetailItemCodes[size_t(items[i])], row);
        const int left = column * layout.columnWidth;
        const int label = left + layout.labelWidth;
        if (!cell.headingHidden) {
            p.setPen(ColourFromWord(settings.labelText));
            p.drawText(QRect(left, y(line), layout.labelWidth - margin, layout.boxHeight), Qt::AlignRight | Qt::AlignVCenter,
                       Q(cell.heading));
        }
        const QRect box(label, y(line), left + layout.columnWidth - label - margin, layout.boxHeight);
        p.fillRect(box, valueBack);
        p.setPen(ColourFromWord(settings.boxText));
        p.drawText(box.adjusted(inset, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter, Q(CellLine(cell)));
    }
    // The extra step ends a partly filled last row, and the next adds a blank line.
    if (!items.empty())
        ++line;
    ++line;

    // The results table.
    const auto results = BuildDetailResultsRows(row.record, row.count, settings.showInterims, settings.showChanges);
    // Five equal columns: results dates on the left, then the four figure columns.
    const int resultsColumn = area.width() / 5;
    const int currency = int(GetFieldByte115(&row, 0));
    for (int item = 0; item < 4; ++item) {
        // Each heading stands on the figures' own background, where its colour is made to be read.
        const QRect heading(resultsColumn * (item + 1), y(line), resultsColumn - margin, layout.boxHeight);
        p.fillRect(heading, valueBack);
        p.setPen(PenOf(settings.pens[size_t(item)]).color());
        p.drawText(heading.adjusted(inset, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   Q(GetResultsColumnTitle(item + 1, currency)));
    }
    ++line;
    for (const DetailResultsRow& r : results) {
        p.setPen(ColourFromWord(settings.labelText));
        p.drawText(QRect(0, y(line), resultsColumn - margin, layout.boxHeight), Qt::AlignRight | Qt::AlignVCenter,
                   Q(DetailResultsDateText(r)));
        // Rows of kind 1 are indented 15 screen pixels within each figure box.
        const int indent = r.kind == 1 ? Px(p, 15, printing) : 0;
        for (int item = 0; item < 4; ++item) {
            // A missing figure leaves its cell without a box.
            if (!r.figures[size_t(item)])
                continue;
            const QRect box(resultsColumn * (item + 1) + indent, y(line), resultsColumn - margin - indent,
                            layout.boxHeight);
            p.fillRect(box, valueBack);
            // Rows of kind 3 use pens 4 to 7; all other rows use pens 0 to 3.
            p.setPen(PenOf(settings.pens[size_t(item + (r.kind == 3 ? 4 : 0))]).color());
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.2f", double(*r.figures[size_t(item)]));
            p.drawText(box.adjusted(inset, 0, -inset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       Q(figure + r.changes[size_t(item)]));
        }
        ++line;
    }
    if (results.empty()) {
        p.setFont(bold);
        p.setPen(ColourFromWord(settings.labelText));
        p.drawText(QRect(layout.labelWidth, y(line), area.width(), step), Qt::AlignLeft, QStringLiteral("No results"));
        p.setFont(normal);
        // The returned count includes the "No results" line.
        return line + scroll_ + 1;
    }
    if (results.size() > 1) {
        const GrowthChart chart = BuildGrowthChart(row.record, row.count);
        const int used = DrawGrowthChart(p, chart, y(line) + step / 2, area.width(), printing);
        // The chart's pixels are rounded up to whole lines, plus one. For example, 320 pixels at
        // step 20 add 16 + 1 = 17 lines.
        line += (used + step - 1) / step + 1;
    }
    return line + scroll_;
}

void CViewDetailWnd::PrintPage(QPainter& p, const QRect& area)
{
    if (!CurrentRow())
        return;
    // Printing starts from the page's top whatever the window shows. The window's scroll position
    // is put back afterwards.
    const int scroll = scroll_;
    scroll_ = 0;
    p.save();
    // Translation lets DrawBody work from (0, 0) inside the printed area.
    p.translate(area.topLeft());
    DrawBody(p, QRect(QPoint(0, 0), area.size()), true);
    p.restore();
    scroll_ = scroll;
}

// Returns the vertical pixels used: 0 when the chart is invalid or too narrow, otherwise the plot
// plus 20 units for the date labels.
int CViewDetailWnd::DrawGrowthChart(QPainter& p, const GrowthChart& chart, int top, int width, bool printing)
{
    if (!chart.valid())
        return 0;
    const DetailSettings settings = ProgramDetailSettings();
    const auto px = [&p, printing](int v) { return Px(p, v, printing); };
    int margin = px(60);
    // The 60-unit margins halve to 30 when the plot would be under 120 wide. If it is still too
    // narrow, nothing is drawn.
    if (width - 2 * margin < px(120))
        margin /= 2;
    if (width - 2 * margin < px(120))
        return 0;
    const int height = px(300);
    const QRect plot(margin, top, width - 2 * margin, height);
    p.fillRect(plot, printing ? Qt::white : ColourFromWord(settings.boxBack));
    const double span = chart.top - chart.bottom;
    // Maps values linearly: chart.bottom lands on the plot's bottom edge and chart.top a full plot
    // height above it.
    auto yOf = [&](double v) { return plot.bottom() - int(std::lround((v - chart.bottom) * plot.height() / span)); };
    p.setPen(ColourFromWord(settings.labelText));
    char text[32];
    // The bounds are fractions printed as percentages, so 0.25 shows as "25%". Each label appears
    // at both sides of the plot.
    std::snprintf(text, sizeof text, "%.0f%%", chart.top * 100);
    p.drawText(QRect(0, plot.top() - px(6), margin - px(4), px(14)), Qt::AlignRight, QString::fromLatin1(text));
    p.drawText(QRect(plot.right() + px(4), plot.top() - px(6), margin, px(14)), Qt::AlignLeft, QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%.0f%%", chart.bottom * 100);
    p.drawText(QRect(0, plot.bottom() - px(8), margin - px(4), px(14)), Qt::AlignRight, QString::fromLatin1(text));
    p.drawText(QRect(plot.right() + px(4), plot.bottom() - px(8), margin, px(14)), Qt::AlignLeft, QString::fromLatin1(text));
    const int zero = yOf(0);
    // The 0% label appears only when the zero line is more than 14 units from both edges, so it
    // never overlaps the bound labels.
    if (zero > plot.top() + px(14) && zero < plot.bottom() - px(14))
        p.drawText(QRect(0, zero - px(7), margin - px(4), px(14)), Qt::AlignRight, QStringLiteral("0%"));
    p.drawLine(plot.left(), zero, plot.right(), zero);
    const int n = int(chart.dates.size());
    // The n dates span the plot in n - 1 equal gaps, so 600 units and 4 dates give a step of 200.
    const double xStep = double(plot.width()) / (n - 1);
    for (int i = 0; i < n; ++i) {
        std::snprintf(text, sizeof text, "%i/%02i", MonthOfYear(chart.dates[size_t(i)]), TwoDigitYear(chart.dates[size_t(i)]));
        const int x = plot.left() + int(std::lround(i * xStep));
        p.drawText(QRect(x - px(30), plot.bottom() + px(2), px(60), px(14)), Qt::AlignHCenter, QString::fromLatin1(text));
    }
    for (int item = 0; item < 4; ++item) {
        const auto& series = chart.changes[size_t(item)];
        for (int i = 1; i < n; ++i) {
            // A segment needs values at both ends, so a missing value breaks the line.
            if (!series[size_t(i)] || !series[size_t(i - 1)])
                continue;
            // A segment ending on a forecast date uses pens 4 to 7 instead of 0 to 3.
            p.setPen(PenOf(settings.pens[size_t(item + (chart.forecast[size_t(i)] ? 4 : 0))]));
            p.drawLine(plot.left() + int(std::lround((i - 1) * xStep)), yOf(*series[size_t(i - 1)]),
                       plot.left() + int(std::lround(i * xStep)), yOf(*series[size_t(i)]));
        }
    }
    return height + px(20);
}

void InstallDetailViewClass()
{
    // The factory ignores its argument and makes a details window with no parent.
    RegisterViewClass(kViewDetails, [](int32_t) -> CViewBaseWnd* { return new CViewDetailWnd; });
}

} // namespace qv
