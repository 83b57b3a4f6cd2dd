#pragma once
// The simulator connection dialog "Connect to SimConnect": the simulator on
// this computer (mode 0), one on another computer by address, port and
// protocol (mode 1), or an entry of SimConnect.cfg by its index (mode 2). The
// dialog only edits and checks the values; the settings helpers below keep
// them in the configuration and write the file of a remote connection.
#include "components/UDialogFont.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TConfig;

// The connection settings, as the section "Global" keeps them.
struct TSimConnectSettings
{
    int Mode = 2;
    QString Address;
    int Port = 0;
    QString Protocol;
    int Index = 0;
};

// "SimConnectMode" (2), "SimConnectAddress" ("127.0.0.1"), "SimConnectPort"
// (the simulator's port, 50500), "SimConnectProtocol" ("IPv4") and
// "SimConnectIndex" (0) of "Global".
TSimConnectSettings ReadSimConnectSettings(TConfig& AConfig);
void WriteSimConnectSettings(TConfig& AConfig, const TSimConnectSettings& ASettings);
// Raises EArgumentException unless the protocol is "IPv4" or "IPv6", the
// address is printable ASCII without blanks (a host name or an IP literal)
// and the port is 1 to 65535.
void CheckSimConnectSettings(const TSimConnectSettings& ASettings);
// Checks the settings (CheckSimConnectSettings), then writes AFolder + "SimConnect.cfg" for a remote connection ([SimConnect],
// Protocol, Address, Port, MaxReceiveSize=4096, DisableNagle=0) through a
// temporary file; raises EInOutError when it cannot be written.
void WriteSimConnectCfg(const QString& AFolder, const TSimConnectSettings& ASettings);

class TFormSimConnectConnect : public TForm
{
public:
    explicit TFormSimConnectConnect(QWidget* AOwner = nullptr);

    // The dialog shown modally on ASettings; on "Connect" they become the
    // dialog's values and the answer is true.
    static bool Execute(QWidget* AOwner, TSimConnectSettings& ASettings);

    void SetValues(int AMode, const QString& AAddress, int APort, const QString& AProtocol, int AIndex);
    int Mode() const;
    QString Address() const;
    int Port() const;
    QString Protocol() const;
    int ConfigIndex() const;

    // Enables the remote boxes in mode 1 and the index in mode 2.
    void ModeClick();
    // The check of "Connect": in mode 1 the address must be given and the
    // port lie within 1 to 65535, else a warning box and false.
    bool CanClose();

    QGroupBox* GbMode = nullptr;
    QRadioButton* RbLocal = nullptr;
    QRadioButton* RbRemote = nullptr;
    QRadioButton* RbConfig = nullptr;
    QLabel* LblAddress = nullptr;
    QLineEdit* EdAddress = nullptr;
    QLabel* LblPort = nullptr;
    QLineEdit* EdPort = nullptr;
    QLabel* LblProtocol = nullptr;
    QComboBox* CbProtocol = nullptr;
    QLabel* LblIndex = nullptr;
    QLineEdit* EdIndex = nullptr;
    QLabel* LblNote = nullptr;
    QPushButton* BtnConnect = nullptr;
    QPushButton* BtnCancel = nullptr;
};
