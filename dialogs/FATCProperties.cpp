#include "FATCProperties.h"

#include <QLabel>

TFormATCProperties::TFormATCProperties(QWidget* AOwner)
    : TFormClientProperties(AOwner, QStringLiteral("Network ATC Client"))
{
    const char* const lines[][2] = {
        {"Network", "LblNetwork"},          {"Facility ID:", "LblCallsign"},  {"", "LblPilot"},
        {"", "LblName"},                    {"Connected Since:", "LblConnSince"},
        {"Connected For:", "LblConnFor"},   {"Connected to:", "LblServer"},   {"Role:", "LblRole"},
        {"FIR:", "LblFIR"},                 {"Frequency:", "LblFreq"},        {"Radar Range [NM]:", "LblRange"},
        {"Lat/Lon:", "LblLatLon"},          {"", "LblLatLonRaw"},             {"ATIS:", "LblATIS"},
    };
    for (const auto& line : lines)
        AddLine(QString::fromUtf8(line[0]), QString::fromUtf8(line[1]));
    Label(QStringLiteral("LblATIS"))->setWordWrap(true);
    QFont big = Label(QStringLiteral("LblCallsign"))->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    Label(QStringLiteral("LblCallsign"))->setFont(big);
    // How long a controller has been connected is not known.
    HideLine(QStringLiteral("LblConnFor"));
    setMinimumWidth(420);
}

void TFormATCProperties::Populate(const INodePtr& ANode)
{
    FInfo = ANode;
    FillRawData();
    Set(QStringLiteral("LblNetwork"), Attr(QStringLiteral("Network")));
    Set(QStringLiteral("LblCallsign"), Attr(QStringLiteral("Callsign")));
    Set(QStringLiteral("LblPilot"), QStringLiteral("Controller ") + Attr(QStringLiteral("ClientID")) + u':');
    Set(QStringLiteral("LblName"), Attr(QStringLiteral("Name")));
    Set(QStringLiteral("LblConnSince"), ConnectedSinceText(Attr(QStringLiteral("Connected"))));
    Set(QStringLiteral("LblConnFor"), QString());
    Set(QStringLiteral("LblLatLon"), QString());
    Set(QStringLiteral("LblServer"), Attr(QStringLiteral("Server")));
    Set(QStringLiteral("LblRole"), Attr(QStringLiteral("Role")));
    Set(QStringLiteral("LblFIR"), Attr(QStringLiteral("FIRName")));
    Set(QStringLiteral("LblFreq"), Attr(QStringLiteral("Freq")));
    // The element already holds the range with thousands separators.
    Set(QStringLiteral("LblRange"), Attr(QStringLiteral("Range")));
    Set(QStringLiteral("LblLatLonRaw"), Attr(QStringLiteral("Lat")) + QStringLiteral("  ") + Attr(QStringLiteral("Lon")));
    Set(QStringLiteral("LblATIS"), Attr(QStringLiteral("ATIS")));
    FitToLines();
}
