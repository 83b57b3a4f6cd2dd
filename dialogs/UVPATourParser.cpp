/*
 * Reads the leg codes out of a text tour, keeps them for Legs and returns their number.
 */
#include "UVPATourParser.h"

#include <QRegularExpression>

int TVPATourParser::Parse(const INodePtr& ANode, const QStringList& AText)
{
    FLegs.clear();
    if (!ANode || AText.size() <= 5)
        return 0;
    FNode = ANode;
    FLegs = CollectLegs(AText);
    return BuildTour(FNode, FLegs);
}

QStringList TVPATourParser::CollectLegs(const QStringList& AText)
{
    QStringList legs;
    const int start = !AText.isEmpty() && AText[0].left(9).toUpper() == u"TOUR LEGS" ? 1 : 0;
    static const QRegularExpression separator(QStringLiteral("[\\t ,]"));
    // The step of 3 passes over the two lines after each leg. The first line without exactly two
    // fields ends the reading: "1 ABC" gives two, but a doubled blank gives three.
    for (int i = start; i < AText.size(); i += 3) {
        const QStringList fields = AText[i].trimmed().split(separator);
        if (fields.size() != 2)
            break;
        legs << fields[1].trimmed();
    }
    return legs;
}

int TVPATourParser::BuildTour(const INodePtr&, const QStringList& ALegs)
{
    // A leg's code alone makes no plan: the element stays as it is.
    return int(ALegs.size());
}
