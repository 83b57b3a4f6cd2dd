/*
 * Fills the shared traffic list with pilots. The constructor adds a tool bar and the columns, and
 * the overrides at the end answer for one row of a network snapshot. Cell text goes from
 * ClientCell through the static PilotCellText, which needs no window. CreateAndShow keeps the one
 * window in a static pointer that Instance reads and the destructor clears.
 */
#include "FPilotList.h"

#include "foundation/UFormat.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"

#include <QAction>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

QPointer<TFormPilotList>& PilotWindow()
{
    static QPointer<TFormPilotList> window;
    return window;
}

// "%.0n", or empty for 0.
QString NumberOrEmpty(double AValue)
{
    return AValue == 0 ? QString() : Format(u"%.0n", {AValue});
}

} // namespace

TFormPilotList::TFormPilotList(QWidget* AOwner)
    : TFormTrafficList(AOwner, FORMID_PILOTLIST, 0xFFF0FF, QStringLiteral("   Pilot %d of %d"))
{
    setWindowTitle(QStringLiteral("Pilot List"));
    CmdCenterMapOn->setText(QStringLiteral("Center Map on the Flight"));
    ToolBar1 = new QToolBar(this);
    ToolBar1->addAction(QString())->setObjectName(QStringLiteral("ToolButton1"));
    // The cast relies on the base class having installed a QVBoxLayout. Index 0 puts the tool bar
    // above what is already there.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, ToolBar1);
    const struct
    {
        const char* Caption;
        int Width;
        TAlignment Align;
    } columns[] = {{"Callsign", 70, taLeftJustify},   {"Aircraft", 60, taLeftJustify},
                   {"From", 50, taLeftJustify},       {"Departure", 0, taLeftJustify},
                   {"To", 50, taLeftJustify},         {"Destination", 0, taLeftJustify},
                   {"Distance", 60, taRightJustify},  {"DistRem", 60, taRightJustify},
                   {"%Done", 40, taRightJustify},     {"ETE", 60, taRightJustify},
                   {"Altitude", 60, taRightJustify},  {"Heading", 40, taRightJustify},
                   {"Type", 40, taLeftJustify},       {"Sqwk", 40, taRightJustify},
                   {"Pilot's Name", 200, taLeftJustify}};
    // A column's place in the table is its number in PilotCellText: "Callsign" is 0, "%Done" 8,
    // "Pilot's Name" 14. A column moved or inserted here needs its case moved too.
    for (const auto& column : columns)
        AddColumn(QString::fromUtf8(column.Caption), column.Width, column.Align);
    List->Loaded();
    StatBar->showMessage(QStringLiteral("Pilot x of n"));
}

TFormPilotList::~TFormPilotList()
{
    // Cleared here, before the base destructors run, so that Instance() no longer returns a
    // half-destroyed window. The test leaves the pointer alone when it holds another window.
    if (PilotWindow() == this)
        PilotWindow() = nullptr;
}

TFormPilotList* TFormPilotList::Instance()
{
    return PilotWindow().data();
}

TFormPilotList* TFormPilotList::CreateAndShow(QWidget* AOwner)
{
    // Tested before the lookup, so without networks a window that is already open is not brought
    // forward either.
    if (!OnlineATCWorld || OnlineATCWorld->Count() == 0)
        return nullptr;
    // AOwner counts only for the call that creates the window.
    if (!PilotWindow())
        PilotWindow() = new TFormPilotList(AOwner);
    PilotWindow()->ShowInFront();
    return PilotWindow();
}

QString TFormPilotList::PilotCellText(const TOnlinePilotClient& AClient, int AColumn)
{
    switch (AColumn) {
    case 0:
        return AClient.Callsign();
    case 1:
        return AClient.Aircraft();
    case 2:
        return AClient.DepartureID();
    case 3:
        return AClient.DepartureCity() + u' ' + AClient.DepartureCountry();
    case 4:
        return AClient.DestinationID();
    case 5:
        return AClient.DestinationCity() + u' ' + AClient.DestinationCountry();
    case 6:
        return NumberOrEmpty(AClient.Distance());
    case 7:
        return NumberOrEmpty(AClient.DistToGo());
    case 8:
        return NumberOrEmpty(AClient.PercentDone());
    case 9:
        return AClient.PlanETE();
    case 10:
        // Altitude 0 is printed, while a distance or percentage of exactly 0 leaves its cell
        // blank.
        return Format(u"%.0n", {AClient.Altitude()});
    case 11: {
        const double heading = AClient.Heading();
        // Rounds down, so 359.7 shows 359 and never 360. Values outside 0 to below 360 give a
        // blank cell.
        return heading >= 0 && heading < 360 ? QString::number(int(std::floor(heading))) : QString();
    }
    case 12: {
        const QString rules = AClient.IFRVFR();
        if (rules == QLatin1String("I"))
            return QStringLiteral("IFR");
        if (rules == QLatin1String("V"))
            return QStringLiteral("VFR");
        // A code other than exactly "I" or "V" is shown as it came.
        return rules;
    }
    case 13:
        return AClient.Squawk();
    case 14:
        return AClient.Name();
    default:
        return {};
    }
}

int TFormPilotList::SnapshotCount(const TOnlineATCNetworkStatus& AStat) const
{
    return AStat.NumPilots();
}

QString TFormPilotList::ClientCell(const TOnlineATCNetworkStatus& AStat, int ARow, int AColumn) const
{
    // The client is dereferenced unchecked: ARow must lie below SnapshotCount of the same
    // snapshot.
    return PilotCellText(*AStat.GetPilotClient(ARow), AColumn);
}

bool TFormPilotList::ClientKnown(const TOnlineATCNetworkStatus& AStat, int ARow) const
{
    return !AStat.GetPilotClient(ARow)->DepartureID().isEmpty();
}

TLatLon TFormPilotList::ClientPosition(const TOnlineATCNetworkStatus& AStat, int ARow) const
{
    return AStat.GetPilotClient(ARow)->RealLatLon();
}

INodePtr TFormPilotList::ClientNode(const TOnlineATCNetworkStatus& AStat, int ARow) const
{
    return AStat.GetPilotClient(ARow)->AsNode();
}
