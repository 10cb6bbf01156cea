// The four intraday pages: the feed servers and connection flags, the history's purge and display,
// what an intraday alarm does, and the market hours. Nothing dials here: the system's network is
// used, and the dial-up connection's name is kept as it was set.
#include "tools/options/ui/OptionPages.h"

#include "core/RegistrySettings.h"
#include "core/SystemDate.h"
#include "core/TimeZones.h"
#include "platform/FileRead.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "realtime/FeedStates.h"
#include "realtime/IntradayState.h"
#include "realtime/ui/RTHistoryDialogs.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"
#include "shell/ui/TimeEdit.h"
#include "shell/ui/TimesListBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace qv {

namespace {

constexpr int kHighestPort = 65535;
constexpr int kKeepDaysMax = 65535;
constexpr int kKeepMBytesMax = 1000000;
constexpr int kUpdateRateMin = 1;
constexpr int kUpdateRateMax = 25;
constexpr int kAlarmMinutesMin = 1;
constexpr int kAlarmMinutesMax = 1440;

constexpr int kAddressIds[3] = {2669, 2672, 2674};
constexpr int kDefaultIds[3] = {2670, 2673, 2675};
constexpr const char* kAddressLabels[3] = {"Intraday Feed Server Address", "Alternative address 1", "Alternative address 2"};
constexpr const char* kPortRefusal = "This version of Quorvantis will not connect to any server\nrunning on port 7003 or "
                                     "7004.\n\nPlease specify another port (or hit the default button)";
constexpr const char* kSnapshots[] = {"15 second (normal)", "1 minute (min)", "5 minute", "10 minute", "15 minute"};
constexpr const char* kExchTimesNote =
    "Set user-defined market hours for each exchange.  Enable them using the Graph Design : Time tab.";

QGroupBox* Box(const char* title, QWidget* parent) { return new QGroupBox(QString::fromLatin1(title), parent); }

QPushButton* NamedButton(const char* text, int id, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::number(id));
    return b;
}

void Refuse(QWidget* control, const char* text)
{
    ShowMessage(text, {}, MsgButtons::Ok, MsgIcon::Exclamation);
    control->setFocus();
}

// A file chooser starting in the folder of the current name, or in the current folder.
void Browse(QLineEdit* field, const char* title, const char* filter, bool existing)
{
    // An empty field leaves the start folder empty, so the dialog opens where the platform
    // chooses; otherwise it opens in the folder of the typed name, even if that file does not
    // exist yet.
    const QString start = field->text().isEmpty() ? QString() : QFileInfo(field->text()).absolutePath();
    QFileDialog dialog(field->window(), QString::fromLatin1(title), start, QString::fromLatin1(filter));
    dialog.setFileMode(existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The field changes only when the dialog is accepted and at least one file was chosen. A
    // cancel leaves the typed name as it was.
    if (RunModalDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        field->setText(dialog.selectedFiles().constFirst());
}

} // namespace

// ---- Intraday Feed

COptionRTComms::COptionRTComms(QWidget* parent) : COptionPage(OptionPage::RTComms, parent)
{
    // Opening the page turns dial-up networking on, as it always has; nothing dials here.
    CommsSettings comms = LoadCommsSettings();
    comms.dialUpEnabled = true;
    SaveCommsSettings(comms);
    // The three address and port rows come from the stored servers. The check boxes come from the
    // feed settings, except Winsock, which comes from the comms settings loaded above.
    const RealTimeServers servers = LoadRealTimeServers();
    const RTFeedSettings s = CurrentRTFeedSettings();
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        // Stored addresses are held as Cp1252 bytes and converted to QString for display. Commit
        // converts them back with ToCp1252.
        addresses_[size_t(i)] = Edit(kAddressIds[i], FromCp1252(servers.addresses[size_t(i)]));
        addresses_[size_t(i)]->setMaximumWidth(QWIDGETSIZE_MAX);
        // Each port field takes whole numbers from 0 to 65535. Validate also refuses 7003 and
        // 7004, which this range still allows.
        ports_[size_t(i)] = WholeEdit(kPortIds[i], servers.ports[size_t(i)], 0, kHighestPort);
        QPushButton* reset = NamedButton("Default", kDefaultIds[i], this);
        // The lambda captures i by value, so each Default button resets only its own row. It sets
        // the default address for that row and the one shared default port.
        connect(reset, &QPushButton::clicked, this, [this, i] {
            addresses_[size_t(i)]->setText(FromCp1252(DefaultRealTimeAddresses()[size_t(i)]));
            ports_[size_t(i)]->setText(WholeFigureText(RealTimeServers::kDefaultPort));
        });
        grid->addWidget(new QLabel(QString::fromLatin1(kAddressLabels[i]), this), i, 0);
        grid->addWidget(addresses_[size_t(i)], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("Port"), this), i, 2);
        grid->addWidget(ports_[size_t(i)], i, 3);
        grid->addWidget(reset, i, 4);
    }
    auto* dialUp = Box("Dial Up Networking", this);
    connection_ = new QComboBox(dialUp);
    connection_->setObjectName(QStringLiteral("2664"));
    // The combo only ever holds the stored connection name, so an empty stored name leaves it with
    // no items and no selection.
    if (!servers.dialUpName.empty())
        connection_->addItem(FromCp1252(servers.dialUpName));
    auto* configure = NamedButton("&Configure", 2665, dialUp);
    // The Configure dialog edits a fresh copy of the comms settings, which is saved only on
    // accept. SelectConnection runs either way, to re-read the stored name.
    connect(configure, &QPushButton::clicked, this, [this] {
        CommsSettings c = LoadCommsSettings();
        CDialUpSettingsDlg dialog(c, this);
        if (RunModalDialog(dialog) == QDialog::Accepted)
            SaveCommsSettings(c);
        SelectConnection();
    });
    auto* dialRow = new QHBoxLayout(dialUp);
    dialRow->addWidget(connection_, 1);
    dialRow->addWidget(configure);
    priority_ = Check(2949, "Use priority backfilling", s.priorityBackfill);
    autoConnect_ = Check(2834, "Auto connect to the feed when Quorvantis starts", s.autoConnect);
    winsock_ = Check(2835, "Use Winsock 2 if available", comms.winsock2);
    noZod_ = Check(2940, "Disable intraday ZOD news feed", s.zodNewsDisabled);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(dialUp);
    for (QCheckBox* box : {priority_, autoConnect_, winsock_, noZod_})
        layout->addWidget(box);
    layout->addStretch();
    SelectConnection();
}

void COptionRTComms::SelectConnection()
{
    const std::string name = LoadRealTimeServers().dialUpName;
    // findText returns -1 when the name is not in the combo. So both an empty name and an unknown
    // name leave nothing selected.
    connection_->setCurrentIndex(name.empty() ? -1 : connection_->findText(FromCp1252(name)));
}

bool COptionRTComms::Validate()
{
    // Ports are checked in row order, and the first bad one stops the loop. CheckFigureField runs
    // before the number is read, so ReadWholeNumberField only sees text that passed that check.
    for (QLineEdit* port : ports_) {
        if (!CheckFigureField(*port))
            return false;
        const int n = ReadWholeNumberField(*port);
        // These two port numbers are refused even though they lie inside the field's range. Refuse
        // shows the message and puts focus on the offending port.
        if (n == 7003 || n == 7004) {
            Refuse(port, kPortRefusal);
            return false;
        }
    }
    return true;
}

void COptionRTComms::Commit()
{
    // The stored servers are loaded first, so any member this page does not edit is written back
    // unchanged.
    RealTimeServers servers = LoadRealTimeServers();
    for (size_t i = 0; i < 3; ++i) {
        servers.addresses[i] = ToCp1252(addresses_[i]->text().trimmed());
        servers.ports[i] = ReadWholeNumberField(*ports_[i]);
    }
    // With no selection (index -1) the stored dial-up name is left as it was. This page never
    // clears it.
    if (connection_->currentIndex() >= 0)
        servers.dialUpName = ToCp1252(connection_->currentText());
    SaveRealTimeServers(servers);
    // The comms settings are reloaded rather than reusing the constructor's copy. This keeps the
    // dial-up flag set on opening, and anything saved by the Configure dialog; only winsock2 is
    // replaced.
    CommsSettings comms = LoadCommsSettings();
    comms.winsock2 = winsock_->isChecked();
    SaveCommsSettings(comms);
    // Only the three feed flags are overwritten. All other feed settings go back as they were
    // read.
    RTFeedSettings s = CurrentRTFeedSettings();
    s.priorityBackfill = priority_->isChecked();
    s.autoConnect = autoConnect_->isChecked();
    s.zodNewsDisabled = noZod_->isChecked();
    StoreRTFeedSettings(s);
}

// ---- Intraday

COptionRTHist::COptionRTHist(QWidget* parent) : COptionPage(OptionPage::RTHist, parent)
{
    const RTFeedSettings s = CurrentRTFeedSettings();
    auto* purge = Box("Purging of the intraday history", this);
    // Buttons get group ids in list order: 0 automatic, 1 remind, 2 manual. Enable relies on id 2
    // meaning manual, and the layout loop below relies on ids 0 to 2.
    mode_ = Group({Radio(0, "Automatic purge"), Radio(0, "Remind me to purge"), Radio(0, "Manual purge")}, s.purgeMode);
    QRadioButton* keepDays = Radio(0, "Keep");
    QRadioButton* keepMb = Radio(0, "Keep");
    limit_ = Group({keepDays, keepMb}, s.purgeLimit);
    // The day and MB fields start empty. ShowStored fills them at the end of the constructor and
    // again after Purge Now.
    days_ = Edit(0, QString());
    TakeWholeNumber(*days_, 0, kKeepDaysMax);
    days_->setObjectName(QStringLiteral("keepDays"));
    mbytes_ = Edit(0, QString());
    TakeWholeNumber(*mbytes_, 0, kKeepMBytesMax);
    mbytes_->setObjectName(QStringLiteral("keepMBytes"));
    daysLabel_ = new QLabel(QStringLiteral("days"), this);
    mbytesLabel_ = new QLabel(QStringLiteral("MBytes"), this);
    auto* purgeNow = NamedButton("Purge Now", 2678, this);
    connect(purgeNow, &QPushButton::clicked, this, [this] { PurgeNow(); });
    auto* pg = new QGridLayout(purge);
    for (int i = 0; i < 3; ++i)
        pg->addWidget(mode_->button(i), i, 0);
    pg->addWidget(keepDays, 0, 1);
    pg->addWidget(days_, 0, 2);
    pg->addWidget(daysLabel_, 0, 3);
    pg->addWidget(keepMb, 1, 1);
    pg->addWidget(mbytes_, 1, 2);
    pg->addWidget(mbytesLabel_, 1, 3);
    // Purge Now spans columns 2 and 3 under the two limit fields.
    pg->addWidget(purgeNow, 2, 2, 1, 2);
    alert_ = Check(3139, "Alert me when the intraday feed is disconnected", s.disconnectAlert);
    overseas_ = Check(0, "Access previous days of overseas intraday history ", s.overseasHistory != 0);
    snapshots_ = new QComboBox(this);
    snapshots_->setObjectName(QStringLiteral("3414"));
    for (const char* item : kSnapshots)
        snapshots_->addItem(QString::fromLatin1(item));
    // A stored overseasHistory of 0 means off and selects the first snapshot. Values 1 to 5 map to
    // indexes 0 to 4, so a stored 3 shows "5 minute". Commit maps back with 1 + index.
    snapshots_->setCurrentIndex(s.overseasHistory ? s.overseasHistory - 1 : 0);
    rate_ = WholeEdit(0, s.updateRate, kUpdateRateMin, kUpdateRateMax);
    rate_->setObjectName(QStringLiteral("updateRate"));
    auto* overseasRow = new QHBoxLayout;
    overseasRow->addWidget(overseas_);
    overseasRow->addWidget(new QLabel(QStringLiteral("based on"), this));
    overseasRow->addWidget(snapshots_);
    overseasRow->addWidget(new QLabel(QStringLiteral("snapshots"), this));
    overseasRow->addStretch();
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QStringLiteral("Update the intraday views "), this));
    rateRow->addWidget(rate_);
    rateRow->addWidget(new QLabel(QStringLiteral("times a second (1-25)"), this));
    rateRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(purge);
    layout->addWidget(alert_);
    layout->addLayout(overseasRow);
    layout->addLayout(rateRow);
    layout->addStretch();
    // Any click on either radio group, or a toggle of the overseas box, re-runs Enable so the
    // greyed state follows the choice at once.
    connect(mode_, &QButtonGroup::idClicked, this, [this] { Enable(); });
    connect(limit_, &QButtonGroup::idClicked, this, [this] { Enable(); });
    connect(overseas_, &QCheckBox::toggled, this, [this] { Enable(); });
    ShowStored();
    Enable();
}

void COptionRTHist::ShowStored()
{
    const RTFeedSettings s = CurrentRTFeedSettings();
    days_->setText(WholeFigureText(s.keepDays));
    mbytes_->setText(WholeFigureText(s.keepMBytes));
}

void COptionRTHist::Enable()
{
    // Manual purge (id 2) greys both limit radios and both limit fields. With automatic or remind,
    // only the field of the checked limit is live.
    const bool manual = mode_->checkedId() == 2;
    for (QAbstractButton* b : limit_->buttons())
        b->setEnabled(!manual);
    // Example: remind (id 1) with "Keep MBytes" (id 1) gives days false and mbytes true.
    const bool days = !manual && limit_->checkedId() == 0, mbytes = !manual && limit_->checkedId() == 1;
    days_->setEnabled(days);
    daysLabel_->setEnabled(days);
    mbytes_->setEnabled(mbytes);
    mbytesLabel_->setEnabled(mbytes);
    snapshots_->setEnabled(overseas_->isChecked());
}

bool COptionRTHist::Validate()
{
    // All three fields are range-checked even when greyed, so a bad value in a disabled field
    // still blocks the page. The && stops at the first failure.
    return CheckWholeField(days_, 0, kKeepDaysMax) && CheckWholeField(mbytes_, 0, kKeepMBytesMax) &&
           CheckWholeField(rate_, kUpdateRateMin, kUpdateRateMax);
}

void COptionRTHist::Store(RTFeedSettings& s) const
{
    // checkedId is -1 when no button is checked. The max turns that into 0, i.e. automatic purge
    // or the days limit.
    s.purgeMode = uint8_t(std::max(mode_->checkedId(), 0));
    s.purgeLimit = uint8_t(std::max(limit_->checkedId(), 0));
    s.keepDays = uint16_t(ReadWholeNumberField(*days_));
    s.keepMBytes = uint32_t(ReadWholeNumberField(*mbytes_));
    // The purge method follows the limit radio: 1 (MBytes) gives Storage and 0 (days) gives Time.
    s.purgeMethod = s.purgeLimit ? PurgeMethod::Storage : PurgeMethod::Time;
}

void COptionRTHist::PurgeNow()
{
    // Purging is refused once the feed's connection step has reached the backfilling stage or any
    // later one.
    if (RTConnectionStep() >= kFeedBackfilling) {
        ShowMessage("Please wait until the intraday backfill has completed before purging", {}, MsgButtons::Ok,
                    MsgIcon::Information);
        return;
    }
    // The page's purge choices are stored before the dialog runs, so the purge works from what is
    // shown rather than what was last committed.
    RTFeedSettings s = CurrentRTFeedSettings();
    Store(s);
    StoreRTFeedSettings(s);
    RunPurgeDialog(false, window());
    // The day and MB fields are re-read from the stored settings after the dialog returns.
    ShowStored();
}

void COptionRTHist::Commit()
{
    RTFeedSettings s = CurrentRTFeedSettings();
    Store(s);
    s.disconnectAlert = alert_->isChecked();
    // Unchecked stores 0. Checked stores 1 to 5 by the combo index, matching the constructor's
    // mapping.
    s.overseasHistory = overseas_->isChecked() ? uint8_t(1 + snapshots_->currentIndex()) : 0;
    s.updateRate = uint8_t(ReadWholeNumberField(*rate_));
    StoreRTFeedSettings(s);
}

// ---- Intraday Alarms

COptionRTAlarms::COptionRTAlarms(QWidget* parent) : COptionPage(OptionPage::RTAlarms, parent)
{
    const IntradayAlarmActions a = RTAlarmSettings::Actions();
    dialog_ = Check(1836, "Display triggered alerts dialog", a.showDialog);
    flash_ = Check(2826, "Flash window", a.flash);
    log_ = Check(2824, "Write alarms to log file", a.log);
    logFile_ = Edit(2807, FromCp1252(a.logFile));
    logFile_->setMaximumWidth(QWIDGETSIZE_MAX);
    logBrowse_ = new QPushButton(QStringLiteral("..."), this);
    audio_ = Check(2823, "Audio alarm", a.audio);
    beep_ = Radio(2950, "system beep");
    wave_ = Radio(2736, ".wav file");
    // The group itself is not kept. Commit reads wave_ directly, and the stored flag picks its
    // starting button: true checks the .wav radio.
    Group({beep_, wave_}, a.wave ? 1 : 0);
    waveFile_ = Edit(2813, FromCp1252(a.soundFile));
    waveFile_->setMaximumWidth(QWIDGETSIZE_MAX);
    waveBrowse_ = new QPushButton(QStringLiteral("..."), this);
    // Any nonzero stored startDelay selects the "+ 15 mins" button. Commit writes back 900 for
    // that button, fifteen minutes in seconds, and 0 otherwise.
    start_ = Group({Radio(0, "Start alarms at Market Open"), Radio(0, "Start alarms at Market Open + 15 mins")},
                   a.startDelay ? 1 : 0);
    limit_ = Check(3133, "Limit alarms to the last", a.limit);
    minutes_ = WholeEdit(3134, a.minutes, kAlarmMinutesMin, kAlarmMinutesMax);
    connect(logBrowse_, &QPushButton::clicked, this, [this] {
        Browse(logFile_, "Alarm log file", "Alarm log file (*.txt);;All Files (*.*)", false);
    });
    connect(waveBrowse_, &QPushButton::clicked, this, [this] {
        Browse(waveFile_, "Alarm wav file", "Alarm wav file (*.wav)", true);
    });
    // Both audio radios are listed, so switching between beep and wav re-runs Enable as well as
    // the check boxes do.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{log_, audio_, wave_, beep_, limit_})
        connect(b, &QAbstractButton::toggled, this, [this] { Enable(); });
    auto* grid = new QGridLayout(this);
    grid->addWidget(dialog_, 0, 0, 1, 3);
    grid->addWidget(flash_, 1, 0, 1, 3);
    grid->addWidget(log_, 2, 0);
    grid->addWidget(logFile_, 2, 1);
    grid->addWidget(logBrowse_, 2, 2);
    grid->addWidget(audio_, 3, 0);
    grid->addWidget(beep_, 4, 0);
    grid->addWidget(wave_, 5, 0);
    grid->addWidget(waveFile_, 5, 1);
    grid->addWidget(waveBrowse_, 5, 2);
    grid->addWidget(start_->button(0), 6, 0, 1, 3);
    grid->addWidget(start_->button(1), 7, 0, 1, 3);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(limit_);
    limitRow->addWidget(minutes_);
    limitRow->addWidget(new QLabel(QStringLiteral("minutes"), this));
    limitRow->addStretch();
    grid->addLayout(limitRow, 8, 0, 1, 3);
    grid->setRowStretch(9, 1);
    Enable();
}

void COptionRTAlarms::Enable()
{
    logFile_->setEnabled(log_->isChecked());
    logBrowse_->setEnabled(log_->isChecked());
    beep_->setEnabled(audio_->isChecked());
    wave_->setEnabled(audio_->isChecked());
    // The wav name and its browse button are live only when audio is on and the wav radio is
    // chosen.
    waveFile_->setEnabled(audio_->isChecked() && wave_->isChecked());
    waveBrowse_->setEnabled(audio_->isChecked() && wave_->isChecked());
    minutes_->setEnabled(limit_->isChecked());
}

bool COptionRTAlarms::Validate()
{
    // The minutes field is range-checked only while the limit box is ticked. A bad value in a
    // greyed field does not block the page.
    if (limit_->isChecked() && !CheckWholeField(minutes_, kAlarmMinutesMin, kAlarmMinutesMax))
        return false;
    if (!log_->isChecked())
        return true;
    const std::string name = ToCp1252(logFile_->text().trimmed());
    // A name shorter than two characters is refused as missing.
    if (name.size() < 2) {
        Refuse(logFile_, "No log file specified");
        return false;
    }
    // The log file is opened once here only to prove it can be written, then closed straight away.
    // Commit stores just the name.
    std::FILE* file = OpenRegularFileForWriting(name, true);
    if (!file) {
        Refuse(logFile_, "Cannot open specified log file");
        return false;
    }
    std::fclose(file);
    return true;
}

void COptionRTAlarms::Commit()
{
    IntradayAlarmActions a = RTAlarmSettings::Actions();
    a.showDialog = dialog_->isChecked();
    a.flash = flash_->isChecked();
    a.log = log_->isChecked();
    a.audio = audio_->isChecked();
    a.wave = wave_->isChecked();
    // The second start button (id 1) stores 900, fifteen minutes in seconds; the first stores 0.
    a.startDelay = start_->checkedId() == 1 ? 900 : 0;
    a.limit = limit_->isChecked();
    // With the limit off, the minutes already stored are kept instead of the greyed field's text.
    if (a.limit)
        a.minutes = uint16_t(ReadWholeNumberField(*minutes_));
    // Both file names are saved even when logging or the wav sound is switched off, so they are
    // still there when the option is turned back on.
    a.logFile = ToCp1252(logFile_->text().trimmed());
    a.soundFile = ToCp1252(waveFile_->text().trimmed());
    RTAlarmSettings::SetActions(a);
}

// ---- Market hours

COptionExchTimes::COptionExchTimes(QWidget* parent) : COptionPage(OptionPage::ExchTimes, parent)
{
    list_ = new CTimesListBox(this);
    list_->setObjectName(QStringLiteral("3501"));
    auto* reset = NamedButton("Reset All", 3504, this);
    connect(reset, &QPushButton::clicked, this, [this] { ResetAll(); });
    auto* note = new QLabel(QString::fromLatin1(kExchTimesNote), this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(list_, 1);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    const RTFeedSettings s = CurrentRTFeedSettings();
    // The list opens on the user's stored hours, not the defaults.
    Fill(s.userOpen, s.userClose);
}

void COptionExchTimes::Fill(const std::array<uint32_t, kMarketHoursExchanges>& open,
                            const std::array<uint32_t, kMarketHoursExchanges>& close)
{
    // Any edit in progress is cancelled before the rows are cleared, so a pending edit is not
    // applied to a row that is about to be replaced.
    list_->CancelEdit();
    list_->clear();
    // The exchange's zone, by today's standard or daylight name, after the time.
    const PackedDate today = GetTodayDate(0);
    // Each exchange adds two rows, open then close, so exchange i sits at rows 2i and 2i+1. Commit
    // reads the rows back by the same indexes.
    for (size_t i = 0; i < size_t(kMarketHoursExchanges); ++i) {
        const QString name = QString::fromLatin1(DefaultMarketHours()[i].name);
        const std::string_view zone = GetMarketTimeZoneName(unsigned(i), today);
        // The zone name, when there is one, follows a tab. An empty zone name adds nothing after
        // "Open" or "Close".
        const QString suffix = zone.empty() ? QString() : QLatin1Char('\t') + FromCp1252(std::string(zone));
        list_->AddRow(name + QStringLiteral(" Open") + suffix, int(open[i]));
        list_->AddRow(name + QStringLiteral(" Close") + suffix, int(close[i]));
    }
}

void COptionExchTimes::ResetAll()
{
    // Reset only refills the list with each exchange's default hours. Nothing is stored until
    // Commit.
    std::array<uint32_t, kMarketHoursExchanges> open{}, close{};
    for (size_t i = 0; i < size_t(kMarketHoursExchanges); ++i) {
        open[i] = DefaultMarketHours()[i].open;
        close[i] = DefaultMarketHours()[i].close;
    }
    Fill(open, close);
}

void COptionExchTimes::Commit()
{
    // Committing the list's open edit first makes sure a time still being typed is included in the
    // rows read below.
    list_->CommitEdit();
    RTFeedSettings s = CurrentRTFeedSettings();
    for (size_t i = 0; i < size_t(kMarketHoursExchanges); ++i) {
        // Row times are clamped to 0..86400. A negative time is stored as 0, and anything past
        // 86400 as 86400.
        s.userOpen[i] = uint32_t(std::clamp(list_->RowTime(int(2 * i)), 0, 86400));
        s.userClose[i] = uint32_t(std::clamp(list_->RowTime(int(2 * i + 1)), 0, 86400));
    }
    StoreRTFeedSettings(s);
}

} // namespace qv
