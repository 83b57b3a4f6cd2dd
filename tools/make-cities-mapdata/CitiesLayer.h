#pragma once
// The cities layer file made of GeoNames places: which places it keeps, and
// the one point layer "cities" with its table and drawing settings.
//
// Kept are the places of at least a least population and the capitals,
// except the parts of a city, places that are historical, abandoned or
// destroyed, places without a name, a population or a position on the
// earth, and a second place of the same id. The table, largest first:
//   id        GeoNames id
//   name      the label
//   country   ISO 3166 country code
//   value     the population: it orders the labels and ranks the places
//   class     "major" (a capital, or a million people or more), "large"
//             (100,000 or more) or "town": a part of its own each, shown
//             from a zoom of its own, so that the world view is not covered
//   size      the symbol's radius in pixels, larger for larger places
#include "CitiesPbf.h"

#include "mapdata/UMapDataFile.h"

#include <vector>

struct TCitiesSummary
{
    int Places = 0;      // records read
    int Kept = 0;        // features written
    int Unnamed = 0;     // left out: no name
    int OffTheEarth = 0; // left out: latitude or longitude out of range
    int Repeated = 0;    // left out: the id of a place kept before
};

// The default least population: GeoNames' own cut for its larger set.
inline constexpr qint64 DefaultMinPopulation = 15000;

// The whole file: root metadata "Cities" with ARights, one layer.
TMapDataFile MakeCitiesMapData(const std::vector<TCityRecord>& ACities, qint64 AMinPopulation,
                               const QString& ARights, TCitiesSummary& ASummary);
