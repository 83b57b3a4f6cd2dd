#pragma once
// The network data text: the one text form in which every online network's
// traffic is parsed and in which network data files are kept.
//
// Lines (CR LF, LF or CR) form sections, each opened by a line starting
// with "!" whose first eight characters, ignoring case, name it:
// "!GENERAL" (key = value lines) and "!CLIENTS" (one client line each) are
// read; "!VOICE S", "!SERVERS", "!PREFILE" and any other "!" line open
// sections that are skipped, as are lines before the first section.
// Client lines are fields separated by ":", each trimmed; field 3 is the
// type, "PILOT" or "ATC" (ignoring case). Numbers in them always have a
// decimal point.
#include "foundation/UDateTime.h"

#include <QString>
#include <QStringList>
#include <optional>

class TOnlineATCNetworkStatus;

// The general values that a text named; a key that does not occur stays
// empty. Unreadable values take the defaults: VERSION 0, RELOAD -1, UPDATE
// 0 (no time), ATIS ALLOW MIN -1.
struct TNetworkDataGeneral
{
    std::optional<int> Version;
    std::optional<int> Reload;
    std::optional<TDateTime> Update;
    std::optional<int> ATISAllowMin;
};

// The fields of a client line, each trimmed; a line that ends with ":"
// ends with an empty field.
QStringList SplitClientLine(const QString& ALine);

// Fills AStatus (a new, empty snapshot) with the clients of the text and
// its client count ("CONNECTED CLIENTS"), and AGeneral with the other
// general values. Client lines of fewer than four fields, the line ";" and
// lines of another type are skipped, as are lines a client reader rejects.
void ParseNetworkDataText(const QStringList& ALines, TOnlineATCNetworkStatus& AStatus,
                          TNetworkDataGeneral& AGeneral);
