/*
 * Runs a small blocking web server on one background thread. Run accepts a socket, wraps it in a
 * TConnection and passes it to Answer, which reads the head, records the request and copies its
 * answer under FLock, then sends with the lock released. Test threads set answers and read the
 * record under the same lock. FChanged announces both new requests and releases, so a waiter
 * checks its own condition again after waking.
 */
#include "TileTestServer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <arpa/inet.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* ReasonOf(int AStatus)
{
    switch (AStatus) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QString TlsDataFolder()
{
    return QStringLiteral(HALVEX_SOURCE_DIR "/tests/data/tls/");
}

// Throws, so a missing certificate file stops the server's construction and does not show up later
// as a failed handshake.
QByteArray ReadWhole(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + AFileName).toStdString());
    return file.readAll();
}

} // namespace

// One accepted connection, plain or with TLS on top (a blocking QSslSocket,
// used without an event loop on the server's thread).
class TTileTestServer::TConnection
{
public:
    TConnection(int ASocket, const TTileTestServer& AServer) : FSocket(ASocket)
    {
        if (AServer.FMode != TTestServerMode::Tls)
            return;
        FTls = std::make_unique<QSslSocket>();
        if (!FTls->setSocketDescriptor(ASocket)) {
            // Without FTls the destructor closes the plain descriptor itself.
            FTls.reset();
            FBroken = true;
            return;
        }
        FTls->setLocalCertificate(QSslCertificate(AServer.FCertificate, QSsl::Pem));
        FTls->setPrivateKey(QSslKey(AServer.FKey, QSsl::Rsa, QSsl::Pem));
        FTls->setPeerVerifyMode(QSslSocket::VerifyNone);
        FTls->startServerEncryption();
        // Starting the encryption only begins the handshake; with no event loop, this wait is what
        // carries it through. A failure marks the connection as broken, and Run goes on to the
        // next client.
        FBroken = !FTls->waitForEncrypted(5000);
    }

    ~TConnection()
    {
        if (FTls) {
            // The socket owns the descriptor and closes it.
            FTls->disconnectFromHost();
            // The disconnect may already have finished, and Qt does not allow waiting for it in
            // the unconnected state.
            if (FTls->state() != QAbstractSocket::UnconnectedState)
                FTls->waitForDisconnected(1000);
            return;
        }
        ::shutdown(FSocket, SHUT_RDWR);
        ::close(FSocket);
    }

    bool Broken() const { return FBroken; }

    // Appends what arrives within about 50 ms; false once the peer has gone.
    bool Receive(QByteArray& AInto)
    {
        if (FBroken)
            return false;
        if (FTls) {
            // Bytes already decrypted raise no new signal, so they are looked for before waiting.
            // A quiet but connected peer gives true with nothing appended.
            if (FTls->bytesAvailable() == 0 && !FTls->waitForReadyRead(50))
                return FTls->state() == QAbstractSocket::ConnectedState;
            AInto += FTls->readAll();
            return true;
        }
        pollfd readable{FSocket, POLLIN, 0};
        // Nothing within 50 ms is not an error: the caller loops and can look at FStop in between.
        if (::poll(&readable, 1, 50) <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = ::recv(FSocket, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        AInto.append(buffer, n);
        return true;
    }

    // Sends everything (until the peer goes away).
    void Send(const QByteArray& AData)
    {
        if (FBroken)
            return;
        if (FTls) {
            FTls->write(AData);
            // Without an event loop the data moves only inside these waits. Both the plain and the
            // encrypted buffer must drain before the destructor disconnects.
            while (FTls->bytesToWrite() > 0 || FTls->encryptedBytesToWrite() > 0)
                if (!FTls->waitForBytesWritten(5000))
                    return;
            return;
        }
        qsizetype sent = 0;
        while (sent < AData.size()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE
            // would end the test process. A call may take only part of the data, hence the offset.
            const ssize_t n = ::send(FSocket, AData.constData() + sent, size_t(AData.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return; // the client went away
            sent += n;
        }
    }

private:
    int FSocket;
    std::unique_ptr<QSslSocket> FTls;
    bool FBroken = false;
};

TTileTestServer::TTileTestServer(TTestServerMode AMode) : FMode(AMode)
{
    if (FMode == TTestServerMode::Tls) {
        FCertificate = ReadWhole(TlsDataFolder() + QStringLiteral("server.pem"));
        FKey = ReadWhole(TlsDataFolder() + QStringLiteral("server.key"));
    }
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListen < 0)
        throw std::runtime_error("socket");
    const int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide; getsockname then tells which one it was.
    address.sin_port = 0;
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(FListen, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof address;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
    // Started last, because Run polls the listening socket at once.
    FThread = std::thread([this] { Run(); });
}

TTileTestServer::~TTileTestServer()
{
    FStop = true;
    FChanged.notify_all();
    // The thread must be gone before the listening socket is closed, as it still polls that
    // descriptor.
    if (FThread.joinable())
        FThread.join();
    ::close(FListen);
}

QString TTileTestServer::BaseUrl() const
{
    const QString scheme = FMode == TTestServerMode::Tls ? QStringLiteral("https") : QStringLiteral("http");
    return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(FPort);
}

QString TTileTestServer::TestCaFileName()
{
    return TlsDataFolder() + QStringLiteral("test-ca.pem");
}

void TTileTestServer::Serve(const QString& APath, const TTestAnswer& AAnswer)
{
    std::lock_guard<std::mutex> guard(FLock);
    // A later call for the same path replaces the answer. A request already being answered keeps
    // the copy it took.
    FAnswers.insert(APath, AAnswer);
}

void TTileTestServer::ServePrefix(const QString& APrefix, const TTestAnswer& AAnswer)
{
    std::lock_guard<std::mutex> guard(FLock);
    FPrefixAnswers.insert(APrefix, AAnswer);
}

void TTileTestServer::ServeTile(int AZ, int AX, int AY, const QByteArray& APng)
{
    TTestAnswer answer;
    answer.Body = APng;
    answer.Headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
    Serve(TilePath(AZ, AX, AY), answer);
}

QString TTileTestServer::TilePath(int AZ, int AX, int AY)
{
    return QStringLiteral("/%1/%2/%3.png").arg(AZ).arg(AX).arg(AY);
}

QStringList TTileTestServer::Requests() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FRequests;
}

int TTileTestServer::RequestCount(const QString& APath) const
{
    std::lock_guard<std::mutex> guard(FLock);
    // The query string belongs to the path here: "/a?b=1" is not counted as "/a".
    return int(FRequests.count(APath));
}

QByteArray TTileTestServer::LastUserAgent() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FUserAgent;
}

bool TTileTestServer::WaitForRequests(int ACount, int ATimeoutMs) const
{
    std::unique_lock<std::mutex> lock(FLock);
    // The count runs from the server's start, and the condition is checked before sleeping, so
    // requests that came earlier count as well. After two requests, waiting for the next one takes
    // an ACount of 3.
    return FChanged.wait_for(lock, std::chrono::milliseconds(ATimeoutMs),
                             [&] { return FRequests.size() >= ACount; });
}

void TTileTestServer::WaitForRelease()
{
    std::unique_lock<std::mutex> lock(FLock);
    // FReleased is never set back: after one ReleaseHeld, later held answers go out without a
    // pause.
    FChanged.wait(lock, [&] { return FReleased || FStop.load(); });
}

void TTileTestServer::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FReleased = true;
    }
    FChanged.notify_all();
}

void TTileTestServer::Run()
{
    while (!FStop) {
        pollfd waiting{FListen, POLLIN, 0};
        // The 50 ms limit lets the loop notice FStop even when no client comes.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int socket = ::accept(FListen, nullptr, nullptr);
        if (socket < 0)
            continue;
        // Destroyed at the end of each round, which closes the connection and so ends a body sent
        // without a length. While an answer is held, further clients wait in the listen queue.
        TConnection connection(socket, *this);
        if (!connection.Broken())
            Answer(connection);
    }
}

void TTileTestServer::Answer(TConnection& AConnection)
{
    // The request head, up to its blank line.
    QByteArray head;
    // The size limit bounds a head whose blank line never comes. A request body is not read.
    while (!head.contains("\r\n\r\n") && head.size() < 65536 && !FStop)
        if (!AConnection.Receive(head))
            return;
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return;
    // Trimming drops the carriage return left by the split. "GET /3/4/2.png HTTP/1.1" gives
    // "/3/4/2.png" at index 1.
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return;
    const QString path = QString::fromLatin1(requestLine.at(1));
    TTestAnswer answer;
    answer.Status = 404;
    {
        std::lock_guard<std::mutex> guard(FLock);
        // Header names ignore case; 11 is the length of "user-agent:". A request without this
        // header leaves the former value.
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("user-agent:"))
                FUserAgent = line.mid(11).trimmed();
        // Recorded before any hold, so a test can wait for a held request to arrive and then
        // release it. Paths answered with 404 are recorded too.
        FRequests.append(path);
        const auto found = FAnswers.constFind(path);
        if (found != FAnswers.constEnd())
            answer = found.value();
        else {
            // The longest prefix that the path starts with.
            qsizetype longest = -1;
            // The hash has no order, so all prefixes are compared. With "/a" and "/a/b" set,
            // "/a/b/c" matches both, and length 4 beats 2.
            for (auto it = FPrefixAnswers.constBegin(); it != FPrefixAnswers.constEnd(); ++it)
                if (path.startsWith(it.key()) && it.key().size() > longest) {
                    longest = it.key().size();
                    answer = it.value();
                }
        }
    }
    FChanged.notify_all();

    // Must stay outside the locked block above: WaitForRelease takes FLock itself, and std::mutex
    // cannot be locked twice by one thread.
    if (answer.Hold)
        WaitForRelease();
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.Status);
    if (!answer.OmitReason)
        response += QByteArray(" ") + ReasonOf(answer.Status);
    response += "\r\n";
    response += "Connection: close\r\n";
    if (!answer.OmitContentLength)
        response += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n";
    for (const auto& header : answer.Headers)
        response += header.first + ": " + header.second + "\r\n";
    response += "\r\n";
    // The head already announces the full length, so the client sees an unfinished download during
    // the pause. For a body of 100 bytes and a value of 10, 10 bytes go out now and 90 after the
    // release.
    if (answer.HoldAfterBytes >= 0) {
        AConnection.Send(response + answer.Body.left(answer.HoldAfterBytes));
        WaitForRelease();
        AConnection.Send(answer.Body.mid(answer.HoldAfterBytes));
        return;
    }
    AConnection.Send(response + answer.Body);
}

QByteArray MakeTilePng(const QColor& AColor, int ASize)
{
    // A format with an alpha channel, so that a transparent colour survives into the PNG.
    QImage image(ASize, ASize, QImage::Format_ARGB32);
    image.fill(AColor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
