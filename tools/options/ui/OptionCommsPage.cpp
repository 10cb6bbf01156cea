// The Communications page and its two small dialogs. This platform has no modem interface and no
// dial-up networking: no modem is ever listed, "Internet" is always offered, and the settings are kept
// for the update, which lies outside the program.
#include "tools/options/ui/OptionPages.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtText.h"
#include "resources/WebAddresses.h"
#include "shell/FrameSwitches.h"
#include "shell/ui/DialogHelp.h"
#include "shell/ui/ModalDialog.h"
#include "shell/ui/RefusedKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Indexes of the Update method combo, in the order its items are added, so a stored method byte
// maps straight to the entry shown.
constexpr int kModemWindows = 0, kModemDirect = 1, kInternet = 2;
// Help topics handed to OkCancelHelpButtons by the two dialogs, whose object names carry the same
// numbers.
constexpr uint32_t kModemDialogTopic = 372, kDialUpDialogTopic = 374;

// Settings strings are held in code page 1252. These two overloads convert between that form and
// the Qt text of a field, one for each direction.
QString Text(const std::string& s) { return FromCp1252(s); }
std::string Text(const QLineEdit* e) { return ToCp1252(e->text()); }

// Builds a line edit filled with a settings string and names it by its control id, so the widget
// can be found by that id.
QLineEdit* NamedEdit(QWidget* parent, int id, const std::string& text)
{
    auto* edit = new QLineEdit(FromCp1252(text), parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

} // namespace

// settings_ starts as the registry copy and is this page's working copy. It is written back only
// by Commit, and both dialogs edit it in place.
COptionComms::COptionComms(QWidget* parent) : COptionPage(OptionPage::Comms, parent), settings_(LoadCommsSettings())
{
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("1412"));
    method_->addItems({QStringLiteral("Modem (Windows)"), QStringLiteral("Modem (Direct)"), QStringLiteral("Internet")});
    // Set before the currentIndexChanged connection below, so showing the stored method does not
    // fire Read and ShowMethod during construction.
    method_->setCurrentIndex(settings_.method);
    modem_ = new QComboBox(this);
    modem_->setObjectName(QStringLiteral("1273"));
    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("1414"));
    port_->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    port_->setCurrentIndex(settings_.port);
    speed_ = new QComboBox(this);
    speed_->setObjectName(QStringLiteral("1415"));
    speed_->addItems({QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                      QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});
    speed_->setCurrentIndex(settings_.speed);
    // The main and alternative fields start empty; ShowMethod fills them at the end of the
    // constructor with the addresses or the phone numbers, depending on the method.
    main_ = NamedEdit(this, 1271, "");
    alternative_ = NamedEdit(this, 1272, "");
    account_ = NamedEdit(this, 1416, settings_.account);
    password_ = NamedEdit(this, 1249, settings_.password);
    winsock_ = Check(2835, "Use Winsock 2 if available", settings_.winsock2);
    alert_ = Check(3140, "Alert me when end of day update is complete", !settings_.noUpdateAlert);
    // The old-protocol box has no field in CommsSettings; it mirrors one bit of the program
    // switches, and Commit writes that bit back.
    oldProtocol_ = Check(3461, "Use old Update protocol", ProgramSwitches().calculatorMode & kOldUpdateProtocolBit);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Update method"), this), 0, 0);
    top->addWidget(method_, 0, 1);
    auto* configure = new QPushButton(QStringLiteral("Configure"), this);
    configure->setObjectName(QStringLiteral("1417"));
    top->addWidget(configure, 0, 2);
    layout->addLayout(top);
    modemGroup_ = new QGroupBox(QStringLiteral("Modem"), this);
    auto* modemGrid = new QGridLayout(modemGroup_);
    modemGrid->addWidget(new QLabel(QStringLiteral("Modem"), modemGroup_), 0, 0);
    modemGrid->addWidget(modem_, 0, 1, 1, 3);
    modemGrid->addWidget(new QLabel(QStringLiteral("Port"), modemGroup_), 1, 0);
    modemGrid->addWidget(port_, 1, 1);
    modemGrid->addWidget(new QLabel(QStringLiteral("Speed"), modemGroup_), 1, 2);
    modemGrid->addWidget(speed_, 1, 3);
    layout->addWidget(modemGroup_);
    addresses_ = new QGroupBox(this);
    auto* addressGrid = new QGridLayout(addresses_);
    auto* mainDefault = new QPushButton(QStringLiteral("Default"), addresses_);
    mainDefault->setObjectName(QStringLiteral("1279"));
    auto* alternativeDefault = new QPushButton(QStringLiteral("Default"), addresses_);
    alternativeDefault->setObjectName(QStringLiteral("1280"));
    addressGrid->addWidget(new QLabel(QStringLiteral("Main"), addresses_), 0, 0);
    addressGrid->addWidget(main_, 0, 1);
    addressGrid->addWidget(mainDefault, 0, 2);
    addressGrid->addWidget(new QLabel(QStringLiteral("Alternative"), addresses_), 1, 0);
    addressGrid->addWidget(alternative_, 1, 1);
    addressGrid->addWidget(alternativeDefault, 1, 2);
    layout->addWidget(addresses_);
    auto* account = new QGroupBox(QStringLiteral("Account"), this);
    auto* accountGrid = new QGridLayout(account);
    accountGrid->addWidget(new QLabel(QStringLiteral("Account number"), account), 0, 0);
    accountGrid->addWidget(account_, 0, 1);
    accountGrid->addWidget(new QLabel(QStringLiteral("Password"), account), 1, 0);
    accountGrid->addWidget(password_, 1, 1);
    auto* where = new QLabel(QStringLiteral("This information is on the User Guide's inside front cover"), account);
    where->setObjectName(QStringLiteral("3424"));
    accountGrid->addWidget(where, 2, 0, 1, 2);
    layout->addWidget(account);
    for (QCheckBox* box : {winsock_, alert_, oldProtocol_})
        layout->addWidget(box);
    layout->addStretch(1);

    // Read has to run before ShowMethod. Read still sees the old settings_.method and stores the
    // fields into that method's pair, and only then does ShowMethod switch. For example, going
    // from Internet (2) to Modem (Windows) (0) saves the text as address and alternativeAddress,
    // then shows phone and alternativePhone.
    connect(method_, &QComboBox::currentIndexChanged, this, [this] {
        Read();
        ShowMethod();
    });
    connect(mainDefault, &QPushButton::clicked, this, [this] { Defaults(); });
    connect(alternativeDefault, &QPushButton::clicked, this, [this] { Defaults(); });
    connect(configure, &QPushButton::clicked, this, [this] { Configure(); });
    // Keeps settings_.method equal to the index the combo actually shows, so the first Read files
    // the fields under the right method.
    settings_.method = uint8_t(method_->currentIndex());
    ShowMethod();
}

// The main and alternative fields show the addresses for Internet and the numbers for the modems.
void COptionComms::ShowMethod()
{
    const bool internet = method_->currentIndex() == kInternet;
    // Recording the shown method here is what lets Read and Commit tell which pair the fields
    // belong to.
    settings_.method = uint8_t(method_->currentIndex());
    modemGroup_->setVisible(!internet);
    addresses_->setTitle(internet ? QStringLiteral("Update address") : QStringLiteral("Update phone numbers"));
    main_->setText(Text(internet ? settings_.address : settings_.phone));
    alternative_->setText(Text(internet ? settings_.alternativeAddress : settings_.alternativePhone));
}

// Takes the main and alternative fields back into the method they were showing.
void COptionComms::Read()
{
    // The two modem methods share the phone numbers; only Internet uses the addresses.
    if (settings_.method == kInternet) {
        settings_.address = Text(main_);
        settings_.alternativeAddress = Text(alternative_);
    } else {
        settings_.phone = Text(main_);
        settings_.alternativePhone = Text(alternative_);
    }
}

// Both Default buttons reset both fields to the built-in values for the current method. The values
// reach settings_ only through Read, on a method change or on Commit.
void COptionComms::Defaults()
{
    const bool internet = method_->currentIndex() == kInternet;
    main_->setText(QString::fromLatin1(internet ? kUpdateAddress : kUpdatePhone));
    alternative_->setText(QString::fromLatin1(internet ? kUpdateAddressAlternative : kUpdatePhoneAlternative));
}

void COptionComms::Configure()
{
    // Modem (Windows) only informs the user. Modem (Direct) opens the advanced modem dialog, whose
    // result needs no check because it writes settings_ only on OK. Internet opens the dial-up
    // dialog.
    switch (method_->currentIndex()) {
    case kModemWindows:
        ShowMessage("No modem is installed.", {}, MsgButtons::Ok, MsgIcon::Information);
        return;
    case kModemDirect: {
        CModemAdvancedDlg dialog(settings_, this);
        RunModalDialog(dialog);
        return;
    }
    default: {
        CDialUpSettingsDlg dialog(settings_, this);
        if (RunModalDialog(dialog) == QDialog::Accepted)
            dialUpEdited_ = true;
        return;
    }
    }
}

bool COptionComms::Validate()
{
    // The && short-circuits, so the password length is checked only once the account number
    // passes.
    return CheckFieldLength(account_, kAccountLength) && CheckFieldLength(password_, kCommsPasswordLength);
}

void COptionComms::Commit()
{
    // Puts the visible field text into the current method's pair before anything is saved.
    Read();
    settings_.method = uint8_t(method_->currentIndex());
    settings_.winsock2 = winsock_->isChecked();
    settings_.noUpdateAlert = !alert_->isChecked();
    uint8_t& calc = ProgramSwitches().calculatorMode;
    // Passes kOldUpdateProtocolBit as the mask, with the bit as the value only when the box is
    // checked, so this box affects just that bit of calculatorMode.
    calc = MergeBits(calc, oldProtocol_->isChecked() ? kOldUpdateProtocolBit : 0, kOldUpdateProtocolBit);
    settings_.account = Text(account_);
    settings_.password = Text(password_);
    settings_.port = port_->currentIndex();
    settings_.speed = speed_->currentIndex();
    // modem_ is given no items here, so its index stays -1 and the loaded modemName is saved
    // unchanged.
    if (modem_->currentIndex() >= 0)
        settings_.modemName = ToCp1252(modem_->currentText());
    // The Intraday Feed page stores dial-up networking as it goes: its values stand unless this
    // page's own dial-up dialog changed them.
    if (!dialUpEdited_) {
        // Reads the registry again at commit time, so any dial-up values stored by the Intraday
        // Feed page after this page opened are the ones kept.
        const CommsSettings stored = LoadCommsSettings();
        settings_.dialUpEnabled = stored.dialUpEnabled;
        settings_.useExistingConnection = stored.useExistingConnection;
        settings_.dialUpUser = stored.dialUpUser;
        settings_.dialUpPassword = stored.dialUpPassword;
    }
    SaveCommsSettings(settings_);
}

// ---- Advanced modem settings

CModemAdvancedDlg::CModemAdvancedDlg(CommsSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    // The dialog writes straight into the page's settings_ through the reference. Nothing reaches
    // the registry until the page commits.
    setObjectName(QStringLiteral("372"));
    setWindowTitle(QStringLiteral("Advanced modem settings"));
    dial_ = NamedEdit(this, 1, settings.dialCommand);
    dial_->setObjectName(QStringLiteral("dial"));
    init_ = NamedEdit(this, 1, settings.initString);
    init_->setObjectName(QStringLiteral("init"));
    timeout_ = NamedEdit(this, 1, {});
    // The timeout is edited as text. TakeWholeNumber is given the same range of 0 to
    // kDialTimeoutMax that accept later checks.
    timeout_->setText(WholeFigureText(settings.dialTimeout));
    TakeWholeNumber(*timeout_, 0, kDialTimeoutMax);
    timeout_->setObjectName(QStringLiteral("timeout"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Dial command"), this), 0, 0);
    grid->addWidget(dial_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Initialisation string"), this), 1, 0);
    grid->addWidget(init_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dial time-out (seconds)"), this), 2, 0);
    grid->addWidget(timeout_, 2, 1);
    QDialogButtonBox* buttons = OkCancelHelpButtons(*this, kModemDialogTopic);
    auto* defaults = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("3"));
    // A default-constructed CommsSettings supplies the defaults ("ATDT", "AT&F", 120). Only the
    // fields change; settings_ is untouched unless OK follows.
    connect(defaults, &QPushButton::clicked, this, [this] {
        const CommsSettings fresh;
        dial_->setText(Text(fresh.dialCommand));
        init_->setText(Text(fresh.initString));
        timeout_->setText(WholeFigureText(fresh.dialTimeout));
    });
    grid->addWidget(buttons, 3, 0, 1, 2);
}

void CModemAdvancedDlg::accept()
{
    // Any failed check returns without closing the dialog. Settings are written only after the
    // dial command, the initialisation string and the timeout all pass, so a refused OK changes
    // nothing.
    if (!CheckFieldLength(dial_, kModemStringLength) || !CheckFieldLength(init_, kModemStringLength) ||
        !CheckWholeField(timeout_, 0, kDialTimeoutMax))
        return;
    settings_.dialCommand = Text(dial_);
    settings_.initString = Text(init_);
    settings_.dialTimeout = ReadWholeNumberField(*timeout_);
    QDialog::accept();
}

// ---- Dial Up Networking settings

CDialUpSettingsDlg::CDialUpSettingsDlg(CommsSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("374"));
    setWindowTitle(QStringLiteral("Dial Up Networking settings"));
    enable_ = new QCheckBox(QStringLiteral("&Enable Dial Up Networking"), this);
    enable_->setObjectName(QStringLiteral("1408"));
    enable_->setChecked(settings.dialUpEnabled);
    existing_ = new QCheckBox(QStringLiteral("Use &existing connection if available"), this);
    existing_->setObjectName(QStringLiteral("1407"));
    existing_->setChecked(settings.useExistingConnection);
    user_ = NamedEdit(this, 1405, settings.dialUpUser);
    password_ = NamedEdit(this, 1406, settings.dialUpPassword);
    // Hides the dial-up password as it is typed.
    password_->setEchoMode(QLineEdit::Password);
    auto* grid = new QGridLayout(this);
    grid->addWidget(enable_, 0, 0, 1, 2);
    grid->addWidget(existing_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User name"), this), 2, 0);
    grid->addWidget(user_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 3, 0);
    grid->addWidget(password_, 3, 1);
    // No dial-up connection exists on this platform. The values are still kept, because Commit
    // saves them with the rest of the settings.
    auto* none = new QLabel(QStringLiteral("No dial-up connection is installed; the internet connection is used."), this);
    none->setWordWrap(true);
    grid->addWidget(none, 4, 0, 1, 2);
    grid->addWidget(OkCancelHelpButtons(*this, kDialUpDialogTopic), 5, 0, 1, 2);
}

// Takes the four dial-up values with no checks. Configure's acceptance check then makes Commit
// keep them.
void CDialUpSettingsDlg::accept()
{
    settings_.dialUpEnabled = enable_->isChecked();
    settings_.useExistingConnection = existing_->isChecked();
    settings_.dialUpUser = Text(user_);
    settings_.dialUpPassword = Text(password_);
    QDialog::accept();
}

} // namespace qv
