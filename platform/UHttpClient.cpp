/*
 * Performs a blocking HTTP GET through libcurl and turns the outcome into a response value.
 * HttpGet gives a fresh easy handle the request's limits, then curl_easy_perform drives three
 * callbacks that reach the request and the response through one TTransfer: they parse status and
 * headers, count body blocks and keep or hand them on, and poll the abort callback. The flags they
 * leave there, together with libcurl's result code, decide which failure is reported. The maker
 * address and the test CA file are shared between threads behind one mutex.
 */
#include "platform/UHttpClient.h"

#include <QFile>

#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// Guards both settings below. As a function-local static it is built on first use, thread-safely,
// so it also works during another file's static initialisation.
std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

// Hands out a reference to the shared string itself, so a caller must hold SettingsLock for as
// long as it uses it.
QString& MakerAddressSetting()
{
    static QString value = QStringLiteral("https://www.corvane.example");
    return value;
}

QString& TestCaFileSetting()
{
    static QString value;
    return value;
}

// libcurl's global set-up, once, before the first handle.
void InitCurlOnce()
{
    // Threads that arrive during the first call wait until the set-up has finished, so none
    // reaches curl_easy_init too early.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Frees the easy handle on every way out of HttpGet, the early returns included; unique_ptr skips
// the call for a null handle.
struct TCurlHandleDeleter
{
    void operator()(CURL* AHandle) const { curl_easy_cleanup(AHandle); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlHandleDeleter>;

// What the callbacks get as their user pointer. It points to HttpGet's request and local response,
// so it is valid only during that call. The flags record why a callback stopped the transfer,
// which libcurl's result code alone does not tell.
struct TTransfer
{
    const THttpRequest* Request = nullptr;
    THttpResponse* Response = nullptr;
    bool TooLarge = false;
    bool Aborted = false;
};

// Returning anything but ASize * ACount aborts the transfer with
// CURLE_WRITE_ERROR. No exception may leave this callback (it returns into
// libcurl's C code): a sink that raises counts as one that refused.
size_t WriteBody(char* AData, size_t ASize, size_t ACount, void* AUser)
{
    auto* transfer = static_cast<TTransfer*>(AUser);
    const size_t bytes = ASize * ACount;
    THttpResponse& response = *transfer->Response;
    // Checked before the block is stored or counted. With a limit of 1000 and 900 bytes received,
    // a block of 100 still passes (1000 is not above 1000), while one of 101 is refused whole.
    if (response.BodySize + qint64(bytes) > transfer->Request->MaxBodyBytes) {
        transfer->TooLarge = true;
        return 0;
    }
    if (const auto& sink = transfer->Request->Sink) {
        bool accepted = false;
        try {
            accepted = sink(AData, qint64(bytes));
        } catch (...) {
            accepted = false;
        }
        if (!accepted) {
            transfer->Aborted = true;
            return 0;
        }
    } else {
        response.Body.append(AData, qsizetype(bytes));
    }
    // Counted only once the block was accepted, so after a refusal BodySize still matches what was
    // kept or handed on.
    response.BodySize += qint64(bytes);
    return bytes;
}

// One header line of an answer. A status line starts a new answer (a
// redirect's answer comes first), so only the last answer's headers stay.
size_t ReadHeader(char* AData, size_t ASize, size_t ACount, void* AUser)
{
    auto* transfer = static_cast<TTransfer*>(AUser);
    const size_t bytes = ASize * ACount;
    // libcurl passes the line with its line ending and without a terminating NUL, hence the
    // explicit length and the trim.
    const QByteArray line = QByteArray(AData, qsizetype(bytes)).trimmed();
    THttpResponse& response = *transfer->Response;
    // Everything gathered from the previous answer is dropped here; otherwise a redirect's
    // Location header would still be found in the final answer.
    if (line.startsWith("HTTP/")) {
        response.Headers.clear();
        response.Status = 0;
        response.StatusText.clear();
        // "HTTP/1.1 503 Service Unavailable", "HTTP/2 200"
        const qsizetype space = line.indexOf(' ');
        // For "HTTP/1.1 503 Service Unavailable" rest is "503 Service Unavailable" and next is 3,
        // giving status 503 and the remaining words as text. For "HTTP/2 200" next is -1, so rest
        // is the whole number and the text stays empty for the fallback below. A code that is not
        // a number becomes 0.
        if (space > 0) {
            const QByteArray rest = line.mid(space + 1);
            const qsizetype next = rest.indexOf(' ');
            response.Status = (next < 0 ? rest : rest.left(next)).toInt();
            if (next >= 0)
                response.StatusText = QString::fromLatin1(rest.mid(next + 1).trimmed());
        }
        if (response.StatusText.isEmpty())
            response.StatusText = HttpReasonPhrase(response.Status);
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // Splits at the first colon only, so a value may contain colons itself. The blank line
        // that ends the headers has none and is skipped. Repeated names are kept as separate
        // entries in the order received.
        response.Headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    return bytes;
}

// libcurl calls this during the transfer because HttpGet sets CURLOPT_NOPROGRESS to 0. A request
// without an Abort function is never cancelled here.
int TransferProgress(void* AUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<TTransfer*>(AUser);
    if (transfer->Request->Abort && transfer->Request->Abort()) {
        transfer->Aborted = true;
        return 1; // non-zero aborts
    }
    return 0;
}

// Sets an option; false when libcurl refuses it (an option that would
// silently not apply, such as the protocol limits, must stop the request).
template <typename T>
bool SetOption(CURL* AHandle, CURLoption AOption, T AValue)
{
    return curl_easy_setopt(AHandle, AOption, AValue) == CURLE_OK;
}

// Makes libcurl's list readable for the failure sentence: "http,https" becomes "http or https".
QString ProtocolsText(const QByteArray& AProtocols)
{
    return QString::fromLatin1(AProtocols).split(u',').join(QStringLiteral(" or "));
}

// Touches only the three failure fields; status, headers and body already received stay in the
// response.
void Fail(THttpResponse& AResponse, THttpFailure AFailure, const QString& AError, const QString& ADetail)
{
    AResponse.Failure = AFailure;
    AResponse.Error = AError;
    AResponse.Detail = ADetail;
}

} // namespace

QString HttpMakerWebAddress()
{
    // The returned copy is made before the guard releases the lock, so the caller's string is
    // unaffected by a later set.
    std::lock_guard<std::mutex> guard(SettingsLock());
    return MakerAddressSetting();
}

void SetHttpMakerWebAddress(const QString& AAddress)
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    MakerAddressSetting() = AAddress;
}

QString HttpTestCaFile()
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    return TestCaFileSetting();
}

void SetHttpTestCaFile(const QString& AFileName)
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    TestCaFileSetting() = AFileName;
}

// Returns the earliest entry when a name occurs more than once. An absent header and one with an
// empty value look alike here; HasHeader tells them apart.
QByteArray THttpResponse::Header(const QByteArray& AName) const
{
    for (const auto& header : Headers)
        if (header.first.compare(AName, Qt::CaseInsensitive) == 0)
            return header.second;
    return {};
}

bool THttpResponse::HasHeader(const QByteArray& AName) const
{
    for (const auto& header : Headers)
        if (header.first.compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Runs the whole exchange on the calling thread and returns once it has ended. On failure the
// response may still hold a status, headers and part of a body, so callers must look at Ok()
// before using them.
THttpResponse HttpGet(const THttpRequest& ARequest)
{
    THttpResponse response;
    const QString& url = ARequest.Url;
    InitCurlOnce();
    TCurlHandle handle(curl_easy_init());
    if (!handle) {
        Fail(response, THttpFailure::Transport,
             QStringLiteral("%1 could not be fetched: the HTTP client could not be created").arg(url),
             QStringLiteral("the HTTP client could not be created"));
        return response;
    }
    CURL* h = handle.get();
    TTransfer transfer;
    transfer.Request = &ARequest;
    transfer.Response = &response;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray urlBytes = url.toUtf8();
    const QByteArray agent = ARequest.UserAgent.toUtf8();
    // The low-speed limit takes whole seconds, so the time is rounded up: 1500 ms becomes 2, 20000
    // ms stays 20. The minimum of 1 matters because 0 would switch the limit off.
    const long receiveSeconds = std::max(1L, long((ARequest.ResponseTimeoutMs + 999) / 1000));
    // With the defaults this is 20000 + 20000 = 40000 ms.
    const long totalMs = ARequest.TotalTimeoutMs > 0 ? long(ARequest.TotalTimeoutMs)
                                                     : long(ARequest.ConnectTimeoutMs) + long(ARequest.ResponseTimeoutMs);
    // The chain stops at the first refused option, and nothing has been sent by then. The size
    // limit is set here as well as checked in WriteBody: libcurl can refuse an announced length up
    // front, while WriteBody counts the bytes that really arrive. CURLOPT_NOSIGNAL keeps libcurl
    // from using signals for time-outs, which is needed when several threads make requests.
    const bool configured =
        SetOption(h, CURLOPT_URL, urlBytes.constData()) &&
        SetOption(h, CURLOPT_PROTOCOLS_STR, ARequest.AllowedProtocols.constData()) &&
        SetOption(h, CURLOPT_REDIR_PROTOCOLS_STR, ARequest.AllowedProtocols.constData()) &&
        SetOption(h, CURLOPT_FOLLOWLOCATION, 1L) && SetOption(h, CURLOPT_MAXREDIRS, long(ARequest.MaxRedirects)) &&
        SetOption(h, CURLOPT_SSL_VERIFYPEER, 1L) && SetOption(h, CURLOPT_SSL_VERIFYHOST, 2L) &&
        SetOption(h, CURLOPT_USERAGENT, agent.constData()) &&
        SetOption(h, CURLOPT_ACCEPT_ENCODING, "") &&
        SetOption(h, CURLOPT_CONNECTTIMEOUT_MS, long(ARequest.ConnectTimeoutMs)) &&
        SetOption(h, CURLOPT_LOW_SPEED_LIMIT, 1L) && SetOption(h, CURLOPT_LOW_SPEED_TIME, receiveSeconds) &&
        SetOption(h, CURLOPT_TIMEOUT_MS, totalMs) &&
        SetOption(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(ARequest.MaxBodyBytes)) &&
        SetOption(h, CURLOPT_NOSIGNAL, 1L) && SetOption(h, CURLOPT_WRITEFUNCTION, &WriteBody) &&
        SetOption(h, CURLOPT_WRITEDATA, static_cast<void*>(&transfer)) &&
        SetOption(h, CURLOPT_HEADERFUNCTION, &ReadHeader) &&
        SetOption(h, CURLOPT_HEADERDATA, static_cast<void*>(&transfer)) && SetOption(h, CURLOPT_NOPROGRESS, 0L) &&
        SetOption(h, CURLOPT_XFERINFOFUNCTION, &TransferProgress) &&
        SetOption(h, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer)) &&
        SetOption(h, CURLOPT_ERRORBUFFER, errorText);
    // A test authority replaces the system's store (file and folder alike).
    const QByteArray testCaFile = QFile::encodeName(HttpTestCaFile());
    // Read once per request, so a changed test file takes effect from the next HttpGet on.
    const bool trustConfigured =
        testCaFile.isEmpty() || (SetOption(h, CURLOPT_CAINFO, testCaFile.constData()) &&
                                 SetOption(h, CURLOPT_CAPATH, static_cast<const char*>(nullptr)));
    if (!configured || !trustConfigured) {
        Fail(response, THttpFailure::Transport,
             QStringLiteral("%1 could not be fetched: the HTTP client refused an option").arg(url),
             QStringLiteral("the HTTP client refused an option"));
        return response;
    }

    // Blocks until the transfer ends; the callbacks run inside this call, on this thread, and fill
    // response.
    const CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK)
        return response;
    // The error buffer holds the more specific text, but libcurl may leave it empty; then the
    // general text of the code is used.
    const QString curlText = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    // The flags must be looked at before the remaining codes: a refusing sink and an oversized
    // block both end as CURLE_WRITE_ERROR, which would otherwise be reported as a transport
    // failure.
    if (transfer.Aborted || rc == CURLE_ABORTED_BY_CALLBACK)
        Fail(response, THttpFailure::Aborted, QStringLiteral("The request to %1 was cancelled").arg(url),
             QStringLiteral("cancelled"));
    else if (transfer.TooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        const QString limit = HttpByteSizeText(ARequest.MaxBodyBytes);
        Fail(response, THttpFailure::TooLarge, QStringLiteral("%1 sent more than %2").arg(url, limit),
             QStringLiteral("the answer is larger than %1").arg(limit));
    } else if (rc == CURLE_OPERATION_TIMEDOUT)
        Fail(response, THttpFailure::Timeout, QStringLiteral("The request to %1 timed out").arg(url), curlText);
    else if (rc == CURLE_TOO_MANY_REDIRECTS)
        Fail(response, THttpFailure::TooManyRedirects,
             QStringLiteral("%1 redirected more than %2 times").arg(url).arg(ARequest.MaxRedirects), curlText);
    else if (rc == CURLE_UNSUPPORTED_PROTOCOL)
        Fail(response, THttpFailure::Protocol,
             QStringLiteral("%1 or one of its redirects uses a protocol other than %2")
                 .arg(url, ProtocolsText(ARequest.AllowedProtocols)),
             curlText);
    else
        Fail(response, THttpFailure::Transport, QStringLiteral("%1 could not be fetched: %2").arg(url, curlText),
             curlText);
    return response;
}

// Also fills StatusText in ReadHeader when the status line has no phrase; for a status not listed
// that text stays empty.
QString HttpReasonPhrase(int AStatus)
{
    switch (AStatus) {
    case 100: return QStringLiteral("Continue");
    case 101: return QStringLiteral("Switching Protocols");
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 202: return QStringLiteral("Accepted");
    case 203: return QStringLiteral("Non-Authoritative Information");
    case 204: return QStringLiteral("No Content");
    case 206: return QStringLiteral("Partial Content");
    case 300: return QStringLiteral("Multiple Choices");
    case 301: return QStringLiteral("Moved Permanently");
    case 302: return QStringLiteral("Found");
    case 303: return QStringLiteral("See Other");
    case 304: return QStringLiteral("Not Modified");
    case 307: return QStringLiteral("Temporary Redirect");
    case 308: return QStringLiteral("Permanent Redirect");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 405: return QStringLiteral("Method Not Allowed");
    case 406: return QStringLiteral("Not Acceptable");
    case 408: return QStringLiteral("Request Timeout");
    case 409: return QStringLiteral("Conflict");
    case 410: return QStringLiteral("Gone");
    case 413: return QStringLiteral("Content Too Large");
    case 414: return QStringLiteral("URI Too Long");
    case 415: return QStringLiteral("Unsupported Media Type");
    case 418: return QStringLiteral("I'm a teapot");
    case 421: return QStringLiteral("Misdirected Request");
    case 422: return QStringLiteral("Unprocessable Content");
    case 425: return QStringLiteral("Too Early");
    case 426: return QStringLiteral("Upgrade Required");
    case 428: return QStringLiteral("Precondition Required");
    case 429: return QStringLiteral("Too Many Requests");
    case 431: return QStringLiteral("Request Header Fields Too Large");
    case 451: return QStringLiteral("Unavailable For Legal Reasons");
    case 500: return QStringLiteral("Internal Server Error");
    case 501: return QStringLiteral("Not Implemented");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    case 505: return QStringLiteral("HTTP Version Not Supported");
    case 507: return QStringLiteral("Insufficient Storage");
    case 511: return QStringLiteral("Network Authentication Required");
    default: return QString();
    }
}

// Uses a larger unit only when it divides evenly, so the text is exact: 65536 gives "64 KiB",
// 1572864 gives "1536 KiB" and 1500 gives "1500 bytes".
QString HttpByteSizeText(qint64 ABytes)
{
    constexpr qint64 KiB = 1024;
    constexpr qint64 MiB = 1024 * KiB;
    if (ABytes >= MiB && ABytes % MiB == 0)
        return QStringLiteral("%1 MiB").arg(ABytes / MiB);
    if (ABytes >= KiB && ABytes % KiB == 0)
        return QStringLiteral("%1 KiB").arg(ABytes / KiB);
    return QStringLiteral("%1 bytes").arg(ABytes);
}
