// The simulator link's line protocol as the client library reads it: the
// target plays the simulator over a loopback connection, the library's own
// entry points (compiled into the target) open a session with one data
// definition and request, and the input is what the simulator sends. Any
// bytes end in exactly one quit record, last; every record's size is the
// size handed over and covers its kind's fields. The line pieces of the
// protocol round-trip on their own.
//
// Input: byte 0 picks the request flags (bits 0-1) and whether the target
// greets first (bit 2); byte 1 the types of the definition's three datums;
// the rest is the simulator's side of the connection.
#include "FuzzSupport.h"
#include "platform/SimConnectTypes.h"
#include "platform/simconnect/SimLinkProtocol.h"

#include <QDir>
#include <QFileInfo>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
HRESULT SimConnect_Open(HANDLE* phSimConnect, const char* szName, HWND hWnd, DWORD UserEventWin32,
                        HANDLE hEventHandle, DWORD ConfigIndex);
HRESULT SimConnect_Close(HANDLE hSimConnect);
HRESULT SimConnect_AddToDataDefinition(HANDLE hSimConnect, DWORD DefineID, const char* DatumName,
                                       const char* UnitsName, DWORD DatumType, float fEpsilon, DWORD DatumID);
HRESULT SimConnect_RequestDataOnSimObject(HANDLE hSimConnect, DWORD RequestID, DWORD DefineID, DWORD ObjectID,
                                          DWORD Period, DWORD Flags, DWORD origin, DWORD interval, DWORD limit);
HRESULT SimConnect_CallDispatch(HANDLE hSimConnect, DispatchProc pfcnDispatch, void* pContext);
}

namespace {

// The simulator's listening socket, on a port of its own, named by entry 0
// of a SimConnect.cfg in a documents folder of the target's own, where the
// library looks after the current folder (which libFuzzer needs for its
// corpus).
int Listener()
{
    static const int listener = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        FuzzCheck(s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(s, 4) == 0 &&
                      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0,
                  "no loopback listener");
        const QString config = FuzzTempFile("config");
        const QString folder = FuzzTempFile("documents");
        QDir().mkpath(config);
        QDir().mkpath(folder);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        FuzzCheck(FuzzWriteFile(config + QStringLiteral("/user-dirs.dirs"),
                                "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(folder) + "\"\n"),
                  "no user-dirs.dirs");
        FuzzCheck(FuzzWriteFile(folder + QStringLiteral("/SimConnect.cfg"),
                                QByteArray("[SimConnect]\nProtocol=IPv4\nAddress=127.0.0.1\nPort=") +
                                    QByteArray::number(ntohs(address.sin_port)) + '\n'),
                  "no SimConnect.cfg");
        return s;
    }();
    return listener;
}

struct TReceived
{
    std::vector<std::vector<unsigned char>> Records;
    bool Quit = false;
};

void Receive(SIMCONNECT_RECV* AData, DWORD ASize, void* AContext)
{
    auto& received = *static_cast<TReceived*>(AContext);
    FuzzCheck(!received.Quit, "a record after the quit record");
    FuzzCheck(ASize >= sizeof(SIMCONNECT_RECV) && AData->dwSize == ASize, "a record's size is not its own");
    std::size_t least = sizeof(SIMCONNECT_RECV);
    switch (AData->dwID) {
    case SIMCONNECT_RECV_ID_OPEN:
        least = sizeof(SIMCONNECT_RECV_OPEN);
        break;
    case SIMCONNECT_RECV_ID_EXCEPTION:
        least = sizeof(SIMCONNECT_RECV_EXCEPTION);
        break;
    case SIMCONNECT_RECV_ID_SIMOBJECT_DATA:
        least = offsetof(SIMCONNECT_RECV_SIMOBJECT_DATA, dwData) + 4;
        break;
    case SIMCONNECT_RECV_ID_WEATHER_OBSERVATION:
        least = offsetof(SIMCONNECT_RECV_WEATHER_OBSERVATION, szMetar) + 1;
        break;
    case SIMCONNECT_RECV_ID_QUIT:
        received.Quit = true;
        break;
    default:
        FuzzCheck(false, "a record of an unknown kind");
    }
    FuzzCheck(ASize >= least, "a record shorter than its kind");
    const auto* bytes = reinterpret_cast<const unsigned char*>(AData);
    received.Records.emplace_back(bytes, bytes + ASize);
}

void SendAll(int ASocket, const std::uint8_t* AData, std::size_t ASize)
{
    while (ASize > 0) {
        const ssize_t n = ::send(ASocket, AData, ASize, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the library has stopped reading
        AData += n;
        ASize -= std::size_t(n);
    }
}

// The pieces of the protocol: fields join back to their line, numbers that
// read are written to texts that read back the same.
void CheckLinePieces(const std::uint8_t* AData, std::size_t ASize)
{
    simlink::TLineBuffer buffer;
    buffer.Append(reinterpret_cast<const char*>(AData), ASize);
    std::string line;
    while (buffer.NextLine(line)) {
        const std::vector<std::string_view> fields = simlink::SplitFields(line);
        std::vector<std::string> texts(fields.begin(), fields.end());
        FuzzCheck(simlink::JoinLine(texts) == line + '\n', "fields do not join to their line");
        for (const std::string_view field : fields) {
            double number = 0;
            double back = 0;
            if (simlink::ParseDouble(field, number))
                FuzzCheck(simlink::ParseDouble(simlink::FormatDouble(number), back) && back == number,
                          "a number does not read back");
            std::uint32_t count = 0, countBack = 0;
            if (simlink::ParseUInt32(field, count))
                FuzzCheck(simlink::ParseUInt32(simlink::FormatUInt(count), countBack) && countBack == count,
                          "an integer does not read back");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 2)
        return 0;
    CheckLinePieces(AData + 2, ASize - 2);
    const int listener = Listener();
    HANDLE handle = nullptr;
    FuzzCheck(SimConnect_Open(&handle, "fuzz", nullptr, 0, nullptr, 0) == S_OK, "the session does not open");
    const int peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    FuzzCheck(peer >= 0, "the library did not connect");
    // Three datums of the types byte 1 picks (every type the library knows).
    static const DWORD types[] = {SIMCONNECT_DATATYPE_INT32,    SIMCONNECT_DATATYPE_INT64,
                                  SIMCONNECT_DATATYPE_FLOAT32,  SIMCONNECT_DATATYPE_FLOAT64,
                                  SIMCONNECT_DATATYPE_STRING8,  SIMCONNECT_DATATYPE_STRING32,
                                  SIMCONNECT_DATATYPE_STRING64, SIMCONNECT_DATATYPE_STRING260};
    const char* const names[] = {"PLANE LATITUDE", "TITLE", "PLANE ALTITUDE"};
    for (DWORD d = 0; d < 3; ++d)
        FuzzCheck(SimConnect_AddToDataDefinition(handle, 1, names[d], "degrees", types[(AData[1] >> (3 * d)) & 7],
                                                 0.5f, d) == S_OK,
                  "a datum is refused");
    FuzzCheck(SimConnect_RequestDataOnSimObject(handle, 7, 1, 0, SIMCONNECT_PERIOD_SECOND, AData[0] & 3, 0, 0, 0) ==
                  S_OK,
              "the request is refused");
    if (AData[0] & 4)
        SendAll(peer, reinterpret_cast<const std::uint8_t*>("WELCOME\t1\tFuzz\n"), 15);
    SendAll(peer, AData + 2, ASize - 2);
    ::shutdown(peer, SHUT_WR);

    TReceived received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!received.Quit) {
        FuzzCheck(SimConnect_CallDispatch(handle, &Receive, &received) == S_OK, "dispatch failed");
        FuzzCheck(std::chrono::steady_clock::now() < deadline, "the session did not end");
        if (!received.Quit)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    FuzzCheck(SimConnect_Close(handle) == S_OK, "the session does not close");
    ::close(peer);
    return 0;
}
