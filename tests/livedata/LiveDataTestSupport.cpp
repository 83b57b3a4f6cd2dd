/*
 * Supplies the live-data tests with fixture texts, airports and FIR lists, and with a window that
 * records network updates. A TTestNavData saves the NavData and FIRList pointers, points both at
 * its own members and puts the old ones back when destroyed, so nested objects must end in reverse
 * order. HandleMessage fills the list that WaitForUpdates watches while it runs the event loop.
 */
#include "LiveDataTestSupport.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

QString LiveFixtureText(const QString& AName)
{
    QFile file(testsupport::FixturePath(QStringLiteral("livedata/") + AName));
    // A fixture that can't be opened gives a null string, not a failure of its own.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

INodePtr TestAirport(const QString& AID, double ALat, double ALon, const QString& ACity, const QString& ACountry)
{
    INodePtr airport = NewNode(QStringLiteral("Airport"), ntElement);
    airport->SetAttr("ID", AID);
    airport->SetAttr("Name", AID + QStringLiteral(" airport"));
    airport->SetAttr("City", ACity);
    airport->SetAttr("Country", ACountry);
    // Seventeen significant digits bring a double back unchanged from text.
    airport->SetAttr("Lat", QString::number(ALat, 'g', 17));
    airport->SetAttr("Lon", QString::number(ALon, 'g', 17));
    return airport;
}

TTestNavData::TTestNavData() : FSavedData(NavData), FSavedFIRs(FIRList)
{
    NavData = &Data;
    FIRList = &FIRs;
}

TTestNavData::~TTestNavData()
{
    NavData = FSavedData;
    FIRList = FSavedFIRs;
}

void TTestNavData::AddAirport(const QString& AID, double ALat, double ALon, const QString& ACity,
                              const QString& ACountry)
{
    Data.AddAirport(TestAirport(AID, ALat, ALon, ACity, ACountry));
}

void TTestNavData::AddFIRs(const QByteArray& AFirListText)
{
    QBuffer buffer;
    buffer.setData(AFirListText);
    buffer.open(QIODevice::ReadOnly);
    FIRs.LoadFIRList(buffer);
}

LRESULT TNetworkWindow::HandleMessage(unsigned Msg, WPARAM wParam, LPARAM)
{
    if (Msg == UM_UPDATENETWORK)
        Updates.append(wParam);
    return 0;
}

bool TNetworkWindow::WaitForUpdates(int ACount, int ATimeoutMs)
{
    return QTest::qWaitFor([&] { return Updates.size() >= ACount; }, ATimeoutMs);
}
