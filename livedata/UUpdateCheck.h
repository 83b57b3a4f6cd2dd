#pragma once
// The update feed and the check for a newer build of the program.
//
// The feed is a small JSON document on the maker's web site:
//   { "program": "Halvex", "version": "2026.1.22.1230", "released": "2026-01-22",
//     "installers": { "linux-x64": { "address": "setup/Halvex.deb", "size": 123,
//                                    "sha256": "<64 hex digits>", "build": "..." } },
//     "notes": "What is new, several lines" }
// Version texts are year.month.day.hhmm (the build time); they compare by
// VersionValue. The check never raises for the web or the feed's text: every
// such failure is a result of usCouldNotCheck with a problem text for the
// user.
//
// The check runs on a worker of the thread pool (StartUpdateCheck); its
// result is handed to the main thread.
#include "foundation/UExceptions.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

struct THttpRequest;
struct THttpResponse;

// A request of the HTTP client that failed, or a status that is no success.
// A time-out's message holds "12002" (the time-out code that the texts for
// the user are chosen by).
HALVEX_DECLARE_EXCEPTION(EHttpClientError, Exception);
// A request that was stopped or cut short before it ended.
HALVEX_DECLARE_EXCEPTION(EOperationCancelled, Exception);

// Raises the failure of a request that did not end: EOperationCancelled when
// it was aborted, else EHttpClientError (a time-out's message holding
// "12002"). Nothing for a request that ended, whatever its status.
void RaiseHttpFailure(const THttpResponse& AResponse);
// A GET of the update feed or an installer: over https only (redirects
// too), with the user agent AProgramName + "/" +
// ShortVersionText(AVersionText), ATimeoutMs for the connection and as the
// receive time-out.
THttpRequest UpdateRequest(const QString& AAddress, const QString& AProgramName, const QString& AVersionText,
                           int ATimeoutMs);
// True for an EHttpClientError of a time-out.
bool IsHttpTimeout(const std::exception& E);
// The message of an exception without its trailing ".".
QString MessageWithoutPeriod(const std::exception& E);

struct TVersionParts
{
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Time = 0; // hours * 100 + minutes
};

// ((Year * 100 + Month) * 100 + Day) * 10000 + Time.
qint64 VersionValue(const TVersionParts& AVersion);

struct TUpdateInstaller
{
    QString Address; // absolute, https
    qint64 Size = 0; // bytes, above 0
    QString Sha256;  // 64 lower-case hexadecimal digits
    QString Build;   // the installer's own version text; empty when none or unreadable
};

class TUpdateFeed
{
public:
    // The feed, or null when the text is not a feed. Relative installer
    // addresses are resolved against AAddress, the address it was read from.
    static std::unique_ptr<TUpdateFeed> Parse(const QString& AText, const QString& AAddress);

    // The installer stored under the lower-cased architecture name.
    bool TryInstaller(const QString& AArchitecture, TUpdateInstaller& AInstaller) const;

    const QString& Program_() const { return FProgram; }
    const QString& Version() const { return FVersion; }
    QDate Released() const { return FReleased; }
    bool HasReleased() const { return FHasReleased; }
    const QString& Notes() const { return FNotes; }
    // Keyed by lower-case architecture names.
    const QMap<QString, TUpdateInstaller>& Installers() const { return FInstallers; }

private:
    QString FProgram;
    QString FVersion;
    QDate FReleased;
    bool FHasReleased = false;
    QString FNotes;
    QMap<QString, TUpdateInstaller> FInstallers;
};

enum TUpdateState
{
    usUpToDate,
    usNewer,
    usCouldNotCheck
};

// Copies share the feed; the last holder frees it.
struct TUpdateCheckResult
{
    TUpdateState State = usCouldNotCheck;
    std::shared_ptr<const TUpdateFeed> Feed; // set for usUpToDate and usNewer
    TUpdateInstaller Installer;              // the one for this architecture, when HasInstaller
    bool HasInstaller = false;
    QString Problem; // for usCouldNotCheck
};

// True when the text is a version (a build suffix after "+" or "-" is ignored).
bool ParseVersion(const QString& AText, TVersionParts& AVersion);
// The text shown to users and sent in user agents: the version, and for a
// build suffix of a commit hash "-" and its first seven digits.
QString ShortVersionText(const QString& AVersionText);
// The trimmed address when it is an https address, else empty.
QString NormalizeFeedAddress(const QString& AAddress);
// The lower-case scheme of an address ("https"), empty when it has none.
QString UrlScheme(const QString& AAddress);
// AReference resolved against ABase (installer addresses of a feed).
QString ResolveUrl(const QString& ABase, const QString& AReference);
// The path with its "." and ".." segments worked out.
QString RemoveDotSegments(const QString& APath);
// The architecture whose installer this program takes: "linux-x64".
QString ThisArchitecture();

// A function of one address that returns the text found there; raises
// EHttpClientError or EOperationCancelled when it cannot.
using TUpdateReader = std::function<QString(const QString& AAddress)>;

struct TUpdateCheck
{
    // The reader of the feed over https, with the user agent AProgramName +
    // "/" + ShortVersionText(AVersionText); AAbort (may be empty) is polled
    // while a request runs and cuts it short.
    static TUpdateReader WebReader(const QString& AProgramName, const QString& AVersionText,
                                   std::function<bool()> AAbort = {});
};

// Reads the feed at AFeedAddress with AReader and compares its offered
// version with ARunning. Never raises for the web or the feed's text.
TUpdateCheckResult CheckUpdate(const QString& AProgramName, const QString& ARunning, const QString& AArchitecture,
                               const QString& AFeedAddress, const TUpdateReader& AReader);

// The installer's build when the result has an installer whose build is a
// version, else the feed's version, else empty.
QString OfferedVersion(const TUpdateCheckResult& AResult);
// The outcome for the user (LF line breaks); AProblem is set when the check
// could not be made.
QString UpdateCheckMessage(const TUpdateCheckResult& AResult, const QString& AProgramName, const QString& ARunning,
                           bool& AProblem);
// Frees the result's feed (this holder's share of it).
void FreeUpdateCheckResult(TUpdateCheckResult& AResult);

// True when a newer build found by the check at start-up is the one the user
// chose to skip (ASkippedVersion, the option "SkippedNewVersion", compared
// without regard to case). The user's own check always offers it.
bool IsSkippedVersion(const TUpdateCheckResult& AResult, bool AFromStart, const QString& ASkippedVersion);

// True while its owner (the main window) lives; set false on the main thread
// as the owner goes. Workers read it to give up early.
using TAliveFlag = std::shared_ptr<std::atomic<bool>>;

// Runs CheckUpdate on a worker of the global thread pool and queues the
// result to the main thread, where ADone runs with it while *AAlive is still
// true; otherwise the result is dropped (and its feed freed). Call on the
// main thread.
void StartUpdateCheck(const QString& AProgramName, const QString& ARunning, const QString& AArchitecture,
                      const QString& AFeedAddress, TUpdateReader AReader, TAliveFlag AAlive,
                      std::function<void(const TUpdateCheckResult&)> ADone);
