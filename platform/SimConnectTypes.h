#pragma once
// The types of the simulator client library as this program and its own
// library (SimConnect.so, built from platform/simconnect) share them: the
// handle, the result codes, the received records with their byte layout and
// the notification by which the library says that records wait.
//
// The record layouts are those of our line protocol's client side
// (platform/simconnect/PROTOCOL.md): every record begins with SIMCONNECT_RECV
// and its dwSize counts all of its bytes. Plain C++, no Qt: the library
// includes it too.
#include <cstddef>
#include <cstdint>

using DWORD = std::uint32_t;
using HRESULT = std::int32_t;
using HANDLE = void*;

// Results: negative means failure.
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001u);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);

// The configuration index that means "the simulator on this computer".
constexpr DWORD SIMCONNECT_OPEN_CONFIGINDEX_LOCAL = DWORD(-1);
// The user's aircraft as a simulation object.
constexpr DWORD SIMCONNECT_OBJECT_ID_USER = 0;
// "No datum id given": the library numbers the datums of a definition itself.
constexpr DWORD SIMCONNECT_UNUSED = DWORD(-1);
// Where the library finds a simulator when no configuration entry says
// otherwise: this computer at an unprivileged port.
constexpr const char* SIMCONNECT_DEFAULT_ADDRESS = "127.0.0.1";
constexpr int SIMCONNECT_DEFAULT_PORT = 50500;

enum SIMCONNECT_DATATYPE : DWORD
{
    SIMCONNECT_DATATYPE_INVALID = 0,
    SIMCONNECT_DATATYPE_INT32 = 1,
    SIMCONNECT_DATATYPE_INT64 = 2,
    SIMCONNECT_DATATYPE_FLOAT32 = 3,
    SIMCONNECT_DATATYPE_FLOAT64 = 4,
    SIMCONNECT_DATATYPE_STRING8 = 5,
    SIMCONNECT_DATATYPE_STRING32 = 6,
    SIMCONNECT_DATATYPE_STRING64 = 7,
    SIMCONNECT_DATATYPE_STRING128 = 8,
    SIMCONNECT_DATATYPE_STRING256 = 9,
    SIMCONNECT_DATATYPE_STRING260 = 10,
};

enum SIMCONNECT_PERIOD : DWORD
{
    SIMCONNECT_PERIOD_NEVER = 0,
    SIMCONNECT_PERIOD_ONCE = 1,
    SIMCONNECT_PERIOD_VISUAL_FRAME = 2,
    SIMCONNECT_PERIOD_SIM_FRAME = 3,
    SIMCONNECT_PERIOD_SECOND = 4,
};

// Flags of a data request: only values that changed by more than their
// epsilon, and each value preceded by its datum id.
constexpr DWORD SIMCONNECT_DATA_REQUEST_FLAG_CHANGED = 1;
constexpr DWORD SIMCONNECT_DATA_REQUEST_FLAG_TAGGED = 2;

enum SIMCONNECT_RECV_ID : DWORD
{
    SIMCONNECT_RECV_ID_NULL = 0,
    SIMCONNECT_RECV_ID_EXCEPTION = 1,
    SIMCONNECT_RECV_ID_OPEN = 2,
    SIMCONNECT_RECV_ID_QUIT = 3,
    SIMCONNECT_RECV_ID_SIMOBJECT_DATA = 8,
    SIMCONNECT_RECV_ID_WEATHER_OBSERVATION = 10,
};

// The version written in every record's dwVersion.
constexpr DWORD SIMCONNECT_RECV_VERSION = 1;

// The head of every record.
struct SIMCONNECT_RECV
{
    DWORD dwSize;    // bytes of the whole record
    DWORD dwVersion; // SIMCONNECT_RECV_VERSION
    DWORD dwID;      // SIMCONNECT_RECV_ID
};
using PSIMCONNECT_RECV = SIMCONNECT_RECV*;

// Each kind below begins with the same three fields as the head (plain
// structs, so that their offsets are fixed); a client reads the head and
// then the record of its kind at the same address.
#define SIMCONNECT_RECV_HEAD                                                                                 \
    DWORD dwSize;                                                                                            \
    DWORD dwVersion;                                                                                         \
    DWORD dwID

// Kind 1: a request the simulator refused (a weather station it does not know).
struct SIMCONNECT_RECV_EXCEPTION
{
    SIMCONNECT_RECV_HEAD;
    DWORD dwException; // 1: the station is unknown
    DWORD dwSendID;    // the request id
};

// Kind 2: the simulator accepted the session.
struct SIMCONNECT_RECV_OPEN
{
    SIMCONNECT_RECV_HEAD;
    char szApplicationName[256]; // the simulator's name, NUL-terminated
    DWORD dwProtocolVersion;
};

// Kind 3 is the bare head: the simulator ended the session.

// Kind 8: values of a data definition. The values start at byte 40: with the
// tagged flag, each is a DWORD datum id followed by the value; otherwise the
// values of every datum in definition order. Numbers are little-endian
// machine values; strings fill their fixed size, NUL-padded.
struct SIMCONNECT_RECV_SIMOBJECT_DATA
{
    SIMCONNECT_RECV_HEAD;
    DWORD dwRequestID;   // byte 12
    DWORD dwObjectID;    // byte 16
    DWORD dwDefineID;    // byte 20
    DWORD dwFlags;       // byte 24
    DWORD dwentrynumber; // byte 28
    DWORD dwoutof;       // byte 32
    DWORD dwDefineCount; // byte 36: the number of values
    DWORD dwData;        // byte 40: the first four bytes of the values
};

// Kind 10: a METAR from byte 16, NUL-terminated.
struct SIMCONNECT_RECV_WEATHER_OBSERVATION
{
    SIMCONNECT_RECV_HEAD;
    DWORD dwRequestID; // byte 12
    char szMetar[4];   // byte 16 on
};

static_assert(sizeof(SIMCONNECT_RECV) == 12);
static_assert(offsetof(SIMCONNECT_RECV_SIMOBJECT_DATA, dwDefineCount) == 36);
static_assert(offsetof(SIMCONNECT_RECV_SIMOBJECT_DATA, dwData) == 40);
static_assert(offsetof(SIMCONNECT_RECV_WEATHER_OBSERVATION, szMetar) == 16);
#undef SIMCONNECT_RECV_HEAD

// How the library tells its client that records wait: the window argument
// of SimConnect_Open points to one of these; the library copies it and calls
// Post(Context, UserEventWin32) from its reader thread. The client turns
// that into its own message (the program posts UM_SIMCONNECT).
struct SIMCONNECT_WINDOW
{
    void (*Post)(void* AContext, DWORD AUserMessage);
    void* Context;
};
using HWND = const SIMCONNECT_WINDOW*;

// The callback of SimConnect_CallDispatch: one call per waiting record; the
// record is valid during the call only.
using DispatchProc = void (*)(SIMCONNECT_RECV* pData, DWORD cbData, void* pContext);
