// The flight simulator's plan files (.pln): the document made from a plan,
// its bytes on disk, and the plan read back from a parsed document.
//
// The files are real UTF-8, as their declaration says; seconds and altitudes
// carry a decimal point whatever the user's settings, so that positions read
// back the same everywhere. Files written before with a decimal comma, or
// with the degree mark as the two characters "Â°", still read.
#include "UMainPlans.h"

#include "dialogs/FGoto.h"
#include "dialogs/MMain.h"
#include "foundation/CorXML.h"
#include "foundation/CorXMLUtils.h"
#include "foundation/UFileSave.h"
#include "foundation/UInvariantNumbers.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

namespace {

INodePtr AddTextElement(const INodePtr& AParent, const QString& AName, const QString& AText)
{
    const INodePtr element = AParent->GetNodeList()->AddNew(AName, ntElement);
    if (!AText.isEmpty())
        element->GetNodeList()->AddText(AText);
    return element;
}

// The text of an element: that of its first child node; null when it has
// none (nothing is then written for it).
bool ElementText(const INodePtr& AElement, QString& AText)
{
    const INodeCollectionPtr children = AElement->GetNodeList();
    if (children->GetCount() == 0)
        return false;
    AText = children->GetItem(0)->GetText();
    return true;
}

// The first child element of exactly that name, or null.
INodePtr ChildNamed(const INodePtr& AElement, QStringView AName)
{
    const INodeCollectionPtr children = AElement->GetNodeList();
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeType() == ntElement && child->GetNodeName() == AName)
            return child;
    }
    return nullptr;
}

// "N47° 25' 53.47\",E8° 33' 2.00\",+1416.00": the sign of the altitude
// written once.
QString PositionText(const INodePtr& APoint)
{
    const TLatLon p = ReadNodeLatLon(APoint);
    const double altitude = PlanNumber(APoint->GetAttr(u"Altitude"));
    const QString alt = FloatToStrFixedInv(altitude, 2);
    return LatitudeToPlanDMS(p.Latitude) + u',' + LongitudeToPlanDMS(p.Longitude) + u',' +
           (alt.startsWith(u'-') ? alt : u'+' + alt);
}

} // namespace

INodePtr ExportToFSXFlightPlan(const INodePtr& APlan)
{
    if (!APlan || APlan->GetNodeList()->GetCount() == 0)
        return nullptr;
    const INodeCollectionPtr points = APlan->GetNodeList();
    const INodePtr first = points->GetItem(0);
    const INodePtr last = points->GetItem(points->GetCount() - 1);
    const QString firstID = first->GetAttr(u"ID");
    const QString lastID = last->GetAttr(u"ID");
    if (APlan->GetAttr(u"Type").isEmpty())
        APlan->SetAttr(u"Type", QStringLiteral("IFR"));

    const INodePtr doc = NewNode(QStringLiteral("SimBase.Document"), ntElement);
    doc->SetAttr(u"Type", QStringLiteral("AceXML"));
    doc->SetAttr(u"version", QStringLiteral("1,0"));
    AddTextElement(doc, QStringLiteral("Descr"), QStringLiteral("AceXML Document"));
    const INodePtr fp = doc->GetNodeList()->AddNew(QStringLiteral("FlightPlan.FlightPlan"), ntElement);
    const auto optional = [&fp](const QString& AName, const QString& AText) {
        if (!AText.isEmpty())
            AddTextElement(fp, AName, AText);
    };
    AddTextElement(fp, QStringLiteral("Title"), firstID + QStringLiteral(" to ") + lastID);
    AddTextElement(fp, QStringLiteral("FPType"), APlan->GetAttr(u"Type"));
    optional(QStringLiteral("RouteType"), APlan->GetAttr(u"RouteType"));
    optional(QStringLiteral("CruisingAlt"), APlan->GetAttr(u"Altitude"));
    AddTextElement(fp, QStringLiteral("DepartureID"), firstID);
    AddTextElement(fp, QStringLiteral("DepartureLLA"), PositionText(first));
    AddTextElement(fp, QStringLiteral("DestinationID"), lastID);
    AddTextElement(fp, QStringLiteral("DestinationLLA"), PositionText(last));
    AddTextElement(fp, QStringLiteral("Descr"), firstID + QStringLiteral(", ") + lastID);
    optional(QStringLiteral("DeparturePosition"), APlan->GetAttr(u"DepartPos"));
    optional(QStringLiteral("DepartureName"), first->GetAttr(u"Descr"));
    optional(QStringLiteral("DestinationName"), last->GetAttr(u"Descr"));
    const INodePtr version = fp->GetNodeList()->AddNew(QStringLiteral("AppVersion"), ntElement);
    AddTextElement(version, QStringLiteral("AppVersionMajor"), QStringLiteral("10"));
    AddTextElement(version, QStringLiteral("AppVersionBuild"), QStringLiteral("61472"));
    for (int i = 0; i < points->GetCount(); ++i) {
        const INodePtr point = points->GetItem(i);
        const INodePtr wp = fp->GetNodeList()->AddNew(QStringLiteral("ATCWaypoint"), ntElement);
        wp->SetAttr(u"id", point->GetAttr(u"ID"));
        AddTextElement(wp, QStringLiteral("ATCWaypointType"), point->GetAttr(u"Type"));
        AddTextElement(wp, QStringLiteral("WorldPosition"), PositionText(point));
        // The airway by which the waypoint is reached, so that it comes back
        // with the plan.
        if (!point->GetAttr(u"Airway").isEmpty())
            AddTextElement(wp, QStringLiteral("ATCAirway"), point->GetAttr(u"Airway"));
        const INodePtr icao = wp->GetNodeList()->AddNew(QStringLiteral("ICAO"), ntElement);
        AddTextElement(icao, QStringLiteral("ICAOIdent"), point->GetAttr(u"ID"));
    }
    return doc;
}

QByteArray FSXFlightPlanFileBytes(const INodePtr& ADocument)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    bytes += (QStringLiteral("<!-- Saved by ") + TData::AppName() + QStringLiteral(" v") + TData::AppVersion() +
              QStringLiteral(" -->"))
                 .toUtf8();
    bytes += "\r\n\r\n";
    bytes += NodeToXML(ADocument, 4).toUtf8();
    return bytes;
}

TLatLon ReadFSXWorldPosition(const QString& AText)
{
    // The parts are separated by the commas the writer puts before the
    // longitude's hemisphere and the altitude's sign; a comma anywhere else
    // is the decimal comma of an older file.
    static const QRegularExpression separator(QStringLiteral(",\\s*(?=[NSEWnsew+-])"));
    const QStringList parts = AText.split(separator);
    const auto part = [&parts](int AIndex) {
        QString text = parts.value(AIndex).trimmed();
        text.replace(u',', u'.');
        // Blanks run together.
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        return text.replace(blanks, QStringLiteral(" "));
    };
    const QString lat = part(0);
    const QString lon = part(1);
    if (lat.isEmpty() || lon.isEmpty())
        return MakeLatLon(0, 0);
    return MakeLatLon(ParseLatitude(lat), ParseLongitude(lon));
}

namespace {

// The encoding that the XML declaration at the start of 8-bit bytes names,
// when it is UTF-8.
bool DeclaresUtf8(const QByteArray& ABytes)
{
    const QByteArray head = ABytes.left(256).trimmed();
    if (!head.startsWith("<?xml"))
        return false;
    const qsizetype end = head.indexOf("?>");
    const QByteArray declaration = head.left(end < 0 ? head.size() : end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return false;
    QByteArray rest = declaration.mid(at + 8).trimmed();
    if (!rest.startsWith('='))
        return false;
    rest = rest.mid(1).trimmed();
    if (rest.isEmpty() || (rest[0] != '"' && rest[0] != '\''))
        return false;
    const qsizetype close = rest.indexOf(rest[0], 1);
    const QByteArray name = rest.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
    return name == "utf-8" || name == "utf8";
}

} // namespace

QByteArray PlanFileBytesForParser(const QByteArray& ABytes)
{
    // A byte-order mark, or UTF-16 or UTF-32 without one (the document starts with "<").
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(ABytes, u'<');
    if (!encoding && DeclaresUtf8(ABytes))
        encoding = QStringConverter::Utf8;
    if (!encoding)
        return ABytes;
    QStringDecoder decoder(*encoding);
    const QString text = decoder(ABytes);
    // Bytes that are not what they claim are read as they always were.
    if (decoder.hasError())
        return ABytes;
    return ToAnsiWithCharRefs(text);
}

INodePtr LoadPlanFile(const QString& AFileName)
{
    return TXMLParser::LoadFromBytes(PlanFileBytesForParser(ReadFileBytes(AFileName)), AFileName);
}

INodePtr ReadFSXFlightPlan(const INodePtr& AFSXNode)
{
    if (!AFSXNode || AFSXNode->GetNodeList()->GetCount() == 0)
        return nullptr;
    const INodePtr fp = ChildNamed(AFSXNode, u"FlightPlan.FlightPlan");
    if (!fp)
        return nullptr;
    const INodePtr plan = NewNode(QStringLiteral("FlightPlan"), ntElement);
    const INodeCollectionPtr children = fp->GetNodeList();
    QString text;
    for (int i = 0; i < children->GetCount(); ++i) {
        const INodePtr child = children->GetItem(i);
        if (child->GetNodeType() != ntElement)
            continue;
        const QString name = child->GetNodeName();
        const auto is = [&name](const char* AName) {
            return name.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
        };
        if (is("Title") || is("FPType") || is("CruisingAlt") || is("RouteType")) {
            if (ElementText(child, text))
                plan->SetAttr(is("Title") ? u"Title" : is("FPType") ? u"Type" : is("CruisingAlt") ? u"Altitude" : u"RouteType",
                              text);
        } else if (is("ATCWaypoint")) {
            const INodePtr point = plan->GetNodeList()->AddNew(QStringLiteral("Waypoint"), ntElement);
            point->SetAttr(u"ID", child->GetAttr(u"id"));
            QString lat = QStringLiteral("0"), lon = QStringLiteral("0");
            if (const INodePtr position = ChildNamed(child, u"WorldPosition"); position && ElementText(position, text)) {
                const TLatLon p = ReadFSXWorldPosition(text);
                if (p.Latitude != 0 || p.Longitude != 0) {
                    lat = RegionalNumberText(p.Latitude);
                    lon = RegionalNumberText(p.Longitude);
                }
            }
            point->SetAttr(u"Lat", lat);
            point->SetAttr(u"Lon", lon);
            if (const INodePtr type = ChildNamed(child, u"ATCWaypointType"); type && ElementText(type, text))
                point->SetAttr(u"Type", text);
            if (const INodePtr airway = ChildNamed(child, u"ATCAirway"); airway && ElementText(airway, text))
                point->SetAttr(u"Airway", text);
            if (const INodePtr descr = ChildNamed(child, u"Descr"); descr && ElementText(descr, text)) {
                if (point->GetAttr(u"Type").compare(u"User", Qt::CaseInsensitive) == 0)
                    point->SetAttr(u"ID", text);
                else
                    point->SetAttr(u"Descr", text);
            }
        }
    }
    if (plan->GetNodeList()->GetCount() == 0)
        return nullptr;
    return plan;
}
