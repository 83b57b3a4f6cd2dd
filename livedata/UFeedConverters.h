#pragma once
// The JSON feeds of the online networks and ADS-B services turned into the
// network data text (UNetworkDataText.h), so that one parser and one set of
// client classes serve every source. The converter is chosen by the
// document's shape, not by the network's name; the name only goes into the
// aircraft lines of the ADS-B and OpenSky feeds.
//
// Lines end with CR LF; every client line holds the 41 fields 0 to 40, each
// followed by ":", with ":", CR and LF inside a field turned into blanks, as
// is a "!" that would begin the line.
#include "livedata/UJsonText.h"

#include <QString>
#include <QStringList>

// The text of the document, or empty for a document of another shape (or
// no JSON object). The VATSIM and IVAO converters raise EConvertError when
// an entry of their lists is not an object.
QString JsonFeedToWhazzup(const QString& AText, const QString& ANetworkName);
QString VatsimJsonToWhazzup(const TJson& ARoot);
QString IvaoJsonToWhazzup(const TJson& ARoot);
QString AdsbJsonToWhazzup(const TJson& ARoot, const QString& ANetworkName);
QString OpenSkyJsonToWhazzup(const TJson& ARoot, const QString& ANetworkName);

// One pilot line of an ADS-B or OpenSky aircraft.
QString AircraftWhazzupLine(const QString& ACallsign, const QString& AAddress, const QString& ARegistration,
                            const QString& ALatitude, const QString& ALongitude, const QString& AAltitude,
                            const QString& AGroundSpeed, const QString& AType, const QString& ANetworkName,
                            const QString& ASquawk, const QString& ARemarks, const QString& ATrack);

// The field with every ":", CR and LF turned into a blank.
QString WhazzupField(const QString& AText);
// Each field cleaned and followed by ":"; a leading "!" (which would open a
// section) becomes a blank.
QString WhazzupJoin(const QStringList& AFields);
// "yyyymmddhhnnss" from an ISO date and time ("2025-03-03T14:05:09.123Z"),
// taken as written (no time-zone conversion); empty for 18 characters or fewer.
QString WhazzupStamp(const QString& AIsoText);
// "yyyymmddhhnnss" in UTC of a Unix time: seconds, or milliseconds above
// 1e11; below 1 (and for values that are no time before the year 10000) the
// current UTC time.
QString UnixStamp(double AValue);
