// network-dump FILE
// network-dump --live NAME [--area LAT,LON,NM] [--navdb FILE]
//
// Prints the traffic of an online network, one line per client:
//
//   VATSIM: 3 controllers, 2 pilots, data of 2025-03-03 14:05:09 UTC
//   ATC    EDDF_TWR     Tower       EDDF  50.0333,8.5706  119.900
//   PILOT  DLH4AB       A320        EDDF-KSEA  50.0333,8.5705  35000 ft  450 kt  12%
//
// FILE is a network data file (as the program saves them). --live downloads
// once through the network registry, with the networks of the built-in
// default configuration (VATSIM, IVAO, OpenSky, AdsbFeedA, AdsbFeedB); the
// area feeds need --area. --navdb names a navigation database that resolves
// the controllers' airports and the pilots' progress (by default the one in
// "data" beside the program, when it is there).
//
// Exit status: 0 when the traffic was printed, 1 when it could not be read
// or downloaded (the reason goes to standard error), 2 for a wrong command
// line.
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "livedata/UOnlineClients.h"
#include "livedata/UOnlineNetworks.h"
#include "navdb/UNavData.h"
#include "navdb/UNavDataLock.h"
#include "platform/UMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

void Print(const QString& AText)
{
    std::fputs(AText.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

void PrintError(const QString& AText)
{
    std::fputs(AText.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

int Usage()
{
    PrintError(QStringLiteral("usage: network-dump FILE\n"
                              "       network-dump --live NAME [--area LAT,LON,NM] [--navdb FILE]"));
    return 2;
}

QString PositionText(const TLatLon& APosition)
{
    return FormatInv(u"%.4f,%.4f", {APosition.Latitude, APosition.Longitude});
}

// Ends the wait when the network's update has arrived.
class TUpdateReceiver : public TMessageReceiver<QObject>
{
public:
    LRESULT HandleMessage(unsigned Msg, WPARAM, LPARAM) override
    {
        if (Msg == UM_UPDATENETWORK)
            Loop.quit();
        return 0;
    }
    QEventLoop Loop;
};

void PrintTraffic(TOnlineATCNetwork& ANetwork)
{
    ANetwork.Lock();
    const TOnlineATCNetworkStatus& status = *ANetwork.NetStat();
    const QDateTime time = QDateTimeFromDateTime(ANetwork.LastTime(), Qt::UTC);
    Print(Format(u"%s: %d controllers, %d pilots%s",
                 {ANetwork.NetworkName(), status.NumATC(), status.NumPilots(),
                  ANetwork.LastTime() > 0 ? QStringLiteral(", data of ") + time.toString("yyyy-MM-dd HH:mm:ss") +
                                                QStringLiteral(" UTC")
                                          : QString()}));
    for (int i = 0; i < status.NumATC(); ++i) {
        const TOnlineATCClient& c = *status.GetATCClient(i);
        Print(Format(u"ATC    %-12s %-11s %-5s %s  %s",
                     {c.Callsign(), c.RoleStr(), c.ICAO().isEmpty() ? QStringLiteral("-") : c.ICAO(),
                      c.Positioned() ? PositionText(c.RealLatLon()) : QStringLiteral("no position"), c.Frequency()}));
    }
    for (int i = 0; i < status.NumPilots(); ++i) {
        const TOnlinePilotClient& p = *status.GetPilotClient(i);
        const QString route = p.DepartureID().isEmpty() && p.DestinationID().isEmpty()
                                  ? QStringLiteral("-")
                                  : p.DepartureID() + u'-' + p.DestinationID();
        QString line = FormatInv(u"PILOT  %-12s %-11s %s  %s  %.0f ft  %.0f kt",
                                 {p.Callsign(), p.Aircraft().isEmpty() ? QStringLiteral("-") : p.Aircraft(), route,
                                  PositionText(p.RealLatLon()), p.Altitude(), p.Speed()});
        if (p.Distance() > 0)
            line += FormatInv(u"  %d%%", {p.PercentDone()});
        Print(line);
    }
    ANetwork.Unlock();
}

bool ReadArea(const QString& AText, double& ALat, double& ALon, double& ARadius)
{
    const QStringList parts = AText.split(u',');
    return parts.size() == 3 && TryStrToFloatInv(parts[0], ALat) && TryStrToFloatInv(parts[1], ALon) &&
           TryStrToFloatInv(parts[2], ARadius) && ALat >= -90 && ALat <= 90 && ALon >= -180 && ALon <= 180 &&
           ARadius > 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString file;
    QString live;
    QString area;
    QString navdb = QCoreApplication::applicationDirPath() + QStringLiteral("/Data/halvex.navdb.zip");
    bool navdbGiven = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if ((arg == "--live" || arg == "--area" || arg == "--navdb") && args.isEmpty())
            return Usage();
        if (arg == "--live")
            live = args.takeFirst();
        else if (arg == "--area")
            area = args.takeFirst();
        else if (arg == "--navdb") {
            navdb = args.takeFirst();
            navdbGiven = true;
        } else if (arg.startsWith("--") || !file.isEmpty())
            return Usage();
        else
            file = arg;
    }
    if (file.isEmpty() == live.isEmpty())
        return Usage();
    double lat = 0, lon = 0, radius = 0;
    if (!area.isEmpty() && !ReadArea(area, lat, lon, radius)) {
        PrintError(QStringLiteral("The area \"%1\" is not LAT,LON,NM with a decimal point.").arg(area));
        return 2;
    }

    std::unique_ptr<TNavData> database;
    if (navdbGiven || QFileInfo::exists(navdb)) {
        database = std::make_unique<TNavData>();
        if (!database->LoadDatabase(navdb)) {
            PrintError(QStringLiteral("The navigation database \"%1\" could not be read.").arg(navdb));
            return 1;
        }
        NavData = database.get();
    }

    int result = 0;
    try {
        TUpdateReceiver receiver;
        if (!live.isEmpty()) {
            Config = new TConfig();
            Config->SetRoot(TConfig::LoadDefaultConfig());
        }
        TOnlineATCWorld world(&receiver);
        TOnlineATCNetwork* network = nullptr;
        if (!file.isEmpty()) {
            network = world.NewNetwork(QFileInfo(file).completeBaseName(), file);
            network->SetLiveNetwork(false);
            network->LoadFromFile(file);
        } else {
            network = world.FindNetwork(live);
            if (!network) {
                PrintError(QStringLiteral("No network is named \"%1\"; the networks are %2.")
                               .arg(live, Config->ReadString("Global", "ATCNetworks", QString())));
                result = 2;
            } else if (network->AreaFeed() && area.isEmpty()) {
                PrintError(QStringLiteral("%1 is an area feed: say where with --area LAT,LON,NM.").arg(live));
                result = 2;
            } else {
                network->SetArea(lat, lon, radius);
                network->Update(nullptr);
                // The downloads give up after their time-outs; this is a last guard.
                QTimer::singleShot(120000, &receiver.Loop, &QEventLoop::quit);
                receiver.Loop.exec();
            }
        }
        if (network && result == 0) {
            if (network->LastError() != 0) {
                PrintError(network->NetworkName() + QStringLiteral(": ") + network->LastErrorText());
                result = 1;
            } else
                PrintTraffic(*network);
        }
    } catch (const Exception& e) {
        PrintError(e.Message());
        result = 1;
    }
    delete Config;
    Config = nullptr;
    {
        TNavDataWriteLock writing;
        NavData = nullptr;
    }
    return result;
}
