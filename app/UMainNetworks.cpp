// The online networks in the main window: the Networks box, refreshing,
// the area feed kept fresh by the live data's 1000 ms timer with its
// back-off and daily quota, the status panel and the network data files.
#include "UMainNetworks.h"

#include "FMain.h"
#include "UMainLiveData.h"
#include "UMainToolbar.h"
#include "UMainView.h"

#include "dialogs/FATCList.h"
#include "dialogs/FPilotList.h"
#include "dialogs/MMain.h"
#include "foundation/UAnsiCodePage.h"
#include "foundation/UConfig.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "livedata/UOnlineNetworks.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

const QString Global = QStringLiteral("Global");
// Turns angles into nautical miles in SphereDistance; one degree of arc comes to about 60.04 NM.
constexpr double SphereRadiusNM = 3440.07;

TMainNetworks::TSaveFileFunc SaveFileFunc;
TMainNetworks::TOpenFilesFunc OpenFilesFunc;

TMainNetworks::TTickCountFunc TickCountFunc;

// Milliseconds of a monotonic clock (or of the test's).
quint64 TickCount()
{
    // An installed clock replaces the real one entirely. Times kept for the feed are compared with
    // later calls, so changing the clock while a feed runs mixes two time scales.
    if (TickCountFunc)
        return TickCountFunc();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return quint64(clock.elapsed());
}

QString UtcText(TDateTime ATime, const QString& AFormat)
{
    return QDateTimeFromDateTime(ATime, Qt::UTC).toString(AFormat);
}

// A network whose locator is a path, not an address: it is read from its
// file and never downloaded.
bool LocatorIsFile(const TOnlineATCNetwork& ANet)
{
    // Surrounding spaces and letter case are ignored. Whatever does not begin with one of the two
    // web prefixes counts as a file, an empty locator included.
    const QString locator = ANet.NetworkLocator().trimmed();
    return !locator.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
           !locator.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
}

// The first line a save writes: "; Saved at yyyy/mm/dd hh:mm:ss UTC by ".
bool IsSavedHeader(const QString& ALine)
{
    // Must match the beginning of the header that SaveNetworkData builds; change both together.
    // The program's name and version after "by" are not compared, so a header written under
    // another version is recognised too.
    static const QRegularExpression header(
        QStringLiteral("^; Saved at \\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} UTC by "));
    return header.match(ALine).hasMatch();
}

} // namespace

// ---------------------------------------------------------------------------
// The rules of the area feed

int AdsbRules::NextBackoffSeconds(int APreviousSeconds, int ARetryAfterSeconds)
{
    // The first failure waits 30 s, then 60, 120, 240, 480 and 600. A longer wait asked for by the
    // server wins even over the 600 limit: 900 gives 900. Doubling in 64 bits avoids overflow for
    // a large previous value.
    const int wait = std::max(ARetryAfterSeconds, 30);
    const int doubled = int(std::min<qint64>(2 * qint64(std::max(APreviousSeconds, 0)), 600));
    return std::max(wait, doubled);
}

int AdsbRules::ClampMaxRadius(int AOptionValue)
{
    // An option of 5 becomes 10 and one of 300 becomes 250.
    return std::clamp(AOptionValue, 10, 250);
}

int AdsbRules::RefreshInterval(int AOptionValue)
{
    // Only a lower limit: 2 becomes 5, while a long interval is kept as it is.
    return std::max(AOptionValue, 5);
}

bool AdsbRules::QuotaStops(int AQuotaRemaining)
{
    // A negative figure means the number of remaining requests is not known and never stops the
    // feed. From 0 to 5 it stops, which leaves a few requests for asking by hand.
    return AQuotaRemaining >= 0 && AQuotaRemaining <= 5;
}

// Returns why a request is due, or an empty string when it is not. The text also goes into the log
// line of AdsbStartQuery.
QString AdsbRules::DueReason(int AAgeSeconds, int AInterval, bool AViewKnown, const TLatLon& ALastCenter,
                             double ALastRadius, const TLatLon& ANewCenter, double ANewRadius)
{
    if (AAgeSeconds >= AInterval)
        return QStringLiteral("the refresh time");
    // A moved view may ask early, but not before a third of the interval and never before 5 s.
    // With an interval of 90 that is 30 s; with 10 the third is 3, so 5 s applies.
    const int minimum = std::max(AInterval / 3, 5);
    if (AAgeSeconds < minimum || !AViewKnown)
        return QString();
    // Small moves are ignored: after a request with radius 100, the centre must shift by more than
    // 25 NM or the radius change by more than 25 NM.
    const double quarter = ALastRadius / 4;
    if (SphereDistance(ALastCenter, ANewCenter, SphereRadiusNM) > quarter ||
        std::abs(ANewRadius - ALastRadius) > quarter)
        return QStringLiteral("the view changed");
    return QString();
}

// ---------------------------------------------------------------------------

TMainNetworks::TMainNetworks(TMainContext& AContext, TMainLayers& ALayers, TMainStaticData& AStaticData,
                             TMainLiveData& ALiveData, TMainToolbar& AToolbar, TMainView& AView)
    : FContext(AContext), FLayers(ALayers), FStaticData(AStaticData), FLiveData(ALiveData), FToolbar(AToolbar),
      FView(AView)
{
    // The timer belongs to the live data; this class only listens. The form is the connection's
    // context, so ticks stop reaching this object once the form is destroyed.
    QTimer* timer = FLiveData.AdsbTimer();
    QObject::connect(timer, &QTimer::timeout, &FContext.Form, [this] { AdsbTimerTick(); });
    timer->start();
}

TMainNetworks::~TMainNetworks() = default;

void TMainNetworks::SetFileDialogFuncs(TSaveFileFunc ASave, TOpenFilesFunc AOpen)
{
    // An empty function brings the ordinary file dialog back.
    SaveFileFunc = std::move(ASave);
    OpenFilesFunc = std::move(AOpen);
}

void TMainNetworks::SetTickCountFunc(TTickCountFunc AFunc)
{
    TickCountFunc = std::move(AFunc);
}

// Creates the Network menu and the network box. Until it has run FLstNetworks is null, which most
// methods here check, while LstNetworksChange relies on both the box and the refresh command.
void TMainNetworks::CreateNetworkCommands()
{
    QMenu* menu = FContext.Menu(QStringLiteral("Network"));
    auto add = [this, menu](const char* AName, const QString& ACaption, auto AHandler) {
        QAction* action = menu->addAction(ACaption);
        action->setObjectName(QString::fromLatin1(AName));
        QObject::connect(action, &QAction::triggered, &FContext.Form, AHandler);
        FContext.AddToTable(action);
        return action;
    };
    QAction* refresh = add("CmdNetworkGetData", QStringLiteral("Refresh Network Data"),
                           [this] { CmdNetworkGetDataExecute(); });
    refresh->setToolTip(QStringLiteral("Request Network Data"));
    // Checked means that a request is running; NetworkRequestDone takes the mark away. The button
    // stays disabled until FillNetworkList finds a network.
    refresh->setCheckable(true);
    refresh->setEnabled(false);
    refresh->setProperty(ImageIndexProperty, 16);
    menu->addSeparator();
    add("CmdNetworkSaveDataAs", QStringLiteral("Save Network Data As..."), [this] { CmdNetworkSaveDataAsExecute(); });
    add("CmdNetworkOpenData", QStringLiteral("Open Network Data File..."), [this] { CmdNetworkOpenDataExecute(); });
    menu->addSeparator();
    add("CmdClearDataSingleNetwork", QStringLiteral("Clear Data for Single Network"),
        [this] { CmdClearDataSingleNetworkExecute(); });
    add("CmdClearDataAllNetworks", QStringLiteral("Clear All Network Data"),
        [this] { CmdClearDataAllNetworksExecute(); });
    menu->addSeparator();
    // The lists open on the tab of the network chosen in the box.
    add("CmdShowATCList", QStringLiteral("List of Connected ATC..."), [this] {
        // The list may fail to open, and without a box there is no tab to choose, so both are
        // tested before SelectTab.
        if (TFormATCList* list = TFormATCList::CreateAndShow(FContext.Parent()); list && FLstNetworks)
            list->SelectTab(FLstNetworks->currentIndex());
    });
    add("CmdShowPilotList", QStringLiteral("List of Connected Pilots..."), [this] {
        if (TFormPilotList* list = TFormPilotList::CreateAndShow(FContext.Parent()); list && FLstNetworks)
            list->SelectTab(FLstNetworks->currentIndex());
    });

    // The box and its refresh button end the toolbar.
    QToolBar* bar = FToolbar.ToolBar();
    bar->addSeparator();
    FLstNetworks = new QComboBox(bar);
    FLstNetworks->setObjectName(QStringLiteral("LstNetworks"));
    FLstNetworks->setToolTip(QStringLiteral("Online ATC networks"));
    FLstNetworks->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bar->addWidget(FLstNetworks);
    bar->addAction(refresh);
    QObject::connect(FLstNetworks, &QComboBox::currentIndexChanged, &FContext.Form, [this] { LstNetworksChange(); });
}

TOnlineATCNetwork* TMainNetworks::ItemNetwork(int AIndex) const
{
    if (!FLstNetworks || AIndex < 0 || AIndex >= FLstNetworks->count())
        return nullptr;
    // The item holds a plain pointer stored as void*, so the cast is right only because
    // FillNetworkList and OpenNetworkFile both store a TOnlineATCNetwork*. The range check turns
    // the box's -1 for "no selection" into null.
    return static_cast<TOnlineATCNetwork*>(FLstNetworks->itemData(AIndex).value<void*>());
}

// Compares pointers, not names, so two networks with the same name stay distinct. A null network
// or a missing box gives -1.
int TMainNetworks::ItemIndexOf(const TOnlineATCNetwork* ANet) const
{
    if (!FLstNetworks || !ANet)
        return -1;
    for (int i = 0; i < FLstNetworks->count(); ++i)
        if (ItemNetwork(i) == ANet)
            return i;
    return -1;
}

// Adds the registry's networks to the box and chooses the first. Items are appended without
// clearing, so the box should be empty when this runs.
void TMainNetworks::FillNetworkList()
{
    if (!FLstNetworks || !OnlineATCWorld)
        return;
    // Adding to an empty box already selects an item. With signals blocked, LstNetworksChange does
    // not run while the box is being filled, so the button is enabled and labelled by hand below.
    const QSignalBlocker quiet(FLstNetworks);
    for (int i = 0; i < OnlineATCWorld->Count(); ++i)
    {
        TOnlineATCNetwork* net = OnlineATCWorld->GetNetwork(i);
        FLstNetworks->addItem(net->NetworkName(), QVariant::fromValue<void*>(net));
    }
    if (FLstNetworks->count() > 0)
    {
        FLstNetworks->setCurrentIndex(0);
        if (QAction* refresh = FContext.Command(QStringLiteral("CmdNetworkGetData")))
        {
            refresh->setEnabled(true);
            refresh->setToolTip(QStringLiteral("Request ") + ItemNetwork(0)->NetworkName() + QStringLiteral(" data"));
        }
    }
}

void TMainNetworks::Redraw() const
{
    // update() only schedules a paint, so calling this several times in one action is cheap.
    if (FContext.Map)
        FContext.Map->update();
}

// Options are kept per network: a network called Abc and the suffix ".AutoRefresh" give the key
// "Abc.AutoRefresh" in the Global section.
QString TMainNetworks::GlobalOption(const TOnlineATCNetwork* ANet, const char* ASuffix) const
{
    return ANet->NetworkName() + QLatin1String(ASuffix);
}

void TMainNetworks::LstNetworksChange()
{
    QAction* refresh = FContext.Command(QStringLiteral("CmdNetworkGetData"));
    // The state for "no network" is set first, so the early return below leaves a disabled button
    // and an empty panel.
    refresh->setEnabled(false);
    refresh->setToolTip(QStringLiteral("Request network data"));
    UpdateNetworkStatus(nullptr);
    Redraw();
    TOnlineATCNetwork* net = ItemNetwork(FLstNetworks->currentIndex());
    if (!net)
        return;
    // Another network's area feed ends as soon as the user leaves it. Choosing the feed's own
    // network again does not interrupt it.
    if (FAdsbNet && FAdsbNet != net)
        AdsbStop();
    UpdateNetworkStatus(net);
    refresh->setEnabled(true);
    refresh->setToolTip(QStringLiteral("Request ") + net->NetworkName() + QStringLiteral(" data"));
}

void TMainNetworks::CmdNetworkGetDataExecute()
{
    TOnlineATCNetwork* net = FLstNetworks ? ItemNetwork(FLstNetworks->currentIndex()) : nullptr;
    QAction* refresh = FContext.Command(QStringLiteral("CmdNetworkGetData"));
    if (!net)
    {
        // The click has already checked the button, so it must be unchecked when there is nothing
        // to ask.
        refresh->setChecked(false);
        return;
    }
    refresh->setChecked(true);
    refresh->setEnabled(false);
    // The answer can come after the window is gone. The guarded pointer is then null and the
    // notice does nothing, instead of using a destroyed object.
    const QPointer<QObject> form(&FContext.Form);
    auto done = [this, form] {
        if (form)
            NetworkRequestDone();
    };
    if (net->AreaFeed())
    {
        // From here on AdsbTimerTick repeats the request for this network. Clearing the back-off
        // lets a request by hand go out at once, even during a waiting time after an error.
        FAdsbNet = net;
        FAdsbBackoffSeconds = 0;
        FAdsbBackoffUntil = 0;
        AdsbStartQuery(net, done, QStringLiteral("Get Data"));
        return;
    }
    // A network read from its file is read again, never downloaded; the
    // reload ends before Update returns and calls no notice.
    if (LocatorIsFile(*net))
        net->SetLiveNetwork(false);
    net->Update(done);
    // The button is released here for a file, since no notice will do it.
    if (!net->LiveNetwork())
        NetworkRequestDone();
}

void TMainNetworks::NetworkRequestDone()
{
    if (QAction* refresh = FContext.Command(QStringLiteral("CmdNetworkGetData")))
    {
        refresh->setChecked(false);
        refresh->setEnabled(true);
    }
}

// Works out the circle to ask for: the centre of the view and a radius between 10 NM and the
// network's own limit. False means there is no map or its centre does not lie on the globe.
bool TMainNetworks::AdsbViewArea(TOnlineATCNetwork* ANet, double& ALat, double& ALon, double& ARadius) const
{
    const int r0 =
        AdsbRules::ClampMaxRadius(Config->ReadInt(Global, GlobalOption(ANet, ".MaxRadiusNM"), 250, true));
    ARadius = r0;
    TWorldMapGL* map = FContext.Map;
    if (!map)
        return false;
    const int cx = map->width() / 2, cy = map->height() / 2;
    if (!map->ClientToLatLon(cx, cy, ALat, ALon))
        return false;
    // Half the view's diagonal in pixels, so that a circle around the centre reaches the corners.
    // A map of 800 by 600 gives 400, 300 and 500.
    const int c = int(std::lround(std::sqrt(double(cx * cx + cy * cy))));
    double edgeLat = 0, edgeLon = 0;
    // The distance is measured to a point that far to the right of the centre, which may lie
    // outside the window (x = 900 in that example). If it misses the globe, the view shows a whole
    // side of it and the radius stays at the limit.
    if (map->ClientToLatLon(cx + c, cy, edgeLat, edgeLon))
        ARadius = std::min<double>(r0, SphereDistance(MakeLatLon(ALat, ALon), MakeLatLon(edgeLat, edgeLon),
                                                      SphereRadiusNM));
    // A closely zoomed map still asks for at least 10 NM.
    ARadius = std::max(10.0, ARadius);
    return true;
}

void TMainNetworks::AdsbStartQuery(TOnlineATCNetwork* ANet, const std::function<void()>& ACallback,
                                   const QString& AReason)
{
    double lat = 0, lon = 0, radius = 0;
    if (!AdsbViewArea(ANet, lat, lon, radius))
    {
        FView.Panel(5)->setText(ANet->NetworkName() + QStringLiteral(": point the map at the globe"));
        // No request goes out, so busy mark and button are released here. FAdsbLastTick keeps its
        // value, so a request that was due stays due and is tried again at a later tick.
        FAdsbBusy = false;
        NetworkRequestDone();
        return;
    }
    ANet->SetArea(lat, lon, radius);
    // What was asked for is remembered for DueReason, which measures the next view against this
    // one and counts the age from the sending, not from the answer.
    FAdsbLastLat = lat;
    FAdsbLastLon = lon;
    FAdsbLastRadius = radius;
    FAdsbLastTick = TickCount();
    // Set before Update: set afterwards, it could overwrite the false of an answer that came at
    // once, and the timer would then never ask again.
    FAdsbBusy = true;
    Log(Format(u"%s: asking for the aircraft within %.0f NM of %.4f, %.4f (%s).",
               {ANet->NetworkName(), radius, lat, lon, AReason}));
    ANet->Update(ACallback);
}

void TMainNetworks::AdsbTimerTick()
{
    // One request at a time, and none while network data are hidden or another network is chosen.
    // The feed is only paused in these cases and goes on when they end.
    if (!FAdsbNet || FAdsbBusy || !FLiveData.ShowNetworkData() || !FLstNetworks ||
        ItemNetwork(FLstNetworks->currentIndex()) != FAdsbNet)
        return;
    const quint64 now = TickCount();
    if (now < FAdsbBackoffUntil || !Config->ReadBool(Global, GlobalOption(FAdsbNet, ".AutoRefresh"), true, true))
        return;
    const int interval =
        AdsbRules::RefreshInterval(Config->ReadInt(Global, GlobalOption(FAdsbNet, ".AutoRefreshSeconds"), 90, true));
    // Age in whole seconds, limited to INT_MAX because DueReason takes an int.
    const int age = int(std::min<quint64>((now - FAdsbLastTick) / 1000, quint64(INT_MAX)));
    double lat = 0, lon = 0, radius = 0;
    // The view is only looked at when a moved view could make the request due.
    const bool known = age < interval && age >= std::max(interval / 3, 5) && AdsbViewArea(FAdsbNet, lat, lon, radius);
    const QString reason = AdsbRules::DueReason(age, interval, known, MakeLatLon(FAdsbLastLat, FAdsbLastLon),
                                                FAdsbLastRadius, MakeLatLon(lat, lon), radius);
    if (!reason.isEmpty())
        AdsbStartQuery(FAdsbNet, nullptr, reason);
}

// Handles the end of a request, good or bad. The pointer is only compared until it is found in the
// registry, so a network no longer there is never dereferenced.
void TMainNetworks::UMUpdateNetwork(TOnlineATCNetwork* ANet)
{
    // Only a network of the registry: the message may outlive nothing else.
    bool known = false;
    for (int i = 0; OnlineATCWorld && i < OnlineATCWorld->Count() && !known; ++i)
        known = OnlineATCWorld->GetNetwork(i) == ANet;
    if (!known)
        return;
    // Cleared before success and failure part, so that after either one the timer may ask again.
    if (ANet == FAdsbNet)
        FAdsbBusy = false;
    const QString name = ANet->NetworkName();
    // On failure the lists and the data on the map stay as they were; only the log, the panel and
    // the button change.
    if (ANet->LastError() != 0 && !ANet->LastErrorText().isEmpty())
    {
        const QString text = ANet->LastErrorText();
        Log(QStringLiteral("WARNING: ") + name + QStringLiteral(" data: ") + text);
        FView.Panel(5)->setText(name + QStringLiteral(": ") + text);
        if (ANet->AreaFeed() && ANet == FAdsbNet)
        {
            // Each failure in a row lengthens the wait, starting from the previous one. A success
            // below sets it back to 0, so the next failure begins at 30 s again.
            FAdsbBackoffSeconds = AdsbRules::NextBackoffSeconds(FAdsbBackoffSeconds, ANet->RetryAfterSeconds());
            // The tick count is in milliseconds. Widening before multiplying keeps a long wait
            // asked for by the server from overflowing an int.
            FAdsbBackoffUntil = TickCount() + quint64(FAdsbBackoffSeconds) * 1000;
            FView.Panel(5)->setText(name + QStringLiteral(": ") + text + QStringLiteral("; next try in ") +
                                    QString::number(FAdsbBackoffSeconds) + QStringLiteral(" s"));
        }
        NetworkRequestDone();
        return;
    }
    NetworkDataArrived(ANet);
    if (ANet->AreaFeed() && ANet == FAdsbNet)
    {
        FAdsbBackoffSeconds = 0;
        if (AdsbRules::QuotaStops(ANet->QuotaRemaining()))
        {
            // The text comes last because NetworkDataArrived has already written the ordinary
            // status into the same panel.
            AdsbStop();
            FView.Panel(5)->setText(name + QStringLiteral(": the limit of requests of the day is nearly reached; ") +
                                    QStringLiteral("Get Data asks again"));
        }
    }
    Redraw();
}

// Shared end of a download and of opening a file: makes the network the drawn one, builds its
// lists and turns the display of network data on, even if the user had hidden it.
void TMainNetworks::NetworkDataArrived(TOnlineATCNetwork* ANet)
{
    FCurrATCNet = ANet;
    // The slot follows the box's current item, so a caller that wants another item must select it
    // first, as OpenNetworkFile does. Without a box the index is -1 and CompileKinds does nothing.
    const int slot = FLstNetworks ? FLstNetworks->currentIndex() : -1;
    RefreshATCLayers(ANet, slot);
    RefreshPilotLayers(ANet, slot);
    FLiveData.SetShowNetworkData(true);
    if (QAction* show = FContext.Command(QStringLiteral("CmdShowNetworkData")))
        show->setChecked(true);
    // A network read from a file stays one: its refresh reads the file again
    // instead of fetching the path from the web.
    ANet->SetLiveNetwork(!LocatorIsFile(*ANet));
    UpdateNetworkStatus(ANet);
    Redraw();
}

// Fills the network panel. An area feed shows time, aircraft and radius; another network shows the
// time of its data and of the next, and brings the displayed FIRs into line with its controllers.
void TMainNetworks::UpdateNetworkStatus(TOnlineATCNetwork* ANet)
{
    QLabel* panel = FView.Panel(5);
    if (!ANet)
    {
        panel->clear();
        return;
    }
    const QString name = ANet->NetworkName();
    const TDateTime last = ANet->LastTime();
    if (ANet->AreaFeed())
    {
        if (last == 0)
        {
            panel->setText(name + QStringLiteral(": no data yet"));
            return;
        }
        int pilots = 0;
        // The lock covers only the reading of the count, as the snapshot may be replaced by an
        // update.
        ANet->Lock();
        pilots = ANet->NetStat()->NumPilots();
        ANet->Unlock();
        // Gives, for example, "Abc 1432Z, 57 aircraft within 120 NM", followed by ", 380 requests
        // left" when that number is known.
        QString text = name + u' ' + UtcText(last, QStringLiteral("hhmm")) + QStringLiteral("Z, ") +
                       QString::number(pilots) + QStringLiteral(" aircraft within ") +
                       Format(u"%.0f", {ANet->AreaRadiusNM()}) + QStringLiteral(" NM");
        if (ANet->QuotaRemaining() >= 0)
            text += QStringLiteral(", ") + QString::number(ANet->QuotaRemaining()) + QStringLiteral(" requests left");
        panel->setText(text);
        return;
    }
    // A next time is the sign that data are there: "Abc 1432Z (1434Z)". With 0 minutes the panel
    // shows the no-data text instead.
    if (ANet->NextInMinutes() != 0)
        panel->setText(name + u' ' + UtcText(last, QStringLiteral("hhmm")) + QStringLiteral("Z ") +
                       Format(u"(%sZ)", {UtcText(ANet->NextTime(), QStringLiteral("hhmm"))}));
    else
        panel->setText(name + QStringLiteral(" N0 DATA"));
    RefreshDisplayedFIRs(ANet);
}

// ---------------------------------------------------------------------------
// Network data files

void TMainNetworks::SaveNetworkData(TOnlineATCNetwork& ANet, const QString& AFileName)
{
    // The copy is taken under the lock; the header goes into the copy only,
    // so the network's own text never collects one per save. A text read
    // from a file we saved before starts with our old header: the new one
    // takes its place, so a file has one header however often it is saved.
    QStringList lines = ANet.Data();
    const QString header = QStringLiteral("; Saved at ") +
                           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) +
                           QStringLiteral(" UTC by ") + TData::AppName() + u' ' + TData::AppVersion();
    if (!lines.isEmpty() && IsSavedHeader(lines.front()))
        lines.front() = header;
    else
        lines.prepend(header);
    // Lines are joined with carriage return and line feed, with one more pair at the end, and
    // written in the ANSI code page. An exception goes up to the command, which shows it.
    SaveFileBytes(AFileName, StringToAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void TMainNetworks::CmdNetworkSaveDataAsExecute()
{
    TOnlineATCNetwork* net = FLstNetworks ? ItemNetwork(FLstNetworks->currentIndex()) : nullptr;
    if (!net)
        return;
    const QString name = net->NetworkName();
    const TDateTime last = net->LastTime();
    const QString title =
        QStringLiteral("Save ") + name + QStringLiteral(" Data as of ") + UtcText(last, QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    // Only the part of the name before its first dot is used: "Abc.Def" proposes "Abc.", then date
    // and time of the data, then ".txt".
    const QString proposed =
        name.section(u'.', 0, 0) + u'.' + UtcText(last, QStringLiteral("yyyyMMdd.hhmmss")) + QStringLiteral(".txt");
    const QString folder = Config->ReadString(Global, QStringLiteral("FolderNetworkData"), QString(), true);
    const QString start = folder.isEmpty() ? proposed : folder + u'/' + proposed;
    QString fileName;
    if (SaveFileFunc)
        fileName = SaveFileFunc(FContext.Parent(), title, start);
    else
    {
        QFileDialog dialog(FContext.Parent(), title, start,
                           QStringLiteral("Text files (*.txt);;All files (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().front();
    }
    if (fileName.isEmpty())
        return;
    try
    {
        SaveNetworkData(*net, fileName);
    }
    catch (const std::exception& e)
    {
        Log(QStringLiteral("WARNING: ") + QString::fromUtf8(e.what()));
        FContext.MessageBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
        return;
    }
    // The folder is remembered only after a successful save; Cancel and errors return earlier.
    Config->WriteString(Global, QStringLiteral("FolderNetworkData"), QFileInfo(fileName).absolutePath());
}

void TMainNetworks::CmdNetworkOpenDataExecute()
{
    const QString folder = Config->ReadString(Global, QStringLiteral("FolderNetworkData"), QString(), true);
    QStringList files;
    if (OpenFilesFunc)
        files = OpenFilesFunc(FContext.Parent(), folder);
    else
        files = QFileDialog::getOpenFileNames(FContext.Parent(), QStringLiteral("Open Network Data File"), folder,
                                              QStringLiteral("Text files (*.txt);;All files (*)"));
    if (files.isEmpty())
        return;
    // Lets pending events, such as repaints after the dialog has closed, run before the files are
    // read.
    QCoreApplication::processEvents();
    OpenNetworkFiles(files);
    // The first file decides the folder. It is remembered even if a file could not be read, since
    // OpenNetworkFiles handles those errors itself.
    Config->WriteString(Global, QStringLiteral("FolderNetworkData"), QFileInfo(files.front()).absolutePath());
}

void TMainNetworks::OpenNetworkFiles(const QStringList& AFiles)
{
    const TWaitCursor wait;
    for (const QString& file : AFiles)
    {
        // Each file has its own handler, so a bad one is reported and the rest are still opened.
        // The last file opened ends up as the chosen network.
        try
        {
            OpenNetworkFile(file);
        }
        catch (const std::exception& e)
        {
            Log(QStringLiteral("WARNING: ") + QString::fromUtf8(e.what()));
            FContext.MessageBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
        }
    }
}

// Opens a file as a network of its own, with the path as its locator. Opening the same path again
// finds that network and reloads it instead of adding a second item.
void TMainNetworks::OpenNetworkFile(const QString& AFileName)
{
    if (!FLstNetworks || !OnlineATCWorld)
        return;
    TOnlineATCNetwork* net = OnlineATCWorld->FindLocator(AFileName);
    int index = ItemIndexOf(net);
    if (!net || index < 0)
    {
        // Reached for an unknown path, or for a network that has no item in the box. The name is
        // the file name without its last suffix: "data.v1.txt" gives "data.v1".
        net = OnlineATCWorld->NewNetwork(QFileInfo(AFileName).completeBaseName(), AFileName);
        FLstNetworks->addItem(net->NetworkName(), QVariant::fromValue<void*>(net));
        index = FLstNetworks->count() - 1;
    }
    {
        const QSignalBlocker quiet(FLstNetworks);
        // The item is chosen before the data arrive, because NetworkDataArrived compiles into the
        // slot of the current item. Signals are blocked since that method sets the panel itself.
        FLstNetworks->setCurrentIndex(index);
    }
    // If reading fails, the exception leaves here: the item stays in the box and selected, but no
    // lists are built from the file.
    net->LoadFromFile(AFileName);
    net->SetLiveNetwork(false);
    NetworkDataArrived(net);
    FitNetworkListWidth();
}

void TMainNetworks::FitNetworkListWidth()
{
    const QFontMetrics metrics(FLstNetworks->font());
    int widest = 0;
    for (int i = 0; i < FLstNetworks->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(FLstNetworks->itemText(i)));
    const int scrollBar = FLstNetworks->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Adds room beside the text for the box's own controls, at least 30 pixels: a widest name of
    // 120 with a scroll bar of 17 gives 150.
    FLstNetworks->setMinimumWidth(widest + std::max(scrollBar, 30));
}

// ---------------------------------------------------------------------------
// Clearing

void TMainNetworks::ClearNetworkItem(int AIndex)
{
    TOnlineATCNetwork* net = ItemNetwork(AIndex);
    if (!net)
        return;
    // The lists go as well as the data: drawing only calls lists and would otherwise go on showing
    // the cleared network.
    DeleteATCLayers(AIndex);
    DeletePilotLayers(AIndex);
    net->Clear();
    // The panel describes the chosen network, which need not be the one just cleared.
    UpdateNetworkStatus(ItemNetwork(FLstNetworks->currentIndex()));
    Redraw();
}

void TMainNetworks::CmdClearDataSingleNetworkExecute()
{
    if (FLstNetworks)
        ClearNetworkItem(FLstNetworks->currentIndex());
}

void TMainNetworks::CmdClearDataAllNetworksExecute()
{
    if (!FLstNetworks)
        return;
    // Clearing removes no items, so the indexes stay valid throughout the loop.
    for (int i = FLstNetworks->count() - 1; i >= 0; --i)
        ClearNetworkItem(i);
}
