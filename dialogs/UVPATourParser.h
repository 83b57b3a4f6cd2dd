#pragma once
// The reader of text tours: plain-text files of an outside web site that
// list the legs of a tour, one leg line (a number and a code, separated by
// one tab, blank or comma) followed by two lines that are skipped, after an
// optional "TOUR LEGS" header.
//
// The legs it reads name no plan that could be built (no route, no
// positions), so the tour element gets no children; the tour window keeps
// the tour it had and says how many legs were read.
#include "foundation/CorDOM.h"

#include <QStringList>

class TVPATourParser
{
public:
    // The number of legs read; nothing is read for a null element or a text
    // of five lines or fewer.
    int Parse(const INodePtr& ANode, const QStringList& AText);
    // The second field of each leg line, in order.
    const QStringList& Legs() const { return FLegs; }

    static QStringList CollectLegs(const QStringList& AText);

private:
    int BuildTour(const INodePtr& ANode, const QStringList& ALegs);

    INodePtr FNode;
    QStringList FLegs;
};
