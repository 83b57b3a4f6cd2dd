// The second pass of the CIFP reader: one procedure leg per primary
// procedure record, its points looked up among the first pass's places.
#include <cmath>

#include "foundation/UStrUtils.h"
#include "navimport/UCIFPColumns.h"
#include "navimport/UCIFPReader.h"

using namespace cifpcolumns;

namespace {

int WholeOrZero(QStringView AText)
{
    int value = 0;
    return WholeNumber(AText, value) ? value : 0;
}

// A whole number divided by ADivisor; NaN for blank columns, 0 for others
// that are not a number.
double ScaledOrNaN(QStringView AText, double ADivisor)
{
    if (AText.trimmed().isEmpty())
        return TProcedureLeg::NoValue;
    return WholeOrZero(AText) / ADivisor;
}

TProcedureKind KindOf(QChar ALetter)
{
    return ALetter == u'D' ? pkDeparture : ALetter == u'E' ? pkArrival : pkApproach;
}

} // namespace

bool TCIFPReader::KeepAirport(const QString& AAirport)
{
    const auto it = FKept.constFind(AAirport);
    if (it != FKept.cend())
        return it.value();
    const bool keep = !FKeep || FKeep(AAirport);
    FKept.insert(AAirport, keep);
    if (!keep)
        FLeftOut.insert(AAirport, true);
    return keep;
}

void TCIFPReader::SecondPass(const QString& ALine)
{
    const QStringView line(ALine);
    const QChar kind = Char(line, 13);
    const QChar continuation = Char(line, 39);
    if (line.size() < 120 || Char(line, 1) != u'S' || Char(line, 5) != u'P' ||
        (kind != u'D' && kind != u'E' && kind != u'F') || (continuation != u'0' && continuation != u'1'))
        return;
    // The airport as the database's procedure lines will hold it (a colon
    // becomes a blank there), so that the legs are grouped by what is kept.
    const QString airport = Text(line, 7, 10).replace(u':', u' ').trimmed();
    const QString ident = Text(line, 14, 19);
    // The database keeps no leg without its airport and procedure (a later
    // load drops it): left out and counted here instead.
    if (airport.isEmpty() || ident.isEmpty()) {
        ++FReport.Unnamed;
        return;
    }
    if (!KeepAirport(airport))
        return;

    TProcedureLeg leg;
    leg.Airport = airport;
    leg.Kind = KindOf(kind);
    leg.Ident = ident;
    leg.RouteType = Char(line, 20);
    leg.Transition = Text(line, 21, 25);
    leg.Seq = WholeOrZero(Cols(line, 27, 29));
    leg.PathTerm = Text(line, 48, 49);
    leg.Fix = Text(line, 30, 34);
    leg.Desc = Cols(line, 40, 43).toString();
    leg.Turn = Char(line, 44);
    leg.AltDesc = Char(line, 83);
    leg.Alt1 = Text(line, 85, 89);
    leg.Alt2 = Text(line, 90, 94);
    leg.Speed = WholeOrZero(Cols(line, 100, 102));
    leg.Navaid = Text(line, 51, 54);
    leg.Theta = ParseTenths(Cols(line, 63, 66));
    leg.Rho = ParseTenths(Cols(line, 67, 70));

    TPlace place;
    if (FindPlace(airport, Cols(line, 30, 34), Cols(line, 35, 36), Char(line, 37), Char(line, 38), place)) {
        leg.HasFix = true;
        leg.Lat = place.Lat;
        leg.Lon = place.Lon;
    } else if (!leg.Fix.isEmpty()) {
        ++FReport.Unresolved;
        if (FReport.UnresolvedFixes.size() < MaxUnresolvedNamed)
            FReport.UnresolvedFixes.append(airport + u' ' + leg.Ident + u' ' + leg.Fix);
    }

    leg.ArcRadius = ScaledOrNaN(Cols(line, 57, 62), 1000);

    const QStringView course = Cols(line, 71, 74);
    if (course.size() == 4 && course[3] == u'T') {
        int value = 0;
        if (WholeNumber(course.left(3), value) && value >= 0)
            leg.CourseMag = leg.Course = value;
    } else {
        leg.CourseMag = ParseTenths(course);
        if (!std::isnan(leg.CourseMag))
            leg.Course = std::fmod(leg.CourseMag + Variation(airport) + 360, 360);
    }

    const QStringView distance = Cols(line, 75, 78);
    if (distance.startsWith(u'T'))
        leg.Minutes = ParseTenths(distance.mid(1));
    else
        leg.Distance = ParseTenths(distance);

    leg.VertAngle = ScaledOrNaN(Cols(line, 103, 106), 100);

    bool centre = false;
    if (leg.PathTerm == QLatin1String("RF"))
        centre = FindPlace(airport, Cols(line, 107, 111), Cols(line, 113, 114), Char(line, 115),
                           Char(line, 116), place);
    else if (leg.PathTerm == QLatin1String("AF") && !leg.Navaid.isEmpty())
        centre =
            FindPlace(airport, Cols(line, 51, 54), Cols(line, 55, 56), Char(line, 79), Char(line, 80), place);
    if (centre) {
        leg.HasCenter = true;
        leg.CenterLat = place.Lat;
        leg.CenterLon = place.Lon;
    }
    AddLeg(std::move(leg));
}

void TCIFPReader::AddLeg(TProcedureLeg&& ALeg)
{
    // The list's own key: a Unicode upper case would join KBSS and "KB" + sharp s,
    // which the list keeps apart, and the list would lose one of their runs.
    const QString key = UpperAscii(ALeg.Airport);
    auto it = FLegGroupOf.constFind(key);
    if (it == FLegGroupOf.cend()) {
        it = FLegGroupOf.insert(key, static_cast<int>(FLegGroups.size()));
        FLegGroups.emplace_back();
    }
    FLegGroups[static_cast<size_t>(it.value())].push_back(std::move(ALeg));
}

void TCIFPReader::AddLegs()
{
    for (const std::vector<TProcedureLeg>& group : FLegGroups)
        for (const TProcedureLeg& leg : group)
            FProcs.Add(leg);
    FLegGroups.clear();
    FLegGroupOf.clear();
}
