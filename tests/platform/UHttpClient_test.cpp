/*
 * Checks HttpGet end to end against a test server on the loopback address. Tests that use the
 * server first register an answer under a path, then send a request for it and look at the
 * response, which tells of trouble in Failure and Error. Plain requests come from LoopbackRequest;
 * the TLS fixture narrows them to https and installs a test authority. That authority is a setting
 * outside the request, so the fixture must take it back after each test.
 */
#include "platform/UHttpClient.h"

#include "TileTestServer.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

THttpRequest LoopbackRequest(const TTileTestServer& AServer, const QString& APath)
{
    THttpRequest request;
    request.Url = AServer.BaseUrl() + APath;
    request.UserAgent = QStringLiteral("HttpClientTest/1.0");
    // The loopback server speaks plain http.
    request.AllowedProtocols = QByteArrayLiteral("http,https");
    // Time limits of five seconds end a test whose server hangs; the test of the silent server
    // sets its own response limit.
    request.ConnectTimeoutMs = 5000;
    request.ResponseTimeoutMs = 5000;
    return request;
}

// The target goes into the Location header unchanged, so a test can also send the client to a file
// or ftp address.
TTestAnswer Redirect(const QByteArray& ALocation)
{
    TTestAnswer answer;
    answer.Status = 302;
    answer.Headers = {{"Location", ALocation}};
    return answer;
}

} // namespace

TEST(HttpClient, AnswerWithBodyStatusAndHeaders)
{
    TTileTestServer server;
    TTestAnswer answer;
    answer.Body = "hello";
    answer.Headers = {{"X-RateLimit-Remaining", " 42 "}, {"Retry-After", "7"}};
    server.Serve("/a", answer);
    const THttpResponse response = HttpGet(LoopbackRequest(server, "/a"));
    ASSERT_TRUE(response.Ok()) << response.Error.toStdString();
    EXPECT_EQ(response.Status, 200);
    EXPECT_EQ(response.StatusText, "OK");
    EXPECT_EQ(response.Body, "hello");
    // Header names are looked up without regard to case, and the blanks around the value sent as "
    // 42 " are gone.
    EXPECT_EQ(response.Header("x-ratelimit-remaining"), "42");
    EXPECT_EQ(response.Header("RETRY-AFTER"), "7");
    EXPECT_FALSE(response.HasHeader("X-Missing"));
    EXPECT_EQ(server.LastUserAgent(), "HttpClientTest/1.0");
}

// An answer of any status is no failure; the reason phrase comes from the
// status line, or from the standard table when the server sends none.
TEST(HttpClient, StatusAndReasonPhrase)
{
    TTileTestServer server;
    // The first two cases differ only in whether the server sends the reason, and must give the
    // same text.
    struct TCase
    {
        const char* Path;
        int Status;
        bool OmitReason;
        const char* Text;
    };
    const TCase cases[] = {
        {"/busy", 503, false, "Service Unavailable"},
        {"/busy-bare", 503, true, "Service Unavailable"},
        {"/limit-bare", 429, true, "Too Many Requests"},
        {"/gone", 404, false, "Not Found"},
    };
    for (const TCase& c : cases) {
        TTestAnswer answer;
        answer.Status = c.Status;
        answer.Body = "sorry";
        answer.OmitReason = c.OmitReason;
        server.Serve(c.Path, answer);
        const THttpResponse response = HttpGet(LoopbackRequest(server, c.Path));
        ASSERT_TRUE(response.Ok()) << c.Path;
        EXPECT_EQ(response.Status, c.Status) << c.Path;
        EXPECT_EQ(response.StatusText, c.Text) << c.Path;
        EXPECT_EQ(response.Body, "sorry") << c.Path;
    }
    // A status without a standard phrase gives an empty text, not an invented one.
    EXPECT_EQ(HttpReasonPhrase(799), "");
}

// Redirects are followed up to five; the headers are those of the last answer.
TEST(HttpClient, FollowsUpToFiveRedirects)
{
    TTileTestServer server;
    // Each hop leads to the next, so the start sets the number of redirects: from /hop2 there are
    // five up to /hop7, from /hop1 six.
    for (int i = 1; i <= 6; ++i) {
        TTestAnswer hop = Redirect(server.BaseUrl().toUtf8() + "/hop" + QByteArray::number(i + 1));
        // Only the redirecting answers carry this header. If it were still there after arrival,
        // headers of an earlier hop would have been kept.
        hop.Headers.append({"X-Hop", QByteArray::number(i)});
        server.Serve(QStringLiteral("/hop%1").arg(i), hop);
    }
    TTestAnswer end;
    end.Body = "arrived";
    server.Serve("/hop7", end);

    const THttpResponse five = HttpGet(LoopbackRequest(server, "/hop2"));
    ASSERT_TRUE(five.Ok()) << five.Error.toStdString();
    EXPECT_EQ(five.Body, "arrived");
    EXPECT_FALSE(five.HasHeader("X-Hop"));

    const THttpResponse six = HttpGet(LoopbackRequest(server, "/hop1"));
    EXPECT_EQ(six.Failure, THttpFailure::TooManyRedirects);
    EXPECT_TRUE(six.Error.contains("redirected more than 5 times")) << six.Error.toStdString();
    // A failed request hands over no body, not even that of the last redirect.
    EXPECT_TRUE(six.Body.isEmpty());
}

// Only the allowed protocols, for the address and for every redirect.
TEST(HttpClient, RefusesOtherProtocols)
{
    TTileTestServer server;
    server.Serve("/to-file", Redirect("file:///etc/hostname"));
    server.Serve("/to-ftp", Redirect("ftp://127.0.0.1/x"));
    server.Serve("/plain", TTestAnswer{200, "x", {}, false, false});

    // The first request is plain http and allowed; it is the target of the redirect that is
    // refused.
    for (const char* path : {"/to-file", "/to-ftp"}) {
        const THttpResponse response = HttpGet(LoopbackRequest(server, path));
        EXPECT_EQ(response.Failure, THttpFailure::Protocol) << path;
        EXPECT_TRUE(response.Body.isEmpty()) << path;
    }
    THttpRequest local = LoopbackRequest(server, "");
    local.Url = QStringLiteral("file:///etc/hostname");
    EXPECT_EQ(HttpGet(local).Failure, THttpFailure::Protocol);

    // An https-only caller does not even speak to the plain-http server.
    THttpRequest httpsOnly = LoopbackRequest(server, "/plain");
    httpsOnly.AllowedProtocols = QByteArrayLiteral("https");
    const THttpResponse refused = HttpGet(httpsOnly);
    EXPECT_EQ(refused.Failure, THttpFailure::Protocol);
    EXPECT_TRUE(refused.Error.contains("a protocol other than https")) << refused.Error.toStdString();
    // The refusal comes before anything is sent, so the server has not counted a request.
    EXPECT_EQ(server.RequestCount("/plain"), 0);
}

TEST(HttpClient, BodyOverTheCapIsRefused)
{
    TTileTestServer server;
    const QByteArray big(3000, 'x');
    server.Serve("/declared", TTestAnswer{200, big, {}, false, false});
    // The first flag leaves the length of the body unannounced, so the client can notice the
    // excess only while the bytes arrive.
    server.Serve("/undeclared", TTestAnswer{200, big, {}, true, false});
    // Exactly 2048 bytes: a body as large as the cap is still accepted.
    server.Serve("/fits", TTestAnswer{200, big.left(2048), {}, false, false});
    for (const char* path : {"/declared", "/undeclared"}) {
        THttpRequest request = LoopbackRequest(server, path);
        request.MaxBodyBytes = 2048;
        const THttpResponse response = HttpGet(request);
        EXPECT_EQ(response.Failure, THttpFailure::TooLarge) << path;
        EXPECT_TRUE(response.Error.endsWith("sent more than 2 KiB")) << response.Error.toStdString();
    }
    THttpRequest request = LoopbackRequest(server, "/fits");
    request.MaxBodyBytes = 2048;
    EXPECT_EQ(HttpGet(request).Body.size(), 2048);
}

// A server that accepts and then says nothing: the receive time-out ends it;
// an abort callback ends it at once.
TEST(HttpClient, SilentServerTimesOutOrIsAborted)
{
    TTileTestServer server;
    TTestAnswer silent;
    silent.Hold = true;
    server.Serve("/silent", silent);

    THttpRequest request = LoopbackRequest(server, "/silent");
    // Short, because the test has to wait out this time in full.
    request.ResponseTimeoutMs = 1000;
    const THttpResponse timedOut = HttpGet(request);
    EXPECT_EQ(timedOut.Failure, THttpFailure::Timeout);
    EXPECT_EQ(timedOut.Error, "The request to " + request.Url + " timed out");

    std::atomic<int> polls{0};
    // Far longer than the abort takes, so the second request cannot end by its time-out instead.
    request.ResponseTimeoutMs = 20000;
    // The first poll answers false and the second true, which proves that the callback is asked
    // again while the server stays silent. The counter is atomic, so it does not matter which
    // thread polls.
    request.Abort = [&polls] { return ++polls >= 2; };
    const THttpResponse aborted = HttpGet(request);
    EXPECT_EQ(aborted.Failure, THttpFailure::Aborted);
    EXPECT_GE(polls.load(), 2);
    // Must come after both requests, which need the answer to be held back.
    server.ReleaseHeld();
}

TEST(HttpClient, UnreachableAddressIsATransportFailure)
{
    THttpRequest request;
    // Nothing is expected to listen on port 1, so the connection fails at once. No answer arrived,
    // and Status therefore stays 0.
    request.Url = QStringLiteral("http://127.0.0.1:1/x");
    request.AllowedProtocols = QByteArrayLiteral("http,https");
    const THttpResponse response = HttpGet(request);
    EXPECT_EQ(response.Failure, THttpFailure::Transport);
    EXPECT_TRUE(response.Error.startsWith("http://127.0.0.1:1/x could not be fetched: ")) << response.Error.toStdString();
    EXPECT_EQ(response.Status, 0);
}

TEST(HttpClient, ByteSizeText)
{
    // The largest unit that divides the size without a remainder is used: 2048 is 2 KiB, but 3000
    // is no multiple of 1024 and is given in bytes.
    EXPECT_EQ(HttpByteSizeText(64 * 1024 * 1024), "64 MiB");
    EXPECT_EQ(HttpByteSizeText(1024 * 1024), "1 MiB");
    EXPECT_EQ(HttpByteSizeText(2048), "2 KiB");
    EXPECT_EQ(HttpByteSizeText(3000), "3000 bytes");
}

namespace {

// Trusts the test authority of the TLS server for one test.
class HttpClientTls : public ::testing::Test
{
protected:
    void SetUp() override { SetHttpTestCaFile(TTileTestServer::TestCaFileName()); }
    // Runs even when a test has failed, so later tests do not go on trusting the test authority.
    void TearDown() override { SetHttpTestCaFile(QString()); }

    THttpRequest TlsRequest(const QString& APath) const
    {
        THttpRequest request = LoopbackRequest(FServer, APath);
        request.AllowedProtocols = QByteArrayLiteral("https");
        return request;
    }

    // Every test gets a new fixture object and with it a server of its own, without answers from
    // other tests.
    TTileTestServer FServer{TTestServerMode::Tls};
};

// A pattern in which every block is told from its neighbours.
QByteArray Pattern(qsizetype ASize)
{
    QByteArray bytes(ASize, '\0');
    // Without i / 251 the bytes would repeat every 256: byte 256 would be 0 like byte 0. With it,
    // byte 256 is (1792 + 1) & 0xFF = 1, so a block that is lost, doubled or swapped shows.
    for (qsizetype i = 0; i < ASize; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

// Verification stays on with the test authority: the server's certificate is
// accepted only because that authority is trusted.
TEST_F(HttpClientTls, TrustsTheTestAuthorityOnly)
{
    FServer.Serve("/a", TTestAnswer{200, "secure", {}, false, false});
    const THttpResponse response = HttpGet(TlsRequest("/a"));
    ASSERT_TRUE(response.Ok()) << response.Error.toStdString();
    EXPECT_EQ(response.Body, "secure");
    EXPECT_EQ(response.BodySize, 6);

    // The same request to the same server, now without the authority: the connection fails before
    // any HTTP answer, hence Status 0.
    SetHttpTestCaFile(QString());
    const THttpResponse untrusted = HttpGet(TlsRequest("/a"));
    EXPECT_EQ(untrusted.Failure, THttpFailure::Transport) << untrusted.Error.toStdString();
    EXPECT_EQ(untrusted.Status, 0);
}

// The sink sees the body block by block; the limit is checked before each
// block, so the block that would pass it is never handed on, whether the
// server announced its length (refused before any byte) or not (refused at
// the block that crosses it).
TEST_F(HttpClientTls, SinkGetsAtMostTheLimit)
{
    constexpr qint64 limit = 65536;
    const QByteArray exact = Pattern(limit);
    // A byte of the pattern depends only on its index, so the exact body is the beginning of this
    // one, and one comparison below serves all three cases.
    const QByteArray oneMore = Pattern(limit + 1);
    FServer.Serve("/exact", TTestAnswer{200, exact, {}, true, false});
    FServer.Serve("/declared", TTestAnswer{200, oneMore, {}, false, false});
    FServer.Serve("/undeclared", TTestAnswer{200, oneMore, {}, true, false});
    struct TCase
    {
        const char* Path;
        THttpFailure Failure;
    };
    for (const TCase& c : {TCase{"/exact", THttpFailure::None}, TCase{"/declared", THttpFailure::TooLarge},
                           TCase{"/undeclared", THttpFailure::TooLarge}}) {
        QByteArray received;
        THttpRequest request = TlsRequest(c.Path);
        request.MaxBodyBytes = limit;
        // Returning true asks for the next block. With a sink set, the bytes go only there and the
        // response's Body stays empty.
        request.Sink = [&received](const char* AData, qint64 ASize) {
            received.append(AData, qsizetype(ASize));
            return true;
        };
        const THttpResponse response = HttpGet(request);
        EXPECT_EQ(response.Failure, c.Failure) << c.Path << ": " << response.Error.toStdString();
        EXPECT_TRUE(response.Body.isEmpty()) << c.Path;
        EXPECT_LE(received.size(), limit) << c.Path;
        // BodySize counts what the sink was given, also when the transfer was refused part way.
        EXPECT_EQ(response.BodySize, received.size()) << c.Path;
        EXPECT_EQ(received, oneMore.left(received.size())) << c.Path;
        if (c.Failure == THttpFailure::None) {
            EXPECT_EQ(received, exact);
        }
    }
}

TEST_F(HttpClientTls, SinkThatRefusesOrRaisesStopsTheTransfer)
{
    FServer.Serve("/big", TTestAnswer{200, Pattern(200000), {}, false, false});
    THttpRequest request = TlsRequest("/big");
    int calls = 0;
    // True for the first block, false for the second. The count must stay at 2: after a refusal
    // the sink is not called again. The body is large enough to come in more than one block.
    request.Sink = [&calls](const char*, qint64) { return ++calls < 2; };
    EXPECT_EQ(HttpGet(request).Failure, THttpFailure::Aborted);
    EXPECT_EQ(calls, 2);

    // The exception does not leave HttpGet; it ends the transfer just as a refusal does and is
    // reported as Aborted.
    request.Sink = [](const char*, qint64) -> bool { throw std::runtime_error("disk full"); };
    EXPECT_EQ(HttpGet(request).Failure, THttpFailure::Aborted);
}
