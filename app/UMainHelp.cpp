// The Help menu, the update check's main-window side, the map's picture on
// the clipboard and the small commands of the main window.
#include "UMainHelp.h"

#include "FMain.h"
#include "UMainDesktop.h"
#include "UMainOptions.h"

#include "components/UClipboardImage.h"
#include "dialogs/FAbout.h"
#include "dialogs/FFlightTrack.h"
#include "dialogs/FNewVersion.h"
#include "dialogs/MMain.h"
#include "foundation/UAppFolder.h"
#include "foundation/UConfig.h"
#include "foundation/ULogger.h"
#include "foundation/USysUtils.h"
#include "livedata/UUpdateInstall.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Fills the Help, Edit, View and Map menus with actions that call back into TMainHelp, and runs
// two activities beside them: a repeating timer for the flight track's statistics and an update
// check whose result comes back later. CheckForNewVersion starts a check with a shared alive flag,
// ShowNewVersion receives its result, and WindowGoes clears the flag to cut the result off. The
// last check's time and a skipped version are remembered in the Global section of Config, which
// must therefore exist before the start-up check runs.
const QString Global = QStringLiteral("Global");
const QString ProductName = QStringLiteral("Halvex");

// The function is created on first use and handed out by reference, so SetUpdateReaderFunc can
// replace it in place. It is one per process, shared by all TMainHelp objects.
TMainHelp::TUpdateReaderFunc& UpdateReaderFunc()
{
    static TMainHelp::TUpdateReaderFunc func;
    return func;
}

} // namespace

TMainHelp::TMainHelp(TMainContext& AContext, TMainOptions& AOptions) : FContext(AContext), FOptions(AOptions)
{
    // The form is the timer's parent and deletes it, so this class only stops it. The timeout
    // lambda holds this while its connection is tied to the form, not to this object; the
    // destructor must therefore stop the timer or a tick could reach a destroyed TMainHelp.
    FTrackRefreshTimer = new QTimer(&FContext.Form);
    FTrackRefreshTimer->setObjectName(QStringLiteral("TrackRefreshTimer"));
    // In milliseconds: one tick every 2.5 seconds, 24 a minute.
    FTrackRefreshTimer->setInterval(2500);
    QObject::connect(FTrackRefreshTimer, &QTimer::timeout, &FContext.Form, [this] { TrackRefreshTimerTimer(); });
    FTrackRefreshTimer->start();
}

TMainHelp::~TMainHelp()
{
    // Both the check's callback and the timer's hold this, so both are cut off before the members
    // go.
    WindowGoes();
    StopTimers();
}

void TMainHelp::StopTimers()
{
    if (FTrackRefreshTimer)
        FTrackRefreshTimer->stop();
}

void TMainHelp::WindowGoes()
{
    // There is no flag until a check has been started. A running check holds its own share of the
    // flag, so it can still read false after this object is gone. The flag is not raised again,
    // and a later check would reuse it.
    if (FNewVersionAlive)
        FNewVersionAlive->store(false);
}

void TMainHelp::SetUpdateReaderFunc(TUpdateReaderFunc AFunc)
{
    UpdateReaderFunc() = std::move(AFunc);
}

// ---------------------------------------------------------------------------
// Commands

void TMainHelp::CreateHelpCommands(QMenu* AMapMenu, QMenu* AEditMenu, QMenu* AViewMenu)
{
    // Builds one menu action and registers it. The object name is set before AddToTable because
    // other methods ask FContext.Command for an action by that same text, as CheckForNewVersion
    // does with "CmdHelpCheckNewVersion"; a name changed here must change there too.
    auto command = [this](QMenu* AMenu, const char* AName, const char* ACaption, const char* AHint,
                          std::function<void()> AExecute) {
        QAction* action = AMenu->addAction(QString::fromUtf8(ACaption));
        action->setObjectName(QString::fromLatin1(AName));
        // A command without a hint, such as Exit1, passes nullptr and gets no status tip.
        if (AHint)
            action->setStatusTip(QString::fromUtf8(AHint));
        QObject::connect(action, &QAction::triggered, &FContext.Form, std::move(AExecute));
        FContext.AddToTable(action);
        return action;
    };

    command(AEditMenu, "CmdEditCopyToClipboardAsBMP", "Copy to Clipboard as BMP",
            "Copy the map's picture to the clipboard", [this] { CopyToClipboardAsBitmap(); });
    command(AEditMenu, "CmdEditCopyToClipboardAsJPG", "Copy to Clipboard as JPG",
            "Copy the map's picture to the clipboard, compressed as a JPEG picture", [this] { CopyToClipboardAsJPEG(); });

    command(AViewMenu, "DefaultZoom1", "Default Zoom", "Back to the map's default zoom", [this] {
        if (FContext.Map)
            FContext.Map->SetZoom(-1);
    });

    AMapMenu->addSeparator();
    // Closing the form, rather than ending the process, lets its close event run first.
    command(AMapMenu, "Exit1", "E&xit", nullptr, [this] { FContext.Form.close(); });

    QMenu* help = FContext.Menu(QStringLiteral("Help"));
    command(help, "CmdHelpUserManual", "User Manual...", "Open the user manual", [this] { CmdHelpUserManualExecute(); });
    command(help, "CmdHelpWebsite", "Halvex website...", "Open the Halvex web site in the browser",
            [this] { CmdHelpWebsiteExecute(); });
    command(help, "CmdHelpCheckNewVersion", "Check for New Version...", "Look on the web for a newer version of Halvex",
            [this] { CheckForNewVersion(false); });
    help->addSeparator();
    command(help, "CmdHelpThisUserConfigFolder", "This User's Config Folder...",
            "Open the folder of your configuration and data", [this] { CmdHelpThisUserConfigFolderExecute(); });
    command(help, "EditConfig1", "Edit User Config...", "Open your configuration file in its editor",
            [this] { FOptions.EditConfig1Click(); });
    command(help, "CmdHelpViewLog", "View Application Log...", "Show the program's log",
            [this] { CmdHelpViewLogExecute(); });
    help->addSeparator();
    command(help, "CmdHelpAbout", "About...", "Version, licence and web site of Halvex", [this] { CmdHelpAboutExecute(); });
}

void TMainHelp::CmdHelpUserManualExecute()
{
    // Only the fallback: a UserManualFileName in the configuration takes precedence over the
    // manual beside the program.
    const QString builtIn = QCoreApplication::applicationDirPath() + QStringLiteral("/UserManual.pdf");
    OpenOnDesktop(FContext, Config->ReadString(Global, QStringLiteral("UserManualFileName"), builtIn, true));
}

void TMainHelp::CmdHelpWebsiteExecute()
{
    // Only a web address is handed on: the desktop's opener would run a
    // program or a desktop file too.
    OpenOnDesktop(FContext, HalvexWebsiteAddress(), true);
}

void TMainHelp::CmdHelpThisUserConfigFolderExecute()
{
    OpenOnDesktop(FContext, UserDataFolder());
}

void TMainHelp::CmdHelpViewLogExecute()
{
    const QString log = LogFileName();
    // The entry is taken whole as one program name. With "kate -n" the search looks for a program
    // called exactly that, finds none, and the desktop opens the log instead. An empty entry ends
    // there as well.
    const QString editor = Config->ReadString(Global, QStringLiteral("TextEditor"), QStringLiteral("xdg-open"), true).trimmed();
    // A configuration from elsewhere may name a program that is not here:
    // the desktop's editor then shows the log.
    const bool own = !editor.isEmpty() && editor.compare(QStringLiteral("xdg-open"), Qt::CaseInsensitive) != 0 &&
                     editor.compare(QStringLiteral("notepad.exe"), Qt::CaseInsensitive) != 0 &&
                     !QStandardPaths::findExecutable(editor).isEmpty();
    // The log's name is one argument, never a shell's text.
    if (!own || !QProcess::startDetached(editor, {log}))
        OpenOnDesktop(FContext, log);
}

void TMainHelp::CmdHelpAboutExecute()
{
    TFormAbout::Execute(FContext.Parent());
}

QString TMainHelp::IncludeTrailingSlash(const QString& AText)
{
    // Empty text becomes "/".
    return AText.endsWith(u'/') ? AText : AText + u'/';
}

// ---------------------------------------------------------------------------
// The update check

QString TMainHelp::NewVersionFeedURL()
{
    // Without a configuration the answer is empty, which CheckForNewVersion treats as nothing to
    // do.
    if (!Config)
        return {};
    return NormalizeFeedAddress(Config->ReadString(Global, QStringLiteral("NewVersionFeed"),
                                                   QStringLiteral("https://www.corvane.example/downloads/halvex.json"), true));
}

// Asking has a side effect: a true answer writes the stamp, so a second call straight after it
// returns false. Call it only when a check is about to follow.
bool TMainHelp::NewVersionCheckDue()
{
    // UTC keeps the interval independent of time zone and daylight saving changes; the ISO text
    // written below carries the UTC mark and reads back as UTC.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString text = Config->ReadString(Global, QStringLiteral("LastNewVersionCheck"), QString(), true).trimmed();
    const QDateTime last = QDateTime::fromString(text, Qt::ISODate);
    // With a stamp of 10:00:00, 09:59:59 the next day is 86399 seconds later and not due, while
    // 10:00:00 is 86400 and due. A stamp ahead of the clock counts as due, since otherwise a clock
    // set back would hold up checks until it caught up.
    const bool due = !last.isValid() || last > now || last.secsTo(now) >= 24 * 3600;
    // Stamped before the check runs, so that a failed check counts too.
    if (due)
        Config->WriteString(Global, QStringLiteral("LastNewVersionCheck"), now.toString(Qt::ISODate));
    return due;
}

void TMainHelp::StartupNewVersionCheck()
{
    if (QAction* check = FContext.Command(QStringLiteral("CmdHelpCheckNewVersion")))
        check->setVisible(!NewVersionFeedURL().isEmpty());
    // The option is tested first: when it is off, NewVersionCheckDue is not called and the stamp
    // stays as it was.
    if (Config->ReadBool(Global, QStringLiteral("CheckForNewVersionAtStart"), true, true) && NewVersionCheckDue())
        CheckForNewVersion(true);
}

void TMainHelp::CheckForNewVersion(bool AFromStart)
{
    if (FCheckingNewVersion)
        return;
    const QString feed = NewVersionFeedURL();
    const QString running = BuildVersionText();
    // Leaving here, before the busy mark is set and the command disabled, matters: no result would
    // come to undo either.
    if (feed.isEmpty())
        return;
    // Made once and shared by all later checks, so a single store in WindowGoes reaches whichever
    // is running.
    if (!FNewVersionAlive)
        FNewVersionAlive = std::make_shared<std::atomic<bool>>(true);
    FCheckingNewVersion = true;
    if (QAction* check = FContext.Command(QStringLiteral("CmdHelpCheckNewVersion")))
        check->setEnabled(false);
    Log(QStringLiteral("Checking for a new version at ") + feed + u'.');
    // The web reader's lambda captures this copy and not the object, so it can go on asking after
    // TMainHelp has been destroyed.
    const TAliveFlag alive = FNewVersionAlive;
    // The web reader gives up as soon as the window goes.
    TUpdateReader reader = UpdateReaderFunc()
                               ? UpdateReaderFunc()(running, alive)
                               : TUpdateCheck::WebReader(ProductName, running, [alive] { return !alive->load(); });
    // The result runs here only while the window lives (the alive flag).
    StartUpdateCheck(ProductName, running, ThisArchitecture(), feed, std::move(reader), alive,
                     [this, AFromStart](const TUpdateCheckResult& AResult) { ShowNewVersion(AResult, AFromStart); });
}

void TMainHelp::ShowNewVersion(const TUpdateCheckResult& AResult, bool AFromStart)
{
    // Undone before anything else, so that each return below leaves the command usable for another
    // check.
    FCheckingNewVersion = false;
    if (QAction* check = FContext.Command(QStringLiteral("CmdHelpCheckNewVersion")))
        check->setEnabled(true);
    const QString running = BuildVersionText();
    bool problem = false;
    const QString message = UpdateCheckMessage(AResult, ProductName, running, problem);
    // Only the message's first line goes to the log; the full text is kept for the box.
    Log(QStringLiteral("New version: ") + message.section(u'\n', 0, 0));
    if (AResult.State == usNewer)
    {
        const QString skipped = Config->ReadString(Global, QStringLiteral("SkippedNewVersion"), QString(), true);
        // The version remembered by an earlier "skip" is compared here; AFromStart is passed along
        // because the answer may depend on who asked.
        if (IsSkippedVersion(AResult, AFromStart, skipped))
            return;
        const bool installed =
            IsInstallFolder(QCoreApplication::applicationDirPath(), InstallFolders(ProductName));
        const QString page = IncludeTrailingSlash(HalvexWebsiteAddress()) + QStringLiteral("#download");
        const TNewVersionChoice choice =
            TFormNewVersion::Execute(FContext.Parent(), AResult, ProductName, running, UpdatesFolder(ExeBaseName()),
                                     page, installed, AFromStart);
        // The offered version is stored for the skip test of later checks. Once an installer has
        // started, the main window closes just as Exit does.
        if (choice == nvSkip)
            Config->WriteString(Global, QStringLiteral("SkippedNewVersion"), OfferedVersion(AResult));
        else if (choice == nvInstallerStarted)
            FContext.Form.close();
        return;
    }
    // At start-up an up-to-date or failed check says nothing.
    if (!AFromStart)
    {
        QString text = message;
        text.replace(u'\n', QStringLiteral("\r\n"));
        TFormMain::MessageBox(FContext.Parent(), problem ? QMessageBox::Warning : QMessageBox::Information,
                              QStringLiteral("Check for New Version"), text, QMessageBox::Ok);
    }
}

// ---------------------------------------------------------------------------
// The clipboard

QImage TMainHelp::MapPicture() const
{
    // Stays null when there is no map, and callers get that null picture.
    QImage picture;
    if (!FContext.Map)
        return picture;
    FContext.Map->CopyFrameToBitmap(picture);
    // The same logo as the window's client area before the map came.
    const QImage logo(QStringLiteral(":/res/LOCKUP285"));
    // Without a logo the frame is returned as it was copied, not converted.
    if (picture.isNull() || logo.isNull())
        return picture;
    // QPainter cannot draw on indexed images, so the frame is brought to 32-bit colour first.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    const int h = picture.height();
    // A QRect made from two points includes both, hence the extra -1. For an 800 x 600 picture and
    // a 200 x 100 logo it runs from (690, 540) to (789, 589): 100 x 50 pixels, with 10 left free
    // on the right and below. drawImage scales the logo to that rectangle.
    const QRect place(QPoint(w - logo.width() / 2 - 10, h - logo.height() / 2 - 10), QPoint(w - 10 - 1, h - 10 - 1));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, logo);
    return picture;
}

void TMainHelp::CopyToClipboardAsBitmap()
{
    TWaitCursor wait;
    CopyPictureToClipboard(MapPicture());
}

// Encodes into memory and decodes again, so the result is an ordinary picture carrying JPEG's
// losses, not JPEG bytes. A null picture, or one that cannot be encoded, comes back unchanged.
QImage TMainHelp::ThroughJPEG(const QImage& APicture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (APicture.isNull() || !APicture.save(&buffer, "JPEG", 75))
        return APicture;
    return QImage::fromData(bytes, "JPEG");
}

void TMainHelp::CopyToClipboardAsJPEG()
{
    TWaitCursor wait;
    CopyPictureToClipboard(ThroughJPEG(MapPicture()));
}

// ---------------------------------------------------------------------------
// The flight track's statistics

void TMainHelp::TrackRefreshTimerTimer()
{
    // The timer runs from construction on, so ticks may come while there are no data.
    if (!Data)
        return;
    // Computed before the message is posted, so the window finds fresh figures when it handles it.
    // The statistics are refreshed even when no flight-track window is open.
    Data->ComputeTrackStatistics();
    if (const QPointer<QObject> window = FlightTrackWindowHandle())
        PostMessage(window, WM_UPDATETRACK);
}
