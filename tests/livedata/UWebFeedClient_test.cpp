/*
 * Checks how web feed addresses are recognised, expanded and migrated, how JSON answers are told
 * apart, and how HTTP answers become text, errors or rate-limit values. The first four tests call
 * plain functions on literal input. The last two fetch from a local test server whose answers are
 * registered per path before the request is made.
 */
#include "livedata/UWebFeedClient.h"

#include "TileTestServer.h"

#include <gtest/gtest.h>

TEST(WebFeedClient, IsAreaLocator)
{
    EXPECT_TRUE(IsAreaLocator("https://x/api/states/all?{bbox}"));
    EXPECT_TRUE(IsAreaLocator("https://x/v2/point/{lat}/{lon}/{radius}"));
    // Both braces are present here, but the closing one comes first; a placeholder needs an
    // opening brace with a closing one after it.
    EXPECT_FALSE(IsAreaLocator("https://x/a}b{c"));
    EXPECT_FALSE(IsAreaLocator("https://status.example/status.json"));
    EXPECT_FALSE(IsAreaLocator("https://x/{open"));
}

// A radius of 60 spans one degree of latitude, and the longitude span is that divided by the
// cosine of the latitude. At latitude 45 this gives 1 / 0.7071 = 1.4142, so longitude 8.5 becomes
// 7.0858 to 9.9142. Coordinates are written with four decimals, and placeholders match in any
// case.
TEST(WebFeedClient, ExpandAreaURL)
{
    struct TCase
    {
        const char* Template;
        double Lat, Lon, Radius;
        const char* Expected;
    };
    const TCase cases[] = {
        // Near the pole the box stops at 90 and the longitude span uses cos 89 degrees.
        {"/s?{bbox}", 89.5, 10, 120, "/s?lamin=87.5000&lomin=-104.5974&lamax=90.0000&lomax=124.5974"},
        {"/s?{BBox}", 45, 8.5, 60, "/s?lamin=44.0000&lomin=7.0858&lamax=46.0000&lomax=9.9142"},
        // The radius is rounded up to a whole number, at least 1.
        {"/p/{lat}/{lon}/{radius}", 50.03333, -8.5, 0.2, "/p/50.0333/-8.5000/1"},
        {"/p/{LAT}/{Lon}/{RADIUS}", 0, 0, 120.3, "/p/0.0000/0.0000/121"},
        // "&amp;" of an XML-minded user becomes "&"; unknown placeholders stay.
        {"/q?a={lamin}&amp;b={lomax}&c={other}", 10, 20, 60, "/q?a=9.0000&b=21.0154&c={other}"},
        // The span of longitudes is at most 180 degrees each way.
        {"/b?{bbox}", 0, 0, 20000, "/b?lamin=-90.0000&lomin=-180.0000&lamax=90.0000&lomax=180.0000"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ExpandAreaURL(c.Template, c.Lat, c.Lon, c.Radius), c.Expected) << c.Template;
}

TEST(WebFeedClient, JsonShapes)
{
    // A byte order mark and white space before the opening brace are skipped. An array is valid
    // JSON but is not accepted, since the text must begin with an object.
    EXPECT_TRUE(IsJsonText(QStringLiteral("\uFEFF\r\n \t{\"a\":1}")));
    EXPECT_FALSE(IsJsonText("[1,2]"));
    EXPECT_FALSE(IsJsonText(" \r\n"));
    EXPECT_FALSE(IsJsonText(""));
    EXPECT_FALSE(IsJsonText("!GENERAL:"));

    EXPECT_TRUE(IsJsonDataFeed(R"({"updatedAt":"x","clients":{"pilots":[]}})"));
    EXPECT_FALSE(IsJsonDataFeed(R"({"clients":[]})"));
    // The outer brace is never closed, so the text has to parse as a whole; finding "clients" in
    // it is not enough.
    EXPECT_FALSE(IsJsonDataFeed(R"({"clients":{})"));

    EXPECT_EQ(StatusDataURLs(R"({"data":{"v3":["https://a/v3.json","https://b/v3.json"],"v2":["x"]}})"),
              QStringList({"https://a/v3.json", "https://b/v3.json"}));
    // Only an array under "v3" yields addresses. Another shape, or text that is not JSON, gives an
    // empty list rather than an exception.
    EXPECT_EQ(StatusDataURLs(R"({"data":{"v3":"https://a"}})"), QStringList());
    EXPECT_EQ(StatusDataURLs(R"({"data":[]})"), QStringList());
    EXPECT_EQ(StatusDataURLs("not json"), QStringList());
}

TEST(WebFeedClient, MigrateLocator)
{
    // Network name and address are compared without regard to case, and spaces around the address
    // are ignored.
    EXPECT_EQ(MigrateLocator("IVAO", "  HTTP://WWW.IVAO.AERO/WHAZZUP/STATUS.TXT "),
              "https://api.ivao.aero/v2/tracker/whazzup");
    EXPECT_EQ(MigrateLocator("ivao", "https://api.ivao.aero/getdata/whazzup/whazzup.txt"),
              "https://api.ivao.aero/v2/tracker/whazzup");
    EXPECT_EQ(MigrateLocator("VATSIM", "http://www.vatsim.net/data/status.txt"),
              "https://status.vatsim.net/status.json");
    EXPECT_EQ(MigrateLocator("Vatsim", "https://status.vatsim.net/status.txt"),
              "https://status.vatsim.net/status.json");
    // The current address, and an old address under another network's name, stay.
    EXPECT_EQ(MigrateLocator("VATSIM", "https://status.vatsim.net/status.json"), "");
    EXPECT_EQ(MigrateLocator("IVAO", "http://www.vatsim.net/data/status.txt"), "");
    EXPECT_EQ(MigrateLocator("OpenSky", "http://www.vatsim.net/data/status.txt"), "");
}

TEST(WebFeedClient, HttpGetTextAndItsFailures)
{
    TTileTestServer server;
    server.Serve("/ok", TTestAnswer{200, "caf\xc3\xa9", {}, false, false});
    server.Serve("/busy", TTestAnswer{503, "try later", {}, false, false});
    TTestAnswer moved;
    moved.Status = 301;
    // The redirect target is absolute and leads to "/ok", so the fetch of "/old" below passes only
    // if the 301 is followed.
    moved.Headers = {{"Location", server.BaseUrl().toUtf8() + "/ok"}};
    server.Serve("/old", moved);

    // The body holds the UTF-8 bytes C3 A9, which must come back as the single character U+00E9.
    EXPECT_EQ(HttpGetText(server.BaseUrl() + "/ok", 5000), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(HttpGetText(server.BaseUrl() + "/old", 5000), QStringLiteral("caf\u00e9"));
    EXPECT_TRUE(server.LastUserAgent().startsWith("Halvex/2.0 (")) << server.LastUserAgent().constData();
    try {
        HttpGetText(server.BaseUrl() + "/busy", 5000);
        FAIL() << "a 503 answer must raise";
    } catch (const EWebFeedError& e) {
        EXPECT_EQ(e.Message(), server.BaseUrl() + "/busy answered 503 Service Unavailable");
    }
    try {
        // The third argument caps the body in bytes; this one has 5, so a cap of 2 is exceeded
        // although the status is 200.
        HttpGetText(server.BaseUrl() + "/ok", 5000, 2);
        FAIL() << "a body over the cap must raise";
    } catch (const EWebFeedError& e) {
        EXPECT_EQ(e.Message(), server.BaseUrl() + "/ok sent more than 2 bytes");
    }
}

// The rate-limit headers: the first name, else its fallback when the first
// is absent or blank; unreadable values give -1 and 0.
TEST(WebFeedClient, HttpGetFeedReadsTheRateLimitHeaders)
{
    TTileTestServer server;
    struct TCase
    {
        const char* Path;
        QList<QPair<QByteArray, QByteArray>> Headers;
        // -1 stands for a quota that is absent or unreadable, which keeps it distinct from a real
        // 0. For the retry delay, 0 covers both absent and unreadable, and a Retry-After given as
        // a date counts as unreadable.
        int Quota;
        int Retry;
    };
    const TCase cases[] = {
        {"/plain", {}, -1, 0},
        {"/both", {{"X-RateLimit-Remaining", " 17 "}, {"Retry-After", "120"}}, 17, 120},
        {"/fallback",
         {{"X-RateLimit-Remaining", " "}, {"X-Rate-Limit-Remaining", "42"}, {"X-Rate-Limit-Retry-After-Seconds", "9"}},
         42,
         9},
        {"/first-wins", {{"X-RateLimit-Remaining", "3"}, {"X-Rate-Limit-Remaining", "42"}}, 3, 0},
        {"/date", {{"Retry-After", "Wed, 21 Oct 2015 07:28:00 GMT"}, {"X-RateLimit-Remaining", "many"}}, -1, 0},
    };
    for (const TCase& c : cases) {
        TTestAnswer answer;
        // HttpGetFeed returns an error status with its text and headers, where HttpGetText raises,
        // so the caller can still read the limits from a 429 answer.
        answer.Status = 429;
        answer.Body = "{}";
        answer.Headers = c.Headers;
        server.Serve(c.Path, answer);
        const TFeedResponse response = HttpGetFeed(server.BaseUrl() + c.Path, 5000);
        EXPECT_EQ(response.Status, 429) << c.Path;
        EXPECT_EQ(response.StatusText, "Too Many Requests") << c.Path;
        EXPECT_EQ(response.Text, "{}") << c.Path;
        EXPECT_EQ(response.QuotaRemaining, c.Quota) << c.Path;
        EXPECT_EQ(response.RetryAfterSeconds, c.Retry) << c.Path;
    }
    // A file address raises instead of being read from the local disk.
    EXPECT_THROW(HttpGetFeed("file:///etc/hostname", 5000), EWebFeedError);
}
