// The feed information window and the feed levels dialog.
#include "realtime/ui/RTFeedDialogs.h"

#include "core/DateText.h"
#include "core/FormatNumber.h"
#include "core/ReadersWriterLock.h"
#include "core/StringPrintf.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/feed/FeedDecoder.h"
#include "realtime/feed/FeedMessageCounts.h"
#include "realtime/feed/FeedServerInfo.h"
#include "realtime/feed/FeedTransport.h"
#include "realtime/feed/RTEngine.h"
#include "realtime/store/RTStore.h"
#include "realtime/store/RTStoreFiles.h"
#include "resources/WebAddresses.h"
#include "shell/FrameDialogSeams.h"
#include "shell/ui/ModalDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {
namespace {

// Shows two feed dialogs: a single, modeless information window that polls the realtime engine and
// feed counters, and a two-page wizard for choosing per-group delivery levels and a backfill
// level. The information window is reached only through Open and Current, which share the
// function-local QPointer from OpenInfo; because the window deletes itself on close, that pointer
// falls back to null and the next Open builds a fresh window. Its Refresh reads the engine state,
// the store table under the shared lock and the server-info atomics, and zeroes
// connection-specific figures whenever the engine is not running. The levels dialog stacks a
// welcome page and a radio grid, and only accept on the second page packs the chosen levels back
// into the stored feed settings.
constexpr int kInfoTimerMs = 1000;
constexpr int kInfoMinimumWidth = 300; // the caption, "Intraday feed information", whole beside its buttons
// Nine rows joined by '\r'; their order must match field for field the values format string built
// in Refresh, or labels and figures no longer line up.
constexpr const char* kStatLabels =
    "Total messages\rTrades\rPrices\rIndex values\rOther messages\rEPICs\rControl messages\rLSE feed date\rLSE feed time";
constexpr const char* kWelcome =
    "Welcome to the latest release of Quorvantis Pro, which enables you to receive a significant quantity of new "
    "data, including US stocks and indices, world indices, commodities and Forex.\n\nYou may choose not to "
    "receive all of it: on the next page, choose the level of data you wish to receive from each exchange, and "
    "the level of data a backfill of missed days may bring.";
constexpr const char* kLondonNote = "London Stock Exchange data is always supplied at the Max level.";
// Column index is also each radio's id in its row's QButtonGroup; radios sit in grid columns 1, 3,
// 5, 7 and their marks in 2, 4, 6, 8.
constexpr const char* kColumns[4] = {"Max", "Normal", "Min", "None"};

QPointer<CRTFeedInfoDlg>& OpenInfo()
{
    // Function-local static so the pointer exists on first use; QPointer turns null by itself when
    // the dialog it watches is deleted.
    static QPointer<CRTFeedInfoDlg> dialog;
    return dialog;
}

// Windows shows "\r" in a static as a line break.
QString Lines(const std::string& text)
{
    QString s = FromCp1252(text);
    // The pair is replaced before lone '\r', so "a\r\nb" becomes "a\nb" rather than "a\n\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Groups the digits of the decimal text of n.
std::string Count(uint64_t n) { return GroupThousands(std::to_string(n)); }

const char* EngineStateWord(int32_t state)
{
    switch (state) {
    case kEngineStopped: return "Not connected";
    case kEngineRunning: return "Connected";
    case kEngineStarting: return "Connecting";
    case kEngineDisconnecting: return "Disconnecting";
    case kEnginePlayback: return "Playback";
    // An unlisted state yields an empty word, so the line reads just "Status: ".
    default: return "";
    }
}

} // namespace

CRTFeedInfoDlg::CRTFeedInfoDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Intraday feed information"));
    setModal(false);
    // Deleting on close is what clears OpenInfo's QPointer, so Open never reuses a closed window.
    setAttribute(Qt::WA_DeleteOnClose);
    server_ = new QLabel;
    status_ = new QLabel;
    auto* labels = new QLabel(Lines(kStatLabels));
    values_ = new QLabel;
    values_->setObjectName(QStringLiteral("values"));
    // Labels and values are two multi-line QLabels with the same line count, so each row lines up
    // only while both keep nine lines.
    values_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    record_ = new QPushButton;
    record_->setObjectName(QString::number(kRecordButton));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setDefault(true);
    connect(record_, &QPushButton::clicked, this, [this] { ToggleRecording(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* stats = new QHBoxLayout;
    stats->addWidget(labels);
    stats->addStretch();
    stats->addWidget(values_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(server_);
    layout->addWidget(status_);
    layout->addLayout(stats);
    layout->addLayout(buttons);
    // Trimmed to just below the Close button, and wide enough for the caption: the fixed size is the
    // layout's, which a minimum width of the dialog's own would not change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QMargins margins = layout->contentsMargins();
    // The layout margins are taken off so the dialog as a whole, not the label, reaches
    // kInfoMinimumWidth; with margins of 11 each the label asks for 278.
    server_->setMinimumWidth(kInfoMinimumWidth - margins.left() - margins.right());
    auto* timer = new QTimer(this);
    // The timer ticks every kInfoTimerMs, but Refresh(false) itself skips the full redraw until
    // kRefreshMs has passed.
    connect(timer, &QTimer::timeout, this, [this] { Refresh(false); });
    timer->start(kInfoTimerMs);
    // Forced so the first fill happens at once, whatever the throttle says.
    Refresh(true);
}

CRTFeedInfoDlg* CRTFeedInfoDlg::Open(QWidget* parent)
{
    QPointer<CRTFeedInfoDlg>& dialog = OpenInfo();
    if (!dialog)
        dialog = new CRTFeedInfoDlg(parent);
    dialog->show();
    dialog->raise();
    return dialog;
}

CRTFeedInfoDlg* CRTFeedInfoDlg::Current() { return OpenInfo(); }

void CRTFeedInfoDlg::Refresh(bool force)
{
    // Updated on every call, even throttled ones, so a recording toggle shows at once.
    record_->setText(RTRecording() ? QStringLiteral("Stop recording") : QStringLiteral("Record"));
    // An invalid timer (never started) never throttles, so the first unforced call still fills the
    // window.
    if (!force && lastRefresh_.isValid() && lastRefresh_.elapsed() < kRefreshMs)
        return;
    lastRefresh_.start();
    // The server of the current attempt (the settings' row, or the one the environment names).
    std::string server = "Server: none";
    if (RTEngineState == kEngineRunning) {
        FeedServer s = ChosenFeedServer(TheRTEngine().serverAttempt);
        // The server index is zero-based, so it is shown plus one.
        server = StringPrintf("Server: %s %d (%d)", s.host.c_str(), s.port, s.index + 1);
    }
    server_->setText(FromCp1252(server));
    status_->setText(FromCp1252(std::string("Status: ") + EngineStateWord(RTEngineState)));
    FeedServerInfo& info = TheFeedServerInfo();
    const FeedMessageCounts counts = CountFeedMessages(TheFeedDecodeCounts(), info);
    // The message counts are the session's totals; what describes a connection (the shares it
    // defined, its catch-up, the feed's date and time) shows only while one is made, never the
    // stored table's or an earlier connection's.
    const bool connected = RTEngineState == kEngineRunning;
    // Shares defined, each once however often a reconnection or a playback defines it again.
    int epics = 0;
    if (connected) {
        LockRTShared();
        // Read under the shared lock and released straight after; the count less one is clamped so
        // a table of 0 or 1 shows 0 EPICs, never -1.
        epics = std::max(0, int(TheRTStore().table.instrumentCount) - 1);
        UnlockRTShared();
    }
    const uint64_t records = connected ? info.catchUpBlocks.load() : 0;
    // A zero date prints "Not set" and, because latest stays 0, a time of 00:00:00.
    const PackedDate day = connected ? PackedDate(info.feedDay) : PackedDate(0);
    uint32_t latest = 0;
    if (day)
        for (const RTExchangeDay& e : TheRTEngine().exchanges)
            latest = std::max(latest, e.latestTime);
    const int backfill = connected ? int(info.backfillTotal.load()) : 0;
    const FeedInformationRows rows = FeedInformationRowsOf(counts, uint64_t(epics));
    // The latest time is split into hours, minutes and seconds: 49530 gives 13:45:30. EPICs carry
    // the catch-up block count in "(Back n)" and control messages the backfill total in brackets.
    std::string values = StringPrintf("%s\r%s\r%s\r%s\r%s\r%i (Back %i)\r%i (%i)\r%s\r\n%02d:%02d:%02d",
                                      Count(rows.total()).c_str(), Count(rows.trades).c_str(),
                                      Count(rows.prices).c_str(), Count(rows.indexValues).c_str(),
                                      Count(rows.other).c_str(), int(rows.epics), int(records), int(rows.control), backfill,
                                      day ? FormatDate(day).c_str() : "Not set", int(latest / 3600),
                                      int(latest / 60 % 60), int(latest % 60));
    values_->setText(Lines(values));
}

void CRTFeedInfoDlg::ToggleRecording()
{
    // Stopping reports by outcome; a saved recording gives no message.
    if (RTRecording()) {
        switch (StopRecordingRT()) {
        case RTRecordingEnd::Saved: break;
        case RTRecordingEnd::Empty:
            ShowMessage("Nothing was received while recording, so no recording was written.", {}, MsgButtons::Ok,
                        MsgIcon::Information);
            break;
        case RTRecordingEnd::Failed:
            ShowMessage("The recording could not be written to \"Demo.dat\".", {}, MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        }
    } else {
        StartRecordingRT();
    }
    // Mainly for the button caption; the statistics may still be throttled.
    Refresh(false);
}

CRTFeedLevelsDlg::CRTFeedLevelsDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Intraday feed levels"));
    // One settings snapshot seeds every row and decides which page opens.
    const RTFeedSettings settings = CurrentRTFeedSettings();
    pages_ = new QStackedWidget;
    auto* welcome = new QLabel(FromCp1252(kWelcome));
    welcome->setWordWrap(true);
    pages_->addWidget(welcome);

    auto* grid = new QWidget;
    auto* g = new QGridLayout(grid);
    for (int c = 0; c < 4; ++c)
        g->addWidget(new QLabel(QString::fromLatin1(kColumns[c])), 0, 1 + 2 * c, Qt::AlignCenter);
    // Runs to kLevelGroups inclusive: the extra last row is the backfill row, so rows_ holds
    // kLevelGroups + 1 groups while marks_ has only kLevelGroups rows.
    for (int row = 0; row <= kLevelGroups; ++row) {
        const bool backfill = row == kLevelGroups;
        g->addWidget(new QLabel(backfill ? QStringLiteral("Backfill Level") : QString::fromLatin1(kLevelGroupNames[size_t(row)])),
                     1 + row, 0);
        rows_[size_t(row)] = new QButtonGroup(this);
        for (int c = 0; c < 4; ++c) {
            auto* radio = new QRadioButton;
            radio->setObjectName(QStringLiteral("level%1_%2").arg(row).arg(c));
            rows_[size_t(row)]->addButton(radio, c);
            g->addWidget(radio, 1 + row, 1 + 2 * c, Qt::AlignCenter);
            // The backfill row has no current-level marks.
            if (backfill)
                continue;
            auto* mark = new QLabel(QStringLiteral("x"));
            mark->setToolTip(QStringLiteral("Indicates the current receive level"));
            mark->setVisible(false);
            marks_[size_t(row)][size_t(c)] = mark;
            g->addWidget(mark, 1 + row, 2 + 2 * c);
        }
        // SetRowLevel maps the stored level to a column; RowLevel maps back with the same
        // LevelColumn, so a level only round-trips if that function undoes itself.
        SetRowLevel(row, backfill ? BackfillRowLevel(settings.backfillLevels) : GroupLevel(settings.deliveryLevels, row));
    }
    // Spans nine columns: the name column plus four radio and four mark columns.
    g->addWidget(new QLabel(FromCp1252(kLondonNote)), 2 + kLevelGroups, 0, 1, 9);
    pages_->addWidget(grid);

    auto* web = new QPushButton(QStringLiteral("View Latest News && Information on the Web"));
    web->setToolTip(QStringLiteral("View the latest news and information about the new intraday data feed"));
    connect(web, &QPushButton::clicked, this, [] { OpenExternal(kFeedNewsPage); });
    back_ = new QPushButton(QStringLiteral("< Back"));
    next_ = new QPushButton;
    next_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(back_, &QPushButton::clicked, this, [this] { ShowStep(1); });
    // On page 1 the default button advances; on page 2 it is Finish and accepts.
    connect(next_, &QPushButton::clicked, this, [this] { step_ == 1 ? ShowStep(2) : accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(web);
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);
    setMinimumWidth(640);

    // Marks and their one-second timer exist only when levels were chosen before; a first run
    // opens on the welcome page with none.
    marksShown_ = settings.levelsChosen;
    ShowStep(settings.levelsChosen ? 2 : 1);
    if (settings.levelsChosen) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { MarkCurrentLevels(); });
        timer->start(1000);
        MarkCurrentLevels();
    }
}

// An unchecked row gives checkedId -1, which is clamped to column 0.
int CRTFeedLevelsDlg::RowLevel(int row) const { return LevelColumn(std::max(rows_[size_t(row)]->checkedId(), 0)); }

void CRTFeedLevelsDlg::SetRowLevel(int row, int level)
{
    // Out-of-range levels are clamped to 0..3; if no button has that id, nothing is checked.
    if (QAbstractButton* b = rows_[size_t(row)]->button(LevelColumn(std::clamp(level, 0, 3))))
        b->setChecked(true);
}

void CRTFeedLevelsDlg::MarkCurrentLevels()
{
    // The first run shows no marks; they come once the levels were chosen before.
    const bool connected = marksShown_ && RTConnectionStep() >= kFeedConnected;
    const uint32_t current = TheFeedServerInfo().currentLevels;
    for (int g = 0; g < kLevelGroups; ++g)
        for (int c = 0; c < 4; ++c)
            marks_[size_t(g)][size_t(c)]->setVisible(connected && step_ == 2 && LevelColumn(GroupLevel(current, g)) == c);
}

void CRTFeedLevelsDlg::ShowStep(int step)
{
    step_ = step;
    pages_->setCurrentIndex(step - 1);
    // Back is offered only to a first-time chooser on page 2; settings are read afresh, so it
    // disappears once levels are stored.
    back_->setVisible(step == 2 && !CurrentRTFeedSettings().levelsChosen);
    next_->setText(step == 1 ? QStringLiteral("Next >") : QStringLiteral("Finish"));
    // Marks depend on step_, so they are re-evaluated after every page change.
    MarkCurrentLevels();
}

void CRTFeedLevelsDlg::accept()
{
    // Enter on the welcome page reaches accept through the default button; it advances instead of
    // closing.
    if (step_ != 2) {
        ShowStep(2);
        return;
    }
    std::array<int, kLevelGroups> levels{};
    for (int g = 0; g < kLevelGroups; ++g)
        levels[size_t(g)] = RowLevel(g);
    RTFeedSettings s = CurrentRTFeedSettings();
    s.deliveryLevels = PackDeliveryLevels(levels);
    // The backfill word is packed from the delivery levels as well as the backfill row.
    s.backfillLevels = PackBackfillLevels(levels, RowLevel(kLevelGroups));
    // Setting this makes later opens skip the welcome page, hide Back and show current-level
    // marks.
    s.levelsChosen = true;
    StoreRTFeedSettings(s);
    QDialog::accept();
}

} // namespace qv
