// navdb-import [--into DB.zip] [--aviation F.mapdata] -o OUT.zip FILE|FOLDER...
//
// Imports navigation data files into a navigation database file as the
// program's import command does: the files are recognised and imported in
// the driver's order into the database of --into (or an empty one), the
// report is printed, and only after an import is the database saved to OUT
// (and, with --aviation, written as aviation map data). A folder is searched,
// with its subfolders, for the file names that the import knows. Progress
// shows on stderr, as a bar on a terminal and as one line per step
// elsewhere; Ctrl+C cancels, and nothing is written then.
//
// Exit status: 0 when something was imported and saved, 1 when nothing was
// imported (or the import was cancelled or a file could not be written), 2
// for a wrong command line or a --into database that cannot be read.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "foundation/UExceptions.h"
#include "foundation/ULogger.h"
#include "navdb/UAviationMapData.h"
#include "navdb/UNavData.h"
#include "navimport/UImportNavData.h"

namespace {

std::atomic<bool> Interrupted{false};

extern "C" void OnInterrupt(int)
{
    Interrupted = true;
}

void Print(std::FILE* AStream, const QString& AText)
{
    std::fputs(AText.toUtf8().constData(), AStream);
    std::fputc('\n', AStream);
}

int Usage(const QString& AProblem)
{
    if (!AProblem.isEmpty())
        Print(stderr, QStringLiteral("navdb-import: ") + AProblem);
    Print(stderr, QStringLiteral("usage: navdb-import [--into DB.zip] [--aviation F.mapdata] -o OUT.zip FILE|FOLDER..."));
    return 2;
}

// A bar of the current step on stderr, redrawn in place; cancelled by Ctrl+C.
class TConsoleProgress : public IProgressIndicator
{
public:
    bool GetCanceled() override { return Interrupted; }
    void StartProgress(const QString&) override {}
    void StopProgress() override
    {
        if (FShown)
            std::fputc('\n', stderr);
        FShown = false;
    }
    void UpdateStep(int AStep, int AMaxSteps, const QString& AMsg) override
    {
        FStep = QStringLiteral("%1/%2 %3").arg(AStep).arg(AMaxSteps).arg(AMsg);
        FPercent = 0;
        Draw();
    }
    void UpdateProgress(double APercent, const QString& AMsg) override
    {
        if (!AMsg.isEmpty())
            FStep = AMsg;
        FPercent = APercent < 0 ? 0 : std::min(APercent, 100.0);
        Draw();
    }

private:
    void Draw()
    {
        if (Interrupted)
            return;
        // A bar redrawn in place only makes sense on a terminal; a build log
        // or a pipe gets each step once, as a line.
        if (!FTerminal) {
            if (FStep != FLastShown)
                std::fprintf(stderr, "%s\n", FStep.toUtf8().constData());
            std::fflush(stderr);
            FLastShown = FStep;
            return;
        }
        // Redrawn only when what it shows changes.
        const QString shown = FStep + u'|' + QString::number(int(FPercent));
        if (shown == FLastShown)
            return;
        FLastShown = shown;
        constexpr int width = 30;
        const int filled = int(FPercent * width / 100);
        const QString bar = QString(filled, u'#') + QString(width - filled, u' ');
        std::fprintf(stderr, "\r[%s] %3d%% %-50.50s", bar.toLatin1().constData(), int(FPercent),
                     FStep.toUtf8().constData());
        std::fflush(stderr);
        FShown = true;
    }

    const bool FTerminal = isatty(STDERR_FILENO) != 0;
    QString FStep;
    QString FLastShown;
    double FPercent = 0;
    bool FShown = false;
};

// The files of the folder and its subfolders that the import knows by name,
// in name order.
QStringList FilesOfFolder(const QString& AFolder)
{
    QStringList files;
    QDirIterator it(AFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (NavDataFileKindOfName(QFileInfo(path).fileName()) != nfkUnknown)
            files.append(path);
    }
    files.sort();
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString into, aviation, output;
    QStringList inputs;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto value = [&](QString& ATarget) {
            if (i + 1 >= args.size())
                return false;
            ATarget = args[++i];
            return true;
        };
        if (arg == QLatin1String("--into")) {
            if (!value(into))
                return Usage(QStringLiteral("--into needs a database file"));
        } else if (arg == QLatin1String("--aviation")) {
            if (!value(aviation))
                return Usage(QStringLiteral("--aviation needs a file name"));
        } else if (arg == QLatin1String("-o")) {
            if (!value(output))
                return Usage(QStringLiteral("-o needs a file name"));
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            return Usage(QString());
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return Usage(QStringLiteral("unknown option ") + arg);
        } else {
            inputs.append(arg);
        }
    }
    if (output.isEmpty())
        return Usage(QStringLiteral("no output database (-o OUT.zip)"));
    if (inputs.isEmpty())
        return Usage(QStringLiteral("no file or folder to import"));

    QStringList files;
    for (const QString& input : inputs) {
        const QFileInfo info(input);
        if (info.isDir())
            files += FilesOfFolder(info.absoluteFilePath());
        else
            files.append(info.absoluteFilePath());
    }

    StartLog();
    TNavData db;
    if (!into.isEmpty() && !db.LoadDatabase(into)) {
        Print(stderr, QStringLiteral("navdb-import: the database %1 cannot be read").arg(into));
        return 2;
    }

    std::signal(SIGINT, OnInterrupt);
    const INodePtr report = NewNode(QStringLiteral("Info"), ntElement);
    auto progress = std::make_shared<TConsoleProgress>();
    try {
        ImportNavDataFiles(db, files, report, progress);
    } catch (const std::exception& e) {
        progress->StopProgress();
        Print(stderr, QStringLiteral("navdb-import: the import failed: ") + QString::fromUtf8(e.what()));
        return 1;
    }
    progress->StopProgress();

    const INodeCollectionPtr lines = report->GetNodeList();
    for (int i = 0; i < lines->GetCount(); ++i) {
        const INodePtr line = lines->GetItem(i);
        const bool error = line->GetNodeName() == QLatin1String("Error");
        Print(error ? stderr : stdout, (error ? QStringLiteral("Error: ") : QString()) + line->GetAttr(u"Text"));
    }
    if (Interrupted) {
        Print(stderr, QStringLiteral("navdb-import: cancelled; nothing is written"));
        return 1;
    }
    if (report->GetAttr(u"Error") == QLatin1String("-1")) {
        Print(stderr, QStringLiteral("navdb-import: nothing was imported; %1 is not written").arg(output));
        return 1;
    }
    try {
        db.SaveDatabase(output);
        Print(stdout, QStringLiteral("Saved %1").arg(output));
        if (!aviation.isEmpty()) {
            // Written from the database as the program reads it back (the
            // loader orders some lists otherwise than the import leaves them),
            // so that the file equals the program's own and can stand for it.
            TNavData saved;
            if (!saved.LoadDatabase(output))
                throw EInOutError(QStringLiteral("%1 could not be read back").arg(output));
            TAviationMapDataCounts counts;
            WriteAviationMapData(saved, aviation, counts, AviationFullMask, output);
            Print(stdout, QStringLiteral("Wrote %1: %2").arg(aviation, AviationCountsText(counts)));
        }
    } catch (const Exception& e) {
        Print(stderr, QStringLiteral("navdb-import: ") + e.Message());
        return 1;
    } catch (const std::exception& e) {
        Print(stderr, QStringLiteral("navdb-import: ") + QString::fromUtf8(e.what()));
        return 1;
    }
    Print(stdout, QStringLiteral("The log names the records left out: %1").arg(LogFileName()));
    return 0;
}
