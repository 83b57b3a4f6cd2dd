/*
 * Carries the connection settings from the configuration through a modal dialog and back, and
 * turns them into a SimConnect.cfg file. The dialog works on its own boxes and hands the values to
 * the caller only when accepted; it stores nothing itself. Its own test covers just mode 1, a
 * filled-in address and the port range. CheckSimConnectSettings also examines the protocol and the
 * address's characters, and it throws instead of showing a box.
 */
#include "FSimConnectConnect.h"

#include "UMainWindowServices.h"

#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "platform/SimConnectTypes.h"

#include <QComboBox>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString Global = QStringLiteral("Global");

// A trimmed whole number; 0 when unreadable.
int ReadInteger(const QLineEdit* AEdit)
{
    // toInt also fails on digits beyond the int range, which the boxes' validator lets through:
    // 99999999999 reads as 0. For the port, that 0 then fails the range test in CanClose.
    bool ok = false;
    const int value = AEdit->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

TSimConnectSettings ReadSimConnectSettings(TConfig& AConfig)
{
    TSimConnectSettings s;
    // Stored values are returned as they are, without a range check. An unknown mode is settled
    // later by SetValues, a bad port by CanClose or CheckSimConnectSettings.
    s.Mode = AConfig.ReadInt(Global, QStringLiteral("SimConnectMode"), 2);
    s.Address = AConfig.ReadString(Global, QStringLiteral("SimConnectAddress"),
                                   QString::fromLatin1(SIMCONNECT_DEFAULT_ADDRESS));
    s.Port = AConfig.ReadInt(Global, QStringLiteral("SimConnectPort"), SIMCONNECT_DEFAULT_PORT);
    s.Protocol = AConfig.ReadString(Global, QStringLiteral("SimConnectProtocol"), QStringLiteral("IPv4"));
    s.Index = AConfig.ReadInt(Global, QStringLiteral("SimConnectIndex"), 0);
    return s;
}

void WriteSimConnectSettings(TConfig& AConfig, const TSimConnectSettings& ASettings)
{
    // Section and key names must stay the same as in ReadSimConnectSettings, or a saved value
    // would be lost to the default on the next read.
    AConfig.WriteInt(Global, QStringLiteral("SimConnectMode"), ASettings.Mode);
    AConfig.WriteString(Global, QStringLiteral("SimConnectAddress"), ASettings.Address);
    AConfig.WriteInt(Global, QStringLiteral("SimConnectPort"), ASettings.Port);
    AConfig.WriteString(Global, QStringLiteral("SimConnectProtocol"), ASettings.Protocol);
    AConfig.WriteInt(Global, QStringLiteral("SimConnectIndex"), ASettings.Index);
}

// Throws at the first value that fails, in the order protocol, address, port. Mode and Index are
// not looked at. The protocol must match exactly: "ipv4" is refused here, although SetValues finds
// it in the list regardless of case.
void CheckSimConnectSettings(const TSimConnectSettings& ASettings)
{
    // The values become lines of a file the library parses: a line break or
    // another control character would add entries of its own.
    if (ASettings.Protocol != QLatin1String("IPv4") && ASettings.Protocol != QLatin1String("IPv6"))
        throw EArgumentException(QStringLiteral("The protocol \"%1\" is neither IPv4 nor IPv6.").arg(ASettings.Protocol));
    // The bounds leave out the space (0x20) and delete (0x7F), so "sim-pc" passes and "sim pc"
    // does not. The test for an empty address is needed because all_of is true for an empty range.
    const bool addressOk =
        !ASettings.Address.isEmpty() && ASettings.Address.size() <= 255 &&
        std::all_of(ASettings.Address.cbegin(), ASettings.Address.cend(),
                    [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    // simplified() folds line breaks and tabs of the refused address into single blanks, which
    // keeps the message on one line.
    if (!addressOk)
        throw EArgumentException(
            QStringLiteral("The address \"%1\" is not a host name or an IP address.").arg(ASettings.Address.simplified()));
    if (ASettings.Port < 1 || ASettings.Port > 65535)
        throw EArgumentException(QStringLiteral("The port %1 is not a number from 1 to 65535.").arg(ASettings.Port));
}

void WriteSimConnectCfg(const QString& AFolder, const TSimConnectSettings& ASettings)
{
    // Checking comes first, so refused settings throw before an existing file is touched.
    CheckSimConnectSettings(ASettings);
    // The name is appended directly, so AFolder must end with a path separator.
    const QString name = AFolder + QStringLiteral("SimConnect.cfg");
    const QString text = QStringLiteral("[SimConnect]\r\nProtocol=%1\r\nAddress=%2\r\nPort=%3\r\n"
                                        "MaxReceiveSize=4096\r\nDisableNagle=0\r\n")
                             .arg(ASettings.Protocol, ASettings.Address)
                             .arg(ASettings.Port);
    // Latin-1 loses nothing here, since the check lets only ASCII through.
    SaveFileBytes(name, text.toLatin1());
}

TFormSimConnectConnect::TFormSimConnectConnect(QWidget* AOwner) : TForm(AOwner)
{
    setWindowTitle(QStringLiteral("Connect to SimConnect"));
    GbMode = new QGroupBox(QStringLiteral("Connect to"), this);
    RbLocal = new QRadioButton(QStringLiteral("The simulator on this computer"), GbMode);
    RbRemote = new QRadioButton(QStringLiteral("A simulator on another computer"), GbMode);
    RbConfig = new QRadioButton(QStringLiteral("An entry of SimConnect.cfg"), GbMode);
    // Checked before the toggled signals are connected, so this does not call ModeClick; the call
    // at the end of the constructor sets the first enabled state.
    RbConfig->setChecked(true);
    LblAddress = new QLabel(QStringLiteral("Address"), GbMode);
    EdAddress = new QLineEdit(GbMode);
    // One validator, owned by the dialog, serves both number boxes and keeps signs and letters
    // from being typed. It accepts an empty box, which ReadInteger turns into 0.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    LblPort = new QLabel(QStringLiteral("Port"), GbMode);
    EdPort = new QLineEdit(GbMode);
    EdPort->setValidator(digits);
    LblProtocol = new QLabel(QStringLiteral("Protocol"), GbMode);
    CbProtocol = new QComboBox(GbMode);
    CbProtocol->addItems({QStringLiteral("IPv4"), QStringLiteral("IPv6")});
    LblIndex = new QLabel(QStringLiteral("Configuration entry"), GbMode);
    EdIndex = new QLineEdit(GbMode);
    EdIndex->setValidator(digits);
    LblNote = new QLabel(QStringLiteral("A remote connection is saved in SimConnect.cfg in your Halvex folder."), this);
    LblNote->setWordWrap(true);
    BtnConnect = new QPushButton(QStringLiteral("Connect"), this);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnConnect->setDefault(true);

    auto* grid = new QGridLayout(GbMode);
    grid->addWidget(RbLocal, 0, 0, 1, 3);
    grid->addWidget(RbRemote, 1, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 20);
    grid->addWidget(LblAddress, 2, 1);
    grid->addWidget(EdAddress, 2, 2);
    grid->addWidget(LblPort, 3, 1);
    grid->addWidget(EdPort, 3, 2);
    grid->addWidget(LblProtocol, 4, 1);
    grid->addWidget(CbProtocol, 4, 2);
    grid->addWidget(RbConfig, 5, 0, 1, 3);
    grid->addWidget(LblIndex, 6, 1);
    grid->addWidget(EdIndex, 6, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnConnect);
    buttons->addWidget(BtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GbMode);
    layout->addWidget(LblNote);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(390, 290);

    // A new choice toggles two buttons, the one switched on and the one switched off, so ModeClick
    // runs twice. That does no harm, as it works out everything from the current state.
    for (QRadioButton* button : {RbLocal, RbRemote, RbConfig})
        connect(button, &QRadioButton::toggled, this, [this] { ModeClick(); });
    // A failed check leaves the dialog open with the input intact. Cancel skips the check, so bad
    // values cannot keep the user from leaving.
    connect(BtnConnect, &QPushButton::clicked, this, [this] {
        if (CanClose())
            accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ModeClick();
}

bool TFormSimConnectConnect::Execute(QWidget* AOwner, TSimConnectSettings& ASettings)
{
    TFormSimConnectConnect form(AOwner);
    form.SetValues(ASettings.Mode, ASettings.Address, ASettings.Port, ASettings.Protocol, ASettings.Index);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The order must follow the members of TSimConnectSettings. All five values are taken over
    // whatever the mode, so a remote address is kept even when the local simulator is chosen.
    ASettings = {form.Mode(), form.Address(), form.Port(), form.Protocol(), form.ConfigIndex()};
    return true;
}

// A mode other than 0 or 1 selects the configuration entry, so a stored 7 shows as mode 2 and is
// returned as 2.
void TFormSimConnectConnect::SetValues(int AMode, const QString& AAddress, int APort, const QString& AProtocol,
                                       int AIndex)
{
    (AMode == 0 ? RbLocal : AMode == 1 ? RbRemote : RbConfig)->setChecked(true);
    EdAddress->setText(AAddress);
    EdPort->setText(QString::number(APort));
    EdIndex->setText(QString::number(AIndex));
    const int item = CbProtocol->findText(AProtocol, Qt::MatchFixedString); // ignores case
    // findText answers -1 for an unknown protocol, which then falls back to the first item, IPv4;
    // "ipv6" still finds item 1.
    CbProtocol->setCurrentIndex(item < 0 ? 0 : item);
    // setChecked sends no signal when the button was checked already, so the boxes are brought in
    // step explicitly.
    ModeClick();
}

int TFormSimConnectConnect::Mode() const
{
    return RbLocal->isChecked() ? 0 : RbRemote->isChecked() ? 1 : 2;
}

QString TFormSimConnectConnect::Address() const
{
    // Trimming here makes an address of blanks count as empty in CanClose and keeps stray outer
    // blanks out of the settings.
    return EdAddress->text().trimmed();
}

int TFormSimConnectConnect::Port() const
{
    return ReadInteger(EdPort);
}

QString TFormSimConnectConnect::Protocol() const
{
    return CbProtocol->currentText();
}

int TFormSimConnectConnect::ConfigIndex() const
{
    return ReadInteger(EdIndex);
}

void TFormSimConnectConnect::ModeClick()
{
    const bool remote = RbRemote->isChecked(), config = RbConfig->isChecked();
    // The boxes are disabled but keep their text, so switching modes back and forth loses no
    // input.
    for (QWidget* w : std::initializer_list<QWidget*>{LblAddress, EdAddress, LblPort, EdPort, LblProtocol, CbProtocol})
        w->setEnabled(remote);
    LblIndex->setEnabled(config);
    EdIndex->setEnabled(config);
}

bool TFormSimConnectConnect::CanClose()
{
    if (Mode() != 1)
        return true;
    // An empty or unreadable port arrives as 0 and is refused with the other values outside the
    // range, such as 65536.
    const int port = Port();
    if (!Address().isEmpty() && port >= 1 && port <= 65535)
        return true;
    DialogMessageBox(this, QMessageBox::Warning, QStringLiteral("Connect to SimConnect"),
                     QStringLiteral("Enter the address of the computer that runs the simulator and its SimConnect "
                                    "port (1 to 65535)."));
    return false;
}
