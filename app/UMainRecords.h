#pragma once
// The record property windows: one window per navigation record, FIR,
// pilot or controller, brought to the front when asked for again.
#include "UMainContext.h"

#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "platform/UMessages.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QAction;
class TOnlineATCNetwork;
class QWidget;

class TMainRecords
{
public:
    explicit TMainRecords(TMainContext& AContext);
    // Closes the chart service of the airport windows (waiting up to 3 s).
    ~TMainRecords();

    // Opens the window of a record for UM_PROPERTIES: AOpen is called with
    // the element and the parent form (never null) and answers the message's
    // result. Each window's kind registers itself by the element's name
    // (compared without case: "Airport", "VOR", "Pilot", ...).
    using TPropertyOpener = std::function<LRESULT(const INodePtr& AElement, QWidget* AParent)>;
    void RegisterPropertyKind(const QString& AElementName, TPropertyOpener AOpen);
    // The same for the FIR objects that come with wParam 0 (lParam the FIR).
    using TFIROpener = std::function<LRESULT(LPARAM AFIR)>;
    void RegisterFIRKind(TFIROpener AOpen);

    // UM_PROPERTIES (wParam the element or 0, lParam the parent form, or with
    // wParam 0 a FIR object). An element of a kind no window shows raises.
    LRESULT UMProperties(WPARAM wParam, LPARAM lParam);

    // True, after raising it, when a window for AKey is open.
    bool FocusPropertyWindow(const void* AKey);
    // Keeps ADialog as the window of AKey, centred on AParent (the main
    // window when null), and shows it.
    void ShowPropertyWindow(const void* AKey, QWidget* ADialog, QWidget* AParent);
    // The open property windows, keyed by their record.
    QHash<const void*, QPointer<QWidget>> FPropertyWindows;

    // The airport's window (brought to the front when open), over AParent,
    // with ARunwayEnd selected when given.
    void EditAirportProperties(const INodePtr& AAirport, QWidget* AParent, const INodePtr& ARunwayEnd);
    // The airport's window on its Charts page, the approaches of ARunwayEnd
    // (when given) selected.
    void ShowAirportCharts(const INodePtr& AAirport, const INodePtr& ARunwayEnd);

    // The database search: asks for a text (pre-filled from AModalResult's
    // "Text"), lists what the database holds of it, modal as a pick into
    // AModalResult when given, and centres the map on a single result.
    void SearchMap(const INodePtr& AModalResult);
    // UM_SEARCHDB (wParam a search element or 0).
    LRESULT UMSearchDB(WPARAM wParam);
    void CmdMapPrevSearchResultsExecute();
    // How the search text is asked for: true with the text on OK. Tests put
    // their own answer in.
    using TSearchTextInput = std::function<bool(QWidget* AParent, QString& AText)>;
    TSearchTextInput SearchTextInput;

    // The objects within ADistance NM of the point (airports and VORs within
    // at least 5 NM), with the pilots and controllers of ANet when given, in
    // the search results window; an information box when there are none.
    void GetMapNearest(const TLatLon& ALatLon, double ADistance, TOnlineATCNetwork* ANet);
    // Closes the windows of navigation records, whose elements go with the
    // database; FIR, pilot and controller windows stay.
    void CloseDatabasePropertyWindows();

    // "Previous Search Results..." in the Database menu.
    void CreateRecordCommands();
    QAction* CmdMapPrevSearchResults = nullptr;

    // Answers to the hub: UM_PROPERTIES, UM_SEARCHDB.

private:
    TMainContext& FContext;
    QHash<QString, TPropertyOpener> FOpeners;
    TFIROpener FFIROpener;
};
