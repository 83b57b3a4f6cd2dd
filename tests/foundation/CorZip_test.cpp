// The zip wrapper against itself and against Info-ZIP's zip and unzip, the
// other tool whose archives the program meets.
#include "foundation/CorZip.h"
#include "foundation/CorZipImpl.h"

#include "common/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Output holds standard output and standard error mixed, because RunTool merges the channels, so a
// tool's complaint appears in the failure text when an exit code check fails.
struct TToolResult
{
    int ExitCode = -1;
    QByteArray Output;
};

// Runs one of the command-line zip tools in AFolder; an empty result code
// means the tool is not installed.
std::optional<TToolResult> RunTool(const QString& AProgram, const QStringList& AArgs, const QString& AFolder)
{
    const QString exe = QStandardPaths::findExecutable(AProgram);
    if (exe.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setWorkingDirectory(AFolder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tests decode the tools' output as UTF-8 and compare a name with umlauts in it, so the
    // child must not inherit a locale with another encoding.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(exe, AArgs);
    process.waitForFinished(60000);
    return TToolResult{process.exitCode(), process.readAll()};
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the
// test itself. It expands to several statements and declares two names, var and varOpt, in the
// caller's scope, so it cannot be the unbraced body of an if. Callers wrap the list in parentheses
// because the preprocessor would otherwise split it at the commas inside the braces.
#define RUN_TOOL_OR_SKIP(var, program, args, folder)                                                         \
    const auto var##Opt = RunTool(QStringLiteral(program), args, folder);                                    \
    if (!var##Opt)                                                                                           \
        GTEST_SKIP() << program << " is not installed (tools/setup.sh installs it)";                         \
    const TToolResult& var = *var##Opt

// Creates missing parent folders and replaces whatever the file held. The ASSERT returns only from
// this helper: the calling test is marked as failed but runs on. The file is flushed and closed
// when f goes out of scope, so a caller can read it back at once.
void WriteFile(const QString& APath, const QByteArray& AData)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << APath.toStdString();
    f.write(AData);
}

// A file that cannot be opened gives the same empty result as an empty file, so a missing file
// shows up only where the expected content is not empty.
QByteArray ReadFile(const QString& APath)
{
    QFile f(APath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixed seed makes equal counts give equal bytes, so tests call this again for the expected
// value instead of passing the data around. Random bytes hardly compress, which makes them the
// counterpart to RepetitiveText.
QByteArray RandomBytes(int ACount)
{
    QByteArray data(ACount, '\0');
    QRandomGenerator gen(42);
    for (char& c : data)
        c = char(gen.bounded(256));
    return data;
}

// Text that compresses well, so deflate has something to do.
QByteArray RepetitiveText()
{
    QByteArray text;
    // Each line is 51 bytes, so the text is 102000 bytes long; the size tests depend on it being
    // well above their 100 and 1000 byte limits. The CR LF endings would expose any line end
    // conversion on the way.
    for (int i = 0; i < 2000; ++i)
        text += "KORD:41.978603:-87.904842:672:Chicago O'Hare Intl\r\n";
    return text;
}

// Checks on each use that extraction leaves the stream at position 0. The buffer starts empty, so
// its whole content is the entry's data. Exceptions from the reader pass through to the test.
QByteArray Extract(IUnzip& AUnzip, const QString& AName)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    AUnzip.ExtractToStream(AName, &buffer);
    EXPECT_EQ(buffer.pos(), 0);
    return buffer.data();
}

const QString UnicodeName = QString::fromUtf8("Daten/Zürich-Übersicht.txt");

// Writes an archive of every kind of entry the program stores.
QString WriteSampleArchive(const QString& AFolder)
{
    // The order of the four entries matters: the listing tests compare names in exactly this
    // order, so an entry added or moved here must be changed there too.
    const QString path = AFolder + QStringLiteral("/sample.zip");
    IZipPtr zip = NewZip();
    zip->CreateZip(path, true);
    const QByteArray text = RepetitiveText();
    zip->AddBytes(QStringLiteral("airports.dat"), text.constData(), text.size());
    const QByteArray binary = RandomBytes(300000);
    QBuffer stream;
    stream.setData(binary);
    stream.open(QIODevice::ReadOnly);
    zip->AddStream(QStringLiteral("textures/earth.bin"), &stream);
    // A null pointer is accepted together with a size of zero and gives an entry without data.
    zip->AddBytes(QStringLiteral("empty.dat"), nullptr, 0);
    zip->AddBytes(UnicodeName, "x", 1);
    // The archive reaches the disk only with this call; a writer destroyed before it leaves no
    // file.
    zip->Close();
    return path;
}

// Round trip through the program's own writer and reader. It cannot notice a mistake that both
// share; the tests with the command-line tools cover that side.
TEST(CorZip, WrittenEntriesReadBackInOrder)
{
    const QString folder = testsupport::TempFolder();
    const QString path = WriteSampleArchive(folder);

    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);
    ASSERT_TRUE(unzip->IsOpen());
    QStringList names;
    unzip->ListEntries(names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("airports.dat"), QStringLiteral("textures/earth.bin"),
                                  QStringLiteral("empty.dat"), UnicodeName}));
    EXPECT_EQ(Extract(*unzip, QStringLiteral("airports.dat")), RepetitiveText());
    EXPECT_EQ(Extract(*unzip, QStringLiteral("textures/earth.bin")), RandomBytes(300000));
    EXPECT_EQ(Extract(*unzip, UnicodeName), QByteArray("x"));

    const QString target = folder + QStringLiteral("/out/earth.bin");
    QDir().mkpath(folder + QStringLiteral("/out"));
    WriteFile(target, "old content");
    // Asks with backslashes and capitals for an entry stored as textures/earth.bin, and writes
    // over a file that already exists. The old content must be gone completely, not just
    // overwritten at its start.
    unzip->ExtractToFile(QStringLiteral("TEXTURES\\EARTH.BIN"), target);
    EXPECT_EQ(ReadFile(target), RandomBytes(300000));
}

TEST(CorZip, WrittenArchiveIsSoundForUnzip)
{
    const QString folder = testsupport::TempFolder();
    const QString path = WriteSampleArchive(folder);

    // The -t option makes unzip decompress every entry and compare checksums without writing
    // files; exit code 0 means that it found no errors.
    RUN_TOOL_OR_SKIP(test, "unzip", (QStringList{QStringLiteral("-t"), path}), folder);
    EXPECT_EQ(test.ExitCode, 0) << test.Output.toStdString();

    // The -Z1 option prints bare names, one to a line, in the order of the central directory. The
    // line end after the last name would give an empty part, which the split drops.
    RUN_TOOL_OR_SKIP(names, "unzip", (QStringList{QStringLiteral("-Z1"), path}), folder);
    EXPECT_EQ(QString::fromUtf8(names.Output).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("airports.dat"), QStringLiteral("textures/earth.bin"),
                           QStringLiteral("empty.dat"), UnicodeName}));

    // The -p option sends the entry's bytes to standard output without headers or conversion, so
    // the output can be compared byte for byte.
    RUN_TOOL_OR_SKIP(content, "unzip",
                     (QStringList{QStringLiteral("-p"), path, QStringLiteral("airports.dat")}), folder);
    EXPECT_EQ(content.Output, RepetitiveText());

    // Every entry with data is deflated ("Defl:N" in the verbose listing).
    RUN_TOOL_OR_SKIP(listing, "unzip", (QStringList{QStringLiteral("-v"), path}), folder);
    const QString text = QString::fromUtf8(listing.Output);
    // Checks the two large entries. The random one matters most: deflate gains nothing on it, yet
    // it must still be written as deflated and not as stored.
    for (const QString& name : {QStringLiteral("airports.dat"), QStringLiteral("textures/earth.bin")}) {
        // If no line holds the name, value(0) gives an empty string, so the check below fails
        // instead of reading past the end of the list.
        const QString line = text.split(QLatin1Char('\n')).filter(name).value(0);
        EXPECT_TRUE(line.contains(QLatin1String("Defl"))) << line.toStdString();
    }
}

TEST(CorZip, ReadsArchivesOfTheZipTool)
{
    const QString folder = testsupport::TempFolder();
    const QString source = folder + QStringLiteral("/src");
    WriteFile(source + QStringLiteral("/Data/Airports.DAT"), RepetitiveText());
    WriteFile(source + QStringLiteral("/Data/empty.txt"), QByteArray());
    WriteFile(source + QStringLiteral("/random.bin"), RandomBytes(100000));

    // Level -0 stores the data as they are and -9 deflates them, so the reader meets both methods.
    for (const char* level : {"-0", "-9"}) {
        SCOPED_TRACE(level);
        // Each level gets an archive of its own, tool-0.zip and tool-9.zip, because zip adds to an
        // archive that already exists.
        const QString archive =
            folder + QStringLiteral("/tool") + QLatin1String(level) + QStringLiteral(".zip");
        // The tool runs inside the source folder, so the relative arguments become the entry
        // names. Without -D it could also store an entry for a folder, and the list of exactly
        // three names would no longer match.
        RUN_TOOL_OR_SKIP(made, "zip",
                         (QStringList{QStringLiteral("-q"), QStringLiteral("-D"), QLatin1String(level),
                                      archive, QStringLiteral("Data/Airports.DAT"),
                                      QStringLiteral("Data/empty.txt"), QStringLiteral("random.bin")}),
                         source);
        ASSERT_EQ(made.ExitCode, 0) << made.Output.toStdString();

        IUnzipPtr unzip = NewUnzip();
        unzip->Open(archive);
        QStringList names;
        unzip->ListEntries(names);
        EXPECT_EQ(names, (QStringList{QStringLiteral("Data/Airports.DAT"), QStringLiteral("Data/empty.txt"),
                                      QStringLiteral("random.bin")}));
        EXPECT_EQ(Extract(*unzip, QStringLiteral("data\\airports.dat")), RepetitiveText());
        EXPECT_EQ(Extract(*unzip, QStringLiteral("random.bin")), RandomBytes(100000));
        EXPECT_EQ(Extract(*unzip, QStringLiteral("Data/empty.txt")), QByteArray());
    }
}

// Lookup treats a backslash as a slash and ignores the case of ASCII letters; beyond that the name
// must match in full. A missing extension, a trailing space or a leading slash therefore finds
// nothing.
TEST(CorZip, EntryLookupIsForgiving)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/lookup.zip");
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(path);
        zip->AddBytes(QStringLiteral("Data/Airports.DAT"), "A", 1);
        zip->AddBytes(QStringLiteral("data/airports.dat"), "B", 1); // a second spelling: the first one wins
        zip->AddBytes(QStringLiteral("Procs\\KORD.txt"), "C", 1);   // stored with a backslash by some tools
        zip->Close();
    }
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);

    // Data is looked at only where Found is true. For each spelling of the airports entry it must
    // be "A", the first of the two entries that are equal once folded.
    const struct
    {
        const char* Asked;
        bool Found;
        const char* Data;
    } cases[] = {
        {"Data/Airports.DAT", true, "A"},
        {"data\\airports.dat", true, "A"},
        {"DATA/AIRPORTS.DAT", true, "A"},
        {"procs/kord.TXT", true, "C"},
        {"Procs\\KORD.txt", true, "C"},
        {"Data/Airports", false, ""},
        {"Data/Airports.DAT ", false, ""},
        {"/Data/Airports.DAT", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Asked);
        EXPECT_EQ(unzip->Exists(QString::fromUtf8(c.Asked)), c.Found);
        if (c.Found) {
            EXPECT_EQ(Extract(*unzip, QString::fromUtf8(c.Asked)), QByteArray(c.Data));
        }
    }
    // By position each entry reads by itself, also the second spelling.
    QStringList names;
    unzip->ListEntries(names);
    ASSERT_EQ(names.size(), 3);
    // The limit of 10 lies above the single byte of each entry. Position 1 gives "B", which lookup
    // by name cannot reach because "A" comes first.
    for (const auto& [index, data] : {std::pair{0, "A"}, std::pair{1, "B"}, std::pair{2, "C"}})
        EXPECT_EQ(unzip->ReadBytesAt(index, 10), QByteArray(data)) << names[index].toStdString();
    // With three entries the valid positions are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW(unzip->ReadBytesAt(3, 10), EZipException);
    EXPECT_THROW(unzip->ReadBytesAt(-1, 10), EZipException);
    EXPECT_THROW(unzip->ReadBytesAt(1, 0), EZipException) << "refused above its size limit";
    // Only ASCII letters are folded.
    {
        // Replaces the archive under the same path while the reader still has the earlier one
        // open. The Open that follows needs no Close before it and must show the new content.
        IZipPtr zip = NewZip();
        zip->CreateZip(path);
        zip->AddBytes(QString::fromUtf8("Ä.txt"), "D", 1);
        zip->Close();
    }
    unzip->Open(path);
    // The stored name is Ä.txt: the extension matches in capitals because its letters are ASCII,
    // while ä and Ä stay different letters.
    EXPECT_TRUE(unzip->Exists(QString::fromUtf8("Ä.TXT")));
    EXPECT_FALSE(unzip->Exists(QString::fromUtf8("ä.txt")));
}

TEST(CorZip, ExtractionWritesAtTheStreamPositionAndRewinds)
{
    const QString path = WriteSampleArchive(testsupport::TempFolder());
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);

    QBuffer buffer;
    buffer.setData("HEADER");
    buffer.open(QIODevice::ReadWrite);
    // Position 6 is the end of "HEADER", so the one-byte entry is appended and gives "HEADERx". A
    // reader that started at 0 would give "xEADER".
    buffer.seek(6);
    unzip->ExtractToStream(UnicodeName, &buffer);
    EXPECT_EQ(buffer.data(), QByteArray("HEADERx"));
    EXPECT_EQ(buffer.pos(), 0);

    // An empty entry leaves the stream's content alone and still rewinds it.
    buffer.seek(3);
    // The stream was moved to 3 first, so that position 0 afterwards proves a rewind and is not
    // just left over from the extraction before.
    unzip->ExtractToStream(QStringLiteral("EMPTY.DAT"), &buffer);
    EXPECT_EQ(buffer.data(), QByteArray("HEADERx"));
    EXPECT_EQ(buffer.pos(), 0);
}

TEST(CorZip, ErrorsAndTheirTexts)
{
    const QString folder = testsupport::TempFolder();
    const QString path = WriteSampleArchive(folder);

    IZipPtr zip = NewZip();
    // These cases use try and catch instead of EXPECT_THROW because the message text is compared
    // too. FAIL inside the try reports a call that did not throw.
    try {
        zip->Open(path);
        FAIL() << "a writer opened a file by name";
    } catch (const ENotSupportedException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TCorZip cannot open a zip file by name"));
    }
    try {
        zip->OpenStream(nullptr);
        FAIL();
    } catch (const ENotSupportedException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TCorZip cannot open a zip stream"));
    }
    // No CreateZip has been called on this writer, so it has no archive to add to and must refuse
    // the entry.
    EXPECT_THROW(zip->AddBytes(QStringLiteral("a"), "a", 1), EInvalidOperation);

    IUnzipPtr unzip = NewUnzip();
    try {
        unzip->OpenStream(nullptr);
        FAIL();
    } catch (const ENotSupportedException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TCorUnzip cannot open a zip stream"));
    }

    unzip->Open(path);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    try {
        unzip->ExtractToStream(QStringLiteral("Data\\Missing.dat"), &buffer);
        FAIL();
    } catch (const EZipException& e) {
        // The message repeats the name as the caller spelled it, with its backslash, not the form
        // used for the lookup.
        EXPECT_EQ(e.Message(), QStringLiteral("Data\\Missing.dat is not in the zip file"));
    }
    EXPECT_THROW(unzip->ExtractToFile(QStringLiteral("missing"), folder + QStringLiteral("/m")),
                 EZipException);
    // The lookup fails before a target is created, so no empty file is left behind.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/m")));
    EXPECT_TRUE(unzip->IsOpen()) << "a failed extraction leaves the archive open";

    // A failed open leaves the reader closed, also when it had an archive open.
    EXPECT_THROW(unzip->Open(folder + QStringLiteral("/no-such.zip")), EFileNotFoundException);
    EXPECT_FALSE(unzip->IsOpen());
    const QString notZip = folder + QStringLiteral("/not-a.zip");
    WriteFile(notZip, "This is a plain text file, not an archive.\n");
    // Opens a good archive again, so that the second failing Open also starts from an open reader.
    unzip->Open(path);
    EXPECT_THROW(unzip->Open(notZip), EZipException);
    EXPECT_FALSE(unzip->IsOpen());
    // After the failed Open the reader must not answer from the directory of the archive it had
    // before, which did hold this entry.
    EXPECT_FALSE(unzip->Exists(QStringLiteral("airports.dat")));
}

TEST(CorZip, DamagedEntryRaisesAndKeepsTheTarget)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/damaged.zip");
    const QByteArray text = RepetitiveText();
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(path);
        zip->AddBytes(QStringLiteral("airports.dat"), text.constData(), text.size());
        zip->Close();
    }
    // Flip bytes in the middle of the compressed data (after the local header).
    QByteArray bytes = ReadFile(path);
    // Makes sure that the archive is long enough for the bytes changed below to lie inside it.
    ASSERT_GT(bytes.size(), 200);
    // A local header takes 30 bytes and the name airports.dat another 12, so without extra fields
    // the data start at 42 and bytes 60 to 79 lie within them. XOR with a value other than zero
    // changes every one of these bytes. The directory at the end stays whole, so Open succeeds and
    // the damage shows only on extraction.
    for (int i = 60; i < 80; ++i)
        bytes[i] = char(bytes[i] ^ 0x5A);
    WriteFile(path, bytes);

    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);
    QBuffer buffer;
    buffer.setData("keep");
    buffer.open(QIODevice::ReadWrite);
    EXPECT_THROW(unzip->ExtractToStream(QStringLiteral("airports.dat"), &buffer), EZipException);
    // The buffer stood at position 0, so even one byte written before the error was found would
    // have changed "keep".
    EXPECT_EQ(buffer.data(), QByteArray("keep"));
    EXPECT_TRUE(unzip->IsOpen());

    const QString target = folder + QStringLiteral("/airports.dat");
    WriteFile(target, "previous");
    // The same rule for files: a failed extraction must neither truncate nor remove the file that
    // was there.
    EXPECT_THROW(unzip->ExtractToFile(QStringLiteral("airports.dat"), target), EZipException);
    EXPECT_EQ(ReadFile(target), QByteArray("previous"));
}

// Sizes in the archive's directory that do not match the entry: a promise of
// more than a gigabyte is refused before anything is read, and an entry that
// holds more than its directory says is not read past it.
TEST(CorZip, EntrySizesThatLie)
{
    const QString folder = testsupport::TempFolder();
    const QString path = folder + QStringLiteral("/sizes.zip");
    const QByteArray text = RepetitiveText();
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(path);
        zip->AddBytes(QStringLiteral("airports.dat"), text.constData(), text.size());
        zip->Close();
    }
    const QByteArray original = ReadFile(path);
    // The uncompressed size: 22 bytes into the local header, 24 into the
    // central directory's record.
    const qsizetype local = original.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = original.indexOf(QByteArray("PK\x01\x02", 4));
    // The offsets are used for writing below. A signature that is not found gives -1, which these
    // two checks stop.
    ASSERT_EQ(local, 0);
    ASSERT_GT(central, 0);
    // Returns a copy of the archive with the size replaced in both places, so the two headers
    // agree and only the data contradict them. Zip numbers are little-endian: 100 becomes the
    // bytes 64 00 00 00 in hexadecimal.
    const auto withSize = [&](quint32 ASize) {
        QByteArray bytes = original;
        for (qsizetype at : {local + 22, central + 24})
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char((ASize >> (8 * i)) & 0xFF);
        return bytes;
    };

    // The first size is refused on the directory's word alone. The second looks harmless, and the
    // lie comes out only while inflating, when the 102000 bytes of data run past the promised 100.
    const struct
    {
        quint32 Size;
        const char* Case;
        const char* Reason;
    } cases[] = {{0x7FFFFFFFu, "too large", "is too large to read (2147483647 bytes)."},
                 {100u, "smaller than the data", "the data are longer than the archive says."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        WriteFile(path, withSize(c.Size));
        IUnzipPtr unzip = NewUnzip();
        unzip->Open(path);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        try {
            unzip->ExtractToStream(QStringLiteral("airports.dat"), &buffer);
            FAIL() << "a lying entry was read";
        } catch (const EZipException& e) {
            // Only the start of the message and its reason are compared; what follows the opening
            // quote is left open.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The entry airports.dat of the zip file \"")))
                << e.what();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.Reason))) << e.what();
        }
        EXPECT_TRUE(buffer.data().isEmpty());
        EXPECT_TRUE(unzip->IsOpen());
    }
    // The untouched archive reads, also within a caller's cap of its exact
    // size; one byte less is refused, from the directory and from the data.
    WriteFile(path, original);
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);
    EXPECT_EQ(Extract(*unzip, QStringLiteral("airports.dat")), text);
    // The cap is inclusive: 102000 bytes pass with a cap of 102000 and are refused with 101999.
    EXPECT_EQ(unzip->ReadBytes(QStringLiteral("AIRPORTS.DAT"), text.size()), text);
    EXPECT_THROW(unzip->ReadBytes(QStringLiteral("airports.dat"), text.size() - 1), EZipException);
    EXPECT_THROW(unzip->ReadBytes(QStringLiteral("missing.dat"), text.size()), EZipException);
    WriteFile(path, withSize(100));
    unzip->Open(path);
    try {
        // The directory's 100 bytes pass the cap of 1000, so the refusal has to come from the data
        // themselves.
        unzip->ReadBytes(QStringLiteral("airports.dat"), 1000);
        FAIL() << "more data than the cap were read";
    } catch (const EZipException& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("the data are longer than the archive says."))) << e.what();
    }
}

TEST(CorZip, AddFileNamesTheEntry)
{
    // Without Preserve only the last part of the path is kept. With it, the drive or leading slash
    // goes, backslashes become slashes, and dot parts are resolved: in a/./b/../c.txt the ".."
    // cancels b and leaves a/c.txt. A ".." with nothing before it is dropped, so ../up/c.txt
    // becomes up/c.txt.
    const struct
    {
        const char* Source;
        bool Preserve;
        const char* Entry;
    } cases[] = {
        {"C:\\x\\y.txt", false, "y.txt"},  {"C:\\x\\y.txt", true, "x/y.txt"},
        {"/tmp/a/b.txt", false, "b.txt"},  {"/tmp/a/b.txt", true, "tmp/a/b.txt"},
        {"../up/c.txt", true, "up/c.txt"}, {"a/./b/../c.txt", true, "a/c.txt"},
        {"plain.txt", true, "plain.txt"},  {"plain.txt", false, "plain.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        EXPECT_EQ(TCorZip::EntryNameForFile(QString::fromUtf8(c.Source), c.Preserve),
                  QString::fromUtf8(c.Entry));
    }

    const QString folder = testsupport::TempFolder();
    const QString source = folder + QStringLiteral("/in/notes.txt");
    WriteFile(source, "notes");
    const QString path = folder + QStringLiteral("/files.zip");
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(path);
        // The same file goes in three times to show where its name comes from: the bare file name
        // by default, the explicit name if one is given, and the whole path once SetPreservePaths
        // is on. The option affects later calls only.
        zip->AddFile(source);
        zip->AddFile(source, QStringLiteral("renamed/notes.txt"));
        zip->SetPreservePaths(true);
        EXPECT_TRUE(zip->GetPreservePaths());
        zip->AddFile(source);
        // A missing source raises but does not spoil the writer: Close still works, and the
        // archive holds just the three entries added before.
        EXPECT_THROW(zip->AddFile(folder + QStringLiteral("/none.txt")), EInOutError);
        zip->Close();
    }
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);
    QStringList names;
    unzip->ListEntries(names);
    // The source path is absolute, so mid(1) cuts off the leading slash that entry names do not
    // carry.
    EXPECT_EQ(names, (QStringList{QStringLiteral("notes.txt"), QStringLiteral("renamed/notes.txt"),
                                  QDir::cleanPath(source).mid(1)}));
    EXPECT_EQ(Extract(*unzip, QStringLiteral("renamed/notes.txt")), QByteArray("notes"));
}

TEST(CorZip, Lifecycle)
{
    const QString folder = testsupport::TempFolder();

    // Close completes the archive.
    const QString closed = folder + QStringLiteral("/closed.zip");
    {
        IZipPtr zip = NewZip();
        zip->CreateZip(closed);
        zip->AddBytes(QStringLiteral("a.txt"), "abc", 3);
        EXPECT_TRUE(zip->IsOpen());
        zip->Close();
    }
    // It gets the permissions of any new file, not those of a private temporary one.
    WriteFile(folder + QStringLiteral("/plain.txt"), "x");
    // A file written the ordinary way serves as the yardstick, so the check holds whatever umask
    // the test runs under.
    EXPECT_EQ(QFileInfo(closed).permissions(),
              QFileInfo(folder + QStringLiteral("/plain.txt")).permissions());
    RUN_TOOL_OR_SKIP(check, "unzip", (QStringList{QStringLiteral("-t"), closed}), folder);
    EXPECT_EQ(check.ExitCode, 0) << check.Output.toStdString();

    // Close twice is harmless; a closed writer is not open.
    IZipPtr zip = NewZip();
    // Close is also allowed on a writer that never had an archive.
    zip->Close();
    zip->CreateZip(folder + QStringLiteral("/twice.zip"));
    zip->AddBytes(QStringLiteral("a.txt"), "abc", 3);
    zip->Close();
    zip->Close();
    EXPECT_FALSE(zip->IsOpen());

    // An archive without entries is still an archive, and it replaces the old file.
    const QString empty = folder + QStringLiteral("/empty.zip");
    WriteFile(empty, "garbage that is not an archive");
    // The writer closed above is used again: CreateZip starts a new archive on the same object.
    zip->CreateZip(empty);
    zip->Close();
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(empty);
    // The list is filled beforehand to show that ListEntries replaces its content and does not
    // append to it.
    QStringList names{QStringLiteral("stale")};
    unzip->ListEntries(names);
    EXPECT_TRUE(names.isEmpty());

    // A reader that is not open lists nothing and finds nothing; Close twice is harmless.
    unzip->Close();
    unzip->Close();
    names = QStringList{QStringLiteral("stale")};
    unzip->ListEntries(names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(unzip->Exists(QStringLiteral("a.txt")));

    // The options start off and are kept.
    EXPECT_FALSE(unzip->GetPreservePaths());
    EXPECT_FALSE(unzip->GetRelativePaths());
    unzip->SetRelativePaths(true);
    EXPECT_TRUE(unzip->GetRelativePaths());

    // A writer whose folder does not exist fails on close, leaving nothing behind.
    zip->CreateZip(folder + QStringLiteral("/no/such/folder/x.zip"));
    zip->AddBytes(QStringLiteral("a.txt"), "abc", 3);
    // CreateZip and AddBytes accept the missing folder without complaint; the error comes only
    // here, where the file is written. The writer must count as closed even though Close failed.
    EXPECT_THROW(zip->Close(), Exception);
    EXPECT_FALSE(zip->IsOpen());
}

// An archive whose building fails part way (an exception between CreateZip
// and Close, unwinding past the writer) never reaches the disk: the old file
// stays whole, and a writer dropped without Close leaves no file at all.
TEST(CorZip, WriterDroppedWithoutCloseWritesNothing)
{
    const QString folder = testsupport::TempFolder();
    const QString path = WriteSampleArchive(folder);
    const QByteArray before = ReadFile(path);
    // The exception thrown here takes the place of a failing add. Unwinding destroys the writer
    // with two entries added and no Close called, so its destructor must not finish the archive.
    const auto failingBuild = [](const QString& AFile) {
        IZipPtr zip = NewZip();
        zip->CreateZip(AFile);
        zip->AddBytes(QStringLiteral("first.txt"), "first", 5);
        zip->AddBytes(QStringLiteral("second.txt"), "second", 6);
        throw EZipException(QStringLiteral("third.txt cannot be added to the zip file: Malloc failure."));
    };
    EXPECT_THROW(failingBuild(path), EZipException);
    // Comparing inside EXPECT_TRUE keeps more than 300000 bytes of archive out of the failure
    // text.
    EXPECT_TRUE(ReadFile(path) == before) << "the old archive was replaced";
    IUnzipPtr unzip = NewUnzip();
    unzip->Open(path);
    EXPECT_EQ(Extract(*unzip, UnicodeName), QByteArray("x"));
    unzip->Close();

    const QString fresh = folder + QStringLiteral("/fresh.zip");
    EXPECT_THROW(failingBuild(fresh), EZipException);
    {
        // The other way to drop a writer: its scope ends normally, without an exception, and still
        // nothing may be written.
        IZipPtr zip = NewZip();
        zip->CreateZip(fresh);
        zip->AddBytes(QStringLiteral("a.txt"), "abc", 3);
    }
    // Hidden and system files are listed as well, so a leftover temporary file with a dot name
    // would also fail the check.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("sample.zip")});
}

} // namespace
