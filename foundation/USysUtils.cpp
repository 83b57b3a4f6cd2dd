/*
 * Answers questions about the program, its user and the machine: version and build texts, standard
 * folders, user name, processor and firmware data. The answers come from build constants, Qt, the
 * password database and the system's /proc and /sys files. Processor queries go through
 * FirstProcessor, which reads the file and leaves the parsing to ParseCpuInfo; nothing is cached,
 * so each query reads again. The routines ending in "Of" work only on the values passed to them,
 * apart from the current date that BuildYearOf falls back on. ReadMachineRegString sits on top and
 * maps registry-style names to these sources.
 */
#include "USysUtils.h"

#include "HalvexVersion.h"
#include "UAppFolder.h"
#include "UInvariantNumbers.h"
#include "platform/UUserDirs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <cmath>
#include <malloc.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// An empty folder stays empty. Adding the slash would turn "no such folder" into "/", the root of
// the file system.
QString WithSlash(const QString& Folder)
{
    if (Folder.isEmpty())
        return Folder;
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

// Qt knows the program's path only once an application object exists. Before that, the link the
// kernel keeps for the running process is resolved instead.
QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// A small system file's text, trimmed; empty when it cannot be read.
QString ReadSystemText(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.read(64 * 1024)).trimmed();
}

// Empty when the file cannot be opened, which the callers see as every field missing.
QMap<QString, QString> FirstProcessor()
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // /proc files report no size: read until the end.
    return ParseCpuInfo(f.readAll());
}

// The firmware texts by the names of the other platform's registry values.
struct TMachineValue
{
    const char16_t* Key;
    const char16_t* Name;
    const char* DmiFile; // in /sys/class/dmi/id
};

// An entry is found by key and name together, both compared without case. The same file may serve
// several entries, as bios_date does under two keys.
const TMachineValue kDmiValues[] = {
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"BIOSVendor", "bios_vendor"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"BIOSVersion", "bios_version"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"BIOSReleaseDate", "bios_date"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"SystemManufacturer", "sys_vendor"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"SystemProductName", "product_name"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"SystemVersion", "product_version"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"BaseBoardManufacturer", "board_vendor"},
    {u"HARDWARE\\DESCRIPTION\\System\\BIOS", u"BaseBoardProduct", "board_name"},
    {u"HARDWARE\\DESCRIPTION\\System", u"SystemBiosDate", "bios_date"},
};

// Only processor 0 is answered. A key with another number finds no entry in the table above either
// and ends in the caller's default.
const QString kProcessorKey = QStringLiteral("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");

bool Same(const QString& A, const char16_t* B)
{
    return A.compare(QStringView(B), Qt::CaseInsensitive) == 0;
}

} // namespace

// Keys are compared without case, and an unknown key gives an empty text. Several keys share one
// constant, so the file and product versions are always equal.
QString ExeVersionInfo(const QString& Key)
{
    struct TEntry
    {
        const char16_t* Key;
        const char* Value;
    };
    static const TEntry entries[] = {
        {u"FileVersion", HALVEX_FILE_VERSION},       {u"ProductVersion", HALVEX_FILE_VERSION},
        {u"ProductName", HALVEX_PRODUCT_NAME},       {u"FileDescription", HALVEX_PRODUCT_NAME},
        {u"CompanyName", HALVEX_COMPANY_NAME},       {u"InternalName", HALVEX_INTERNAL_NAME},
        {u"OriginalFilename", HALVEX_INTERNAL_NAME},
    };
    for (const TEntry& e : entries)
        if (Same(Key, e.Key))
            return QString::fromUtf8(e.Value);
    return QString();
}

TDateTime UtcNow()
{
    return DateTimeFromQDateTime(QDateTime::currentDateTimeUtc());
}

namespace {

// A folder of the user's folder list, read by the one reader that the
// simulator client library uses too.
QString UserListFolder(const char* AName, const char* AFallback)
{
    return WithSlash(QFile::decodeName(QByteArray::fromStdString(UserDir(AName, AFallback))));
}

} // namespace

// Each folder found here ends with a slash, except that an empty path from Qt stays empty; an
// unlisted Csidl also gives an empty text. The two cases that return directly pass on what the
// application folder routines give.
QString SpecialFolderPath(int Csidl)
{
    switch (Csidl) {
    case CSIDL_PERSONAL:
        return UserListFolder("DOCUMENTS", "Documents");
    case CSIDL_DESKTOPDIRECTORY:
        return UserListFolder("DESKTOP", "Desktop");
    case CSIDL_APPDATA:
        return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    case CSIDL_LOCAL_APPDATA:
        return LocalAppDataFolder();
    case CSIDL_COMMON_APPDATA:
        return CommonAppDataFolder();
    case CSIDL_MYPICTURES:
        return UserListFolder("PICTURES", "Pictures");
    default:
        return QString();
    }
}

QString MyDocumentsFolder()
{
    return SpecialFolderPath(CSIDL_PERSONAL);
}

QString ExeBaseName()
{
    return AppBaseName();
}

QString WindowsUserName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves result null, so both
    // are tested. The name points into buffer and must be converted to a QString before buffer
    // goes away. Any failure, including a buffer that is too small, falls back to the USER
    // variable.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    return qEnvironmentVariable("USER");
}

QString BitnessText()
{
    return QStringLiteral("(64-bit)");
}

bool IsWindows64()
{
    // Tells the pointer size of this build and does not ask the system.
    return sizeof(void*) == 8;
}

// A build time fixed at compile time wins, as the file's modification time can change when the
// program is copied. The result is in UTC, and 0 means unknown; the routines that turn it into a
// text or a year test for that value.
TDateTime BuildDateTime()
{
    if (HALVEX_BUILD_EPOCH > 0)
        return DateTimeFromQDateTime(QDateTime::fromSecsSinceEpoch(HALVEX_BUILD_EPOCH, Qt::UTC));
    const QFileInfo exe(ExecutablePath());
    const QDateTime changed = exe.exists() ? exe.lastModified().toUTC() : QDateTime();
    return changed.isValid() ? DateTimeFromQDateTime(changed) : 0;
}

QString BuildVersionTextOf(TDateTime Value)
{
    if (Value == 0)
        return QString();
    const QDateTime t = QDateTimeFromDateTime(Value, Qt::UTC);
    if (!t.isValid())
        return QString();
    // The last number is hour times 100 plus minute, without leading zeros: 3 March 2024, 09:05
    // UTC gives 2024.3.3.905, and 00:07 would end in .7.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(t.date().year())
        .arg(t.date().month())
        .arg(t.date().day())
        .arg(t.time().hour() * 100 + t.time().minute());
}

QString BuildVersionText()
{
    return BuildVersionTextOf(BuildDateTime());
}

int BuildYearOf(TDateTime Value)
{
    const QDateTime t = Value == 0 ? QDateTime() : QDateTimeFromDateTime(Value, Qt::UTC);
    // An unknown time, or a year before 2010 such as the 1970 of a file stamped with time zero,
    // gives the current year instead.
    if (!t.isValid() || t.date().year() < 2010)
        return QDate::currentDate().year();
    return t.date().year();
}

int BuildYear()
{
    return BuildYearOf(BuildDateTime());
}

QString CopyrightText()
{
    return QStringLiteral("\u00A9 %1 %2").arg(BuildYear()).arg(ExeVersionInfo(QStringLiteral("CompanyName")));
}

// Looks beside the executable, not in the working directory. An empty result means there is no
// such file, and OpenNoticesFile then does nothing.
QString NoticesFileName()
{
    const QString name =
        WithSlash(QFileInfo(ExecutablePath()).absolutePath()) + QStringLiteral("THIRD-PARTY-NOTICES.md");
    return QFileInfo(name).isFile() ? name : QString();
}

void OpenNoticesFile()
{
    const QString name = NoticesFileName();
    if (name.isEmpty())
        return;
    // The desktop services need a GUI application; without one, or when they
    // fail, the desktop's opener is started with the path as its one argument.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(name)))
        return;
    QProcess::startDetached(QStringLiteral("xdg-open"), {name});
}

QString ComputerNameText()
{
    return QSysInfo::machineHostName();
}

// Collects the fields of the first processor only, plus shared fields listed ahead of it. Reading
// stops at the blank line after its block or at the next "processor" line, so later processors
// cannot overwrite its values.
QMap<QString, QString> ParseCpuInfo(const QByteArray& Text)
{
    QMap<QString, QString> fields;
    const QList<QByteArray> lines = Text.split('\n');
    bool inProcessor = false;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty()) {
            // A blank line ends a processor's block.
            if (inProcessor)
                break;
            continue;
        }
        // Only the first colon separates name from value, so a value may itself contain colons.
        // Lines without one are ignored.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QString name = QString::fromUtf8(line.left(colon)).trimmed();
        const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        // The comparison is case-sensitive: a "Processor" line does not start a block but is kept
        // as a field, which CpuIdentifierOf can use later.
        if (name == u"processor") {
            if (inProcessor)
                break;
            inProcessor = true;
        } else if (!inProcessor) {
            // Lines before any "processor" (some machines list shared
            // fields first) still describe the processors.
            fields.insert(name, value);
            continue;
        }
        // Within the block the first value of a name stays, and a shared field read before the
        // block takes precedence over the processor's own.
        if (!fields.contains(name))
            fields.insert(name, value);
    }
    return fields;
}

// Family 6, model 158, stepping 10 from GenuineIntel gives "Intel64 Family 6 Model 158 Stepping
// 10". Other vendors than the two named keep Architecture as the prefix. If one of the three
// numbers is missing, the first non-empty descriptive field is used, and Architecture itself comes
// last.
QString CpuIdentifierOf(const QMap<QString, QString>& Fields, const QString& Architecture)
{
    const QString family = Fields.value(QStringLiteral("cpu family"));
    const QString model = Fields.value(QStringLiteral("model"));
    const QString stepping = Fields.value(QStringLiteral("stepping"));
    if (!family.isEmpty() && !model.isEmpty() && !stepping.isEmpty()) {
        const QString vendor = Fields.value(QStringLiteral("vendor_id"));
        QString prefix = Architecture;
        if (vendor == u"GenuineIntel")
            prefix = QStringLiteral("Intel64");
        else if (vendor == u"AuthenticAMD")
            prefix = QStringLiteral("AMD64");
        return QStringLiteral("%1 Family %2 Model %3 Stepping %4").arg(prefix, family, model, stepping);
    }
    for (const char16_t* name : {u"model name", u"Model", u"Processor", u"cpu model"}) {
        const QString value = Fields.value(QString::fromUtf16(name));
        if (!value.isEmpty())
            return value;
    }
    return Architecture;
}

int CpuMHzOf(const QMap<QString, QString>& Fields)
{
    double mhz = 0;
    // The upper bound keeps the rounded value well inside int and also shuts out infinity. A
    // reading of 2394.454 gives 2394.
    if (TryStrToFloatInv(Fields.value(QStringLiteral("cpu MHz")), mhz) && mhz > 0 && mhz < 1e6)
        return int(std::lround(mhz));
    return 0;
}

// Default is returned for an unknown key or name as well as for a value that is empty or cannot be
// read, so the caller cannot tell these cases apart.
QString ReadMachineRegString(const QString& Key, const QString& Name, const QString& Default)
{
    QString value;
    if (Key.compare(kProcessorKey, Qt::CaseInsensitive) == 0) {
        if (Same(Name, u"~MHz")) {
            const int mhz = CpuMHz();
            // An unknown clock is 0 and must become an empty text here; as "0" it would be taken
            // for a real value and hide Default.
            value = mhz > 0 ? QString::number(mhz) : QString();
        } else if (Same(Name, u"VendorIdentifier")) {
            value = CpuVendor();
        } else if (Same(Name, u"Identifier")) {
            value = CpuIdentifier();
        } else if (Same(Name, u"ProcessorNameString")) {
            value = FirstProcessor().value(QStringLiteral("model name"));
        }
    } else {
        for (const TMachineValue& v : kDmiValues) {
            if (Key.compare(QStringView(v.Key), Qt::CaseInsensitive) == 0 && Same(Name, v.Name)) {
                value = ReadSystemText(QStringLiteral("/sys/class/dmi/id/") + QLatin1String(v.DmiFile));
                break;
            }
        }
    }
    return value.isEmpty() ? Default : value;
}

int CpuMHz()
{
    const int mhz = CpuMHzOf(FirstProcessor());
    if (mhz > 0)
        return mhz;
    // Processors that do not report their clock in cpuinfo (ARM) give the
    // highest frequency of the first core, in kHz.
    bool ok = false;
    const qint64 khz = ReadSystemText(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
                           .toLongLong(&ok);
    // Adding 500 before the division rounds to the nearest MHz: 2400500 kHz gives 2401 and 2400499
    // gives 2400. A missing file reads as empty text, fails the conversion and gives 0.
    return ok && khz > 0 ? int((khz + 500) / 1000) : 0;
}

// Where cpuinfo has no vendor_id, the result is the content of "CPU implementer". Both lookups use
// the same reading of the file.
QString CpuVendor()
{
    const QMap<QString, QString> fields = FirstProcessor();
    const QString vendor = fields.value(QStringLiteral("vendor_id"));
    return vendor.isEmpty() ? fields.value(QStringLiteral("CPU implementer")) : vendor;
}

QString CpuIdentifier()
{
    return CpuIdentifierOf(FirstProcessor(), QSysInfo::currentCpuArchitecture());
}

QString OperatingSystemText()
{
    // Passing all four texts in one call replaces the markers in a single pass, so a percent sign
    // inside a system name is not taken for a marker.
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}

// glibc keeps freed memory for later allocations; malloc_trim hands the unused pages back to the
// system. With other C libraries the call does nothing.
void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
