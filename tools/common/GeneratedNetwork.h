#pragma once
// Network data texts for benchmarks and tests: a client line made of its
// fields by index, the lines of a controller and of a pilot, a whole text of
// such lines, and a generated network whose clients are spread over an area
// by a fixed pseudo-random sequence, so that every run reads the same text.
#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace generatednetwork {

// One client line of a network data text: the fields by index, the others
// empty.
inline QString ClientLine(std::initializer_list<std::pair<int, QString>> AFields)
{
    QStringList fields(46);
    for (const auto& [index, value] : AFields)
        fields[index] = value;
    return fields.join(u':');
}

inline QString Number(double AValue)
{
    return QString::number(AValue, 'g', 12);
}

inline QString ControllerLine(const QString& ACallsign, double ALat, double ALon, int ARange,
                              const QString& AId = QStringLiteral("100"))
{
    return ClientLine({{0, ACallsign}, {1, AId}, {2, QStringLiteral("Someone")}, {3, QStringLiteral("ATC")},
                       {4, QStringLiteral("118.500")}, {5, Number(ALat)}, {6, Number(ALon)},
                       {19, QString::number(ARange)}});
}

inline QString PilotLine(const QString& ACallsign, double ALat, double ALon, int ASpeed, int AHeading,
                         const QString& AId = QStringLiteral("200"))
{
    return ClientLine({{0, ACallsign}, {1, AId}, {2, QStringLiteral("Pilot")}, {3, QStringLiteral("PILOT")},
                       {5, Number(ALat)}, {6, Number(ALon)}, {7, QStringLiteral("35000")},
                       {8, QString::number(ASpeed)}, {45, QString::number(AHeading)}});
}

// The text of the client lines, with the sections a network data file has
// (CR LF line ends).
inline QByteArray NetworkText(const QStringList& AClients)
{
    QStringList lines = {QStringLiteral("!GENERAL:"), QStringLiteral("VERSION = 8"),
                         QStringLiteral("UPDATE = 20250303140509"),
                         QStringLiteral("CONNECTED CLIENTS = %1").arg(AClients.size()), QStringLiteral("!CLIENTS:")};
    lines << AClients << QStringLiteral("!SERVERS:");
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

struct TNetworkArea
{
    double LatLow = -80, LatHigh = 80;
    double LonLow = -180, LonHigh = 180;
};

// AControllers controllers of eight roles in turn, then APilots pilots,
// positions to 4 decimals within AArea.
inline QByteArray GeneratedNetworkText(int APilots, int AControllers, const TNetworkArea& AArea = {},
                                       quint32 ASeed = 37)
{
    QRandomGenerator random(ASeed);
    auto between = [&random](double ALow, double AHigh) { return ALow + random.generateDouble() * (AHigh - ALow); };
    auto position = [&](double ALow, double AHigh) { return std::round(between(ALow, AHigh) * 1e4) / 1e4; };
    const char* const suffixes[] = {"_CTR", "_APP", "_TWR", "_GND", "_OBS", "_FSS", "_DEL", "_DEP"};
    QStringList clients;
    for (int i = 0; i < AControllers; ++i) {
        const double lat = position(AArea.LatLow, AArea.LatHigh);
        const double lon = position(AArea.LonLow, AArea.LonHigh);
        clients << ControllerLine(QStringLiteral("C%1").arg(i) + QLatin1String(suffixes[i % 8]), lat, lon,
                                  int(between(20, 400)), QString::number(i));
    }
    for (int i = 0; i < APilots; ++i) {
        const double lat = position(AArea.LatLow, AArea.LatHigh);
        const double lon = position(AArea.LonLow, AArea.LonHigh);
        const int speed = int(between(0, 520));
        clients << PilotLine(QStringLiteral("P%1").arg(i), lat, lon, speed, int(between(0, 360)),
                             QString::number(100000 + i));
    }
    return NetworkText(clients);
}

} // namespace generatednetwork
