#pragma once
// The Help menu (manual, web site, folders, log, About), the check for a
// newer version at start-up and on request, the map's picture copied to the
// clipboard, the flight-track statistics timer and a few one-line commands.
#include "UMainContext.h"

#include "livedata/UUpdateCheck.h"

#include <QImage>

#include <functional>

class QMenu;
class QTimer;
class TMainOptions;

class TMainHelp
{
public:
    // Makes the flight-track timer. AOptions: "Edit User Config..." is its
    // command, placed in the Help menu here.
    TMainHelp(TMainContext& AContext, TMainOptions& AOptions);
    ~TMainHelp();

    // The Help menu; the clipboard commands in AEditMenu; "Default Zoom" in
    // AViewMenu; "Exit" at the end of AMapMenu.
    void CreateHelpCommands(QMenu* AMapMenu, QMenu* AEditMenu, QMenu* AViewMenu);

    void CmdHelpUserManualExecute();
    void CmdHelpWebsiteExecute();
    void CmdHelpThisUserConfigFolderExecute();
    void CmdHelpViewLogExecute();
    void CmdHelpAboutExecute();

    // [Global] "NewVersionFeed" when it is an https address, else empty.
    static QString NewVersionFeedURL();
    // True when the last automatic check ([Global] "LastNewVersionCheck") is
    // missing, unreadable, in the future or a day or more ago; then the
    // present UTC time is stamped there.
    static bool NewVersionCheckDue();
    // The end of the start-up: the command is shown only with a feed, and the
    // check runs when its option asks and it is due.
    void StartupNewVersionCheck();
    // One check at a time; a result that arrives after the window went is
    // dropped.
    void CheckForNewVersion(bool AFromStart);
    void ShowNewVersion(const TUpdateCheckResult& AResult, bool AFromStart);
    bool CheckingNewVersion() const { return FCheckingNewVersion; }
    // From here on no result of a running check reaches the window.
    void WindowGoes();

    // The reader the check uses, made for the running version; a test
    // installs its own (empty: the web reader).
    using TUpdateReaderFunc = std::function<TUpdateReader(const QString& ARunning, const TAliveFlag& AAlive)>;
    static void SetUpdateReaderFunc(TUpdateReaderFunc AFunc);

    // The map's scene with the product's logo at half size in its
    // bottom-right corner, 10 pixels in.
    QImage MapPicture() const;
    void CopyToClipboardAsBitmap();
    void CopyToClipboardAsJPEG();
    // The picture once through JPEG at quality 75.
    static QImage ThroughJPEG(const QImage& APicture);

    // The text with "/" appended unless it ends with one.
    static QString IncludeTrailingSlash(const QString& AText);

    void TrackRefreshTimerTimer();
    void StopTimers();

    // Answers to the hub: the end of the start-up (StartupNewVersionCheck),
    // the window going (WindowGoes); the Help menu's commands, CmdHelpAbout,
    // CmdEditCopyToClipboardAsBMP/JPG, DefaultZoom1 and Exit1.

private:
    TMainContext& FContext;
    TMainOptions& FOptions;
    QTimer* FTrackRefreshTimer = nullptr;
    bool FCheckingNewVersion = false;
    // Made by the first check; false once the window goes.
    TAliveFlag FNewVersionAlive;
};
