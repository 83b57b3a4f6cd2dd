// SimConnect.so: the program's simulator client library. It implements the
// six entry points the program calls over the line protocol of PROTOCOL.md
// (beside this file) and exports the other names of the client interface as
// stubs that answer E_NOTIMPL.
//
// One session = one TCP connection and one reader thread. The reader turns
// the simulator's lines into binary records (platform/SimConnectTypes.h),
// queues them and tells the client through its SIMCONNECT_WINDOW; the
// client's thread takes them with SimConnect_CallDispatch.
#include "SimLinkConfig.h"
#include "SimLinkProtocol.h"
#include "platform/SimConnectTypes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Exports a function under its plain C name, also when the build hides symbols by default, so that
// a client can look it up by name in the loaded library.
#define SIMCONNECT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Bounds the memory while the client does not dispatch; QueueLocked makes room once it is reached.
constexpr std::size_t MaxQueuedRecords = 4096;
// Counts for each address that ConnectTo tries, so a host with two silent addresses can take 6
// seconds.
constexpr int ConnectTimeoutMs = 3000;

// A record as the client sees it: DWORD-aligned bytes.
struct TRecord
{
    // Held as DWORDs so that the bytes are aligned for the cast in Dispatch. Size is the exact
    // byte count and can be up to 3 less than the storage: 22 bytes take 6 words.
    std::vector<DWORD> Words;
    DWORD Size = 0;
    DWORD Kind() const { return Words.size() > 2 ? Words[2] : 0; }
};

// Builds a record front to back: three header DWORDs (size, version, kind), then the payload the
// caller puts in. Finish writes the real size over the zero put first, so it has to come last.
class TRecordWriter
{
public:
    explicit TRecordWriter(DWORD AKind)
    {
        Put(DWORD(0));
        Put(SIMCONNECT_RECV_VERSION);
        Put(AKind);
    }
    void Put(DWORD AValue) { PutBytes(&AValue, sizeof AValue); }
    void PutBytes(const void* AData, std::size_t ACount)
    {
        const std::size_t at = FBytes.size();
        FBytes.resize(at + ACount);
        // memcpy must not get a null pointer, even for 0 bytes, so an empty piece is skipped.
        if (ACount > 0)
            std::memcpy(FBytes.data() + at, AData, ACount);
    }
    // A text in a field of AField bytes, cut to AField - 1 and NUL-padded.
    void PutText(const std::string& AText, std::size_t AField)
    {
        // AField must be at least 1, as AField - 1 would wrap at 0. In a field of 8, "ABCDEFGHIJ"
        // keeps ABCDEFG and one NUL, and "AB" gets six NULs.
        const std::size_t n = std::min(AText.size(), AField - 1);
        PutBytes(AText.data(), n);
        FBytes.resize(FBytes.size() + AField - n, 0);
    }
    TRecord Finish()
    {
        TRecord record;
        record.Size = DWORD(FBytes.size());
        std::memcpy(FBytes.data(), &record.Size, sizeof record.Size);
        // Rounds up to whole words; the padding is zero and not counted in Size.
        record.Words.resize((FBytes.size() + 3) / 4, 0);
        std::memcpy(record.Words.data(), FBytes.data(), FBytes.size());
        return record;
    }

private:
    std::vector<unsigned char> FBytes;
};

// The bytes of a value of a data type: 0 for a type the library does not know.
std::size_t TypeSize(DWORD AType)
{
    switch (AType) {
    case SIMCONNECT_DATATYPE_INT32:
    case SIMCONNECT_DATATYPE_FLOAT32:
        return 4;
    case SIMCONNECT_DATATYPE_INT64:
    case SIMCONNECT_DATATYPE_FLOAT64:
        return 8;
    case SIMCONNECT_DATATYPE_STRING8:
        return 8;
    case SIMCONNECT_DATATYPE_STRING32:
        return 32;
    case SIMCONNECT_DATATYPE_STRING64:
        return 64;
    case SIMCONNECT_DATATYPE_STRING128:
        return 128;
    case SIMCONNECT_DATATYPE_STRING256:
        return 256;
    case SIMCONNECT_DATATYPE_STRING260:
        return 260;
    default:
        return 0;
    }
}

bool IsTextType(DWORD AType)
{
    // True for the whole range of numbers between the two constants; a number in it that has no
    // size does not get here, because AddDatum refuses it.
    return AType >= SIMCONNECT_DATATYPE_STRING8 && AType <= SIMCONNECT_DATATYPE_STRING260;
}

// One value of a data definition. Its name and unit are only passed on to the simulator and not
// kept; Epsilon matters for numbers, not for texts.
struct TDatum
{
    DWORD Id = 0;
    DWORD Type = 0;
    float Epsilon = 0;
};

// The datum's type decides which member counts: Text for the text types, Number for the others,
// integers included.
struct TValue
{
    double Number = 0;
    std::string Text;
};

// What the client asked for under one request id, plus what it was last told. Last takes only
// values that went into a record, which makes it the base of the CHANGED comparison.
struct TRequest
{
    DWORD DefineId = 0;
    DWORD ObjectId = 0;
    DWORD Flags = 0;
    bool Sent = false;            // a record went out since the request was made
    std::map<DWORD, TValue> Last; // by datum id: the values of the last record
};

// Cuts the fraction and holds the result within T, since converting an out-of-range double to an
// integer is undefined. For 32 bits, -3.7 gives -3 and 3e9 gives 2147483647. For 64 bits the upper
// limit becomes 2^63 as a double, which the >= still catches.
template <typename T> T Saturated(double AValue)
{
    const double v = std::trunc(AValue);
    if (v <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return T(v);
}

// Two sides work on a session: the client's calls and the reader thread. FMutex covers the
// definitions, requests and queue, FSendMutex the lines going out, FCloseMutex the shutdown. The
// methods here do not hold FMutex and FSendMutex together, so there is no lock order to keep
// between them; new code should leave it so.
class TSession
{
public:
    TSession(int ASocket, const SIMCONNECT_WINDOW* AWindow, DWORD AUserMessage)
        : FSocket(ASocket), FUserMessage(AUserMessage)
    {
        // The struct is copied, so the client's own may go, but what Context points to is used
        // until the reader ends. Without a window Post stays null, and the client has to call
        // SimConnect_CallDispatch unprompted.
        if (AWindow)
            FWindow = *AWindow;
    }
    ~TSession() { Close(); }

    // Separate from the constructor so that SimConnect_Open can send HELLO first and give up
    // without a thread to join. The thread uses this object until Close has joined it.
    void Start()
    {
        FReader = std::thread([this] { ReadLoop(); });
    }

    // Sends BYE, ends the connection and waits for the reader.
    void Close()
    {
        // Of two callers closing at once, the second waits here, then finds FSocket at -1 and
        // returns. The reader thread, and so the window's Post, must not call this: the join would
        // wait for itself.
        std::lock_guard closeLock(FCloseMutex);
        if (FSocket < 0)
            return;
        // Set before the shutdown, so that the reader, woken by it, sees the flag in EndSession
        // and queues no QUIT record.
        FClosing = true;
        Send({"BYE"});
        ::shutdown(FSocket, SHUT_RDWR);
        // The descriptor is closed only after the join; earlier, its number could be given out
        // again while the reader still receives on it. A session whose HELLO failed has no thread,
        // hence the test.
        if (FReader.joinable())
            FReader.join();
        ::close(FSocket);
        FSocket = -1;
    }

    HRESULT AddDatum(DWORD ADefineId, const char* AName, const char* AUnit, DWORD AType, float AEpsilon,
                     DWORD ADatumId)
    {
        // All arguments are checked before anything is stored or sent. A type without a size is
        // refused here, so HandleData can count on a known type in each datum.
        if (!AName || !*AName || !simlink::IsFieldText(AName) || (AUnit && !simlink::IsFieldText(AUnit)) ||
            TypeSize(AType) == 0 || !std::isfinite(AEpsilon))
            return E_INVALIDARG;
        {
            std::lock_guard lock(FMutex);
            std::vector<TDatum>& datums = FDefinitions[ADefineId];
            // Without an id the datum gets the count so far: the third one of a definition gets 2.
            // The loop below then checks that number like one the client chose.
            if (ADatumId == SIMCONNECT_UNUSED)
                ADatumId = DWORD(datums.size());
            for (const TDatum& d : datums)
                if (d.Id == ADatumId)
                    return E_INVALIDARG;
            // A negative epsilon becomes 0, with which the smallest difference is a change.
            datums.push_back({ADatumId, AType, std::max(0.0f, AEpsilon)});
        }
        return Send({"DEFINE", simlink::FormatUInt(ADefineId), simlink::FormatUInt(ADatumId),
                     simlink::FormatUInt(AType), AName, AUnit ? AUnit : ""});
    }

    // The request is stored before its line goes out, because the reader may get the first DATA
    // before Send returns, and it drops data of requests it does not find.
    HRESULT Request(DWORD ARequestId, DWORD ADefineId, DWORD AObjectId, DWORD APeriod, DWORD AFlags)
    {
        if (APeriod > SIMCONNECT_PERIOD_SECOND)
            return E_INVALIDARG;
        {
            std::lock_guard lock(FMutex);
            if (FDefinitions.find(ADefineId) == FDefinitions.end())
                return E_INVALIDARG;
            // NEVER stops a request; another period replaces it as a whole. With Sent false and
            // Last empty again, the values of the next DATA all count as changed.
            if (APeriod == SIMCONNECT_PERIOD_NEVER)
                FRequests.erase(ARequestId);
            else
                FRequests[ARequestId] = TRequest{ADefineId, AObjectId, AFlags, false, {}};
        }
        return Send({"REQUEST", simlink::FormatUInt(ARequestId), simlink::FormatUInt(ADefineId),
                     simlink::FormatUInt(AObjectId), simlink::FormatUInt(APeriod)});
    }

    HRESULT Weather(DWORD ARequestId, const char* AStation)
    {
        if (!AStation || !simlink::IsStationCode(AStation))
            return E_INVALIDARG;
        return Send({"WEATHER", simlink::FormatUInt(ARequestId), AStation});
    }

    void Dispatch(DispatchProc AProc, void* AContext)
    {
        std::deque<TRecord> records;
        {
            std::lock_guard lock(FMutex);
            // Takes the whole queue in one step and then calls the client without the lock, so
            // that the callback can itself add data or make requests, which lock FMutex. The
            // emptied queue also makes the next record notify again.
            records.swap(FQueue);
        }
        // The records belong to this call, so the client has to copy what it needs after the
        // callback.
        for (TRecord& record : records)
            AProc(reinterpret_cast<SIMCONNECT_RECV*>(record.Words.data()), record.Size, AContext);
    }

    HRESULT Send(const std::vector<std::string>& AFields)
    {
        const std::string line = simlink::JoinLine(AFields);
        // One lock for the whole line, so that lines of different threads do not mix when send
        // takes only part of the bytes.
        std::lock_guard lock(FSendMutex);
        if (FSocket < 0 || FEnded)
            return E_FAIL;
        std::size_t sent = 0;
        while (sent < line.size()) {
            // MSG_NOSIGNAL turns a write to a broken connection into an error instead of a
            // SIGPIPE, which by default ends the program. The send time-out set in ConnectTo also
            // shows up here, as E_FAIL.
            const ssize_t n = ::send(FSocket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return E_FAIL;
            sent += std::size_t(n);
        }
        return S_OK;
    }

private:
    void ReadLoop()
    {
        simlink::TLineBuffer buffer;
        char chunk[8192];
        std::string line;
        while (true) {
            // Blocks until bytes come, the simulator closes the connection (0) or Close shuts the
            // socket down; only an interrupted call is repeated.
            const ssize_t n = ::recv(FSocket, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            buffer.Append(chunk, std::size_t(n));
            bool goOn = true;
            // TCP keeps no line limits: a chunk can end inside a line or hold several, so the
            // buffer collects them and the complete lines are handled before the next recv.
            while (goOn && buffer.NextLine(line))
                goOn = HandleLine(line);
            if (!goOn || buffer.Overflow())
                break;
        }
        // Each way out of the loop leads here, so a lost connection reaches the client just as a
        // QUIT line does.
        EndSession();
    }

    // False ends the session: the simulator quit or broke the protocol.
    bool HandleLine(const std::string& ALine)
    {
        const std::vector<std::string_view> f = simlink::SplitFields(ALine);
        if (!FWelcomed) {
            // The first line has to be WELCOME with version 1 and a text; another one, even DATA,
            // ends the session. So the client gets the OPEN record before any data or weather.
            if (f.size() != 3 || f[0] != "WELCOME" || f[1] != "1" || !simlink::IsFieldText(f[2]))
                return false;
            FWelcomed = true;
            TRecordWriter w(SIMCONNECT_RECV_ID_OPEN);
            // The text takes a fixed 256 bytes after the 12-byte header, so the version stands at
            // byte 268 however long the text is.
            w.PutText(std::string(f[2]), 256);
            w.Put(DWORD(simlink::ProtocolVersion));
            Queue(w.Finish());
            return true;
        }
        if (f[0] == "DATA")
            return HandleData(f);
        if (f[0] == "METAR") {
            std::uint32_t request = 0;
            if (f.size() != 4 || !simlink::ParseUInt32(f[1], request) || !simlink::IsStationCode(f[2]))
                return false;
            TRecordWriter w(SIMCONNECT_RECV_ID_WEATHER_OBSERVATION);
            w.Put(request);
            // The field is one byte longer than the text, so nothing is cut and a NUL follows: 5
            // characters make a record of 12 + 4 + 6 = 22 bytes.
            w.PutText(std::string(f[3]), f[3].size() + 1);
            Queue(w.Finish());
            return true;
        }
        if (f[0] == "NOMETAR") {
            std::uint32_t request = 0;
            if (f.size() != 3 || !simlink::ParseUInt32(f[1], request) || !simlink::IsStationCode(f[2]))
                return false;
            // A station without an observation is answered with an exception record. It carries
            // the request id, by which the client can match it to its question, but not the
            // station.
            TRecordWriter w(SIMCONNECT_RECV_ID_EXCEPTION);
            w.Put(DWORD(1));
            w.Put(request);
            Queue(w.Finish());
            return true;
        }
        return false; // QUIT, and anything unknown, ends the session
    }

    bool HandleData(const std::vector<std::string_view>& f)
    {
        std::uint32_t requestId = 0, defineId = 0, objectId = 0;
        // Four fixed fields, then pairs of datum id and value: 8 fields hold two pairs, 7 break
        // the protocol. The returns of false all come before Last and Sent change, so a bad line
        // leaves no half-updated request.
        if (f.size() < 4 || (f.size() - 4) % 2 != 0 || !simlink::ParseUInt32(f[1], requestId) ||
            !simlink::ParseUInt32(f[2], defineId) || !simlink::ParseUInt32(f[3], objectId))
            return false;
        // Held to the end, so that a client call can neither replace the request nor grow the
        // definition while references and pointers into them are in use.
        std::lock_guard lock(FMutex);
        auto request = FRequests.find(requestId);
        if (request == FRequests.end())
            return true; // stopped since: the values come too late
        TRequest& r = request->second;
        const auto definition = FDefinitions.find(defineId);
        if (defineId != r.DefineId || definition == FDefinitions.end())
            return false;
        const std::vector<TDatum>& datums = definition->second;
        std::map<DWORD, TValue> values;
        for (std::size_t i = 4; i < f.size(); i += 2) {
            std::uint32_t datumId = 0;
            // An id given twice, or one the definition lacks, ends the session and not just this
            // line.
            if (!simlink::ParseUInt32(f[i], datumId) || values.count(datumId))
                return false;
            const auto datum =
                std::find_if(datums.begin(), datums.end(), [&](const TDatum& d) { return d.Id == datumId; });
            if (datum == datums.end())
                return false;
            TValue value;
            if (IsTextType(datum->Type)) {
                value.Text = std::string(f[i + 1]);
            } else if (!simlink::ParseDouble(f[i + 1], value.Number)) {
                return false;
            }
            values[datumId] = value;
        }
        // The values in definition order; with CHANGED only those that moved.
        const bool changedOnly = r.Flags & SIMCONNECT_DATA_REQUEST_FLAG_CHANGED;
        const bool tagged = r.Flags & SIMCONNECT_DATA_REQUEST_FLAG_TAGGED;
        std::vector<const TDatum*> included;
        for (const TDatum& d : datums) {
            const auto v = values.find(d.Id);
            if (v == values.end())
                continue;
            const auto last = r.Last.find(d.Id);
            // Until a first record went out each value counts as changed, and later so does a
            // datum that was not sent before.
            bool changed = !r.Sent || last == r.Last.end();
            // Compared with the value last sent, not last received, so a slow drift adds up: with
            // epsilon 0.5 and 10 sent, 10.4 is held back and 10.6 goes out.
            if (!changed)
                changed = IsTextType(d.Type) ? v->second.Text != last->second.Text
                                             : std::fabs(v->second.Number - last->second.Number) > d.Epsilon;
            if (changedOnly && !changed)
                continue;
            included.push_back(&d);
        }
        // Nothing moved, or the line held no pairs: no record, and the session goes on.
        if (included.empty())
            return true;
        if (!tagged) {
            // Untagged values stand in definition order: all of them or none.
            if (values.size() != datums.size())
                return true;
            // One changed value brings all of them along, as the client can tell untagged values
            // only by position. The counts agree and the ids are unique and known, so each datum
            // has its value.
            included.clear();
            for (const TDatum& d : datums)
                included.push_back(&d);
        }
        // Seven DWORDs follow the 12-byte header, so the values begin at byte 40. They are packed
        // without padding: one tagged FLOAT64 has its id at 40 and its value at 44, and the record
        // is 52 bytes long.
        TRecordWriter w(SIMCONNECT_RECV_ID_SIMOBJECT_DATA);
        w.Put(requestId);
        w.Put(objectId);
        w.Put(defineId);
        w.Put(r.Flags);
        w.Put(DWORD(1)); // entry number
        w.Put(DWORD(1)); // out of
        w.Put(DWORD(included.size()));
        for (const TDatum* d : included) {
            const TValue& v = values[d->Id];
            if (tagged)
                w.Put(d->Id);
            switch (d->Type) {
            case SIMCONNECT_DATATYPE_INT32: {
                const std::int32_t x = Saturated<std::int32_t>(v.Number);
                w.PutBytes(&x, sizeof x);
                break;
            }
            case SIMCONNECT_DATATYPE_INT64: {
                const std::int64_t x = Saturated<std::int64_t>(v.Number);
                w.PutBytes(&x, sizeof x);
                break;
            }
            case SIMCONNECT_DATATYPE_FLOAT32: {
                // Clamped first, because converting a double beyond the float range is undefined.
                const float x = float(std::clamp(v.Number, -double(FLT_MAX), double(FLT_MAX)));
                w.PutBytes(&x, sizeof x);
                break;
            }
            case SIMCONNECT_DATATYPE_FLOAT64:
                w.PutBytes(&v.Number, sizeof v.Number);
                break;
            // Only the text types are left here. Each fills its fixed field, so a STRING8 shows at
            // most 7 characters.
            default:
                w.PutText(v.Text, TypeSize(d->Type));
                break;
            }
            r.Last[d->Id] = v;
        }
        r.Sent = true;
        // FMutex is held since the request was looked up; Queue would lock it a second time, which
        // a std::mutex does not allow.
        QueueLocked(w.Finish());
        return true;
    }

    void Queue(TRecord ARecord)
    {
        std::unique_lock lock(FMutex);
        QueueLocked(std::move(ARecord));
    }

    // With FMutex held. The notification goes out once the queue became
    // non-empty; the client drains all of it at each notification.
    void QueueLocked(TRecord ARecord)
    {
        // A full queue gives up its oldest data record, so that the open, weather and exception
        // records stay as long as there is data to drop; only without any does the front one go.
        // The new record gets in either way.
        if (FQueue.size() >= MaxQueuedRecords) {
            auto data = std::find_if(FQueue.begin(), FQueue.end(), [](const TRecord& r) {
                return r.Kind() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA;
            });
            FQueue.erase(data != FQueue.end() ? data : FQueue.begin());
        }
        const bool wasEmpty = FQueue.empty();
        FQueue.push_back(std::move(ARecord));
        // Runs on the reader thread with FMutex held, so Post has to pass the message on and
        // return; one that dispatched at once would wait for this same lock.
        if (wasEmpty && FWindow.Post)
            FWindow.Post(FWindow.Context, FUserMessage);
    }

    // The simulator went: record 3, unless the client itself is closing.
    void EndSession()
    {
        if (FClosing)
            return;
        {
            std::lock_guard sendLock(FSendMutex);
            // From here on Send fails at once, but the handle stays valid and the queued records
            // can still be fetched, QUIT as the last. The client has to close the handle to free
            // the socket.
            FEnded = true;
        }
        TRecordWriter w(SIMCONNECT_RECV_ID_QUIT);
        Queue(w.Finish());
    }

    // Owned by the session from the constructor on; -1 once closed.
    int FSocket;
    SIMCONNECT_WINDOW FWindow{nullptr, nullptr};
    DWORD FUserMessage;
    std::thread FReader;
    std::mutex FCloseMutex;
    // Atomic, because the closing thread sets it and the reader tests it without a common lock.
    std::atomic<bool> FClosing = false;
    std::mutex FSendMutex;
    bool FEnded = false; // guarded by FSendMutex
    std::mutex FMutex;   // guards what follows
    std::deque<TRecord> FQueue;
    std::map<DWORD, std::vector<TDatum>> FDefinitions;
    std::map<DWORD, TRequest> FRequests;
    bool FWelcomed = false; // the reader's own
};

// The open sessions by handle value: a handle that is not here is refused.
// When the library is unloaded (or the program ends), the sessions still
// open are closed before the registry goes, so that no reader thread runs on
// in unmapped code.
struct TSessionRegistry
{
    std::mutex Mutex;
    std::map<std::uintptr_t, std::shared_ptr<TSession>> Sessions;
    // Starts at 1, so that no handle is null, and only counts up, so that a closed handle does not
    // come to mean a newer session.
    std::uintptr_t NextHandle = 1;

    ~TSessionRegistry()
    {
        // The sessions are moved out and let go without Mutex, since closing waits for a reader
        // thread. Dropping the last reference runs the session's destructor, which closes it.
        std::map<std::uintptr_t, std::shared_ptr<TSession>> open;
        {
            std::lock_guard lock(Mutex);
            open.swap(Sessions);
        }
        open.clear();
    }
} GRegistry;

// Hands out a shared reference, so a session that another thread closes meanwhile stays in memory
// until the caller lets go of it. Null for an unknown handle.
std::shared_ptr<TSession> FindSession(HANDLE AHandle)
{
    std::lock_guard lock(GRegistry.Mutex);
    const auto s = GRegistry.Sessions.find(reinterpret_cast<std::uintptr_t>(AHandle));
    return s == GRegistry.Sessions.end() ? nullptr : s->second;
}

// Connects with a time-out; -1 on failure.
int ConnectTo(const simlink::TEndpoint& AEndpoint)
{
    addrinfo hints{};
    hints.ai_family = AEndpoint.Family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(AEndpoint.Port);
    if (::getaddrinfo(AEndpoint.Address.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int result = -1;
    // Tries the addresses in the order the resolver gives them and keeps the first that connects.
    for (addrinfo* a = found; a && result < 0; a = a->ai_next) {
        // SOCK_CLOEXEC keeps the connection from being inherited by programs that the client
        // starts.
        const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (s < 0)
            continue;
        // Non-blocking only for the connect, so that poll can limit the wait. The saved flags come
        // back after success, since ReadLoop and Send count on a blocking socket.
        const int flags = ::fcntl(s, F_GETFL, 0);
        ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
        int rc = ::connect(s, a->ai_addr, a->ai_addrlen);
        if (rc < 0 && errno == EINPROGRESS) {
            pollfd p{s, POLLOUT, 0};
            // poll also returns 1 for a refused connection, so SO_ERROR below has the last word; 0
            // means that the time ran out.
            rc = ::poll(&p, 1, ConnectTimeoutMs) == 1 ? 0 : -1;
            int error = 0;
            socklen_t len = sizeof error;
            if (rc == 0 && (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) < 0 || error != 0))
                rc = -1;
        }
        if (rc == 0) {
            ::fcntl(s, F_SETFL, flags);
            // Short lines go out at once instead of waiting to be joined with later ones.
            const int one = 1;
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // Limits how long a send can block when the simulator stops reading, which matters for
            // Close too, as it sends BYE.
            timeval timeout{5, 0};
            ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            result = s;
        } else {
            ::close(s);
        }
    }
    ::freeaddrinfo(found);
    return result;
}

} // namespace

// S_OK means that the connection stands and HELLO went out; the simulator's WELCOME comes later,
// as the OPEN record. On failure the client's handle is left null.
SIMCONNECT_EXPORT HRESULT SimConnect_Open(HANDLE* phSimConnect, const char* szName, HWND hWnd,
                                          DWORD UserEventWin32, HANDLE /*hEventHandle*/, DWORD ConfigIndex)
{
    if (!phSimConnect)
        return E_INVALIDARG;
    *phSimConnect = nullptr;
    simlink::TEndpoint endpoint;
    if (!simlink::FindEndpoint(ConfigIndex, endpoint))
        return E_INVALIDARG;
    const int s = ConnectTo(endpoint);
    if (s < 0)
        return E_FAIL;
    std::string name = szName ? szName : "";
    // Tabs and line breaks become blanks, one for one, so that the name stays a single field of a
    // single line.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    // The session owns the socket from here, so the early return below closes it through the
    // destructor.
    auto session = std::make_shared<TSession>(s, hWnd, UserEventWin32);
    if (session->Send({"HELLO", "1", name}) < 0)
        return E_FAIL;
    session->Start();
    std::lock_guard lock(GRegistry.Mutex);
    const std::uintptr_t handle = GRegistry.NextHandle++;
    GRegistry.Sessions[handle] = session;
    *phSimConnect = reinterpret_cast<HANDLE>(handle);
    return S_OK;
}

SIMCONNECT_EXPORT HRESULT SimConnect_Close(HANDLE hSimConnect)
{
    std::shared_ptr<TSession> session;
    {
        std::lock_guard lock(GRegistry.Mutex);
        const auto s = GRegistry.Sessions.find(reinterpret_cast<std::uintptr_t>(hSimConnect));
        if (s == GRegistry.Sessions.end())
            return E_FAIL;
        session = s->second;
        GRegistry.Sessions.erase(s);
    }
    // Done outside the registry's lock, because it waits for the reader; calls on other sessions
    // go on meanwhile. A second close of the same handle fails at the lookup.
    session->Close();
    return S_OK;
}

SIMCONNECT_EXPORT HRESULT SimConnect_AddToDataDefinition(HANDLE hSimConnect, DWORD DefineID,
                                                         const char* DatumName, const char* UnitsName,
                                                         DWORD DatumType, float fEpsilon, DWORD DatumID)
{
    const auto session = FindSession(hSimConnect);
    // An unknown or closed handle gives E_FAIL before the other arguments are looked at.
    return session ? session->AddDatum(DefineID, DatumName, UnitsName, DatumType, fEpsilon, DatumID) : E_FAIL;
}

// The origin, interval and limit are accepted and ignored; they are not sent to the simulator.
SIMCONNECT_EXPORT HRESULT SimConnect_RequestDataOnSimObject(HANDLE hSimConnect, DWORD RequestID,
                                                            DWORD DefineID, DWORD ObjectID, DWORD Period,
                                                            DWORD Flags, DWORD /*origin*/, DWORD /*interval*/,
                                                            DWORD /*limit*/)
{
    const auto session = FindSession(hSimConnect);
    return session ? session->Request(RequestID, DefineID, ObjectID, Period, Flags) : E_FAIL;
}

SIMCONNECT_EXPORT HRESULT SimConnect_CallDispatch(HANDLE hSimConnect, DispatchProc pfcnDispatch,
                                                  void* pContext)
{
    if (!pfcnDispatch)
        return E_INVALIDARG;
    // This reference keeps the session alive through the dispatch, even when the callback closes
    // the handle.
    const auto session = FindSession(hSimConnect);
    if (!session)
        return E_FAIL;
    // An empty queue is no error: the callback is not called and the answer is S_OK.
    session->Dispatch(pfcnDispatch, pContext);
    return S_OK;
}

SIMCONNECT_EXPORT HRESULT SimConnect_WeatherRequestObservationAtStation(HANDLE hSimConnect, DWORD RequestID,
                                                                        const char* szICAO)
{
    const auto session = FindSession(hSimConnect);
    // S_OK only says that the question was sent. The answer comes by dispatch under RequestID, as
    // an observation or as an exception record.
    return session ? session->Weather(RequestID, szICAO) : E_FAIL;
}

// The rest of the client interface: present so that a client finds every
// name, and answering that they are not implemented.
#define SIMCONNECT_STUB(name)                                                                                \
    SIMCONNECT_EXPORT HRESULT name(HANDLE)                                                                   \
    {                                                                                                        \
        return E_NOTIMPL;                                                                                    \
    }
// Each stub ignores its handle, so even an unknown one gets E_NOTIMPL. A name that gets a real
// body has to leave this list, or it would be defined twice.
SIMCONNECT_STUB(SimConnect_AddClientEventToNotificationGroup)
SIMCONNECT_STUB(SimConnect_AddToClientDataDefinition)
SIMCONNECT_STUB(SimConnect_AICreateEnrouteATCAircraft)
SIMCONNECT_STUB(SimConnect_AICreateNonATCAircraft)
SIMCONNECT_STUB(SimConnect_AICreateParkedATCAircraft)
SIMCONNECT_STUB(SimConnect_AICreateSimulatedObject)
SIMCONNECT_STUB(SimConnect_AIReleaseControl)
SIMCONNECT_STUB(SimConnect_AIRemoveObject)
SIMCONNECT_STUB(SimConnect_AISetAircraftFlightPlan)
SIMCONNECT_STUB(SimConnect_CameraSetRelative6DOF)
SIMCONNECT_STUB(SimConnect_ClearClientDataDefinition)
SIMCONNECT_STUB(SimConnect_ClearDataDefinition)
SIMCONNECT_STUB(SimConnect_ClearInputGroup)
SIMCONNECT_STUB(SimConnect_CreateClientData)
SIMCONNECT_STUB(SimConnect_ExecuteMissionAction)
SIMCONNECT_STUB(SimConnect_FlightLoad)
SIMCONNECT_STUB(SimConnect_FlightPlanLoad)
SIMCONNECT_STUB(SimConnect_FlightSave)
SIMCONNECT_STUB(SimConnect_GetLastSentPacketID)
SIMCONNECT_STUB(SimConnect_GetNextDispatch)
SIMCONNECT_STUB(SimConnect_InsertString)
SIMCONNECT_STUB(SimConnect_MapClientDataNameToID)
SIMCONNECT_STUB(SimConnect_MapClientEventToSimEvent)
SIMCONNECT_STUB(SimConnect_MapInputEventToClientEvent)
SIMCONNECT_STUB(SimConnect_MenuAddItem)
SIMCONNECT_STUB(SimConnect_MenuAddSubItem)
SIMCONNECT_STUB(SimConnect_MenuDeleteItem)
SIMCONNECT_STUB(SimConnect_MenuDeleteSubItem)
SIMCONNECT_STUB(SimConnect_RemoveClientEvent)
SIMCONNECT_STUB(SimConnect_RemoveInputEvent)
SIMCONNECT_STUB(SimConnect_RequestClientData)
SIMCONNECT_STUB(SimConnect_RequestDataOnSimObjectType)
SIMCONNECT_STUB(SimConnect_RequestReservedKey)
SIMCONNECT_STUB(SimConnect_RequestResponseTimes)
SIMCONNECT_STUB(SimConnect_RequestSystemState)
SIMCONNECT_STUB(SimConnect_RetrieveString)
SIMCONNECT_STUB(SimConnect_SetClientData)
SIMCONNECT_STUB(SimConnect_SetDataOnSimObject)
SIMCONNECT_STUB(SimConnect_SetInputGroupPriority)
SIMCONNECT_STUB(SimConnect_SetInputGroupState)
SIMCONNECT_STUB(SimConnect_SetNotificationGroupPriority)
SIMCONNECT_STUB(SimConnect_SetSystemEventState)
SIMCONNECT_STUB(SimConnect_SetSystemState)
SIMCONNECT_STUB(SimConnect_SubscribeToSystemEvent)
SIMCONNECT_STUB(SimConnect_TransmitClientEvent)
SIMCONNECT_STUB(SimConnect_UnsubscribeFromSystemEvent)
SIMCONNECT_STUB(SimConnect_WeatherCreateStation)
SIMCONNECT_STUB(SimConnect_WeatherCreateThermal)
SIMCONNECT_STUB(SimConnect_WeatherRemoveStation)
SIMCONNECT_STUB(SimConnect_WeatherRemoveThermal)
SIMCONNECT_STUB(SimConnect_WeatherRequestCloudState)
SIMCONNECT_STUB(SimConnect_WeatherRequestInterpolatedObservation)
SIMCONNECT_STUB(SimConnect_WeatherRequestObservationAtNearestStation)
SIMCONNECT_STUB(SimConnect_WeatherSetDynamicUpdateRate)
SIMCONNECT_STUB(SimConnect_WeatherSetModeCustom)
SIMCONNECT_STUB(SimConnect_WeatherSetModeGlobal)
SIMCONNECT_STUB(SimConnect_WeatherSetModeServer)
SIMCONNECT_STUB(SimConnect_WeatherSetModeTheme)
SIMCONNECT_STUB(SimConnect_WeatherSetObservation)
