// The filing route of a plan: the en-route points and airways between the
// departure and the destination, as the route field of an ATC flight plan.
#include "FFlightPlanNew.h"

namespace {

bool SameText(const QString& A, QStringView B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

QString FilingRoute(const INodePtr& APlan)
{
    if (!APlan)
        return QString();
    const INodeCollectionPtr points = APlan->GetNodeList();
    const int n = points->GetCount();
    if (n < 2)
        return QString();
    // Airway names are compared upper-cased throughout, so that a route
    // stored in lower case ("j12", "sid") reads as the same airway or
    // procedure as one stored in capitals.
    QString current = points->GetItem(1)->GetAttr(u"Airway").toUpper();
    // The leg into the second point opens the route with its airway or the
    // departure procedure's name; a direct leg or a procedure leg (SID, STAR)
    // writes nothing.
    QString route;
    if (!current.isEmpty() && current != u"DCT" && current != u"SID" && current != u"STAR")
        route = current;
    for (int i = 2; i < n; ++i) {
        const INodePtr from = points->GetItem(i - 1);
        const INodePtr to = points->GetItem(i);
        const QString airway = to->GetAttr(u"Airway").toUpper();
        const QString altitude = from->GetAttr(u"Altitude");
        const bool listed = airway != current || !altitude.isEmpty() || current.isEmpty() || current == u"DCT";
        if (!listed)
            continue;
        route += u' ' + from->GetAttr(u"ID");
        if (!altitude.isEmpty())
            route += u'/' + altitude;
        const bool last = i == n - 1;
        current = airway;
        if (!airway.isEmpty()) {
            if (airway == u"SID" || airway == u"STAR")
                continue;
            if (airway == u"DCT") {
                if (!last)
                    route += QStringLiteral(" DCT");
            } else
                route += u' ' + airway;
        } else if (!last &&
                   !(SameText(from->GetAttr(u"Type"), u"User") && SameText(to->GetAttr(u"Type"), u"User")))
            route += QStringLiteral(" DCT");
    }
    return route.trimmed();
}
