// Plan text and text tours: the first byte picks the reader (the route
// finder's text page, made into a plan whose legs are computed as the import
// command does, or a text tour as the tour window reads it); the rest is the
// text, split into lines as those windows split them.
#include "FuzzSupport.h"
#include "app/UMainPlans.h"
#include "dialogs/UVPATourParser.h"

#include <QTextStream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    const QByteArray bytes = FuzzInput(AData + 1, ASize - 1);
    if (AData[0] % 2 == 0) {
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        const INodePtr plan = NewNode(QStringLiteral("FlightPlan"), ntElement);
        ParsePlanText(lines, plan);
        ComputePlanLegs(plan);
        for (const INodePtr& point : plan->Instance()->ChildNodes())
            FuzzCheck(point->GetNodeName() == u"Waypoint", "a plan text gave something else than a waypoint");
    } else {
        QStringList lines;
        QTextStream in(bytes);
        while (!in.atEnd())
            lines << in.readLine();
        const INodePtr tour = NewNode(QStringLiteral("Tour"), ntElement);
        TVPATourParser parser;
        const int legs = parser.Parse(tour, lines);
        FuzzCheck(legs == parser.Legs().size(), "the legs read and listed differ");
        FuzzCheck(parser.Legs() == TVPATourParser::CollectLegs(lines) || lines.size() <= 5,
                  "the tour's legs and the collected legs differ");
    }
    return 0;
}
