/*
 * Fetches texts and feeds over HTTP and interprets the addresses and JSON documents around them.
 * HttpGetText and HttpGetFeed share Fetch, which raises when the transfer fails and leaves the
 * status to them: the first insists on 200, the second returns the status with the rate-limit
 * values. The other routines work only on text passed to them, so a caller can migrate a stored
 * locator, expand it if it is an area template, fetch it and then test what came back.
 */
#include "livedata/UWebFeedClient.h"

#include "foundation/UFormat.h"
#include "foundation/UInvariantNumbers.h"
#include "foundation/UStrUtils.h"
#include "livedata/UJsonText.h"
#include "platform/UHttpClient.h"

#include <algorithm>
#include <cmath>

namespace {

THttpResponse Fetch(const QString& AURL, int ATimeoutMs, qint64 AMaxBytes, const TFeedAbort& AAbort)
{
    THttpRequest request;
    request.Url = AURL;
    request.UserAgent = FeedUserAgent();
    request.AllowedProtocols = QByteArrayLiteral("http,https");
    request.ConnectTimeoutMs = ATimeoutMs;
    request.ResponseTimeoutMs = ATimeoutMs;
    request.MaxBodyBytes = AMaxBytes;
    request.Abort = AAbort;
    THttpResponse response = HttpGet(request);
    // Just a failed transfer raises here. An answer such as 429 has to get through, because
    // HttpGetFeed reports its status and waiting time.
    if (!response.Ok())
        throw EWebFeedError(response.Error);
    return response;
}

// The header's value trimmed, or the fallback header's when the first is
// absent or blank.
QString HeaderWithFallback(const THttpResponse& AResponse, const QByteArray& AName, const QByteArray& AFallback)
{
    QByteArray value = AResponse.Header(AName).trimmed();
    if (value.isEmpty())
        value = AResponse.Header(AFallback).trimmed();
    // Latin-1 gives every byte a character, so odd header bytes can't fail here; they just don't
    // read as a number later.
    return QString::fromLatin1(value);
}

int IntOr(const QString& AText, int ADefault)
{
    int value = 0;
    return TryStrToIntInv(AText, value) ? value : ADefault;
}

// Replaces every occurrence of APlaceholder, ignoring case.
void ReplaceAnyCase(QString& AText, const QString& APlaceholder, const QString& AValue)
{
    AText.replace(APlaceholder, AValue, Qt::CaseInsensitive);
}

} // namespace

QString FeedUserAgent()
{
    return QStringLiteral("Halvex/2.0 (") + HttpMakerWebAddress() + u')';
}

QString HttpGetText(const QString& AURL, int ATimeoutMs, qint64 AMaxBytes, const TFeedAbort& AAbort)
{
    const THttpResponse response = Fetch(AURL, ATimeoutMs, AMaxBytes, AAbort);
    if (response.Status != 200)
        throw EWebFeedError(Format(u"%s answered %d %s", {AURL, response.Status, response.StatusText}));
    return QString::fromUtf8(response.Body);
}

TFeedResponse HttpGetFeed(const QString& AURL, int ATimeoutMs, qint64 AMaxBytes, const TFeedAbort& AAbort)
{
    const THttpResponse response = Fetch(AURL, ATimeoutMs, AMaxBytes, AAbort);
    TFeedResponse result;
    result.Status = response.Status;
    result.StatusText = response.StatusText;
    result.Text = QString::fromUtf8(response.Body);
    // The default of -1 keeps "not reported" apart from a reported 0, which means that no requests
    // are left.
    result.QuotaRemaining =
        IntOr(HeaderWithFallback(response, "X-RateLimit-Remaining", "X-Rate-Limit-Remaining"), -1);
    // An HTTP date in Retry-After does not read as an integer and gives 0.
    result.RetryAfterSeconds =
        IntOr(HeaderWithFallback(response, "Retry-After", "X-Rate-Limit-Retry-After-Seconds"), 0);
    return result;
}

bool IsAreaLocator(const QString& ALocator)
{
    const qsizetype open = ALocator.indexOf(u'{');
    if (open < 0)
        return false;
    // Both searches find the first occurrence, so "}{lat}" is no area locator: its "}" at 0 stands
    // before its "{" at 1.
    const qsizetype close = ALocator.indexOf(u'}');
    return close >= 0 && open < close;
}

QString ExpandAreaURL(const QString& ATemplate, double ALatitude, double ALongitude, double ARadiusNM)
{
    // One degree of latitude is about 60 nautical miles, so a radius of 120 gives 2 degrees.
    const double dLat = ARadiusNM / 60;
    // Meridians draw together towards the poles, so the same distance spans more degrees of
    // longitude. At latitude 60 the cosine is 0.5, and a radius of 120 gives 4 degrees. The cap at
    // 89 keeps the divisor away from zero at the poles.
    const double cosLat = std::cos(std::min(std::fabs(ALatitude), 89.0) * M_PI / 180);
    const double dLon = std::min(180.0, ARadiusNM / 60 / cosLat);
    const double lamin = std::max(-90.0, ALatitude - dLat);
    const double lamax = std::min(90.0, ALatitude + dLat);
    // The box is cut off at the edges of the map: around longitude 179 with 4 degrees to each side
    // it runs from 175 to 180.
    const double lomin = std::max(-180.0, ALongitude - dLon);
    const double lomax = std::min(180.0, ALongitude + dLon);
    // Rounding up keeps the whole circle covered: 12.1 becomes 13, and a radius of 0 becomes 1.
    const int radius = std::max(1, int(std::ceil(ARadiusNM)));
    auto number = [](double AValue) { return FormatInv(u"%.4f", {AValue}); };

    QString url = ATemplate;
    url.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    // This must run before the box values are filled in, because it inserts their placeholders.
    // For latitude 60, longitude 10 and radius 120 the result is
    // "lamin=58.0000&lomin=6.0000&lamax=62.0000&lomax=14.0000".
    ReplaceAnyCase(url, QStringLiteral("{bbox}"), QStringLiteral("lamin={lamin}&lomin={lomin}&lamax={lamax}&lomax={lomax}"));
    ReplaceAnyCase(url, QStringLiteral("{lat}"), number(ALatitude));
    ReplaceAnyCase(url, QStringLiteral("{lon}"), number(ALongitude));
    ReplaceAnyCase(url, QStringLiteral("{radius}"), QString::number(radius));
    ReplaceAnyCase(url, QStringLiteral("{lamin}"), number(lamin));
    ReplaceAnyCase(url, QStringLiteral("{lomin}"), number(lomin));
    ReplaceAnyCase(url, QStringLiteral("{lamax}"), number(lamax));
    ReplaceAnyCase(url, QStringLiteral("{lomax}"), number(lomax));
    return url;
}

// A quick look at the start that parses nothing, so text that passes may still be broken JSON. A
// document starting with "[" fails, as does an empty or blank one.
bool IsJsonText(const QString& AText)
{
    for (const QChar c : AText) {
        switch (c.unicode()) {
        case 0xFEFF:
        case u'\t':
        case u'\n':
        case u'\r':
        case u' ':
            continue;
        default:
            return c == u'{';
        }
    }
    return false;
}

// Parses the whole text, so malformed JSON gives false. A "clients" that is an array does not
// count either.
bool IsJsonDataFeed(const QString& AText)
{
    const std::optional<TJson> document = ParseJsonKeepingNumberText(AText);
    if (!document)
        return false;
    const TJson* clients = JsonMember(*document, "clients");
    return clients && clients->is_object();
}

QStringList StatusDataURLs(const QString& AText)
{
    QStringList urls;
    const std::optional<TJson> document = ParseJsonKeepingNumberText(AText);
    if (!document)
        return urls;
    const TJson* data = JsonMember(*document, "data");
    const TJson* v3 = data ? JsonMember(*data, "v3") : nullptr;
    if (!v3 || !v3->is_array())
        return urls;
    // Elements are not filtered or checked as addresses; each one adds an entry, so the positions
    // match those in the array.
    for (const TJson& element : *v3)
        urls << JsonValueText(element);
    return urls;
}

QString MigrateLocator(const QString& ANetworkName, const QString& ALocator)
{
    // The addresses that older versions wrote into users' configurations.
    static const QStringList vatsimOld = {
        QStringLiteral("http://www.vatsim.net/data/status.txt"),
        QStringLiteral("http://status.vatsim.net/status.txt"),
        QStringLiteral("https://status.vatsim.net/status.txt"),
    };
    static const QStringList ivaoOld = {
        QStringLiteral("http://www.ivao.aero/whazzup/status.txt"),
        QStringLiteral("http://de1.www.ivao.aero/whazzup/status.txt"),
        QStringLiteral("https://api.ivao.aero/getdata/whazzup/whazzup.txt"),
    };
    // The locator is lowered before the lookup, so the entries of both lists must be written in
    // lower case or they will not match. The network name has to fit as well: an old VATSIM
    // address stored under another network is left alone.
    const QString locator = TrimmedText(ALocator).toLower();
    if (SameTextAscii(ANetworkName, QLatin1String("VATSIM")) && vatsimOld.contains(locator))
        return QStringLiteral("https://status.vatsim.net/status.json");
    if (SameTextAscii(ANetworkName, QLatin1String("IVAO")) && ivaoOld.contains(locator))
        return QStringLiteral("https://api.ivao.aero/v2/tracker/whazzup");
    return QString();
}
