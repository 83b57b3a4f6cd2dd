#pragma once
// The window-message layer. Windows of the program talk to each other with
// numbered private messages (the UM_... constants below, whose numbers are part
// of the contract between the main window, the live-data services and the
// dialogs). A message is posted as a custom QEvent to a receiver, or sent and
// answered at once on the main thread. Messages never leave the process.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr unsigned WM_USER = 1024;
constexpr unsigned WM_APP = 0x8000;

constexpr unsigned UM_REDRAWMAP = 1025;
constexpr unsigned UM_CENTERMAP = 1027;
constexpr unsigned UM_LOADMAPDATA = 1028;
constexpr unsigned UM_SIMCONNECT = 1029;
constexpr unsigned UM_PLANUPDATED = 1030;
constexpr unsigned UM_PLANSAVEAS = 1031;
constexpr unsigned UM_PLANOPEN = 1032;
constexpr unsigned UM_PLANNEW = 1033;
constexpr unsigned UM_PLANIMPORT = 1034;
constexpr unsigned UM_PLANEXTERNALLYCHANGED = 1035;
constexpr unsigned UM_TOUROPEN = 1036;
constexpr unsigned UM_TOURINSERTPLAN = 1037;
constexpr unsigned UM_TRIGGERALERT = 1038;
constexpr unsigned UM_EDITALERT = 1039;
constexpr unsigned UM_ALERTNEW = 1040;
constexpr unsigned UM_ALERTDELETE = 1041;
constexpr unsigned UM_SEARCHDB = 1042;
constexpr unsigned UM_PROPERTIES = 1043;
constexpr unsigned UM_SHOWFORMNOTIFY = 1045;
constexpr unsigned UM_APPLYNEWOPTIONS = 1046;
constexpr unsigned UM_FLIGHTSIMCONNECT = 1047;
constexpr unsigned UM_FLIGHTSIMCONNECTED = 1048;
constexpr unsigned UM_UPDATECURRENTPOSITION = 1050;
constexpr unsigned UM_SHOWPLANCIRCLES = 1051;
constexpr unsigned UM_NEWWAYPOINTATCENTER = 1052;
constexpr unsigned UM_UPDATENETWORK = 1053;
constexpr unsigned UM_LOADSTATICDATA = 1054;
constexpr unsigned UM_TRACKSAVE = 1055;
constexpr unsigned UM_TRACKLOAD = 1056;
constexpr unsigned UM_NEWAIRPORT = 1075;
constexpr unsigned UM_DATABASENEW = 1085;
constexpr unsigned UM_DATABASEOPEN = 1086;
constexpr unsigned UM_DATABASESAVE = 1087;
constexpr unsigned UM_DATABASESAVEAS = 1088;
constexpr unsigned UM_ASYNCGETAIRPORTWEATHER = 1095;
// A debug text for the debug window: wParam points to a zero-terminated
// UTF-16 text valid during the call (sent); lParam 1 appends it to the last
// line, 0 makes it a new line.
constexpr unsigned UM_MAPCTRLDEBUGMESSAGE = 1101;
// Sent to the flight-track window only; shares its number with UM_REDRAWMAP.
constexpr unsigned WM_UPDATETRACK = 1025;
constexpr unsigned UM_TERMINALCHARTS = WM_APP + 0x310;

// The wParam of UM_SHOWFORMNOTIFY: which tool window was shown or destroyed.
constexpr WPARAM FORMID_FLIGHTPLAN = 1001;
constexpr WPARAM FORMID_ALERTS = 1002;
constexpr WPARAM FORMID_DATABASE = 1003;
constexpr WPARAM FORMID_ATCLIST = 1004;
constexpr WPARAM FORMID_PILOTLIST = 1005;

// Implemented by every object that receives messages: one dispatch method per
// window, switching on the message number.
class IMessageHandler
{
public:
    virtual ~IMessageHandler() = default;
    virtual LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) = 0;
};

// The event that carries a posted message.
class TMessageEvent : public QEvent
{
public:
    TMessageEvent(unsigned AMsg, WPARAM AWParam, LPARAM ALParam);
    static QEvent::Type EventType();

    const unsigned Msg;
    const WPARAM WParam;
    const LPARAM LParam;
};

// Delivers a TMessageEvent to its handler; a receiver's event() override calls
// it first and returns true when it handled the event. TMessageReceiver below
// does this for any QObject class.
bool DeliverMessageEvent(QEvent* Event, IMessageHandler* Handler);

// Mixes message handling into a QObject or QWidget class:
//   class TFormMain : public TMessageReceiver<QMainWindow> { LRESULT HandleMessage(...) override; };
template <class Base>
class TMessageReceiver : public Base, public IMessageHandler
{
public:
    using Base::Base;

protected:
    bool event(QEvent* Event) override
    {
        if (DeliverMessageEvent(Event, this))
            return true;
        return Base::event(Event);
    }
};

// Queues a message for Target; safe from any thread. A message to a receiver
// that is gone (null, or destroyed before the event is delivered) is dropped.
// Returns false when the message could not be queued.
bool PostMessage(const QPointer<QObject>& Target, unsigned Msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Dispatches a message at once and returns the handler's result. On the main
// thread the handler runs directly; from another thread the call blocks until
// the main thread has run it. Returns 0 when the target is gone or handles no
// messages.
LRESULT SendMessage(const QPointer<QObject>& Target, unsigned Msg, WPARAM wParam = 0, LPARAM lParam = 0);
