#pragma once
// What the online networks send to web services and read back: two GET
// routines (a text, or a feed answer with its rate-limit headers), the
// expansion of an area template, the tests that tell JSON from text and a
// status document from a data feed, the data addresses of a JSON status,
// and the migration of addresses that older versions stored.
//
// Every request goes through the program's HTTP client with the user agent
// FeedUserAgent(), follows up to five redirects over http or https only
// (the addresses come from downloaded status documents, so no other scheme
// is ever fetched), and uses the given time-out both for the connection and
// as the receive time-out. All routines are free of state and may run on
// any thread.
#include "foundation/UExceptions.h"

#include <QString>
#include <QStringList>
#include <functional>

// A request that failed: no answer, a time-out, a refused address, too much
// data, or (HttpGetText only) a status other than 200.
HALVEX_DECLARE_EXCEPTION(EWebFeedError, Exception);

struct TFeedResponse
{
    int Status = 0;
    QString StatusText;
    // The body as UTF-8, whatever the status.
    QString Text;
    // Requests left that the service reports; -1 when not reported or unreadable.
    int QuotaRemaining = -1;
    // Seconds the service asks to wait; 0 when not reported or unreadable.
    int RetryAfterSeconds = 0;
};

// Polled while a request runs; true cuts it short (a failure).
using TFeedAbort = std::function<bool()>;

// The most a data feed and a status document may hold.
inline constexpr qint64 MaxFeedBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxStatusBytes = 1024 * 1024;

// "Halvex/2.0 (" + the maker's web address + ")".
QString FeedUserAgent();

// The body of a 200 answer as UTF-8. Any other status raises "%s answered
// %d %s" (address, status, status text); a transport failure raises its
// sentence.
QString HttpGetText(const QString& AURL, int ATimeoutMs, qint64 AMaxBytes = MaxFeedBytes,
                    const TFeedAbort& AAbort = {});
// The answer of any status; only transport failures raise.
TFeedResponse HttpGetFeed(const QString& AURL, int ATimeoutMs, qint64 AMaxBytes = MaxFeedBytes,
                          const TFeedAbort& AAbort = {});

// True when the locator holds a "{" and its first "{" stands before its first "}".
bool IsAreaLocator(const QString& ALocator);
// The template with its placeholders filled for a circle of ARadiusNM around
// the point: "{bbox}" (any case) becomes the four box parameters, then
// "{lat}", "{lon}", "{radius}", "{lamin}", "{lomin}", "{lamax}", "{lomax}"
// (any case) their values ("%.4f" with a point; the radius rounded up to a
// whole number, at least 1); "&amp;" becomes "&" first. The box is not
// wrapped at the date line.
QString ExpandAreaURL(const QString& ATemplate, double ALatitude, double ALongitude, double ARadiusNM);
// True when the first character that is not a byte-order mark, tab, line
// break or blank is "{".
bool IsJsonText(const QString& AText);
// True for a JSON object whose member "clients" is an object.
bool IsJsonDataFeed(const QString& AText);
// The texts of the array "data"."v3" of a JSON status, in order; empty for
// any other document.
QStringList StatusDataURLs(const QString& AText);
// The current address for an address that older versions stored for VATSIM
// or IVAO (the trimmed locator compared in lower case); empty when nothing
// is to be replaced.
QString MigrateLocator(const QString& ANetworkName, const QString& ALocator);
