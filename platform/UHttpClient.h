#pragma once
// The program's one HTTP client: map tiles, network feeds, update feeds and
// charts all fetch through HttpGet.
//
// Every request gets its own libcurl easy handle and is made on the calling
// thread (never the main thread in practice: callers run it on their
// workers). What is fixed for every request:
//   - TLS peer and host verification on (the system's certificate store);
//   - only the protocols the caller allows, for the request and for every
//     redirect ("https", or "http,https" where an address is http by
//     design); file://, ftp:// and the like are always refused;
//   - at most MaxRedirects redirects followed;
//   - the connection must stand within ConnectTimeoutMs; the response
//     time-out is a receive time-out (the request fails when no byte arrived
//     for ResponseTimeoutMs, counted in whole seconds), and no request takes
//     longer than TotalTimeoutMs in all (connection plus response time-out
//     when not set), so that a trickling server cannot hold a thread;
//   - at most MaxBodyBytes of body (decompressed); more stops the transfer,
//     and a block that would go past the limit is never kept or handed on;
//   - an abort callback, polled while the transfer runs, cuts it short.
// The body is kept in memory, or handed block by block to a sink (a file
// being downloaded).
//
// HttpGet never raises: a transport failure comes back as Failure and a
// whole English sentence in Error, which the callers raise as their own
// exceptions or log. An answer with any status is not a failure.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// The maker's web address that the user agents of the program name; set at
// start-up, before the first request.
QString HttpMakerWebAddress();
void SetHttpMakerWebAddress(const QString& AAddress);

// For tests only: a PEM file whose certificate authorities are trusted in
// place of the system's store, so that a loopback TLS server with a test
// certificate can be reached (verification stays on). Empty, the default:
// the system's store. The program never sets it.
QString HttpTestCaFile();
void SetHttpTestCaFile(const QString& AFileName);

enum class THttpFailure {
    None,
    Timeout,          // no connection, or no byte, in time
    TooLarge,         // more body than MaxBodyBytes
    TooManyRedirects, // more than MaxRedirects
    Protocol,         // the address or a redirect uses a protocol not allowed
    Aborted,          // the abort callback said so
    Transport         // anything else: bad address, no route, TLS, reset ...
};

struct THttpRequest
{
    QString Url;
    QString UserAgent;
    // libcurl's protocol list: "https" or "http,https".
    QByteArray AllowedProtocols = QByteArrayLiteral("https");
    int ConnectTimeoutMs = 20000;
    int ResponseTimeoutMs = 20000;
    // 0: ConnectTimeoutMs + ResponseTimeoutMs.
    int TotalTimeoutMs = 0;
    qint64 MaxBodyBytes = 64 * 1024 * 1024;
    int MaxRedirects = 5;
    // Polled while the transfer runs (about once a second or more often);
    // true aborts it.
    std::function<bool()> Abort;
    // When set, receives the body block by block in place of Body, each
    // block after the size check (so the block that would go past
    // MaxBodyBytes is refused before the sink sees it). Returning false
    // stops the transfer (Failure Aborted). Called on the requesting thread.
    std::function<bool(const char* AData, qint64 ASize)> Sink;
};

struct THttpResponse
{
    THttpFailure Failure = THttpFailure::None;
    // The failure as a sentence naming the address, and its reason alone
    // (libcurl's text for transport failures); both empty without one.
    QString Error;
    QString Detail;
    // Of the last answer (after redirects); 0 when none came.
    int Status = 0;
    // The answer's reason phrase, or the standard phrase of the status when
    // the server sends none (HTTP/2 never does).
    QString StatusText;
    // Empty when the request had a sink.
    QByteArray Body;
    // The body's bytes received (kept or handed to the sink).
    qint64 BodySize = 0;
    // The header lines of the last answer, names as sent, values trimmed.
    QList<QPair<QByteArray, QByteArray>> Headers;

    bool Ok() const { return Failure == THttpFailure::None; }
    // The first header of that name (ASCII case ignored); empty when absent.
    QByteArray Header(const QByteArray& AName) const;
    bool HasHeader(const QByteArray& AName) const;
};

THttpResponse HttpGet(const THttpRequest& ARequest);

// The standard reason phrase of an HTTP status ("Service Unavailable" for
// 503); empty for a status it does not know.
QString HttpReasonPhrase(int AStatus);

// "64 MiB", "1 KiB", "300 bytes": a size for the failure sentences.
QString HttpByteSizeText(qint64 ABytes);
