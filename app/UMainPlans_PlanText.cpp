// The plan in a route finder's text page: the route line after the cruise
// line gives the airways, the fixed-column table after "Details:" the
// waypoints.
#include "UMainPlans.h"

#include "dialogs/FGoto.h"
#include "dialogs/MMain.h"
#include "foundation/MapTypes.h"

#include <QRegularExpression>

namespace {

const QString TableHeader = QStringLiteral("ID      FREQ   TRK   DIST   Coords                       Name/Remarks");
const QString TableEnd = QStringLiteral("Tracks are magnetic, distances are in nautical miles.");

bool SameText(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// The 1-based columns AFrom .. ATo (to the end when ATo is 0), trimmed.
QString Column(const QString& ALine, int AFrom, int ATo = 0)
{
    if (ALine.size() < AFrom)
        return QString();
    return ALine.mid(AFrom - 1, ATo == 0 ? -1 : ATo - AFrom + 1).trimmed();
}

} // namespace

INodePtr ParsePlanTextWaypoint(const QString& ALine)
{
    const QString line = ALine.trimmed();
    if (line.isEmpty())
        return nullptr;
    const INodePtr point = NewNode(QStringLiteral("Waypoint"), ntElement);
    const QString id = Column(line, 1, 8);
    point->SetAttr(u"ID", id);
    const QString freq = Column(line, 9, 15);
    point->SetAttr(u"Freq", freq);
    if (!freq.isEmpty()) {
        // The page writes its frequencies with a point ("113.90"): read so
        // first, so that a regional group separator cannot turn it into 11390.
        const double value = PlanNumber(freq);
        point->SetAttr(u"Type", value > 108 && value < 118 ? QStringLiteral("VOR") : QStringLiteral("NDB"));
    }
    point->SetAttr(u"Trk", Column(line, 16, 18));
    point->SetAttr(u"Dist", Column(line, 19, 25));
    // The two parts may stand several blanks apart. A column without both
    // (empty, or one word) gives no position (0, 0), which the leg
    // computation passes over, rather than a point on the equator or on the
    // Greenwich meridian.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QStringList coords = Column(line, 29, 56).split(blanks, Qt::SkipEmptyParts);
    const bool both = coords.size() >= 2;
    point->SetAttr(u"Lat", RegionalNumberText(both ? ParseLatitude(coords[0]) : 0));
    point->SetAttr(u"Lon", RegionalNumberText(both ? ParseLongitude(coords[1]) : 0));
    const QString name = Column(line, 58);
    if (!SameText(name, id))
        point->SetAttr(u"Descr", name);
    else if (point->GetAttr(u"Type").isEmpty())
        point->SetAttr(u"Type", QStringLiteral("Intersection"));
    return point;
}

void ParseRouteFacilities(const QString& AText, const INodePtr& ARoute)
{
    QStringList words;
    for (const QString& part : AText.split(u' '))
        if (!part.trimmed().isEmpty())
            words << part.trimmed();
    for (int i = 0; i < words.size(); i += 3) {
        const INodePtr facility = ARoute->GetNodeList()->AddNew(QStringLiteral("Facility"), ntElement);
        facility->SetAttr(u"ID", words[i]);
        if (i + 2 < words.size()) {
            const QString airway = words[i + 2];
            facility->SetAttr(u"Airway", airway.size() > 3 ? airway.mid(1, airway.size() - 3) : QString());
        }
    }
}

void ParsePlanText(const QStringList& ALines, const INodePtr& APlan)
{
    int state = 0;
    QString routeText;
    INodePtr route;
    for (const QString& raw : ALines) {
        const QString line = raw.trimmed();
        if (state == 0) {
            if (SameText(line, QStringLiteral("Details:")))
                state = 2;
            else if (SameText(line.left(24), QStringLiteral("Cruise altitude between ")))
                state = 1;
        } else if (state == 1) {
            if (SameText(line, QStringLiteral("Details:"))) {
                if (!routeText.isEmpty()) {
                    route = NewNode(QStringLiteral("Route"), ntElement);
                    ParseRouteFacilities(routeText, route);
                }
                state = 2;
            } else if (!line.isEmpty())
                routeText += (routeText.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        } else if (state == 2) {
            if (SameText(line, TableHeader))
                state = 3;
        } else if (state == 3) {
            if (SameText(line, TableEnd)) {
                state = 4;
                continue;
            }
            const INodePtr point = ParsePlanTextWaypoint(line);
            if (!point)
                break;
            APlan->GetNodeList()->Add(point);
        }
    }
    const INodeCollectionPtr points = APlan->GetNodeList();
    const int count = points->GetCount();
    if (!route || route->GetNodeList()->GetCount() == 0 || route->GetNodeList()->GetCount() != count)
        return;
    for (int k = 1; k < count; ++k)
        points->GetItem(k)->SetAttr(u"Airway", route->GetNodeList()->GetItem(k - 1)->GetAttr(u"Airway"));
    for (const INodePtr& end : {points->GetItem(0), points->GetItem(count - 1)})
        if (end->GetAttr(u"Type").isEmpty())
            end->SetAttr(u"Type", QStringLiteral("Airport"));
}
