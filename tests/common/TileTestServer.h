#pragma once
// A small HTTP/1.1 server on the loopback interface for the tests that
// download (map tiles, network feeds, updates): it runs on its own thread,
// answers one connection at a time with the answer set for the request's
// path (404 when none is set), records every request, and can hold an
// answer back until the test releases it. In TLS mode it speaks https with
// the certificate in tests/data/tls, which clients trust through
// TestCaFileName().
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct TTestAnswer
{
    int Status = 200;
    QByteArray Body;
    QList<QPair<QByteArray, QByteArray>> Headers;
    // Without a Content-Length the body ends when the connection closes.
    bool OmitContentLength = false;
    // Waits for ReleaseHeld (or the server's end) before answering.
    bool Hold = false;
    // A status line without a reason phrase ("HTTP/1.1 503").
    bool OmitReason = false;
    // Sends the head and this many bytes of the body, then waits for
    // ReleaseHeld (or the server's end) before the rest; -1: no such pause.
    qsizetype HoldAfterBytes = -1;
};

enum class TTestServerMode { Http, Tls };

class TTileTestServer
{
public:
    explicit TTileTestServer(TTestServerMode AMode = TTestServerMode::Http);
    ~TTileTestServer();

    // "http://127.0.0.1:<port>", or "https://..." in TLS mode.
    QString BaseUrl() const;
    // The authority that signed the TLS mode's certificate (a PEM file).
    static QString TestCaFileName();
    // A template for the loader: BaseUrl() + "/{z}/{x}/{y}.png".
    QString Template() const { return BaseUrl() + QStringLiteral("/{z}/{x}/{y}.png"); }

    void Serve(const QString& APath, const TTestAnswer& AAnswer);
    // The answer to every path that starts with APrefix and has no answer
    // of its own (the longest such prefix wins): for addresses whose query
    // the client computes.
    void ServePrefix(const QString& APrefix, const TTestAnswer& AAnswer);
    void ServeTile(int AZ, int AX, int AY, const QByteArray& APng);
    static QString TilePath(int AZ, int AX, int AY);

    // The paths asked for, in order.
    QStringList Requests() const;
    int RequestCount(const QString& APath) const;
    QByteArray LastUserAgent() const;
    // Waits until at least ACount requests arrived; false after ATimeoutMs.
    bool WaitForRequests(int ACount, int ATimeoutMs = 10000) const;
    void ReleaseHeld();

private:
    class TConnection;
    void Run();
    void Answer(TConnection& AConnection);
    void WaitForRelease();

    TTestServerMode FMode;
    QByteArray FCertificate;
    QByteArray FKey;
    int FListen = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    QHash<QString, TTestAnswer> FAnswers;
    QHash<QString, TTestAnswer> FPrefixAnswers;
    QStringList FRequests;
    QByteArray FUserAgent;
    bool FReleased = false;
    std::thread FThread;
};

// A PNG picture of ASize x ASize pixels in one colour (with its alpha).
QByteArray MakeTilePng(const QColor& AColor, int ASize = 256);
