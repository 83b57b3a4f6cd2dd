/*
 * Runs the chart service against a local TLS test server and checks what it downloads, stores,
 * deletes and reports. NeedIndex and FetchChart start work in the background, so a test waits with
 * WaitFor, which also runs the event loop that lets messages reach the listener. The fixture gives
 * each test its own server, service and listener and fixes the cycle at 2602. Answers can be held
 * back by the server, which keeps a transfer running for as long as a test needs to look at it.
 */
#include "livedata/UTerminalCharts.h"

#include "TestSupport.h"
#include "TileTestServer.h"

#include "platform/UHttpClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Notes the wParam of the service's messages in the order of arrival and drops other messages. In
// these tests 1 arrives for the index and 2 for a chart.
class TRecorder : public TMessageReceiver<QObject>
{
public:
    LRESULT HandleMessage(unsigned Msg, WPARAM wParam, LPARAM) override
    {
        if (Msg == UM_TERMINALCHARTS)
            Received.append(int(wParam));
        return 0;
    }
    QList<int> Received;
};

QByteArray FixtureBytes(const QString& AName)
{
    QFile file(testsupport::FixturePath(QStringLiteral("livedata/charts/") + AName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << AName.toStdString();
    return file.readAll();
}

// Polls the condition and handles events in between. The condition is tested before the deadline,
// so one that already holds succeeds whatever the time-out.
bool WaitFor(const std::function<bool()>& ACondition, int ATimeoutMs = 15000)
{
    QDeadlineTimer deadline(ATimeoutMs);
    while (!ACondition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // One more round delivers messages that were posted just before the condition came true;
    // without it a test could look at the listener too early.
    QCoreApplication::processEvents();
    return true;
}

// With AHold the server keeps the answer back until ReleaseHeld.
TTestAnswer Answer(int AStatus, const QByteArray& ABody, bool AHold = false)
{
    TTestAnswer answer;
    answer.Status = AStatus;
    answer.Body = ABody;
    answer.Hold = AHold;
    return answer;
}

const QString IndexPath = QStringLiteral("/d-tpp/2602/xml_data/d-tpp_Metafile.xml");

class TerminalChartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be set before the first request, or the client would not accept the test server's
        // certificate.
        SetHttpTestCaFile(TTileTestServer::TestCaFileName());
        Folder = testsupport::TempFolder() + QStringLiteral("/TerminalCharts");
        Service = std::make_unique<TTerminalCharts>(Folder, Server.BaseUrl() + QStringLiteral("/d-tpp/"));
        // A fixed cycle keeps folder names and request paths independent of today's date.
        Service->SetCycleOverride(QStringLiteral("2602"));
        Service->AddListener(&Listener);
    }
    void TearDown() override
    {
        // The order matters. Held answers are let go first so that Close need not wait on them,
        // and the service is destroyed here, while the listener it knows still exists: Listener is
        // declared after Service and would otherwise go first. The certificate setting lies
        // outside the fixture and is cleared last.
        Server.ReleaseHeld();
        EXPECT_TRUE(Service->Close(15000));
        Service.reset();
        SetHttpTestCaFile(QString());
    }
    // Waits for the state to leave tcsFetching and for the workers to end, since the one need not
    // coincide with the other. Before NeedIndex it returns at once.
    bool IndexSettled()
    {
        return WaitFor([this] { return Service->State() != tcsFetching && Service->Running() == 0; });
    }
    void ServeIndex() { Server.Serve(IndexPath, Answer(200, FixtureBytes(QStringLiteral("d-tpp_Metafile.xml")))); }
    void MakeFolder(const QString& AName) { ASSERT_TRUE(QDir().mkpath(Folder + u'/' + AName)); }
    TTerminalChart Chart(const QString& APdf) { return {QStringLiteral("APD"), QStringLiteral("DIAGRAM"), APdf}; }

    TTileTestServer Server{TTestServerMode::Tls};
    QString Folder;
    std::unique_ptr<TTerminalCharts> Service;
    TRecorder Listener;
};

} // namespace

TEST_F(TerminalChartsTest, IndexFetchedOnceAndOlderCyclesRemoved)
{
    EXPECT_EQ(Service->State(), tcsIdle);
    EXPECT_EQ(Service->Cycle(), QStringLiteral("2602"));
    EXPECT_TRUE(Service->Charts(QStringLiteral("KSFO")).isEmpty());
    EXPECT_TRUE(Service->Validity().isEmpty());
    // Two older cycles and three names that are not four digits; the latter must survive the
    // clearing.
    for (const char* name : {"2601", "2513", "26A1", "12345", "Temp"})
        MakeFolder(QString::fromLatin1(name));
    ServeIndex();

    Service->NeedIndex();
    // The second call comes while the first is under way and must not cause a second request or a
    // second message.
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_EQ(Server.RequestCount(IndexPath), 1);
    EXPECT_TRUE(Server.LastUserAgent().startsWith("Halvex/2.0 (FAA terminal procedures; "));
    ASSERT_EQ(Service->State(), tcsReady) << Service->Error().toStdString();
    EXPECT_TRUE(Service->Error().isEmpty());
    EXPECT_EQ(Service->Charts(QStringLiteral("ksfo")).size(), 6);
    EXPECT_EQ(Service->Validity(), QStringLiteral("19 Feb 2026 to 19 Mar 2026"));
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/2602/d-tpp_Metafile.xml")));
    EXPECT_EQ(Listener.Received, QList<int>{1});
    // 2601 and 2513 are gone once the new index is stored.
    EXPECT_EQ(QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{"12345", "2602", "26A1", "Temp"}));

    // Ready for the cycle: nothing more is asked.
    Service->NeedIndex();
    // Checked without waiting: the call must not even start a worker.
    EXPECT_EQ(Service->Running(), 0);
    EXPECT_EQ(Server.RequestCount(IndexPath), 1);
}

TEST_F(TerminalChartsTest, StoredIndexUsedAndDamagedOneDeleted)
{
    MakeFolder(QStringLiteral("2602"));
    MakeFolder(QStringLiteral("2601"));
    const QString file = Folder + QStringLiteral("/2602/d-tpp_Metafile.xml");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Has no digital_tpp root, so loading it as an index fails.
        out.write("<html>not an index</html>");
    }
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_EQ(Service->State(), tcsFailed);
    EXPECT_EQ(Service->Error(), QStringLiteral("the FAA's index of the charts could not be read"));
    EXPECT_FALSE(QFileInfo::exists(file));
    // The stored file is tried before the web, and a damaged one ends the attempt without a
    // download.
    EXPECT_EQ(Server.RequestCount(IndexPath), 0);

    // The next attempt downloads it again.
    ServeIndex();
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_EQ(Service->State(), tcsReady);
    EXPECT_EQ(Server.RequestCount(IndexPath), 1);
    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/2601")));
    // One message for the failed attempt and one for the successful one.
    EXPECT_EQ(Listener.Received, (QList<int>{1, 1}));
}

TEST_F(TerminalChartsTest, StoredIndexReadWithoutAskingAndKeepsOtherCycles)
{
    MakeFolder(QStringLiteral("2602"));
    MakeFolder(QStringLiteral("2601"));
    QFile::copy(testsupport::FixturePath(QStringLiteral("livedata/charts/d-tpp_Metafile.xml")),
                Folder + QStringLiteral("/2602/d-tpp_Metafile.xml"));
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_EQ(Service->State(), tcsReady);
    EXPECT_TRUE(Server.Requests().isEmpty());
    // Older cycles are cleared after a download, not after reading a stored index.
    EXPECT_TRUE(QFileInfo::exists(Folder + QStringLiteral("/2601")));
}

TEST_F(TerminalChartsTest, NotFoundAndOfflineAreFailuresWithoutFiles)
{
    // Nothing is served yet, so the server answers 404.
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_EQ(Service->State(), tcsFailed);
    EXPECT_EQ(Service->Error(), QStringLiteral("the FAA's server answered 404 Not Found (%1/d-tpp/2602/xml_data/"
                                               "d-tpp_Metafile.xml)")
                                    .arg(Server.BaseUrl()));
    EXPECT_FALSE(QFileInfo::exists(Folder + QStringLiteral("/2602/d-tpp_Metafile.xml")));

    // An empty body is a failure even with status 200.
    Server.Serve(IndexPath, Answer(200, QByteArray()));
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_TRUE(Service->Error().startsWith(QStringLiteral("the FAA's server sent nothing (")));

    Service->SetOffline(true);
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    EXPECT_EQ(Service->Error(), QStringLiteral("not fetched (offline)"));
    // The two requests are the 404 and the empty answer; being offline adds none.
    EXPECT_EQ(Server.RequestCount(IndexPath), 2);
}

TEST_F(TerminalChartsTest, ChartsFetchedOnceFailuresClearedOnRetry)
{
    const TTerminalChart diagram = Chart(QStringLiteral("00375AD.PDF"));
    QString file;
    EXPECT_FALSE(Service->ChartFile(diagram, file));
    // The path is filled in although the file does not exist yet. The name is put in lower case,
    // 00375AD.PDF becoming 00375ad.pdf, both on disk and in the request.
    EXPECT_EQ(file, Folder + QStringLiteral("/2602/00375ad.pdf"));

    // Held back, so that the second FetchChart surely meets a running transfer.
    const TTestAnswer held = Answer(200, FixtureBytes(QStringLiteral("00375ad.pdf")), true);
    Server.Serve(QStringLiteral("/d-tpp/2602/00375ad.pdf"), held);
    Service->FetchChart(diagram);
    Service->FetchChart(diagram);
    EXPECT_TRUE(Service->IsFetching(diagram));
    EXPECT_TRUE(Service->IsFetching(QStringLiteral("00375ad.pdf")));
    // The request must have arrived before the held answers are released.
    ASSERT_TRUE(Server.WaitForRequests(1));
    Server.ReleaseHeld();
    ASSERT_TRUE(WaitFor([this] { return Service->Running() == 0; }));
    EXPECT_EQ(Server.RequestCount(QStringLiteral("/d-tpp/2602/00375ad.pdf")), 1);
    EXPECT_FALSE(Service->IsFetching(diagram));
    EXPECT_TRUE(Service->ChartFile(diagram, file));
    EXPECT_TRUE(Service->ChartError(diagram.PdfName).isEmpty());
    EXPECT_EQ(Listener.Received, QList<int>{2});

    const TTerminalChart missing = Chart(QStringLiteral("00375XX.PDF"));
    Service->FetchChart(missing);
    ASSERT_TRUE(WaitFor([this] { return Service->Running() == 0; }));
    EXPECT_TRUE(Service->ChartError(QStringLiteral("00375xx.pdf")).contains(QStringLiteral("answered 404")));
    EXPECT_FALSE(Service->ChartFile(missing, file));
    // ChartFile has just set the path to that of the missing chart; a failed fetch may not leave a
    // file there.
    EXPECT_FALSE(QFileInfo::exists(file));
    // Holding the second 404 keeps the new failure from arriving before the next check, which
    // expects the old error to be cleared as soon as the retry starts.
    const TTestAnswer heldMissing = Answer(404, QByteArray(), true);
    Server.Serve(QStringLiteral("/d-tpp/2602/00375xx.pdf"), heldMissing);
    Service->FetchChart(missing);
    EXPECT_TRUE(Service->ChartError(missing.PdfName).isEmpty());
    // The server counts from its start: the diagram, the missing chart and its retry.
    ASSERT_TRUE(Server.WaitForRequests(3));
    Server.ReleaseHeld();
    ASSERT_TRUE(WaitFor([this] { return Service->Running() == 0; }));
    EXPECT_FALSE(Service->ChartError(missing.PdfName).isEmpty());

    // Names that are no plain file names are never fetched.
    for (const char* bad : {"../x.pdf", "x.desktop", ".pdf", ""})
        Service->FetchChart(Chart(QString::fromLatin1(bad)));
    EXPECT_EQ(Service->Running(), 0);
    EXPECT_EQ(Server.Requests().size(), 3);
}

TEST_F(TerminalChartsTest, CloseAndRemovedListeners)
{
    // Without workers Close succeeds even with no time to wait.
    EXPECT_TRUE(TTerminalCharts(Folder).Close(0));

    Service->RemoveListener(&Listener);
    // Removing a listener twice must do no harm, and neither must adding it twice further down.
    Service->RemoveListener(&Listener);
    ServeIndex();
    Service->NeedIndex();
    ASSERT_TRUE(IndexSettled());
    // This chart is not served and fails with 404; what counts is that its end is not reported to
    // the removed listener.
    Service->FetchChart(Chart(QStringLiteral("00375AD.PDF")));
    ASSERT_TRUE(WaitFor([this] { return Service->Running() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Listener.Received.isEmpty());

    Service->AddListener(&Listener);
    Service->AddListener(&Listener);
    const TTestAnswer held = Answer(200, FixtureBytes(QStringLiteral("00375ad.pdf")), true);
    Server.Serve(QStringLiteral("/d-tpp/2602/00375il28l.pdf"), held);
    Service->FetchChart(Chart(QStringLiteral("00375IL28L.PDF")));
    // The index, the chart that failed and the held one make three.
    ASSERT_TRUE(Server.WaitForRequests(3));
    // A worker runs: Close(0) says so at once, and the transfer is stopped.
    EXPECT_FALSE(Service->Close(0));
    Server.ReleaseHeld();
    EXPECT_TRUE(Service->Close(15000));
    QCoreApplication::processEvents();
    // The listener is registered again, yet a transfer ended by Close sends it no message.
    EXPECT_TRUE(Listener.Received.isEmpty());
    // The transfer counts as stopped although the server did release a complete answer. TearDown
    // calls Close once more, so closing has to be repeatable.
    EXPECT_EQ(Service->ChartError(QStringLiteral("00375IL28L.PDF")), QStringLiteral("stopped"));
}
