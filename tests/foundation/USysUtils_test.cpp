/*
 * Checks the system utilities in two ways. Functions whose input can be chosen, such as the
 * version text of a time or the parsing of a cpuinfo text, are held to fixed results. Functions
 * that ask the running machine are compared with the same facts read separately through POSIX, Qt,
 * /proc and /sys, so their expected values are worked out at run time and may be a default text.
 */
#include "AppFolderTestSupport.h"

#include "foundation/USysUtils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// A date that cannot be encoded is reported with EXPECT, because the ASSERT macros return without
// a value and cannot stand in a function that returns one.
TDateTime Utc(int Y, int M, int D, int H, int N, int S = 0, int MS = 0)
{
    TDateTime t = 0;
    EXPECT_TRUE(TryEncodeDateTime(Y, M, D, H, N, S, MS, t));
    return t;
}

TEST(SysUtils, VersionTextOfABuildTime)
{
    struct Case
    {
        TDateTime Time;
        const char* Text;
    };
    // The last part is hour * 100 + minute as a plain number: 14:05 gives 1405, 0:07 gives 7 and
    // midnight 0. Seconds are dropped, not rounded, so 23:59:59.999 stays 2359. Time 0 has no
    // text.
    const Case cases[] = {
        {Utc(2025, 3, 3, 14, 5), "2025.3.3.1405"},
        {Utc(2025, 1, 9, 0, 7), "2025.1.9.7"},
        {Utc(2025, 1, 9, 0, 0), "2025.1.9.0"},
        {Utc(2025, 12, 31, 23, 59, 59, 999), "2025.12.31.2359"},
        {Utc(2010, 10, 10, 10, 10), "2010.10.10.1010"},
        {0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildVersionTextOf(c.Time), QString::fromLatin1(c.Text)) << c.Text;

    const int thisYear = QDate::currentDate().year();
    // A year before 2010 is replaced by the current one, while a later year is kept even when it
    // lies ahead, as 2031 may.
    EXPECT_EQ(BuildYearOf(Utc(2009, 12, 31, 23, 59)), thisYear);
    EXPECT_EQ(BuildYearOf(0), thisYear);
    EXPECT_EQ(BuildYearOf(Utc(2010, 1, 1, 0, 0)), 2010);
    EXPECT_EQ(BuildYearOf(Utc(2031, 6, 1, 12, 0)), 2031);
    EXPECT_EQ(CopyrightText(), QStringLiteral("\u00A9 %1 Corvane").arg(BuildYear()));
}

TEST(SysUtils, VersionBlockOfThisBuild)
{
    const QString version = ExeVersionInfo(QStringLiteral("FileVersion"));
    // One digit is enough for the last group, since a build at 0:07 ends in ".7".
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^20\d\d\.[1-9]\d?\.[1-9]\d?\.\d{1,4}$)"))
                    .match(version)
                    .hasMatch())
        << version.toStdString();
    EXPECT_EQ(BuildVersionText(), version) << "the version block and the build time agree";
    // The name is looked up without regard to case.
    EXPECT_EQ(ExeVersionInfo(QStringLiteral("fileversion")), version);
    EXPECT_EQ(ExeVersionInfo(QStringLiteral("ProductName")), u"Halvex");
    EXPECT_TRUE(ExeVersionInfo(QStringLiteral("Comments")).isEmpty());
    EXPECT_TRUE(ExeVersionInfo(QString()).isEmpty());
    EXPECT_GE(BuildYear(), 2010);
    // The build is not in the future, give or take a clock step.
    EXPECT_LE(BuildDateTime(), UtcNow() + 1.0);
}

TEST(SysUtils, ClockNamesAndFolders)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime clock = QDateTimeFromDateTime(UtcNow(), Qt::UTC);
    // The two clocks are read one after the other, hence the two seconds of slack.
    EXPECT_LE(std::abs(clock.msecsTo(now)), 2000);

    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(WindowsUserName(), QString::fromLocal8Bit(pw->pw_name));
    // The zeroed buffer and the byte held back keep the name terminated even if gethostname cuts
    // it short.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(ComputerNameText(), QString::fromLocal8Bit(host)) << "the whole host name";

    // This is the test program's own name, so renaming its target changes the expected text.
    EXPECT_EQ(ExeBaseName(), u"test_foundation");
    EXPECT_EQ(BitnessText(), u"(64-bit)");
    EXPECT_TRUE(IsWindows64());

    DataHomeScope home;
    // Folder paths end in a slash, but an unknown id gives an empty text, not a lone slash.
    EXPECT_EQ(SpecialFolderPath(CSIDL_LOCAL_APPDATA), home.Root + "/");
    EXPECT_EQ(SpecialFolderPath(CSIDL_COMMON_APPDATA), u"/var/lib/");
    EXPECT_TRUE(SpecialFolderPath(12345).isEmpty());
    const QString documents = MyDocumentsFolder();
    EXPECT_TRUE(documents.isEmpty() || documents.endsWith(u'/')) << documents.toStdString();
}

TEST(SysUtils, NoticesFile)
{
    const QString beside = QCoreApplication::applicationDirPath() + "/THIRD-PARTY-NOTICES.md";
    // Only one half of this test runs, depending on whether the notices lie beside the test
    // program.
    if (QFileInfo::exists(beside)) {
        EXPECT_EQ(NoticesFileName(), beside);
        return; // opening it would start a viewer
    }
    EXPECT_TRUE(NoticesFileName().isEmpty());
    OpenNoticesFile(); // does nothing
}

QByteArray Fixture(const char* Name)
{
    return ReadBytes(testsupport::FixturePath(QStringLiteral("sysinfo/") + QLatin1String(Name)));
}

TEST(SysUtils, ProcessorTextsFromCpuInfo)
{
    const auto x86 = ParseCpuInfo(Fixture("cpuinfo-x86_64.txt"));
    ASSERT_FALSE(x86.isEmpty()) << "fixture missing";
    EXPECT_EQ(x86.value("processor"), u"0") << "the first processor only";
    EXPECT_EQ(x86.value("vendor_id"), u"AuthenticAMD");
    EXPECT_EQ(CpuIdentifierOf(x86, "x86_64"), u"AMD64 Family 25 Model 17 Stepping 1");
    EXPECT_EQ(CpuMHzOf(x86), 2596);
    EXPECT_EQ(x86.value("power management"), u"");

    // Changing the copy shows that the prefix follows the vendor and the three numbers come from
    // the fields.
    auto intel = x86;
    intel["vendor_id"] = "GenuineIntel";
    intel["cpu family"] = "6";
    intel["model"] = "158";
    intel["stepping"] = "10";
    EXPECT_EQ(CpuIdentifierOf(intel, "x86_64"), u"Intel64 Family 6 Model 158 Stepping 10");

    const auto arm = ParseCpuInfo(Fixture("cpuinfo-aarch64.txt"));
    EXPECT_EQ(arm.value("CPU implementer"), u"0x41");
    EXPECT_EQ(arm.value("CPU part"), u"0xd08");
    EXPECT_EQ(CpuMHzOf(arm), 0) << "no clock in this form";
    // Without the x86 fields the identifier is the machine name passed in.
    EXPECT_EQ(CpuIdentifierOf(arm, "aarch64"), u"aarch64");

    EXPECT_TRUE(ParseCpuInfo(QByteArray()).isEmpty());
    EXPECT_EQ(CpuIdentifierOf({}, QString()), QString());
}

TEST(SysUtils, MachineValuesOfThisComputer)
{
    const QString cpuKey = QStringLiteral("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");
    const auto fields = ParseCpuInfo(ReadBytes(QStringLiteral("/proc/cpuinfo")));
    // The vendor is vendor_id where that field exists, otherwise the ARM implementer code.
    EXPECT_EQ(CpuVendor(), fields.value("vendor_id", fields.value("CPU implementer")));
    EXPECT_EQ(ReadMachineRegString(cpuKey, "VendorIdentifier", "none"),
              CpuVendor().isEmpty() ? QStringLiteral("none") : CpuVendor());
    // Key and value name are both in lower case here, so the lookup must ignore case in each.
    EXPECT_EQ(ReadMachineRegString(cpuKey.toLower(), "identifier", "none"),
              CpuIdentifier().isEmpty() ? QStringLiteral("none") : CpuIdentifier());
    EXPECT_FALSE(CpuIdentifier().isEmpty());
    const int mhz = CpuMHz();
    // Zero is allowed because some cpuinfo forms state no clock, as the aarch64 fixture shows.
    EXPECT_GE(mhz, 0);
    EXPECT_EQ(ReadMachineRegString(cpuKey, "~MHz", "0"), QString::number(mhz));

    // Firmware texts come from the DMI files when the machine has them.
    const QByteArray vendor = ReadBytes(QStringLiteral("/sys/class/dmi/id/bios_vendor")).trimmed();
    EXPECT_EQ(ReadMachineRegString("HARDWARE\\DESCRIPTION\\System\\BIOS", "BIOSVendor", "unknown"),
              vendor.isEmpty() ? QStringLiteral("unknown") : QString::fromUtf8(vendor));
    // The default comes back for an unknown value under a known key, and below for another key.
    EXPECT_EQ(ReadMachineRegString("HARDWARE\\DESCRIPTION\\System\\BIOS", "NoSuchValue", "dflt"), u"dflt");
    EXPECT_EQ(ReadMachineRegString("SOFTWARE\\Corvane\\Halvex", "InstallDir", "dflt"), u"dflt");

    EXPECT_TRUE(OperatingSystemText().contains(QSysInfo::kernelVersion()));
}

} // namespace
