// scripted-sim: a flight simulator for the program's simulator link. It
// serves the line protocol of platform/simconnect/PROTOCOL.md and plays a
// script: timed states of the aircraft interpolated once a simulation
// second, and METARs by station. Without a script it flies a built-in
// left-hand circuit at Seattle-Tacoma (KSEA). For people and for tests.
//
//   scripted-sim                       the built-in circuit on 127.0.0.1:50500
//   scripted-sim --port 0 flight.txt   any free port (printed), a script file
//   scripted-sim --speed 10 --loop     ten simulation seconds a second, for ever
//
// The script's clock starts when the first client says hello. At the end of
// the script (without --loop) every client is told QUIT and the simulator
// ends. What clients send is checked: a line that breaks the protocol ends
// that client's connection.
//
// A script is a text file of lines (# begins a comment):
//   title TEXT | atc-type TEXT | atc-model TEXT
//   start 2026-12-27T14:00:00Z     the simulator's UTC time at time 0 (default: now)
//   utc-offset HOURS | elevation FEET | variation DEGREES-EAST
//   metar STATION TEXT             the observation at a station
//   at SECONDS name=value ...      a key state: lat lon alt(ft) ias gs(kt) hdg(true)
//                                  vs(ft/min) pitch bank(deg) ground(0/1) flaps(%) fuel(lb);
//                                  values not given carry over from the previous key
#include "SimScript.h"
#include "SimVariables.h"
#include "platform/SimConnectTypes.h"
#include "platform/simconnect/SimLinkProtocol.h"
#include "tools/common/ToolOutput.h"

#include "foundation/UInvariantNumbers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Limits for each client. MaxDatums counts the datums of all its definitions together, not of one
// definition.
constexpr std::size_t MaxDatums = 1024;
constexpr std::size_t MaxDefinitions = 64;
constexpr std::size_t MaxRequests = 64;

// One value of a data definition. Id comes back in front of the value in each DATA line; Type only
// decides between text and number.
struct TDatumDef
{
    std::uint32_t Id = 0;
    std::uint32_t Type = 0;
    QString Name, Unit;
};

struct TRequestDef
{
    std::uint32_t DefineId = 0;
    std::uint32_t ObjectId = 0;
    std::uint32_t Period = 0;
};

class TSimulator;

// One client: its definitions and requests, checked line by line.
class TClient
{
public:
    TClient(TSimulator& ASim, QTcpSocket* ASocket);
    QTcpSocket* Socket() const { return FSocket; }
    bool Welcomed() const { return FWelcomed; }
    // Sends the values of every periodic request.
    void Tick();
    void SendLine(const std::vector<std::string>& AFields);

private:
    void Read();
    // False tells Read to stop: the line was refused or was BYE.
    bool HandleLine(const std::string& ALine);
    void SendData(std::uint32_t ARequestId, const TRequestDef& ARequest);
    void Refuse(const QString& AWhy);

    TSimulator& FSim;
    // Becomes null by itself when the socket is deleted; the client does not own the socket.
    QPointer<QTcpSocket> FSocket;
    simlink::TLineBuffer FBuffer;
    bool FWelcomed = false;
    std::size_t FDatumCount = 0;
    std::map<std::uint32_t, std::vector<TDatumDef>> FDefinitions;
    // Holds the repeating requests; one for a single reply leaves again as soon as it is answered.
    // Tick does not look at Period, so each one kept here is served once a simulation second.
    std::map<std::uint32_t, TRequestDef> FRequests;
};

// Owns the script, the clock, the server and the clients. One timer tick is one simulation second;
// clients call back for the moment to report and for METARs, and everything runs from the event
// loop.
class TSimulator : public QObject
{
public:
    TSimulator(TSimScript AScript, double ASpeed, bool ALoop) : FScript(std::move(AScript)), FLoop(ALoop)
    {
        // Milliseconds of real time per simulation second: speed 10 gives 100, speed 0.1 gives
        // 10000. Fractions are cut, so speed 3 ticks every 333 ms.
        FTimer.setInterval(std::max(1, int(1000 / ASpeed)));
        connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
        connect(&FServer, &QTcpServer::newConnection, this, [this] { Accept(); });
    }

    bool Listen(quint16 APort, QString& AError)
    {
        if (FServer.listen(QHostAddress::LocalHost, APort))
            return true;
        AError = FServer.errorString();
        return false;
    }
    quint16 Port() const { return FServer.serverPort(); }

    // The script's clock starts with the first client.
    void ClientWelcomed()
    {
        // A running timer means that an earlier client has started the flight; a later one joins
        // it where it is.
        if (!FTimer.isActive()) {
            // Fixed once, so that the simulator's clock moves with FTime and not with real time:
            // at speed 10 it gains ten seconds in each real one.
            FZuluStart = FScript.Start.isValid() ? FScript.Start : QDateTime::currentDateTimeUtc();
            FTimer.start();
            PrintLine(QStringLiteral("scripted-sim: playing \"%1\" (%2 s)")
                          .arg(FScript.Title)
                          .arg(FScript.Duration()));
        }
    }

    TSimMoment Moment() const
    {
        bool valid = false;
        TSimMoment moment;
        moment.Script = &FScript;
        moment.State = FScript.StateAt(FTime, valid);
        moment.Zulu = (FZuluStart.isValid() ? FZuluStart : QDateTime::currentDateTimeUtc())
                          .addMSecs(qint64(FTime * 1000));
        return moment;
    }

    // The keys are upper case, so "ksea" finds "KSEA". A station without a METAR gives an empty
    // text, which HandleLine answers with NOMETAR.
    QString Metar(const QString& AStation) const { return FScript.Metars.value(AStation.toUpper()); }

    // Later, from the event loop: the client may be the one that is
    // handling a line when its connection ends.
    void Drop(TClient* AClient)
    {
        QMetaObject::invokeMethod(
            this,
            [this, AClient] {
                // The pointer is only compared until it is found in the list: a client removed by
                // an earlier call is no longer there, and then nothing happens.
                for (auto it = FClients.begin(); it != FClients.end(); ++it)
                    if (it->get() == AClient) {
                        // The client is erased next, and with it this pointer to the socket, so
                        // the socket is first handed to the event loop for deletion.
                        if (AClient->Socket())
                            AClient->Socket()->deleteLater();
                        FClients.erase(it);
                        return;
                    }
            },
            Qt::QueuedConnection);
    }

private:
    void Accept()
    {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            FClients.push_back(std::make_unique<TClient>(*this, socket));
            // The address stays good when FClients grows, because the vector moves the unique_ptrs
            // and not the clients.
            TClient* client = FClients.back().get();
            connect(socket, &QTcpSocket::disconnected, this, [this, client] { Drop(client); });
        }
    }

    void Tick()
    {
        // The first tick already plays second 1; until then a REQUEST is answered with second 0.
        FTime += 1;
        // The last key itself is still played: with a duration of 300 the script ends, or starts
        // again, at 301.
        if (FTime > FScript.Duration()) {
            if (!FLoop) {
                PrintLine(QStringLiteral("scripted-sim: the script has ended."));
                // Disconnecting may report back at once, but Drop only queues the removal, so
                // FClients does not change under this loop.
                for (const auto& client : FClients)
                    if (client->Socket()) {
                        client->SendLine({"QUIT"});
                        client->Socket()->flush();
                        client->Socket()->disconnectFromHost();
                    }
                FTimer.stop();
                // The event loop runs on for 200 ms so that the sockets can finish sending QUIT
                // and closing.
                QTimer::singleShot(200, QCoreApplication::instance(), &QCoreApplication::quit);
                return;
            }
            // The simulator's clock is derived from FTime and jumps back to the start time too.
            FTime = 0;
        }
        // Clients may drop out while they are served.
        std::vector<TClient*> clients;
        for (const auto& c : FClients)
            clients.push_back(c.get());
        for (TClient* c : clients)
            c->Tick();
    }

    TSimScript FScript;
    bool FLoop;
    QTcpServer FServer;
    QTimer FTimer;
    double FTime = 0;
    QDateTime FZuluStart;
    std::vector<std::unique_ptr<TClient>> FClients;
};

TClient::TClient(TSimulator& ASim, QTcpSocket* ASocket) : FSim(ASim), FSocket(ASocket)
{
    QObject::connect(ASocket, &QTcpSocket::readyRead, ASocket, [this] { Read(); });
}

void TClient::SendLine(const std::vector<std::string>& AFields)
{
    if (FSocket && FSocket->state() == QAbstractSocket::ConnectedState)
        FSocket->write(QByteArray::fromStdString(simlink::JoinLine(AFields)));
}

void TClient::Refuse(const QString& AWhy)
{
    PrintLine(QStringLiteral("scripted-sim: client refused: %1").arg(AWhy), stderr);
    // abort() closes at once and discards unsent output. The disconnected signal leads to Drop,
    // whose delay keeps this client alive until HandleLine and Read have returned.
    if (FSocket)
        FSocket->abort();
}

void TClient::Read()
{
    if (!FSocket)
        return;
    const QByteArray bytes = FSocket->readAll();
    // TCP does not keep the bounds of lines: a read may bring half a line or several, and the
    // buffer puts the lines together again.
    FBuffer.Append(bytes.constData(), std::size_t(bytes.size()));
    std::string line;
    while (FSocket && FSocket->state() == QAbstractSocket::ConnectedState && FBuffer.NextLine(line))
        if (!HandleLine(line))
            return;
    if (FBuffer.Overflow())
        Refuse(QStringLiteral("a line longer than %1 bytes").arg(simlink::MaxLineBytes));
}

bool TClient::HandleLine(const std::string& ALine)
{
    // The fields are views into ALine, so whatever outlives this call is copied into a string of
    // its own.
    const std::vector<std::string_view> f = simlink::SplitFields(ALine);
    auto refuse = [this](const QString& AWhy) {
        Refuse(AWhy);
        return false;
    };
    std::uint32_t a = 0, b = 0, c = 0, d = 0;
    // Until HELLO has been accepted no other line is looked at; a second HELLO ends as an unknown
    // line.
    if (!FWelcomed) {
        if (f.size() != 3 || f[0] != "HELLO" || f[1] != "1" || !simlink::IsFieldText(f[2]))
            return refuse(QStringLiteral("the first line is not HELLO of protocol 1"));
        FWelcomed = true;
        SendLine({"WELCOME", "1", "Scripted Simulator"});
        PrintLine(QStringLiteral("scripted-sim: client \"%1\" connected")
                      .arg(QString::fromStdString(std::string(f[2]))));
        FSim.ClientWelcomed();
        return true;
    }
    // DEFINE takes a definition id, a datum id, a type, a name and a unit. The name must not be
    // empty; the unit may be.
    if (f[0] == "DEFINE") {
        if (f.size() != 6 || !simlink::ParseUInt32(f[1], a) || !simlink::ParseUInt32(f[2], b) ||
            !simlink::ParseUInt32(f[3], c) || c < SIMCONNECT_DATATYPE_INT32 ||
            c > SIMCONNECT_DATATYPE_STRING260 || f[4].empty())
            return refuse(QStringLiteral("a DEFINE line that is not one"));
        // Comes before FDefinitions[a], which creates a missing entry. With 64 definitions a new
        // id is refused, while one of the 64 may still get more datums up to the common limit.
        if (FDatumCount >= MaxDatums || (!FDefinitions.count(a) && FDefinitions.size() >= MaxDefinitions))
            return refuse(QStringLiteral("too many definitions"));
        std::vector<TDatumDef>& datums = FDefinitions[a];
        // Within a definition the datum id is what tells the values of a DATA line apart, so it
        // must be unique; another definition may use it again.
        for (const TDatumDef& datum : datums)
            if (datum.Id == b)
                return refuse(QStringLiteral("datum %1 defined twice").arg(b));
        datums.push_back({b, c, QString::fromLatin1(f[4].data(), qsizetype(f[4].size())),
                          QString::fromLatin1(f[5].data(), qsizetype(f[5].size()))});
        ++FDatumCount;
        return true;
    }
    // REQUEST takes a request id, a definition id, an object id and a period. The definition must
    // exist by now, so DEFINE lines come first.
    if (f[0] == "REQUEST") {
        if (f.size() != 5 || !simlink::ParseUInt32(f[1], a) || !simlink::ParseUInt32(f[2], b) ||
            !simlink::ParseUInt32(f[3], c) || !simlink::ParseUInt32(f[4], d) ||
            d > SIMCONNECT_PERIOD_SECOND || !FDefinitions.count(b))
            return refuse(QStringLiteral("a REQUEST line that is not one"));
        if (d == SIMCONNECT_PERIOD_NEVER) {
            FRequests.erase(a);
            return true;
        }
        // Asking again under a known id replaces that request and does not count against the
        // limit.
        if (!FRequests.count(a) && FRequests.size() >= MaxRequests)
            return refuse(QStringLiteral("too many requests"));
        FRequests[a] = TRequestDef{b, c, d};
        // Answered at once and not at the next tick; for a single request this is the only reply.
        SendData(a, FRequests[a]);
        if (d == SIMCONNECT_PERIOD_ONCE)
            FRequests.erase(a);
        return true;
    }
    if (f[0] == "WEATHER") {
        if (f.size() != 3 || !simlink::ParseUInt32(f[1], a) || !simlink::IsStationCode(f[2]))
            return refuse(QStringLiteral("a WEATHER line that is not one"));
        const std::string station(f[2]);
        const QString metar = FSim.Metar(QString::fromStdString(station));
        if (metar.isEmpty())
            SendLine({"NOMETAR", simlink::FormatUInt(a), station});
        else
            SendLine({"METAR", simlink::FormatUInt(a), station, metar.toStdString()});
        return true;
    }
    if (f[0] == "BYE" && f.size() == 1) {
        // Unlike abort() this lets pending output go out. False keeps Read from handling lines
        // sent after BYE.
        FSocket->disconnectFromHost();
        return false;
    }
    return refuse(QStringLiteral("an unknown line"));
}

void TClient::SendData(std::uint32_t ARequestId, const TRequestDef& ARequest)
{
    // Only the user's aircraft flies here.
    if (ARequest.ObjectId != SIMCONNECT_OBJECT_ID_USER)
        return;
    const TSimMoment moment = FSim.Moment();
    // After the three ids come pairs of datum id and value, in the order of definition: altitude
    // 433 under datum 3 adds "3" and "433".
    std::vector<std::string> fields{"DATA", simlink::FormatUInt(ARequestId),
                                    simlink::FormatUInt(ARequest.DefineId),
                                    simlink::FormatUInt(ARequest.ObjectId)};
    for (const TDatumDef& datum : FDefinitions[ARequest.DefineId]) {
        const bool text = datum.Type >= SIMCONNECT_DATATYPE_STRING8;
        QString value = SimVariableValue(moment, datum.Name, datum.Unit, text);
        // A tab within a text becomes a blank so that the value stays one field.
        value.replace(u'\t', u' ');
        fields.push_back(simlink::FormatUInt(datum.Id));
        fields.push_back(value.toStdString());
    }
    SendLine(fields);
}

void TClient::Tick()
{
    if (!FWelcomed)
        return;
    for (const auto& [id, request] : FRequests)
        SendData(id, request);
}

// Returns 2 for bad arguments or a script that cannot be read, 1 when the port cannot be had, else
// the event loop's code.
int Run(QCoreApplication& AApp)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A scripted flight simulator for the simulator link."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("The TCP port on 127.0.0.1; 0 picks a free one. Default: %1.")
            .arg(SIMCONNECT_DEFAULT_PORT),
        QStringLiteral("N"), QString::number(SIMCONNECT_DEFAULT_PORT));
    const QCommandLineOption speedOption(
        QStringLiteral("speed"), QStringLiteral("Simulation seconds per second, 0.1 to 100. Default: 1."),
        QStringLiteral("X"), QStringLiteral("1"));
    const QCommandLineOption loopOption(QStringLiteral("loop"),
                                        QStringLiteral("Start the script again at its end."));
    parser.addOption(portOption);
    parser.addOption(speedOption);
    parser.addOption(loopOption);
    parser.addPositionalArgument(QStringLiteral("script"),
                                 QStringLiteral("A script file; without one the built-in circuit."));
    parser.process(AApp);

    int port = 0;
    double speed = 0;
    if (!TryStrToIntInv(parser.value(portOption), port) || port < 0 || port > 65535) {
        PrintLine(QStringLiteral("scripted-sim: --port needs a number from 0 to 65535."), stderr);
        return 2;
    }
    // The lower limit also keeps the constructor's 1000 / ASpeed finite.
    if (!TryStrToFloatInv(parser.value(speedOption), speed) || speed < 0.1 || speed > 100) {
        PrintLine(QStringLiteral("scripted-sim: --speed needs a number from 0.1 to 100."), stderr);
        return 2;
    }
    TSimScript script = TSimScript::Circuit();
    if (!parser.positionalArguments().isEmpty()) {
        const QString path = parser.positionalArguments().first();
        QFile file(path);
        QString error;
        if (!file.open(QIODevice::ReadOnly)) {
            PrintLine(QStringLiteral("scripted-sim: cannot read \"%1\": %2").arg(path, file.errorString()),
                      stderr);
            return 2;
        }
        if (!script.Load(QString::fromUtf8(file.readAll()), error)) {
            PrintLine(QStringLiteral("scripted-sim: %1, %2").arg(path, error), stderr);
            return 2;
        }
    }
    TSimulator simulator(std::move(script), speed, parser.isSet(loopOption));
    QString error;
    if (!simulator.Listen(quint16(port), error)) {
        PrintLine(QStringLiteral("scripted-sim: cannot listen on port %1: %2").arg(port).arg(error), stderr);
        return 1;
    }
    // Shows the port really in use, which whoever passed --port 0 learns from this line.
    PrintLine(QStringLiteral("scripted-sim: listening on 127.0.0.1:%1").arg(simulator.Port()));
    return AApp.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        return Run(app);
    } catch (const std::exception& e) {
        PrintLine(QStringLiteral("scripted-sim: ") + QString::fromUtf8(e.what()), stderr);
        return 1;
    }
}
