/*
 * Follows the update check from version texts and addresses through the feed's JSON to the outcome
 * and the message shown to the user. CheckUpdate gets the feed through a reader function, so most
 * tests pass one that returns a fixed text or throws, and need no network. The fixture
 * UpdateFeedOverTls tries the real web reader against a local TLS server. The last test covers the
 * run on the thread pool, where a shared flag decides whether the result is still delivered.
 */
#include "livedata/UUpdateCheck.h"

#include "TileTestServer.h"
#include "platform/UHttpClient.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// 64 hexadecimal digits in lower case, the form in which the feed keeps a hash; tests shorten it
// or change its case to probe the check.
const QString Sha = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
// Also the base for relative installer addresses: x.deb becomes downloads/x.deb on the same host.
const QString FeedAddress = QStringLiteral("https://www.corvane.example/downloads/halvex.json");

// Builds the JSON by hand so that a test can put in malformed members. AExtra is inserted as it is
// and has to begin with a comma.
QString Feed(const QString& AVersion, const QString& AInstallers = QString(), const QString& AExtra = QString())
{
    QString text = QStringLiteral(R"({"program":"Halvex","version":"%1")").arg(AVersion);
    if (!AInstallers.isEmpty())
        text += QStringLiteral(R"(,"installers":{%1})").arg(AInstallers);
    return text + AExtra + u'}';
}

// ASize is raw JSON without quotes, which lets a test pass 1.0e6, a negative number or a quoted
// string. The four texts go into one call of arg, so a percent sign in one of them is not taken
// for a place marker.
QString Installer(const QString& AName, const QString& AAddress, const QString& ASize,
                  const QString& ASha = Sha, const QString& ABuild = QString())
{
    QString text = QStringLiteral(R"("%1":{"address":"%2","size":%3,"sha256":"%4")").arg(AName, AAddress, ASize, ASha);
    if (!ABuild.isEmpty())
        text += QStringLiteral(R"(,"build":"%1")").arg(ABuild);
    return text + u'}';
}

// The text is captured by value and may be a temporary, but the counter behind ACalls has to
// outlive the reader.
TUpdateReader Answering(const QString& AText, int* ACalls = nullptr)
{
    return [AText, ACalls](const QString&) {
        if (ACalls)
            ++*ACalls;
        return AText;
    };
}

template <typename E>
TUpdateReader Raising(const QString& AMessage)
{
    // The return type must be written out: the body only throws, and the lambda would otherwise
    // return void. E is a template parameter so that the exception is thrown with its exact type,
    // by which the check tells a cancelled request from a failed one.
    return [AMessage](const QString&) -> QString { throw E(AMessage); };
}


} // namespace

TEST(UpdateCheck, ParseVersion)
{
    struct TCase
    {
        const char* Text;
        bool Valid;
        qint64 Value;
    };
    // The value is the date followed by four digits for the time, so 2026.1.22.1230 gives
    // 202601221230 and 2026.1.22.0 gives 202601220000. Leading zeros in the parts and a suffix
    // after + or - do not change it. Refused are the years 1999 and 3000, months and days out of
    // range, minutes of 60 as in 1260 and 2360, more or fewer than four parts, an empty part, a
    // sign, and too many digits.
    const TCase cases[] = {
        {"2026.1.22.1230", true, 202601221230},
        {"2026.01.22.0930", true, 202601220930},
        {" 2026.1.22.1230+abc", true, 202601221230},
        {"2026.1.22.1230-beta", true, 202601221230},
        {"2026.1.22.0", true, 202601220000},
        {"1999.1.1.0", false, 0},
        {"3000.1.1.0", false, 0},
        {"2026.13.1.0", false, 0},
        {"2026.0.1.0", false, 0},
        {"2026.1.32.0", false, 0},
        {"2026.1.1.2360", false, 0},
        {"2026.1.1.1260", false, 0},
        {"2026.1.22", false, 0},
        {"2026.1.22.1230.5", false, 0},
        {"2026.1..1230", false, 0},
        {"2026.1.22.0000001230", false, 0}, // ten digits
        {"2026.1.22.+123", false, 0},
        {"", false, 0},
    };
    for (const TCase& c : cases) {
        TVersionParts parts;
        EXPECT_EQ(ParseVersion(c.Text, parts), c.Valid) << c.Text;
        // The parts mean nothing after a failed parse, so the 0 in those rows is not compared.
        if (c.Valid) {
            EXPECT_EQ(VersionValue(parts), c.Value) << c.Text;
        }
    }
    // The values sort like the times they stand for: one minute later is larger, and midnight of
    // the next day (202601230000) is larger than 12:31 of the day before (202601221231).
    TVersionParts a, b, d;
    ASSERT_TRUE(ParseVersion("2026.1.22.1230", a));
    ASSERT_TRUE(ParseVersion("2026.1.22.1231", b));
    ASSERT_TRUE(ParseVersion("2026.1.23.0", d));
    EXPECT_LT(VersionValue(a), VersionValue(b));
    EXPECT_LT(VersionValue(b), VersionValue(d));
}

TEST(UpdateCheck, ShortVersionText)
{
    EXPECT_EQ(ShortVersionText(" 2026.1.22.1230 "), "2026.1.22.1230");
    // The hash is cut to seven digits, put in lower case and joined with a hyphen. A suffix that
    // has fewer than seven hexadecimal digits or is no hash is left out, as the rows below show.
    EXPECT_EQ(ShortVersionText("2026.1.22.1230+3F9A1B2c0de"), "2026.1.22.1230-3f9a1b2");
    EXPECT_EQ(ShortVersionText("2026.1.22.1230 + 3f9a1b2"), "2026.1.22.1230-3f9a1b2");
    EXPECT_EQ(ShortVersionText("2026.1.22.1230+3f9a1b"), "2026.1.22.1230");     // six digits
    EXPECT_EQ(ShortVersionText("2026.1.22.1230+local-build"), "2026.1.22.1230"); // no hash
}

TEST(UpdateCheck, AddressesSchemesAndResolution)
{
    // Blanks are trimmed and the spelling of the scheme is kept. The result is empty for anything
    // that is not https with two slashes and a host, and callers take empty as no address.
    EXPECT_EQ(NormalizeFeedAddress("  https://x.example/f.json "), "https://x.example/f.json");
    EXPECT_EQ(NormalizeFeedAddress("HTTPS://x.example/f.json"), "HTTPS://x.example/f.json");
    EXPECT_EQ(NormalizeFeedAddress("http://x.example/f.json"), "");
    EXPECT_EQ(NormalizeFeedAddress("https://"), "");
    EXPECT_EQ(NormalizeFeedAddress("https:x.example"), "");
    EXPECT_EQ(NormalizeFeedAddress(""), "");

    // The scheme comes back in lower case. It has to start with a letter and may contain a plus; a
    // slash or blank before the colon means there is none, so the text counts as relative.
    EXPECT_EQ(UrlScheme("HTTPS://a"), "https");
    EXPECT_EQ(UrlScheme("svn+ssh://a"), "svn+ssh");
    EXPECT_EQ(UrlScheme("1http://a"), "");
    EXPECT_EQ(UrlScheme("setup/x.deb"), "");
    EXPECT_EQ(UrlScheme("a b:c"), "");
    EXPECT_EQ(UrlScheme(":x"), "");

    // A dot segment at the end leaves its slash, and surplus steps upwards stop at the root.
    EXPECT_EQ(RemoveDotSegments("/a/b/../c"), "/a/c");
    EXPECT_EQ(RemoveDotSegments("/a/./"), "/a/");
    EXPECT_EQ(RemoveDotSegments("/a/b/.."), "/a/");
    EXPECT_EQ(RemoveDotSegments("/../../x"), "/x");

    struct TCase
    {
        const char* Base;
        const char* Reference;
        const char* Resolved;
    };
    // A relative reference replaces the last segment of the base's path, after the query and
    // fragment are cut off: downloads/halvex.json with ../x.deb goes up one folder and gives
    // /x.deb. Two leading slashes keep just the scheme of the base, and a base without a path gets
    // a slash. A reference with its own scheme is returned unchanged, even http; refusing that is
    // left to the reading of the installer entries.
    const TCase cases[] = {
        {"https://h.example/downloads/halvex.json", "setup/x.deb", "https://h.example/downloads/setup/x.deb"},
        {"https://h.example/downloads/halvex.json?v=2#top", "../x.deb", "https://h.example/x.deb"},
        {"https://h.example/downloads/halvex.json", "/files/x.deb", "https://h.example/files/x.deb"},
        {"https://h.example/downloads/halvex.json", "//cdn.example/x.deb", "https://cdn.example/x.deb"},
        {"https://h.example", "x.deb", "https://h.example/x.deb"},
        {"https://h.example/a/f.json", "http://other.example/x.deb", "http://other.example/x.deb"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ResolveUrl(c.Base, c.Reference), c.Resolved) << c.Base << " + " << c.Reference;
}

TEST(UpdateCheck, FeedDocument)
{
    // The blanks around the version, the hash in upper case and the relative address are there to
    // be normalised. The notes stand in a raw string, so their escapes reach the JSON parser and
    // are decoded there.
    const QString text = Feed(" 2026.2.1.800 ",
                              Installer("linux-x64", "setup/Halvex.deb", "1000000", Sha.toUpper(), "2026.2.1.801"),
                              QStringLiteral(R"(,"released":"2026-02-01","notes":"  One\r\nTwo\rThree\fFour\u2028Five  ")"));
    const std::unique_ptr<TUpdateFeed> feed = TUpdateFeed::Parse(text, FeedAddress);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->Program_(), "Halvex");
    EXPECT_EQ(feed->Version(), "2026.2.1.800");
    EXPECT_TRUE(feed->HasReleased());
    EXPECT_EQ(feed->Released(), QDate(2026, 2, 1));
    // The pair \r\n becomes one line break; a lone \r, a form feed and U+2028 become one each, and
    // the blanks at both ends go.
    EXPECT_EQ(feed->Notes(), "One\nTwo\nThree\nFour\nFive");
    TUpdateInstaller installer;
    // Names are looked up without regard to case, but as a whole: x64 further down does not find
    // linux-x64.
    ASSERT_TRUE(feed->TryInstaller("LINUX-X64", installer));
    EXPECT_EQ(installer.Address, "https://www.corvane.example/downloads/setup/Halvex.deb");
    EXPECT_EQ(installer.Size, 1000000);
    EXPECT_EQ(installer.Sha256, Sha);
    EXPECT_EQ(installer.Build, "2026.2.1.801");
    EXPECT_FALSE(feed->TryInstaller("x64", installer));

    // Not feeds at all.
    for (const QString& bad : {QStringLiteral("not json"), QStringLiteral("[1]"),
                               QStringLiteral(R"({"program":"Halvex","version":2026})"),
                               QStringLiteral(R"({"program":7,"version":"2026.1.1.0"})"),
                               QStringLiteral(R"({"program":"","version":"2026.1.1.0"})"),
                               QStringLiteral(R"({"program":"Halvex","version":"2026.1.1"})"),
                               QStringLiteral(R"({"version":"2026.1.1.0"})")})
        EXPECT_FALSE(TUpdateFeed::Parse(bad, FeedAddress)) << bad.toStdString();

    // Dates that are no dates are left out, the feed stays.
    for (const char* released : {"2026-02-30", "2026-2-1", "2026/02/01", "20a6-02-01"}) {
        // The first date does not exist (30 February); the others break the form of four, two and
        // two digits with hyphens.
        const auto odd = TUpdateFeed::Parse(Feed("2026.1.1.0", QString(), QStringLiteral(R"(,"released":"%1")").arg(released)),
                                            FeedAddress);
        ASSERT_TRUE(odd) << released;
        EXPECT_FALSE(odd->HasReleased()) << released;
    }
}

// Invalid installer entries are dropped without a word; names are kept in
// lower case, a later entry replacing an earlier one of that name.
TEST(UpdateCheck, InstallerEntries)
{
    // The sizes of a to f are no positive whole number in plain digits: a fraction or exponent, a
    // string, zero, a negative number and one beyond 64 bits. Entry g has a hash of 63 digits and
    // h one with a letter that is not hexadecimal; i is not https, j has a blank address and k is
    // not an object. The size of big is the largest a qint64 holds and must pass.
    const QStringList entries = {
        Installer("a", "https://x.example/a.deb", "1.0e6"),
        Installer("b", "https://x.example/b.deb", "1000000.0"),
        Installer("c", "https://x.example/c.deb", "\"1000\""),
        Installer("d", "https://x.example/d.deb", "0"),
        Installer("e", "https://x.example/e.deb", "-5"),
        Installer("f", "https://x.example/f.deb", "99999999999999999999"),
        Installer("g", "https://x.example/g.deb", "10", Sha.left(63)),
        Installer("h", "https://x.example/h.deb", "10", Sha.left(63) + u'g'),
        Installer("i", "http://x.example/i.deb", "10"),
        Installer("j", "  ", "10"),
        QStringLiteral(R"("k":"https://x.example/k.deb")"),
        Installer("X64", "https://x.example/first.deb", "10"),
        Installer("x64", "https://x.example/second.deb", "20", Sha, "not a version"),
        Installer("big", "https://x.example/big.deb", "9223372036854775807"),
    };
    const auto feed = TUpdateFeed::Parse(Feed("2026.1.1.0", entries.join(u',')), FeedAddress);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->Installers().keys(), QStringList({"big", "x64"}));
    TUpdateInstaller installer;
    ASSERT_TRUE(feed->TryInstaller("X64", installer));
    EXPECT_EQ(installer.Address, "https://x.example/second.deb");
    EXPECT_EQ(installer.Size, 20);
    // A build that is no version is emptied but does not cost the entry, unlike the faults above.
    EXPECT_EQ(installer.Build, "");
}

TEST(UpdateCheck, CheckOutcomes)
{
    const QString running = QStringLiteral("2026.1.22.1230");
    // The installer gives no build of its own, so the version of the feed is the one on offer.
    const QString newer = Feed("2026.1.23.0", Installer("linux-x64", "x.deb", "10"), R"(,"notes":"Faster.")");
    struct TCase
    {
        const char* Name;
        QString Address;
        QString Running;
        TUpdateReader Reader;
        TUpdateState State;
        QString Problem;
    };
    // In the first row the reader would throw; the expected problem shows that the address is
    // judged before anything is read. A cancelled request and a time-out lead to the same text.
    // Other failures are quoted without their final full stop, because the text goes into
    // brackets. Rows with an installer rely on ThisArchitecture() finding the linux-x64 entry.
    const TCase cases[] = {
        {"http address", "http://www.corvane.example/f.json", running, Raising<EHttpClientError>("read"),
         usCouldNotCheck, "there is no address to check at"},
        {"no build", FeedAddress, "", Answering(newer), usCouldNotCheck,
         "this build of the program has no build number to compare"},
        {"cancelled", FeedAddress, running, Raising<EOperationCancelled>("the request was cancelled"),
         usCouldNotCheck, "the web did not answer in time"},
        {"time-out", FeedAddress, running, Raising<EHttpClientError>("the request timed out (12002)"),
         usCouldNotCheck, "the web did not answer in time"},
        {"unreachable", FeedAddress, running, Raising<EHttpClientError>("Could not resolve host: x."),
         usCouldNotCheck, "the web could not be reached (Could not resolve host: x)"},
        {"not a feed", FeedAddress, running, Answering("<html>"), usCouldNotCheck,
         "what was read from the web is not an update feed"},
        {"other program", FeedAddress, running, Answering(R"({"program":"Other","version":"2027.1.1.0"})"),
         usCouldNotCheck, "the feed read is Other's, not Halvex's"},
        {"newer", FeedAddress, running, Answering(newer), usNewer, ""},
        {"same", FeedAddress, running, Answering(Feed(running)), usUpToDate, ""},
        // The installer's own build decides over the feed's version.
        {"installer not newer", FeedAddress, running,
         Answering(Feed("2026.2.1.0", Installer("linux-x64", "x.deb", "10", Sha, running))), usUpToDate, ""},
        {"installer newer", FeedAddress, running,
         Answering(Feed(running, Installer("linux-x64", "x.deb", "10", Sha, "2026.1.22.1231"))), usNewer, ""},
    };
    for (const TCase& c : cases) {
        const TUpdateCheckResult result = CheckUpdate("Halvex", c.Running, ThisArchitecture(), c.Address, c.Reader);
        EXPECT_EQ(result.State, c.State) << c.Name;
        EXPECT_EQ(result.Problem, c.Problem) << c.Name;
        // The feed is there exactly when the check came to a verdict, so code that uses it has to
        // look at the state first.
        EXPECT_EQ(bool(result.Feed), c.State != usCouldNotCheck) << c.Name;
    }

    int calls = 0;
    CheckUpdate("Halvex", running, ThisArchitecture(), "http://x.example/f.json", Answering(newer, &calls));
    // Plain http is turned down without calling the reader at all.
    EXPECT_EQ(calls, 0);

    // The program's name is compared without regard to case.
    TUpdateCheckResult result = CheckUpdate("HALVEX", running, ThisArchitecture(), FeedAddress, Answering(newer));
    ASSERT_EQ(result.State, usNewer);
    EXPECT_TRUE(result.HasInstaller);
    EXPECT_EQ(result.Installer.Address, "https://www.corvane.example/downloads/x.deb");
    EXPECT_EQ(OfferedVersion(result), "2026.1.23.0");
    // Copies share one feed. FreeUpdateCheckResult gives up the share of the result it is called
    // on, and the feed lives on until the last share goes.
    const TUpdateCheckResult copy = result;
    FreeUpdateCheckResult(result);
    EXPECT_FALSE(result.Feed);
    ASSERT_TRUE(copy.Feed); // a copy keeps its share
    EXPECT_EQ(copy.Feed->Version(), "2026.1.23.0");
}

TEST(UpdateCheck, MessagesForTheUser)
{
    const QString running = QStringLiteral("2026.1.22.1230+abcdef0123");
    // Starts as true so that the check after the first message proves the function sets it to
    // false itself.
    bool problem = true;
    TUpdateCheckResult newer = CheckUpdate(
        "Halvex", running, ThisArchitecture(), FeedAddress,
        Answering(Feed("2026.1.23.0", Installer("linux-x64", "x.deb", "10"), R"(,"notes":"Faster.\nSmaller.")")));
    EXPECT_EQ(UpdateCheckMessage(newer, "Halvex", running, problem),
              "Halvex 2026.1.23.0 is available. You have 2026.1.22.1230-abcdef0.\n\nWhat is new in it:\n"
              "Faster.\nSmaller.\n\nIts installer: https://www.corvane.example/downloads/x.deb");
    EXPECT_FALSE(problem);

    // Without notes and an installer the paragraphs about them are left out, along with their
    // blank lines.
    const TUpdateCheckResult bare =
        CheckUpdate("Halvex", running, ThisArchitecture(), FeedAddress, Answering(Feed("2026.1.23.0")));
    EXPECT_EQ(UpdateCheckMessage(bare, "Halvex", running, problem),
              "Halvex 2026.1.23.0 is available. You have 2026.1.22.1230-abcdef0.");

    // The running version carries a hash and the feed's does not; they are still the same build,
    // since a suffix takes no part in the comparison.
    const TUpdateCheckResult same =
        CheckUpdate("Halvex", running, ThisArchitecture(), FeedAddress, Answering(Feed("2026.1.22.1230")));
    EXPECT_EQ(UpdateCheckMessage(same, "Halvex", running, problem),
              "You have the newest version of Halvex, 2026.1.22.1230-abcdef0.");
    EXPECT_FALSE(problem);

    // An empty address ends the check before the reader is used. The problem is a clause without a
    // full stop, which the message adds.
    const TUpdateCheckResult failed = CheckUpdate("Halvex", running, ThisArchitecture(), "", Answering(""));
    EXPECT_EQ(UpdateCheckMessage(failed, "Halvex", running, problem),
              "Halvex could not find out whether there is a newer version: there is no address to check at.");
    EXPECT_TRUE(problem);
}

// A skipped build is passed over only by the check at start-up.
TEST(UpdateCheck, SkippedVersionOnlyAtStart)
{
    const TUpdateCheckResult newer = CheckUpdate("Halvex", "2026.1.22.1230", ThisArchitecture(), FeedAddress,
                                                 Answering(Feed("2026.1.23.0")));
    ASSERT_EQ(newer.State, usNewer);
    // The second argument says whether this is the check at start-up. A version is passed over if
    // it equals the one on offer; another version or an empty text skips nothing.
    EXPECT_TRUE(IsSkippedVersion(newer, true, "2026.1.23.0"));
    EXPECT_FALSE(IsSkippedVersion(newer, false, "2026.1.23.0"));
    EXPECT_FALSE(IsSkippedVersion(newer, true, "2026.1.22.1230"));
    EXPECT_FALSE(IsSkippedVersion(newer, true, ""));
    const TUpdateCheckResult same = CheckUpdate("Halvex", "2026.1.23.0", ThisArchitecture(), FeedAddress,
                                                Answering(Feed("2026.1.23.0")));
    // Nothing is on offer here, so equal versions do not count as skipped.
    EXPECT_FALSE(IsSkippedVersion(same, true, "2026.1.23.0"));
}

namespace {

// Trusts the test server's certificate for the length of one test. The setting lies outside the
// object, so TearDown has to take it back for the tests that follow.
class UpdateFeedOverTls : public ::testing::Test
{
protected:
    void SetUp() override { SetHttpTestCaFile(TTileTestServer::TestCaFileName()); }
    void TearDown() override { SetHttpTestCaFile(QString()); }

    // Makes the web reader and calls it at once. An exception becomes an empty text with its
    // message in AError; after a success AError keeps what it held, so a test that reuses the
    // variable has to clear it.
    QString Read(const QString& APath, QString* AError = nullptr)
    {
        try {
            return TUpdateCheck::WebReader("Halvex", "2026.1.22.1230+0123456789")(FServer.BaseUrl() + APath);
        } catch (const Exception& E) {
            if (AError)
                *AError = E.Message();
            return QString();
        }
    }

    TTileTestServer FServer{TTestServerMode::Tls};
};

} // namespace

TEST_F(UpdateFeedOverTls, ReaderLimitsStatusAndByteOrderMark)
{
    // 65,536 bytes are the longest feed that is read; one byte more must fail.
    const QByteArray exact(65536, 'x');
    FServer.Serve("/exact", TTestAnswer{200, exact, {}, false, false});
    FServer.Serve("/more", TTestAnswer{200, exact + 'x', {}, false, false});
    // The same body as before, sent with the fourth field of the answer set; the limit has to hold
    // for it too.
    FServer.Serve("/more-undeclared", TTestAnswer{200, exact + 'x', {}, true, false});
    // Starts with the three bytes of the UTF-8 byte order mark, which must not reach the JSON
    // parser, and holds an é of two bytes to show that the rest is decoded as UTF-8.
    FServer.Serve("/bom", TTestAnswer{200, "\xEF\xBB\xBF{\"a\":\"\xC3\xA9\"}", {}, false, false});

    QString error;
    EXPECT_EQ(Read("/exact", &error).size(), 65536) << error.toStdString();
    // The client names itself with the short form of its version: the hash 0123456789 is cut to
    // 0123456.
    EXPECT_EQ(FServer.LastUserAgent(), "Halvex/2026.1.22.1230-0123456");
    for (const char* path : {"/more", "/more-undeclared"}) {
        error.clear();
        Read(path, &error);
        EXPECT_EQ(error, "The feed is longer than a feed is") << path;
    }
    EXPECT_EQ(Read("/bom"), QStringLiteral(u"{\"a\":\"\u00e9\"}"));
    // Nothing is served under this path, so the server answers 404.
    Read("/missing", &error);
    EXPECT_EQ(error, "Response status code does not indicate success: 404 (Not Found)");

    // The whole check over the loopback server (its own address is the feed's).
    FServer.Serve("/downloads/halvex.json",
                  TTestAnswer{200, Feed("2026.1.23.0", Installer("linux-x64", "setup/Halvex.deb", "10")).toUtf8(), {},
                              false, false});
    // The check accepts https alone, which is why the server has to speak TLS. The relative
    // installer address is resolved against the address the feed was read from.
    const TUpdateCheckResult result =
        CheckUpdate("Halvex", "2026.1.22.1230", ThisArchitecture(), FServer.BaseUrl() + "/downloads/halvex.json",
                    TUpdateCheck::WebReader("Halvex", "2026.1.22.1230"));
    EXPECT_EQ(result.State, usNewer) << result.Problem.toStdString();
    EXPECT_EQ(result.Installer.Address, FServer.BaseUrl() + "/downloads/setup/Halvex.deb");
}

TEST(UpdateCheck, TimeOutOfTheClientReadsAsNoAnswerInTime)
{
    // The response is filled in by hand, which tries each kind of failure without waiting for a
    // real time-out.
    THttpResponse response;
    response.Failure = THttpFailure::Timeout;
    try {
        RaiseHttpFailure(response);
        // Without this line the test would pass silently if nothing were thrown.
        FAIL() << "no exception";
    } catch (const EHttpClientError& E) {
        EXPECT_TRUE(E.Message().contains("12002"));
        EXPECT_TRUE(IsHttpTimeout(E));
    }
    response.Failure = THttpFailure::Aborted;
    // An aborted request gets an exception type of its own, which CheckUpdate also reports as no
    // answer in time.
    EXPECT_THROW(RaiseHttpFailure(response), EOperationCancelled);
    response.Failure = THttpFailure::Transport;
    // For a failed transport the detail becomes the message unchanged, and it must not be mistaken
    // for a time-out.
    response.Detail = QStringLiteral("Connection refused");
    try {
        RaiseHttpFailure(response);
    } catch (const EHttpClientError& E) {
        EXPECT_EQ(E.Message(), "Connection refused");
        EXPECT_FALSE(IsHttpTimeout(E));
    }
}

// The check runs on the pool; its result reaches the main thread only while
// the owner lives.
TEST(UpdateCheck, StartUpdateCheckQueuesTheResultWhileAlive)
{
    // The flag is shared with the background work, so it stays valid there even if the owner drops
    // its own share.
    const TAliveFlag alive = std::make_shared<std::atomic<bool>>(true);
    bool done = false;
    TUpdateCheckResult got;
    StartUpdateCheck("Halvex", "2026.1.22.1230", ThisArchitecture(), FeedAddress, Answering(Feed("2026.1.23.0")),
                     alive, [&](const TUpdateCheckResult& AResult) {
                         // The callback writes to local variables of the test without a lock,
                         // which is sound only because it runs on the main thread.
                         EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                         got = AResult;
                         done = true;
                     });
    // Waits with the event loop running; the queued result could not arrive otherwise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }));
    EXPECT_EQ(got.State, usNewer);

    const TAliveFlag gone = std::make_shared<std::atomic<bool>>(true);
    bool called = false;
    StartUpdateCheck("Halvex", "2026.1.22.1230", ThisArchitecture(), FeedAddress, Answering(Feed("2026.1.23.0")),
                     gone, [&](const TUpdateCheckResult&) { called = true; });
    // The main thread has not handled events since the start, so the callback cannot have run yet,
    // even if the worker is already done.
    gone->store(false);
    // First the worker is allowed to finish, then the events are handled. This gives a result that
    // was queued after all its chance to arrive, so the check below does not pass merely by being
    // early.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
