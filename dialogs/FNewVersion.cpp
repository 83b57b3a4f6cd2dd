/*
 * Runs the modal offer of a newer build, from laying out the controls to starting the installer or
 * opening the download page. The one action button branches on FInstalled: it either hands a
 * download task to the thread pool or passes a checked web address to the desktop. The task works
 * on copies and posts its progress and result to the main thread, where the fetch state decides
 * whether they still count. FChoice has to be set before done, because Execute reads it once the
 * modal loop has ended.
 */
#include "dialogs/FNewVersion.h"

#include "foundation/UFormat.h"
#include "foundation/ULogger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ProgressSteps = 1000;

QLabel* MakeLabel(QWidget* AParent, const char* AName, int ATop, int AHeight, const QString& AText = QString())
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(QLatin1String(AName));
    label->setGeometry(16, ATop, 488, AHeight);
    return label;
}

// Auto-default is off so that Enter keeps going to the one button marked as default; in a dialog
// Qt would otherwise let a focused push button take that role over.
QPushButton* MakeButton(QWidget* AParent, const char* AName, int ALeft, int ATop, const QString& ACaption)
{
    auto* button = new QPushButton(ACaption, AParent);
    button->setObjectName(QLatin1String(AName));
    button->setGeometry(ALeft, ATop, 150, 28);
    button->setAutoDefault(false);
    return button;
}

// The download page comes from the configuration, which a shared theme
// file or a hand edit may have changed: only a web address is handed to the
// desktop (a local file or a launcher there would be run).
bool IsWebAddress(const QString& AAddress)
{
    const QUrl url(AAddress, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"https" || scheme == u"http") && !url.host().isEmpty();
}

} // namespace

TNewVersionChoice TFormNewVersion::Execute(QWidget* AOwner, const TUpdateCheckResult& AResult,
                                           const QString& AProgramName, const QString& ARunning,
                                           const QString& AUpdatesFolder, const QString& ADownloadPage,
                                           bool AInstalled, bool AFromStart)
{
    TFormNewVersion form(AOwner, AResult, AProgramName, ARunning, AUpdatesFolder, ADownloadPage, AInstalled,
                         AFromStart);
    form.EnsureFontEnlarged();
    form.exec();
    return form.Choice();
}

// Installing is offered only when the running copy came from the installer and the result carries
// one; if either is missing, FInstalled is false and the button leads to the download page.
TFormNewVersion::TFormNewVersion(QWidget* AOwner, const TUpdateCheckResult& AResult, const QString& AProgramName,
                                 const QString& ARunning, const QString& AUpdatesFolder,
                                 const QString& ADownloadPage, bool AInstalled, bool AFromStart)
    : TForm(AOwner), FResult(AResult), FInstalled(AInstalled && AResult.HasInstaller),
      FUpdatesFolder(AUpdatesFolder), FDownloadPage(ADownloadPage), FProgramName(AProgramName), FRunning(ARunning),
      FFetch(std::make_shared<TFetchState>())
{
    CreateControls(AFromStart);
}

TFormNewVersion::~TFormNewVersion()
{
    EndFetch();
}

// Places everything at fixed coordinates, with y carrying the height of the optional note: without
// it y stays 328 and the window is 438 high, with it y is 376 and the height 486.
void TFormNewVersion::CreateControls(bool AFromStart)
{
    setWindowTitle(QStringLiteral("New Version of ") + FProgramName);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    FHead = MakeLabel(this, "FHead", 16, 24, QStringLiteral("A new version of ") + FProgramName + QStringLiteral(" is available"));
    QFont headFont = font();
    // A font set in pixels reports a point size of -1, so it is enlarged through its pixel size
    // instead.
    if (headFont.pointSizeF() > 0)
        headFont.setPointSizeF(headFont.pointSizeF() + 2);
    else
        headFont.setPixelSize(headFont.pixelSize() + 3); // two points at 96 dpi
    headFont.setBold(true);
    FHead->setFont(headFont);

    FVersions = MakeLabel(this, "FVersions", 46, 20,
                          Format(u"%s %s is available. You have %s.",
                                 {FProgramName, OfferedVersion(FResult), ShortVersionText(FRunning)}));
    MakeLabel(this, "FNotesCaption", 74, 20, QStringLiteral("What is new in it:"));

    FNotes = new QPlainTextEdit(this);
    FNotes->setObjectName(QStringLiteral("FNotes"));
    FNotes->setGeometry(16, 96, 488, 220);
    FNotes->setReadOnly(true);
    FNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QString notes = FResult.Feed ? FResult.Feed->Notes() : QString();
    FNotes->setPlainText(notes.isEmpty() ? QStringLiteral("The feed says nothing of what is new.") : notes);
    int y = 328;

    if (!FInstalled) {
        FNote = MakeLabel(this, "FNote", y, 40,
                          QStringLiteral("This copy of ") + FProgramName +
                              QStringLiteral(" was not installed by its installer, so the installer ") +
                              QStringLiteral("cannot replace it: get the new version from ") + FProgramName +
                              QStringLiteral("'s download page."));
        FNote->setWordWrap(true);
        y += 48;
    }

    FProgress = new QProgressBar(this);
    FProgress->setObjectName(QStringLiteral("FProgress"));
    FProgress->setGeometry(16, y, 488, 16);
    FProgress->setRange(0, ProgressSteps);
    FProgress->setTextVisible(false);
    FProgress->hide();

    FStatus = MakeLabel(this, "FStatus", y + 22, 36);
    FStatus->setWordWrap(true);

    const int buttonTop = y + 66;
    FLater = MakeButton(this, "FLater", 354, buttonTop, QStringLiteral("Later"));
    int leftmost = 354;
    if (AFromStart) {
        FSkip = MakeButton(this, "FSkip", 196, buttonTop, QStringLiteral("Skip This Version"));
        leftmost = 196;
        connect(FSkip, &QPushButton::clicked, this, [this] {
            FChoice = nvSkip;
            done(QDialog::Accepted);
        });
    }
    // The buttons fill up from the right, 150 wide with gaps of 8: the action button lands at 196
    // - 158 = 38 beside Skip, or at 354 - 158 = 196 without it.
    FAction = MakeButton(this, "FAction", leftmost - 158, buttonTop,
                         FInstalled ? QStringLiteral("Download and Install") : QStringLiteral("Open Download Page"));
    FAction->setDefault(true);
    FAction->setFocus();
    connect(FAction, &QPushButton::clicked, this, [this] { ActionClick(); });
    // Also "Cancel" during a download; Esc and the close box reject too.
    connect(FLater, &QPushButton::clicked, this, [this] {
        FChoice = nvLater;
        done(QDialog::Rejected);
    });

    setFixedSize(520, y + 110);
}

void TFormNewVersion::ActionClick()
{
    if (FInstalled) {
        StartDownload();
        return;
    }
    if (IsWebAddress(FDownloadPage))
        QDesktopServices::openUrl(QUrl(FDownloadPage));
    else
        Log(QStringLiteral("The download page \"%1\" is not a web address; it was not opened.").arg(FDownloadPage));
    FChoice = nvPageOpened;
    done(QDialog::Accepted);
}

void TFormNewVersion::StartDownload()
{
    // The disabled buttons keep a second task or a skip from starting while this one runs; Later
    // stays enabled and serves as Cancel.
    FAction->setEnabled(false);
    if (FSkip)
        FSkip->setEnabled(false);
    FLater->setText(QStringLiteral("Cancel"));
    FProgress->setValue(0);
    FProgress->show();
    SetStatus(QStringLiteral("Downloading the installer..."), false);

    // Every attempt gets its own state. The old one stays with Alive false, so a late step of an
    // earlier task is dropped even though the window is still open; resetting the flags of one
    // shared state would let it through.
    EndFetch();
    FFetch = std::make_shared<TFetchState>();
    const std::shared_ptr<TFetchState> state = FFetch;
    const QPointer<TFormNewVersion> self(this);
    // The application object outlives the pool's tasks: its destructor waits
    // for them.
    QObject* mainThread = QCoreApplication::instance();
    // The task may outlive the window, so it captures these copies and the guarded pointer, not
    // the members.
    const TUpdateInstaller installer = FResult.Installer;
    const QString folder = FUpdatesFolder;
    const QString program = FProgramName;
    const QString running = FRunning;
    QThreadPool::globalInstance()->start([=] {
        const auto progress = [=](double AFraction) {
            const int steps = int(std::lround(std::clamp(AFraction, 0.0, 1.0) * ProgressSteps));
            // This is called on the worker's thread, and widgets may be touched only on the main
            // thread, so the step is queued there. Alive is read inside the queued step because
            // that flag is not atomic.
            QMetaObject::invokeMethod(
                mainThread,
                [=] {
                    if (state->Alive && self)
                        self->FProgress->setValue(steps);
                },
                Qt::QueuedConnection);
        };
        TUpdateDownloadResult result;
        try {
            result = DownloadInstaller(installer, folder, TUpdateInstall::WebFetch(program, running), progress,
                                       [state] { return state->Stop.load(); });
        } catch (const std::exception& E) {
            // DownloadInstaller answers every failure; this is a last guard.
            LogUnhandledException(E);
            result = TUpdateDownloadResult::Failed(MessageWithoutPeriod(E));
        } catch (...) {
            result = TUpdateDownloadResult::Failed(QStringLiteral("the download failed"));
        }
        QMetaObject::invokeMethod(
            mainThread,
            [=] {
                if (state->Alive && self)
                    self->DownloadFinished(result);
            },
            Qt::QueuedConnection);
    });
}

// Runs on the main thread as the last step of a task. Success starts the installer and closes; a
// failed download or a failed start leaves the window open with the offer renewed.
void TFormNewVersion::DownloadFinished(const TUpdateDownloadResult& AResult)
{
    switch (AResult.State) {
    case udReady:
        try {
            StartInstaller(AResult.Path, FResult.Installer);
        } catch (const std::exception& E) {
            SetStatus(QStringLiteral("The installer could not be started: ") + ExceptionMessage(E), true);
            OfferAgain();
            return;
        }
        FChoice = nvInstallerStarted;
        done(QDialog::Accepted);
        return;
    case udFailed:
        FProgress->hide();
        SetStatus(QStringLiteral("The new version could not be downloaded: ") + AResult.Problem + u'.', true);
        OfferAgain();
        return;
    case udCancelled:
        done(QDialog::Rejected);
        return;
    }
}

void TFormNewVersion::OfferAgain()
{
    FAction->setEnabled(true);
    FAction->setText(QStringLiteral("Try Again"));
    FLater->setText(QStringLiteral("Later"));
    if (FSkip)
        FSkip->setEnabled(true);
}

// Starts from the window's own palette each time, so a plain status after a problem loses the red.
void TFormNewVersion::SetStatus(const QString& AText, bool AProblem)
{
    QPalette colours = palette();
    if (AProblem)
        colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
    FStatus->setPalette(colours);
    FStatus->setText(AText);
}

// Can be called repeatedly. Stop is what the worker polls, while Alive makes queued steps do
// nothing; setting both covers a task that is still transferring as well as one that has already
// posted its result.
void TFormNewVersion::EndFetch()
{
    if (!FFetch)
        return;
    FFetch->Stop = true;
    FFetch->Alive = false;
}

// The fetch ends before the base class closes the window, so a step that is already queued finds
// Alive false.
void TFormNewVersion::done(int AResult)
{
    EndFetch();
    TForm::done(AResult);
}
