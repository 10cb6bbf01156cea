// The story display.
#include "news/ui/NewsStoryDlg.h"

#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/SaveProtocol.h"
#include "core/ShareList.h"
#include "core/StringPrintf.h"
#include "lists/CellValue.h"
#include "news/NewsDatabase.h"
#include "news/NewsListRows.h"
#include "news/NewsLock.h"
#include "news/ui/NewsStoryWindow.h"
#include "news/ui/ViewNewsWindow.h"
#include "platform/ByteOrder.h"
#include "platform/FileOps.h"
#include "platform/MessageBox.h"
#include "platform/ReportPrint.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowDeletionHold.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/SoftMenuQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace qv {
namespace {

constexpr int kMinimumWidth = 500, kMinimumHeight = 457, kStartWidth = 640, kStartHeight = 520;
constexpr int kMargin = 8, kButtonsWidth = 150, kFieldsHeight = 70;
// The fields panel sits at y 4 and is 70 pixels tall, ending at 74, so a story window starting at
// 78 leaves a 4-pixel gap below it; with the header lines hidden the story starts 5 pixels from
// the top.
constexpr int kStoryTopWithHeader = 78, kStoryTopWithoutHeader = 5;
// A bit in the options word of the news header: set means the header fields are hidden. The
// constructor reads it to set the box, and ShowHeaderLines writes it back.
constexpr uint32_t kHeaderLinesHidden = 1u << 20;
constexpr uint32_t kStoryMenu = 654, kCommandCopyStory = 26698, kCommandSelectStory = 26699;
constexpr uint32_t kStoryHelpTopic = 0x20000 + 634; // the story display's template

// Indexed by MonthOfYear minus one, so months 1 to 12 map to entries 0 to 11.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// An empty header field shows "n/a"; any other is converted from code page 1252.
QString OrNa(const std::string& text) { return text.empty() ? QStringLiteral("n/a") : FromCp1252(text); }

// Joins the names of the story's shares with ", ", skipping ids that have no name, so no stray
// comma appears: names "A", "" and "B" give "A, B". No named share gives an empty string, which
// OrNa shows as "n/a".
std::string CompanyText(const NewsStory& story)
{
    std::string names;
    for (uint32_t id : story.shareIds) {
        const std::string name = NewsShareName(id);
        if (name.empty())
            continue;
        if (!names.empty())
            names += ", ";
        names += name;
    }
    return names;
}

// False, with the message, when the file cannot be made or written whole; a file already there then
// stays as it was.
bool WriteStoryFile(const std::filesystem::path& file, const std::string& bytes)
{
    if (SaveFileAt(file, bytes))
        return true;
    ShowMessage("Unable to create file");
    return false;
}

// The label in column 0 of a row, which is the caption AddField placed for the row's left-hand
// field.
QLabel* Caption(QGridLayout* grid, int row) { return qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget()); }

// Each field takes two grid columns: the caption at column*2 and a framed, mouse-selectable value
// at column*2+1. A field in column 1 therefore lands in grid columns 2 and 3. Only the value label
// is returned.
QLabel* AddField(QGridLayout* grid, int row, int column, const char* caption, QWidget* parent)
{
    grid->addWidget(new QLabel(QString::fromLatin1(caption), parent), row, column * 2);
    auto* value = new QLabel(parent);
    value->setFrameShape(QFrame::StyledPanel);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, column * 2 + 1);
    return value;
}

// The display open on a news view; the view's commands ask for it.
CNewsStoryDlg* g_openStory = nullptr;

} // namespace

// The view asks for this to disable its loop and limit commands while a display is up, and to
// reload the story after stepping shares. It is null when no display exists.
CNewsStoryDlg* CNewsStoryDlg::Open() { return g_openStory; }

CNewsStoryDlg::CNewsStoryDlg(CViewNewsWnd& view, QWidget* parent) : QDialog(parent), view_(view)
{
    setWindowTitle(QStringLiteral("News story display"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    fields_ = new QWidget(this);
    auto* grid = new QGridLayout(fields_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    company_ = AddField(grid, 0, 0, "Company", fields_);
    // Row 0 has no right-hand field, so the company value is given grid columns 1 to 3, the width
    // of both field pairs.
    grid->addWidget(company_, 0, 1, 1, 3);
    subject_ = AddField(grid, 1, 0, "Subject", fields_);
    date_ = AddField(grid, 1, 1, "Date", fields_);
    country_ = AddField(grid, 2, 0, "Country", fields_);
    time_ = AddField(grid, 2, 1, "Time", fields_);
    industry_ = AddField(grid, 3, 0, "Industry", fields_);
    foundCount_ = AddField(grid, 3, 1, "Search occurrences", fields_);
    // The "Search occurrences" caption that AddField put at grid cell (3, 2) is kept, so it can be
    // hidden together with its count.
    occurrences_ = qobject_cast<QLabel*>(grid->itemAtPosition(3, 2)->widget());
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // These captions get the 12-pixel bold label font that the story window also uses.
    for (QLabel* caption : {occurrences_, Caption(grid, 0), Caption(grid, 1), Caption(grid, 2), Caption(grid, 3)})
        caption->setFont(NewsStoryLabelFont());

    window_ = new CNewsStoryWindow(this);
    window_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click in the story opens the story menu at the click point.
    connect(window_, &QWidget::customContextMenuRequested, this, &CNewsStoryDlg::ShowStoryMenu);

    buttons_ = new QWidget(this);
    previous_ = new QPushButton(QStringLiteral("<< Previous"), buttons_);
    next_ = new QPushButton(QStringLiteral("Next >>"), buttons_);
    auto* print = new QPushButton(QStringLiteral("&Print"), buttons_);
    auto* save = new QPushButton(QStringLiteral("&Save"), buttons_);
    keep_ = new QCheckBox(QStringLiteral("&Keep this story"), buttons_);
    delete_ = new QCheckBox(QStringLiteral("&Delete on purge"), buttons_);
    headerLines_ = new QCheckBox(QStringLiteral("Show story &header lines"), buttons_);
    locateNext_ = new QPushButton(QStringLiteral("Locate &next found"), buttons_);
    auto* help = new QPushButton(QStringLiteral("Help"), buttons_);
    auto* close = new QPushButton(QStringLiteral("Close"), buttons_);
    InstallDialogHelp(*this, kStoryHelpTopic, help);
    connect(previous_, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { Step(1); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(save, &QPushButton::clicked, this, [this] { ChooseFileAndSave(); });
    // Unchecking Keep or Delete returns the story to read. SetMark also sets both boxes from the
    // new state, so at most one stays checked.
    connect(keep_, &QCheckBox::clicked, this, [this](bool on) { SetMark(on ? kNewsStateKept : kNewsStateRead); });
    connect(delete_, &QCheckBox::clicked, this, [this](bool on) { SetMark(on ? kNewsStateDelete : kNewsStateRead); });
    // Connected to toggled rather than clicked, so a programmatic setChecked also fires it; the
    // constructor blocks signals when it sets the box for that reason.
    connect(headerLines_, &QCheckBox::toggled, this, [this](bool on) { ShowHeaderLines(on); });
    // Locate next goes straight to the story window, which moves through the found words.
    connect(locateNext_, &QPushButton::clicked, window_, &CNewsStoryWindow::LocateNext);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(buttons_);
    column->setContentsMargins(0, 0, 0, 0);
    // The buttons stack from the top; the stretch pushes Help and Close to the bottom of the
    // column.
    for (QWidget* w : {static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_), static_cast<QWidget*>(print),
                       static_cast<QWidget*>(save), static_cast<QWidget*>(keep_), static_cast<QWidget*>(delete_),
                       static_cast<QWidget*>(headerLines_), static_cast<QWidget*>(locateNext_)})
        column->addWidget(w);
    column->addStretch(1);
    column->addWidget(help);
    column->addWidget(close);

    // The box starts checked unless the stored bit is set. Blocking signals keeps setChecked from
    // running ShowHeaderLines, which would write the header back and place controls before the
    // story is loaded.
    const bool hidden = TheNewsDatabase().catalogue().header.u32(news_header::kOptions) & kHeaderLinesHidden;
    headerLines_->blockSignals(true);
    headerLines_->setChecked(!hidden);
    headerLines_->blockSignals(false);
    // The start size comes before PlaceControls, which reads width() and height(), and before
    // LoadStory, whose layout wraps at the story window's width.
    resize(kStartWidth, kStartHeight);
    PlaceControls();
    LoadStory();
    // The filter goes on the dialog and on every child that exists now, so scroll keys, Space and
    // the wheel reach the story whichever control has the focus.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Set only after the first LoadStory, so resize events that come before this point just place
    // the controls without loading the story again. The global is published last.
    initialised_ = true;
    g_openStory = this;
}

CNewsStoryDlg::~CNewsStoryDlg()
{
    // Cleared only when it still points at this dialog. The temporary print file is removed
    // through the error_code overload, so a failed removal does not throw.
    if (g_openStory == this)
        g_openStory = nullptr;
    if (!printed_.empty()) {
        std::error_code error;
        std::filesystem::remove(printed_, error);
    }
}

// Shows the story of the view's current row, whose record holds the story number at
// NewsEntryLayout::Position. With no list, no row or a number past the catalogue's end, the
// display is left as it was.
void CNewsStoryDlg::LoadStory()
{
    ShareList* list = view_.list;
    const RecordCursor* row = list ? CurrentEntry(list) : nullptr;
    if (!row || !row->record)
        return;
    story_ = LoadU32(row->record + NewsEntryLayout::Position);
    NewsDatabase& news = TheNewsDatabase();
    if (story_ >= news.catalogue().stories.size())
        return;
    // The write lock is held while the text is read and an unread story is marked read. The state
    // is copied before release, so nothing later touches the catalogue unlocked.
    AcquireNewsWrite();
    text_ = news.storyText(story_, kNewsTitle | kNewsBody);
    NewsStory& record = news.catalogue().stories[story_];
    header_ = NewsStoryHeaderOf(record);
    header_.company = CompanyText(record);
    if (record.state == kNewsStateUnread)
        MarkNewsRow(row->record, kNewsStateRead);
    const uint8_t state = record.state;
    ReleaseNewsWrite();

    company_->setText(OrNa(header_.company));
    subject_->setText(OrNa(header_.subject));
    country_->setText(OrNa(header_.country));
    industry_->setText(OrNa(header_.industry));
    // A zero date shows "n/a"; any other is shown as day/month name/four-digit year.
    date_->setText(header_.date ? QString::asprintf("%02d/%s/%04d", DayOfMonth(header_.date),
                                                    kMonths[MonthOfYear(header_.date) - 1], FullYear(header_.date))
                                : QStringLiteral("n/a"));
    // header_.seconds counts from midnight: 45300 gives 45300/3600 = 12 and 45300/60 % 60 = 35,
    // shown as "12:35".
    time_->setText(QString::asprintf("%02u:%02u", header_.seconds / 3600, header_.seconds / 60 % 60));
    std::string shown = text_;
    // Carriage returns are removed, so only '\n' separates the title from the body and the lines.
    std::erase(shown, '\r');
    const size_t titleEnd = shown.find('\n');
    // The body is whatever follows the first newline; text with no newline counts as a title with
    // a body of length 0.
    const size_t bodyLength = titleEnd == std::string::npos ? 0 : shown.size() - titleEnd - 1;
    if (bodyLength < kNewsShortestBody)
        shown = shown.substr(0, titleEnd) + "\n" + kNewsNoBodyText;
    const std::string& search = view_.searchText();
    // The words are found in the edited text that the window will paint, so their offsets match
    // its characters.
    const std::vector<NewsFoundWord> found = search.empty() ? std::vector<NewsFoundWord>() : FindNewsStoryWords(shown, search);
    // With no search, nullptr is passed: the window then has no found list, Locate next is hidden
    // and the count shows 0.
    window_->SetStory(std::move(shown), FormatLongDate(header_.date) + " " + FormatClockTime(header_.seconds, true),
                      search.empty() ? nullptr : &found);
    foundCount_->setText(QString::number(found.size()));
    LayOutHeader();
    keep_->setChecked(state == kNewsStateKept);
    delete_->setChecked(state == kNewsStateDelete);
    // Previous and Next are enabled only while a neighbouring row exists. list is non-null here,
    // since a row was found.
    previous_->setEnabled(list->current > 0);
    next_->setEnabled(list->current + 1 < ShareListCount(list));
}

QString CNewsStoryDlg::storyText() const { return FromCp1252(window_->text()); }

// Moves the view's current row by delta when the target stays within 0 to count-1; otherwise
// nothing happens, so Space on the last story stays put. The view is updated so that its highlight
// follows the display.
void CNewsStoryDlg::Step(int delta)
{
    ShareList* list = view_.list;
    if (!list)
        return;
    const int32_t target = list->current + delta;
    if (target < 0 || target >= ShareListCount(list))
        return;
    list->current = target;
    view_.update();
    LoadStory();
}

void CNewsStoryDlg::SetMark(int state)
{
    keep_->setChecked(state == kNewsStateKept);
    delete_->setChecked(state == kNewsStateDelete);
    // The mark goes to the current row's record when there is one; otherwise it goes to the
    // catalogue by this display's story number.
    const RecordCursor* row = view_.list ? CurrentEntry(view_.list) : nullptr;
    AcquireNewsRead();
    if (row && row->record)
        MarkNewsRow(row->record, uint8_t(state));
    else
        TheNewsDatabase().setStoryState(story_, uint8_t(state));
    ReleaseNewsRead();
    view_.update();
}

// Flips the header's bit so that the next display opens the same way.
void CNewsStoryDlg::ShowHeaderLines(bool shown)
{
    NewsHeader& header = TheNewsDatabase().catalogue().header;
    // The option is written only when the header is long enough to hold four bytes at kOptions;
    // otherwise the box changes just this display.
    if (header.size() >= news_header::kOptions + 4) {
        const uint32_t options = header.u32(news_header::kOptions);
        header.setU32(news_header::kOptions, shown ? options & ~kHeaderLinesHidden : options | kHeaderLinesHidden);
    }
    // PlaceControls moves the story window's top and shows or hides the fields.
    PlaceControls();
    update();
}

// The header fields and the found-word controls shown by the box and the view's search; the story
// window's top below the fields or near the top.
void CNewsStoryDlg::LayOutHeader()
{
    const bool shown = headerLines_->isChecked();
    const bool hasFound = window_->hasFoundList();
    fields_->setVisible(shown);
    // The occurrence caption and count appear only when both the header lines and a search are
    // shown; Locate next depends on the search alone.
    occurrences_->setVisible(shown && hasFound);
    foundCount_->setVisible(shown && hasFound);
    locateNext_->setVisible(hasFound);
    // A story shorter than a page has no lines to scroll to, but the found word it makes current is
    // still marked: the button steps through the matches of any story that has them.
    locateNext_->setEnabled(!window_->found().empty());
}

// Worked example: a width of 640 with 150-pixel buttons gives right = 640 - 150 - 16 = 474. The
// buttons column then runs from 482 to 632, leaving an 8-pixel margin.
void CNewsStoryDlg::PlaceControls()
{
    const int barWidth = window_->scrollBar()->sizeHint().width();
    const int buttonsWidth = std::max(kButtonsWidth, buttons_->sizeHint().width());
    const int right = width() - buttonsWidth - 2 * kMargin;
    buttons_->setGeometry(right + kMargin, kMargin, buttonsWidth, height() - 2 * kMargin);
    fields_->setGeometry(kMargin, 4, right - barWidth - kMargin, kFieldsHeight);
    const int top = headerLines_->isChecked() ? kStoryTopWithHeader : kStoryTopWithoutHeader;
    // The QPoint corners are inclusive, so the frame ends at right - barWidth - 1. SetFrame puts
    // the bar in the barWidth pixels after that, ending at right - 1, which keeps a kMargin gap
    // before the buttons.
    window_->SetFrame(QRect(QPoint(kMargin, top), QPoint(right - barWidth - 1, height() - kMargin - 1)));
    LayOutHeader();
}

void CNewsStoryDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceControls();
    if (!initialised_)
        return;
    // The story window lays out its lines only when a story is set, so the story is loaded again
    // to wrap at the new width. That also returns it to the top and clears the current found word.
    LoadStory();
    update();
}

// The story's popup menu (654): its items run here, on the dialog, whatever window is active.
QMenu* CNewsStoryDlg::CreateStoryMenu()
{
    // The menu's callback receives the command of the chosen item; any command other than copy or
    // select does nothing here.
    QMenu* menu = CreateOwnSoftQMenu(kStoryMenu, this, [this](uint32_t command) {
        if (command == kCommandCopyStory)
            CopyStory();
        else if (command == kCommandSelectStory)
            window_->SelectAll();
    });
    for (QAction* action : menu->actions()) {
        if (ActionCommand(action) == kCommandCopyStory)
            action->setStatusTip(QStringLiteral("Copies the displayed story to the windows clipboard."));
        if (ActionCommand(action) == kCommandSelectStory)
            action->setStatusTip(QStringLiteral("Select the entire text of the story."));
    }
    return menu;
}

void CNewsStoryDlg::ShowStoryMenu(const QPoint& at)
{
    QMenu* menu = CreateStoryMenu();
    // The click position is in story window coordinates, so it is mapped to global before the menu
    // runs. The menu is deleted once control returns.
    ExecHeld(*menu, window_->mapToGlobal(at));
    menu->deleteLater();
}

// The extension is compared upper-cased: ".htm" and ".HTM" write the HTML document, while any
// other extension, ".html" and ".txt" among them, writes the plain text export.
bool CNewsStoryDlg::SaveTo(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return WriteStoryFile(file, ext == ".HTM" ? NewsStoryHtmlDocument(header_, text_)
                                              : NewsStoryExportText(header_, text_, false));
}

namespace {

// The folder a save starts in: the user's documents folder when it exists, else the home folder. A
// folder given to the file dialog that does not exist would be taken for the file's name.
QString SaveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

// A file name made of the story's first line: letters, digits and blanks, at most 40 of them.
QString ProposedFileName(const std::string& text)
{
    QString name;
    for (char c : text.substr(0, text.find('\n'))) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A blank is kept only after a kept character that is not itself a blank, so leading
        // blanks and runs of blanks collapse: "  Rates  up 5%" gives "Rates up 5".
        if (std::isalnum(u) || (c == ' ' && !name.isEmpty() && !name.endsWith(QLatin1Char(' '))))
            name += QLatin1Char(c);
        if (name.size() >= 40)
            break;
    }
    // Trimming removes a blank left at the end by the 40-character cut.
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("News story") : name) + QStringLiteral(".htm");
}

} // namespace

void CNewsStoryDlg::ChooseFileAndSave()
{
    QFileDialog dialog(this, QStringLiteral("Save as"), SaveFolder(), QStringLiteral("Hypertext (*.htm);;Text (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.selectFile(ProposedFileName(text_));
    // Cancelling, or accepting with no file, saves nothing.
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString name = dialog.selectedFiles().constFirst();
    // A name with no suffix takes one from the chosen filter (".txt" for Text, otherwise ".htm"),
    // so SaveTo writes the matching format.
    if (QFileInfo(name).suffix().isEmpty())
        name += dialog.selectedNameFilter().startsWith(QLatin1String("Text")) ? QStringLiteral(".txt")
                                                                              : QStringLiteral(".htm");
    SaveTo(std::filesystem::path(name.toStdString()));
}

void CNewsStoryDlg::Print()
{
    // The previous print's temporary file is removed first, so at most one exists; the destructor
    // removes the last one.
    if (!printed_.empty()) {
        std::error_code error;
        std::filesystem::remove(printed_, error);
        printed_.clear();
    }
    const std::filesystem::path file = MakeReportTempFile();
    // With no temporary file or a failed write nothing is printed, and printed_ stays empty.
    if (file.empty() || !WriteStoryFile(file, NewsStoryHtmlDocument(header_, text_)))
        return;
    printed_ = file;
    PrintHtmlFile(file);
}

void CNewsStoryDlg::CopyStory()
{
    // The same plain text that a ".txt" save writes, converted from code page 1252 for the
    // clipboard.
    QApplication::clipboard()->setText(FromCp1252(NewsStoryExportText(header_, text_, false)));
}

// The scrolling keys and Space reach the story whichever control has the focus.
bool CNewsStoryDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A wheel over any control other than the story window is sent to the dialog's wheelEvent and
    // consumed; the story window handles its own wheel.
    if (event->type() == QEvent::Wheel && watched != window_) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space) {
        // Space moves to the next story and Shift+Space to the previous one, even when a box or
        // button has the focus.
        Step(key->modifiers() & Qt::ShiftModifier ? -1 : 1);
        return true;
    }
    // Arrow and page keys scroll the story and are consumed; any other key goes on as usual.
    return window_->ScrollKey(key->key()) || QDialog::eventFilter(watched, event);
}

void CNewsStoryDlg::wheelEvent(QWheelEvent* event)
{
    // Only the vertical wheel delta and the Shift state are passed on; the scroll state decides
    // how far to move.
    window_->Wheel(event->angleDelta().y(), event->modifiers() & Qt::ShiftModifier);
    event->accept();
}

} // namespace qv
