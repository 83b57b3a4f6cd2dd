// The main window's one message dispatch. Messages come only from this
// process: element and window parameters are references to its objects, and
// a message that carries a position or a text is sent, so that its pointer is
// valid during the call.
#include "FMain.h"

LRESULT TFormMain::HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg)
    {
    case UM_REDRAWMAP:
        if (FContext.Map)
            FContext.Map->update();
        return 0;
    case UM_CENTERMAP:
        // wParam: the sender's TLatLon, valid during the call.
        if (wParam != 0 && FContext.Map)
            FContext.Map->SetMapCenter(*reinterpret_cast<const TLatLon*>(wParam));
        return 0;
    case UM_LOADMAPDATA:
        CompleteStartup();
        return 0;
    case UM_APPLYNEWOPTIONS:
        FOptions->UMApplyNewOptions();
        return 0;
    case UM_LOADSTATICDATA:
        UMLoadStaticData();
        return 0;
    case UM_ALERTDELETE:
        FAlerts->UMAlertDelete(wParam);
        return 0;
    case UM_TRIGGERALERT:
        FAlerts->UMTriggerAlert(lParam);
        return 0;
    case UM_EDITALERT:
        FAlerts->UMEditAlert(wParam, lParam);
        return 0;
    case UM_ALERTNEW:
        return FAlerts->UMAlertNew();
    case UM_PROPERTIES:
        return FRecords->UMProperties(wParam, lParam);
    case UM_SEARCHDB:
        return FRecords->UMSearchDB(wParam);
    case UM_NEWAIRPORT:
    case UM_DATABASENEW:
    case UM_DATABASEOPEN:
    case UM_DATABASESAVE:
    case UM_DATABASESAVEAS:
        FDatabase->HandleMessage(Msg);
        return 0;
    case UM_SHOWFORMNOTIFY:
    case UM_TRACKSAVE:
    case UM_TRACKLOAD:
    case UM_MAPCTRLDEBUGMESSAGE:
        FWindowCommands->HandleMessage(Msg, wParam, lParam);
        return 0;
    case UM_UPDATENETWORK:
        FNetworks->UMUpdateNetwork(reinterpret_cast<TOnlineATCNetwork*>(wParam));
        return 0;
    case UM_PLANUPDATED:
    case UM_PLANSAVEAS:
    case UM_PLANOPEN:
    case UM_PLANNEW:
    case UM_PLANIMPORT:
    case UM_PLANEXTERNALLYCHANGED:
    case UM_TOUROPEN:
    case UM_TOURINSERTPLAN:
    case UM_SHOWPLANCIRCLES:
    case UM_NEWWAYPOINTATCENTER: {
        LRESULT result = 0;
        FPlans->HandleMessage(Msg, wParam, lParam, result);
        return result;
    }
    case UM_SIMCONNECT:
    case UM_FLIGHTSIMCONNECT:
    case UM_FLIGHTSIMCONNECTED:
    case UM_UPDATECURRENTPOSITION:
    case UM_ASYNCGETAIRPORTWEATHER: {
        LRESULT result = 0;
        FSimLink->HandleMessage(Msg, wParam, lParam, result);
        return result;
    }
    default:
        // The plan, tour, alert, search, property, option, simulator, network,
        // track and database messages are answered by the windows that send
        // them, which this version does not have yet.
        return 0;
    }
}
