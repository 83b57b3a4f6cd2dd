#include "livedata/UUpdateCheck.h"

#include "foundation/UFormat.h"
#include "foundation/ULogger.h"
#include "platform/UHttpClient.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using TFeedJson = nlohmann::ordered_json;

constexpr int FeedTimeoutMs = 15000;
constexpr qint64 MaxFeedBytes = 65536;

bool IsAsciiDigit(QChar AChar)
{
    return AChar >= u'0' && AChar <= u'9';
}

bool IsAsciiLetter(QChar AChar)
{
    return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z');
}

bool IsHexDigit(QChar AChar)
{
    return IsAsciiDigit(AChar) || (AChar >= u'a' && AChar <= u'f') || (AChar >= u'A' && AChar <= u'F');
}

bool AllDigits(QStringView AText)
{
    for (const QChar c : AText)
        if (!IsAsciiDigit(c))
            return false;
    return !AText.isEmpty();
}

bool AllHexDigits(QStringView AText)
{
    for (const QChar c : AText)
        if (!IsHexDigit(c))
            return false;
    return true;
}

// CR LF, CR, form feed and the Unicode line and paragraph separators each
// become one LF.
QString UnifyLineBreaks(const QString& AText)
{
    QString result;
    result.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c == u'\r') {
            if (i + 1 < AText.size() && AText.at(i + 1) == u'\n')
                ++i;
            result += u'\n';
        } else if (c == u'\f' || c == QChar(0x2028) || c == QChar(0x2029)) {
            result += u'\n';
        } else {
            result += c;
        }
    }
    return result;
}

QString JsonString(const TFeedJson& AValue)
{
    return QString::fromStdString(AValue.get_ref<const std::string&>());
}

// The member's value when it is a JSON string; null otherwise.
const TFeedJson* StringMember(const TFeedJson& AObject, const char* AName)
{
    const auto found = AObject.find(AName);
    return found != AObject.end() && found->is_string() ? &*found : nullptr;
}

// A whole positive number of bytes: a JSON integer (no "." and no exponent)
// that fits a 64-bit integer.
bool ReadSize(const TFeedJson& AValue, qint64& ASize)
{
    if (AValue.is_number_unsigned()) {
        const auto value = AValue.get<std::uint64_t>();
        if (value == 0 || value > std::uint64_t(std::numeric_limits<qint64>::max()))
            return false;
        ASize = qint64(value);
        return true;
    }
    if (AValue.is_number_integer()) {
        const auto value = AValue.get<std::int64_t>();
        if (value <= 0)
            return false;
        ASize = value;
        return true;
    }
    return false;
}

bool ReadInstaller(const TFeedJson& AValue, const QString& AFeedAddress, TUpdateInstaller& AInstaller)
{
    if (!AValue.is_object())
        return false;
    const TFeedJson* address = StringMember(AValue, "address");
    const auto size = AValue.find("size");
    const TFeedJson* sha = StringMember(AValue, "sha256");
    if (!address || size == AValue.end() || !sha)
        return false;
    const QString reference = JsonString(*address).trimmed();
    if (reference.isEmpty())
        return false;
    const QString resolved = ResolveUrl(AFeedAddress, reference);
    if (UrlScheme(resolved) != u"https")
        return false;
    qint64 bytes = 0;
    if (!ReadSize(*size, bytes))
        return false;
    const QString digest = JsonString(*sha);
    if (digest.size() != 64 || !AllHexDigits(digest))
        return false;
    AInstaller = TUpdateInstaller();
    AInstaller.Address = resolved;
    AInstaller.Size = bytes;
    AInstaller.Sha256 = digest.toLower();
    if (const TFeedJson* build = StringMember(AValue, "build")) {
        TVersionParts parts;
        const QString text = JsonString(*build).trimmed();
        if (ParseVersion(text, parts))
            AInstaller.Build = text;
    }
    return true;
}

// "2026-01-22" as a date; false for anything else.
bool ReadReleased(const QString& AText, QDate& ADate)
{
    if (AText.size() != 10 || AText.at(4) != u'-' || AText.at(7) != u'-')
        return false;
    const QStringView text(AText);
    if (!AllDigits(text.mid(0, 4)) || !AllDigits(text.mid(5, 2)) || !AllDigits(text.mid(8, 2)))
        return false;
    const QDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid())
        return false;
    ADate = date;
    return true;
}

TUpdateCheckResult CouldNotCheck(const QString& AProblem)
{
    TUpdateCheckResult result;
    result.State = usCouldNotCheck;
    result.Problem = AProblem;
    return result;
}

} // namespace

void RaiseHttpFailure(const THttpResponse& AResponse)
{
    switch (AResponse.Failure) {
    case THttpFailure::None:
        return;
    case THttpFailure::Aborted:
        throw EOperationCancelled(QStringLiteral("the request was cancelled"));
    case THttpFailure::Timeout:
        // The code that the time-out texts are chosen by.
        throw EHttpClientError(QStringLiteral("the request timed out (12002)"));
    default:
        throw EHttpClientError(AResponse.Detail);
    }
}

bool IsHttpTimeout(const std::exception& E)
{
    const auto* error = dynamic_cast<const EHttpClientError*>(&E);
    return error && error->Message().contains(u"12002");
}

QString MessageWithoutPeriod(const std::exception& E)
{
    QString message = ExceptionMessage(E);
    while (message.endsWith(u'.'))
        message.chop(1);
    return message;
}

qint64 VersionValue(const TVersionParts& AVersion)
{
    return ((qint64(AVersion.Year) * 100 + AVersion.Month) * 100 + AVersion.Day) * 10000 + AVersion.Time;
}

bool ParseVersion(const QString& AText, TVersionParts& AVersion)
{
    // What follows "+" or "-" is a build suffix.
    QString text = AText;
    if (const qsizetype plus = text.indexOf(u'+'); plus >= 0)
        text.truncate(plus);
    if (const qsizetype minus = text.indexOf(u'-'); minus >= 0)
        text.truncate(minus);
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return false;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts.at(i);
        if (part.size() > 9 || !AllDigits(part))
            return false;
        values[i] = part.toInt();
    }
    const TVersionParts version{values[0], values[1], values[2], values[3]};
    if (version.Year < 2000 || version.Year > 2999 || version.Month < 1 || version.Month > 12 || version.Day < 1 ||
        version.Day > 31 || version.Time < 0 || version.Time > 2359 || version.Time % 100 >= 60)
        return false;
    AVersion = version;
    return true;
}

QString ShortVersionText(const QString& AVersionText)
{
    const qsizetype plus = AVersionText.indexOf(u'+');
    if (plus < 0)
        return AVersionText.trimmed();
    QString result = AVersionText.left(plus).trimmed();
    const QString suffix = AVersionText.mid(plus + 1).trimmed();
    if (suffix.size() >= 7 && AllHexDigits(QStringView(suffix).left(7)))
        result += u'-' + suffix.left(7).toLower();
    return result;
}

QString UrlScheme(const QString& AAddress)
{
    for (qsizetype i = 0; i < AAddress.size(); ++i) {
        const QChar c = AAddress.at(i);
        if (c == u':')
            return i > 0 ? AAddress.left(i).toLower() : QString();
        const bool allowed =
            IsAsciiLetter(c) || (i > 0 && (IsAsciiDigit(c) || c == u'+' || c == u'-' || c == u'.'));
        if (!allowed)
            return QString();
    }
    return QString();
}

QString NormalizeFeedAddress(const QString& AAddress)
{
    const QString address = AAddress.trimmed();
    if (UrlScheme(address) == u"https" && address.left(8).toLower() == u"https://" && address.size() > 8)
        return address;
    return QString();
}

QString RemoveDotSegments(const QString& APath)
{
    const QStringList segments = APath.split(u'/');
    QStringList output;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString& segment = segments.at(i);
        const bool last = i == segments.size() - 1;
        if (segment == u".") {
            if (last)
                output.append(QString());
        } else if (segment == u"..") {
            // The leading empty segment of an absolute path stays.
            if (output.size() > 1)
                output.removeLast();
            if (last)
                output.append(QString());
        } else {
            output.append(segment);
        }
    }
    return output.join(u'/');
}

QString ResolveUrl(const QString& ABase, const QString& AReference)
{
    if (!UrlScheme(AReference).isEmpty())
        return AReference;
    const QString scheme = UrlScheme(ABase);
    const QString rest = ABase.mid(scheme.size() + 1);
    QString authority;
    QString path;
    if (rest.startsWith(u"//")) {
        const qsizetype slash = rest.indexOf(u'/', 2);
        if (slash < 0) {
            authority = rest;
            path = QStringLiteral("/");
        } else {
            authority = rest.left(slash);
            path = rest.mid(slash);
        }
    } else {
        path = rest;
    }
    if (const qsizetype query = path.indexOf(u'?'); query >= 0)
        path.truncate(query);
    if (const qsizetype fragment = path.indexOf(u'#'); fragment >= 0)
        path.truncate(fragment);

    if (AReference.startsWith(u"//"))
        return scheme + u':' + AReference;
    if (AReference.startsWith(u'/'))
        return scheme + u':' + authority + RemoveDotSegments(AReference);
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    return scheme + u':' + authority + RemoveDotSegments(folder + AReference);
}

QString ThisArchitecture()
{
    return QStringLiteral("linux-x64");
}

std::unique_ptr<TUpdateFeed> TUpdateFeed::Parse(const QString& AText, const QString& AAddress)
{
    const QByteArray bytes = AText.toUtf8();
    const TFeedJson document = TFeedJson::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (document.is_discarded() || !document.is_object())
        return nullptr;
    const TFeedJson* program = StringMember(document, "program");
    const TFeedJson* version = StringMember(document, "version");
    if (!program || JsonString(*program).isEmpty() || !version)
        return nullptr;
    TVersionParts parts;
    if (!ParseVersion(JsonString(*version), parts))
        return nullptr;

    auto feed = std::make_unique<TUpdateFeed>();
    feed->FProgram = JsonString(*program).trimmed();
    feed->FVersion = JsonString(*version).trimmed();
    if (const TFeedJson* released = StringMember(document, "released"))
        feed->FHasReleased = ReadReleased(JsonString(*released), feed->FReleased);
    if (const auto installers = document.find("installers");
        installers != document.end() && installers->is_object()) {
        for (const auto& [name, value] : installers->items()) {
            TUpdateInstaller installer;
            if (ReadInstaller(value, AAddress, installer))
                feed->FInstallers.insert(QString::fromStdString(name).toLower(), installer);
        }
    }
    if (const TFeedJson* notes = StringMember(document, "notes"))
        feed->FNotes = UnifyLineBreaks(JsonString(*notes)).trimmed();
    return feed;
}

bool TUpdateFeed::TryInstaller(const QString& AArchitecture, TUpdateInstaller& AInstaller) const
{
    const auto found = FInstallers.constFind(AArchitecture.toLower());
    if (found == FInstallers.constEnd())
        return false;
    AInstaller = found.value();
    return true;
}

THttpRequest UpdateRequest(const QString& AAddress, const QString& AProgramName, const QString& AVersionText,
                           int ATimeoutMs)
{
    THttpRequest request;
    request.Url = AAddress;
    request.UserAgent = AProgramName + u'/' + ShortVersionText(AVersionText);
    request.AllowedProtocols = QByteArrayLiteral("https");
    request.ConnectTimeoutMs = ATimeoutMs;
    request.ResponseTimeoutMs = ATimeoutMs;
    return request;
}

TUpdateReader TUpdateCheck::WebReader(const QString& AProgramName, const QString& AVersionText,
                                      std::function<bool()> AAbort)
{
    return [AProgramName, AVersionText, abort = std::move(AAbort)](const QString& AAddress) {
        THttpRequest request = UpdateRequest(AAddress, AProgramName, AVersionText, FeedTimeoutMs);
        request.MaxBodyBytes = MaxFeedBytes;
        request.Abort = abort;
        const THttpResponse response = HttpGet(request);
        if (response.Failure == THttpFailure::TooLarge)
            throw EHttpClientError(QStringLiteral("The feed is longer than a feed is"));
        RaiseHttpFailure(response);
        if (response.Status < 200 || response.Status > 299)
            throw EHttpClientError(Format(u"Response status code does not indicate success: %d (%s)",
                                          {response.Status, response.StatusText}));
        QString text = QString::fromUtf8(response.Body);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    };
}

TUpdateCheckResult CheckUpdate(const QString& AProgramName, const QString& ARunning, const QString& AArchitecture,
                               const QString& AFeedAddress, const TUpdateReader& AReader)
{
    const QString address = NormalizeFeedAddress(AFeedAddress);
    if (address.isEmpty())
        return CouldNotCheck(QStringLiteral("there is no address to check at"));
    TVersionParts running;
    if (!ParseVersion(ARunning, running))
        return CouldNotCheck(QStringLiteral("this build of the program has no build number to compare"));

    QString text;
    try {
        text = AReader(address);
    } catch (const std::exception& E) {
        if (dynamic_cast<const EOperationCancelled*>(&E) || IsHttpTimeout(E))
            return CouldNotCheck(QStringLiteral("the web did not answer in time"));
        return CouldNotCheck(QStringLiteral("the web could not be reached (") + MessageWithoutPeriod(E) + u')');
    }

    std::unique_ptr<TUpdateFeed> feed = TUpdateFeed::Parse(text, address);
    if (!feed)
        return CouldNotCheck(QStringLiteral("what was read from the web is not an update feed"));
    if (feed->Program_().compare(AProgramName, Qt::CaseInsensitive) != 0)
        return CouldNotCheck(Format(u"the feed read is %s's, not %s's", {feed->Program_(), AProgramName}));

    TUpdateCheckResult result;
    result.HasInstaller = feed->TryInstaller(AArchitecture, result.Installer);
    result.Feed = std::move(feed);
    TVersionParts offered;
    ParseVersion(OfferedVersion(result), offered);
    result.State = VersionValue(running) < VersionValue(offered) ? usNewer : usUpToDate;
    return result;
}

QString OfferedVersion(const TUpdateCheckResult& AResult)
{
    TVersionParts parts;
    if (AResult.HasInstaller && ParseVersion(AResult.Installer.Build, parts))
        return AResult.Installer.Build;
    if (AResult.Feed)
        return AResult.Feed->Version();
    return QString();
}

QString UpdateCheckMessage(const TUpdateCheckResult& AResult, const QString& AProgramName, const QString& ARunning,
                           bool& AProblem)
{
    AProblem = false;
    if (AResult.State == usNewer && AResult.Feed) {
        QString text = Format(u"%s %s is available. You have %s.",
                              {AProgramName, OfferedVersion(AResult), ShortVersionText(ARunning)});
        if (!AResult.Feed->Notes().isEmpty())
            text += QStringLiteral("\n\nWhat is new in it:\n") + AResult.Feed->Notes();
        if (AResult.HasInstaller)
            text += QStringLiteral("\n\nIts installer: ") + AResult.Installer.Address;
        return text;
    }
    if (AResult.State == usUpToDate)
        return Format(u"You have the newest version of %s, %s.", {AProgramName, ShortVersionText(ARunning)});
    AProblem = true;
    return Format(u"%s could not find out whether there is a newer version: %s.", {AProgramName, AResult.Problem});
}

void FreeUpdateCheckResult(TUpdateCheckResult& AResult)
{
    AResult.Feed.reset();
}

bool IsSkippedVersion(const TUpdateCheckResult& AResult, bool AFromStart, const QString& ASkippedVersion)
{
    return AFromStart && AResult.State == usNewer && !ASkippedVersion.isEmpty() &&
           ASkippedVersion.compare(OfferedVersion(AResult), Qt::CaseInsensitive) == 0;
}

void StartUpdateCheck(const QString& AProgramName, const QString& ARunning, const QString& AArchitecture,
                      const QString& AFeedAddress, TUpdateReader AReader, TAliveFlag AAlive,
                      std::function<void(const TUpdateCheckResult&)> ADone)
{
    // The application object outlives the pool's tasks: its destructor waits
    // for them.
    QObject* mainThread = QCoreApplication::instance();
    QThreadPool::globalInstance()->start([=, reader = std::move(AReader), done = std::move(ADone)] {
        TUpdateCheckResult result;
        try {
            result = CheckUpdate(AProgramName, ARunning, AArchitecture, AFeedAddress, reader);
        } catch (const std::exception& E) {
            LogUnhandledException(E);
            result = CouldNotCheck(MessageWithoutPeriod(E));
        } catch (...) {
            result = CouldNotCheck(QStringLiteral("the check failed"));
        }
        QMetaObject::invokeMethod(
            mainThread,
            [result, alive = AAlive, done]() mutable {
                if (alive && alive->load())
                    done(result);
                FreeUpdateCheckResult(result);
            },
            Qt::QueuedConnection);
    });
}
