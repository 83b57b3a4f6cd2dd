#pragma once
// Helpers of the live-traffic tests: fixture texts, a navigation database
// and FIR list made the program's globals for one test, and a window that
// records the messages and notifications of the networks.
#include "common/TestSupport.h"
#include "foundation/CorDOM.h"
#include "foundation/MapTypes.h"
#include "navdb/UFlightInfoRegions.h"
#include "navdb/UNavData.h"
#include "platform/UMessages.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The text of tests/data/livedata/<name> (UTF-8).
QString LiveFixtureText(const QString& AName);

// An airport as the database holds one.
INodePtr TestAirport(const QString& AID, double ALat, double ALon, const QString& ACity = QString(),
                     const QString& ACountry = QString());

// NavData and FIRList for the length of one test.
class TTestNavData
{
public:
    TTestNavData();
    ~TTestNavData();
    TTestNavData(const TTestNavData&) = delete;
    TTestNavData& operator=(const TTestNavData&) = delete;

    void AddAirport(const QString& AID, double ALat, double ALon, const QString& ACity = QString(),
                    const QString& ACountry = QString());
    // "ICAO:name:country:lat:lon:vector" lines of a FIR list.
    void AddFIRs(const QByteArray& AFirListText);

    TNavData Data;
    TFlightInfoRegionList FIRs;

private:
    TNavData* FSavedData;
    TFlightInfoRegionList* FSavedFIRs;
};

// A window that receives UM_UPDATENETWORK: it records the networks whose
// updates arrived and counts the notifications run on it.
class TNetworkWindow : public TMessageReceiver<QObject>
{
public:
    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM lParam) override;
    // Runs the event loop until ACount updates arrived; false after ATimeoutMs.
    bool WaitForUpdates(int ACount, int ATimeoutMs = 15000);

    QList<WPARAM> Updates;
    int Notified = 0;
};
