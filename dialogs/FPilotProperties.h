#pragma once
// The read-only windows of one network client: "Network Pilot Client" (a
// pilot or an ADS-B aircraft, here) and "Network ATC Client"
// (FATCProperties.h). Each shows the client's element twice: laid out on the
// page "General" and as the list of all its attributes on "Raw Data". The
// element is a copy, so the window stays valid while the network's snapshot
// changes. Every text comes from a feed and is shown as plain text.
#include "components/FDlgBase.h"
#include "foundation/CorDOM.h"

#include <QHash>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTreeWidget;

class TFormClientProperties : public TFormBaseDialog
{
public:
    // Keeps the element and fills the window.
    virtual void Populate(const INodePtr& ANode) = 0;

    // A label of the "General" page by its name ("LblName"); null when none.
    QLabel* Label(const QString& AName) const { return FLabels.value(AName); }
    QString LabelText(const QString& AName) const;
    // The "Raw Data" rows: name and value per attribute, in the element's order.
    QList<QPair<QString, QString>> RawData() const;

    QTabWidget* PageControl1 = nullptr;
    QTreeWidget* Data = nullptr;
    QPushButton* BtnClose = nullptr;

protected:
    TFormClientProperties(QWidget* AOwner, const QString& ACaption);
    // One line of the page: a fixed caption and the named value label.
    QLabel* AddLine(const QString& ACaption, const QString& ALabelName);
    // Hides the line of the named value label, its caption too.
    void HideLine(const QString& ALabelName);
    void FillRawData();
    // Sizes the window to its lines in its font.
    void FitToLines();
    void showEvent(QShowEvent* AEvent) override;
    // An attribute as a number ("%.0n"), 0 when it cannot be read.
    QString NumberAttr(const QString& AName) const;
    QString Attr(const QString& AName) const;
    void Set(const QString& ALabelName, const QString& AText);

    INodePtr FInfo;
    QScrollArea* FLines = nullptr;
    QWidget* FGeneral = nullptr;
    bool FLinesFitted = false;
    QGridLayout* FGrid = nullptr;
    QHash<QString, QLabel*> FLabels;
};

class TFormPilotProperties : public TFormClientProperties
{
public:
    explicit TFormPilotProperties(QWidget* AOwner = nullptr);
    void Populate(const INodePtr& ANode) override;
};

// The hours, minutes and seconds of a logon stamp ("yyyymmddhhnnss"):
// characters 9 to 14.
QString ConnectedSinceText(const QString& AConnected);
