// The record of what was written into the aviation map-data file, the tests
// built on it (is the file current, did somebody edit it, which layers did
// it have), the replacement of the file that keeps an edited copy, and the
// merge of the pinned layers for layers new to the user.
#include "navdb/UAviationMapData.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <future>
#include <system_error>

#include "foundation/CorZip.h"
#include "foundation/UExceptions.h"
#include "foundation/UFileSave.h"
#include "foundation/UFormat.h"
#include "foundation/UParallel.h"
#include "foundation/UStrUtils.h"
#include "mapdata/UDataArchive.h"
#include "mapdata/ULayers.h"

// This member of the zip holds the record. Writers add it last and leave it out of its own list,
// since a text cannot contain its own digest. Readers find it by this exact name, so after a
// change of the name, files already written would count as having no record.
const QString AviationManifestName = QStringLiteral("halvex-written.txt");
// The first line of the record. ReadAviationManifest treats a record that begins with anything
// else as empty.
const QString AviationManifestTitle = QStringLiteral("Halvex aviation.mapdata");
// Compared letter for letter with the metadata of a file that has no record. Any change to this
// text makes AviationMapDataEdited report such files as edited.
const QString OlderAviationDescription =
    QStringLiteral("The airports and the runway ends of the navigation database of Halvex, made by Halvex "
                   "(Design\\Map-Data.md, part 8).");

namespace {

// The tab belongs to each prefix, so LastValue returns what follows it without further splitting.
const QString VersionPrefix = QStringLiteral("version\t");
const QString LayersPrefix = QStringLiteral("layers\t");
const QString EntryPrefix = QStringLiteral("entry\t");
const QString DatabasePrefix = QStringLiteral("database\t");

// The file is written on the main thread at a new user's first start and
// after every change of the database: zlib's fastest level writes it in
// about a third of the default's time for some tenth more bytes.
constexpr int AviationDeflateLevel = 1;

std::filesystem::path FsPath(const QString& AFileName)
{
    return std::filesystem::path(QFile::encodeName(AFileName).toStdString());
}

QString SystemMessage(const std::error_code& AError)
{
    return QString::fromLocal8Bit(AError.message());
}

QByteArray MemberBytes(IUnzip& AZip, const QString& AName)
{
    QBuffer buffer;
    // The buffer has to be open before the zip can write into it. The whole member is held in
    // memory.
    buffer.open(QIODevice::ReadWrite);
    AZip.ExtractToStream(AName, &buffer);
    return buffer.data();
}

// The member names as stored, in the zip's order, without folder entries.
QStringList FileMembers(IUnzip& AZip)
{
    QStringList names;
    AZip.ListEntries(names);
    names.removeIf([](const QString& AName) { return AName.endsWith(u'/'); });
    return names;
}

// The last line that begins with APrefix, without the prefix; null when none.
QString LastValue(const QStringList& ALines, const QString& APrefix)
{
    // Stays null when no line matches, which lets callers tell a missing line from a value they
    // cannot use.
    QString value;
    for (const QString& line : ALines)
        if (line.startsWith(APrefix))
            value = line.mid(APrefix.size());
    return value;
}

IUnzipPtr OpenZip(const QString& AFileName)
{
    IUnzipPtr zip = NewUnzip();
    zip->Open(AFileName);
    return zip;
}

bool MoveFile(const QString& AFrom, const QString& ATo, std::error_code& AError)
{
    // A rename replaces an existing target without asking, so ReplaceAviationMapData first moves
    // or deletes the old file. Errors come back in AError instead of as an exception.
    std::filesystem::rename(FsPath(AFrom), FsPath(ATo), AError);
    return !AError;
}

} // namespace

QString Sha256Hex(const QByteArray& ABytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(ABytes, QCryptographicHash::Sha256).toHex());
}

QString AviationLayerList(TAviationLayerMask AMask)
{
    // Names follow the bit order, so equal masks give equal text: bits 0 and 2 give the first and
    // third names with a comma between them.
    QStringList names;
    for (int i = 0; i < AviationLayerCount; ++i)
        if (AMask & AviationLayerBit(i))
            names.append(AviationLayerNames[i]);
    return names.join(u',');
}

QString AviationEntryLine(const QString& AName, const QByteArray& ABytes)
{
    // Name, size in bytes and digest, with tabs between. A member a.txt of 3 bytes gives a.txt, 3
    // and 64 hex digits. The digest is of the unpacked bytes, so the compression level has no
    // influence on it.
    return AName + u'\t' + QString::number(ABytes.size()) + u'\t' + Sha256Hex(ABytes);
}

QStringList AviationEntryLines(IUnzip& AZip)
{
    // The members are inflated one after the other (the zip is read by one
    // thread) and digested on a few threads: hashing takes most of the time.
    std::vector<std::pair<QString, QByteArray>> members;
    for (const QString& name : FileMembers(AZip))
        if (name != AviationManifestName)
            members.emplace_back(name, MemberBytes(AZip, name));
    // Sized before the parallel run, so that each index fills its own slot and the list does not
    // grow while threads write to it.
    QStringList lines(members.size());
    RunParallel(int(members.size()), 4, [&](int AIndex) {
        const auto& [name, bytes] = members[std::size_t(AIndex)];
        lines[AIndex] = AviationEntryLine(name, bytes);
    });
    // The recorded lines were sorted the same way before writing. AviationMapDataEdited compares
    // the two lists index by index and relies on this order, not on the order in the zip.
    std::sort(lines.begin(), lines.end()); // by UTF-16 code unit, case-sensitive
    return lines;
}

QString AviationManifestText(const QStringList& AEntryLines, TAviationLayerMask AMask,
                             const QString& ADatabaseSignature)
{
    // The title must come first, because the reader checks the first line. The other lines are
    // found by their prefix.
    QString text = AviationManifestTitle + u'\n' + VersionPrefix +
                   QString::number(AviationMapDataFormatVersion) + u'\n' + LayersPrefix +
                   AviationLayerList(AMask) + u'\n';
    // Without a signature the line is left out altogether, and AviationMapDataWrittenFrom then
    // answers false for the file.
    if (!ADatabaseSignature.isEmpty())
        text += DatabasePrefix + ADatabaseSignature + u'\n';
    for (const QString& line : AEntryLines)
        text += EntryPrefix + line + u'\n';
    return text;
}

TAviationMemberWriter::TAviationMemberWriter() : FZip(std::make_unique<TMapZipWriter>()) {}

// Defined here because the unique_ptr needs the complete TMapZipWriter to delete it.
TAviationMemberWriter::~TAviationMemberWriter() = default;

// Takes the member by value and digests it on the spot, so a caller can build, add and drop one
// member at a time. Nothing reaches the disk before Finish.
void TAviationMemberWriter::Add(TMapDataEntry AMember)
{
    FLines.append(AviationEntryLine(AMember.Name, AMember.Bytes));
    FZip->Add(AMember.Name, AMember.Bytes, AviationDeflateLevel);
}

// Call it once, after the last Add: it puts the record into FZip, and a second call would put it
// there again.
void TAviationMemberWriter::Finish(const QString& AFileName, TAviationLayerMask AMask,
                                   const QString& ADatabaseSignature)
{
    QStringList lines = FLines;
    std::sort(lines.begin(), lines.end()); // by UTF-16 code unit, case-sensitive
    FZip->Add(AviationManifestName, AviationManifestText(lines, AMask, ADatabaseSignature).toUtf8(),
              AviationDeflateLevel);
    WriteMapZipFile(AFileName, *FZip);
}

void WriteAviationMembers(const QString& AFileName, std::vector<TMapDataEntry> AMembers, TAviationLayerMask AMask,
                          const QString& ADatabaseSignature)
{
    TAviationMemberWriter writer;
    // Moves the bytes out of AMembers, so no second copy of a large member is made on the way to
    // the writer.
    for (TMapDataEntry& member : AMembers)
        writer.Add(std::move(member));
    writer.Finish(AFileName, AMask, ADatabaseSignature);
}

void WriteAviationManifest(const QString& AFileName, TAviationLayerMask AMask)
{
    // The zip writer cannot append to a file, so the members are copied into a
    // new archive of the same name with the record last.
    std::vector<TMapDataEntry> members;
    {
        IUnzipPtr source = OpenZip(AFileName);
        // An existing record is skipped here, so the new one takes its place instead of standing
        // beside it.
        for (const QString& name : FileMembers(*source))
            if (name != AviationManifestName)
                members.push_back({name, MemberBytes(*source, name)});
        // The source must be closed first, because the new archive is written under the same name.
        source->Close();
    }
    WriteAviationMembers(AFileName, std::move(members), AMask);
}

// The size and the SHA-256 digest of the whole database file, with a tab between, or an empty
// string when it cannot be opened or read. The tab is harmless in the record, since LastValue
// keeps everything after the prefix.
QString AviationDatabaseSignature(const QString& ADatabaseFileName)
{
    QFile file(ADatabaseFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::number(file.size()) + u'\t' + QString::fromLatin1(hash.result().toHex());
}

// Gives all non-empty lines, title included, or an empty list when the record is missing or has
// another title. Exceptions of the zip pass through; the callers catch them.
QStringList ReadAviationManifest(IUnzip& AZip)
{
    QStringList names;
    AZip.ListEntries(names);
    if (!names.contains(AviationManifestName)) // the exact name, case and all
        return {};
    QString text = QString::fromUtf8(MemberBytes(AZip, AviationManifestName));
    // A record saved with CR LF line ends would otherwise fail the title test and carry a stray
    // character in each value.
    text.remove(u'\r');
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.first() != AviationManifestTitle)
        return {};
    return lines;
}

// Gives 0 when there is no file or it cannot be read, 1 when it can be read but has no usable
// version number, else the recorded number.
int AviationMapDataVersion(const QString& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return 0;
    QStringList lines;
    try {
        lines = ReadAviationManifest(*OpenZip(AFileName));
    } catch (const std::exception&) {
        return 0;
    }
    const QString value = LastValue(lines, VersionPrefix);
    if (value.isNull())
        return 1;
    bool ok = false;
    const int version = value.toInt(&ok);
    return ok ? version : 1;
}

// Gives 0 for a missing or unreadable file and for one without a valid record. The result thus
// tells which layers are recorded, not why there are none.
TAviationLayerMask ManifestLayerMask(const QString& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return 0;
    QStringList lines;
    try {
        lines = ReadAviationManifest(*OpenZip(AFileName));
    } catch (const std::exception&) {
        return 0;
    }
    if (lines.isEmpty())
        return 0;
    const QString value = LastValue(lines, LayersPrefix);
    // A valid record that lacks the layers line stands for the full set.
    if (value.isNull())
        return AviationFullMask;
    // Names match without regard to case or surrounding blanks. Unknown names add no bit, so a
    // list of nothing but unknown names gives 0.
    TAviationLayerMask mask = 0;
    for (const QString& piece : value.split(u',')) {
        const QString name = TrimmedText(piece);
        for (int i = 0; i < AviationLayerCount; ++i)
            if (name.compare(AviationLayerNames[i], Qt::CaseInsensitive) == 0)
                mask |= AviationLayerBit(i);
    }
    return mask;
}

TAviationLayerMask ExistingAviationLayers(const QString& AFileName, bool ACarried)
{
    const TAviationLayerMask mask = ManifestLayerMask(AFileName);
    // A mask of 0 also means that no record was found. With ACarried set, the caller gets the
    // older layer set instead of none.
    if (mask == 0 && ACarried)
        return OlderAviationLayerMask;
    return mask;
}

// Decides by version, layers and file times, without digesting anything. The layers must match
// exactly; a file with more layers than AMask is outdated too.
bool AviationMapDataOutdated(const QString& AFolder, const QString& ADatabaseFileName,
                             TAviationLayerMask AMask)
{
    QString fileName = AFolder;
    if (!fileName.endsWith(u'/'))
        fileName += u'/';
    fileName += QStringLiteral("aviation.mapdata");

    const QFileInfo file(fileName);
    if (file.exists() && file.lastModified().isValid() &&
        AviationMapDataVersion(fileName) == AviationMapDataFormatVersion &&
        ManifestLayerMask(fileName) == AMask) {
        const QFileInfo database(ADatabaseFileName);
        // A file of 10:00 is outdated by a database of 10:05, but not by one of 09:55 or of the
        // same time. A missing database leaves the file current, as there is nothing to write it
        // from.
        return database.exists() && database.lastModified().isValid() &&
               database.lastModified() > file.lastModified();
    }
    return true;
}

QString RecordedAviationDatabase(const QString& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return {};
    try {
        return LastValue(ReadAviationManifest(*OpenZip(AFileName)), DatabasePrefix);
    } catch (const std::exception&) {
        return {};
    }
}

// The strict counterpart of the time test: it compares contents. The version, the layers and the
// recorded signature are checked first, because they spare the digests when they already rule the
// file out.
bool AviationMapDataWrittenFrom(const QString& AFileName, const QString& ADatabaseFileName,
                                TAviationLayerMask AMask)
{
    if (AviationMapDataVersion(AFileName) != AviationMapDataFormatVersion || ManifestLayerMask(AFileName) != AMask)
        return false;
    const QString recorded = RecordedAviationDatabase(AFileName);
    if (recorded.isEmpty())
        return false;
    // The database is digested while the file's members are.
    std::future<QString> signature =
        std::async(std::launch::async, [ADatabaseFileName] { return AviationDatabaseSignature(ADatabaseFileName); });
    QString reason;
    const bool edited = AviationMapDataEdited(AFileName, reason);
    // An unreadable database gives an empty signature, which cannot equal the recorded one, known
    // here to be non-empty. get() waits for the digest to end.
    return recorded == signature.get() && !edited;
}

// Tells whether the file differs from its record, with the reason in AReason when it does. A
// missing file is not edited; an unreadable one counts as edited, so that ReplaceAviationMapData
// keeps it instead of deleting it.
bool AviationMapDataEdited(const QString& AFileName, QString& AReason)
{
    AReason.clear();
    if (!QFileInfo::exists(AFileName))
        return false;

    bool hasManifest = false;
    QStringList recorded;
    QStringList current;
    try {
        IUnzipPtr zip = OpenZip(AFileName);
        QStringList names;
        zip->ListEntries(names);
        // Presence alone is noted here. If the member exists but has a wrong title, recorded stays
        // empty, and a file with 5 other members is reported as having 5 entries where 0 were
        // written.
        hasManifest = names.contains(AviationManifestName);
        for (const QString& line : ReadAviationManifest(*zip))
            if (line.startsWith(EntryPrefix))
                recorded.append(line.mid(EntryPrefix.size()));
        if (hasManifest)
            current = AviationEntryLines(*zip);
        zip->Close();
    } catch (const Exception& E) {
        AReason = QStringLiteral("it cannot be read (") + E.Message() + u')';
        return true;
    }

    if (hasManifest) {
        // Equal counts are needed before the loop below may use one index for both lists.
        if (current.size() != recorded.size()) {
            AReason = Format(u"it has %d entries where Halvex wrote %d",
                             {int(current.size()), int(recorded.size())});
            return true;
        }
        for (qsizetype i = 0; i < current.size(); ++i)
            if (current[i] != recorded[i]) {
                // The text before the first tab is the member name. If a and c were recorded and
                // the file now holds a and b, the reason names b.
                AReason = QStringLiteral("its entry ") + current[i].section(u'\t', 0, 0) +
                          QStringLiteral(" is not as Halvex wrote it");
                return true;
            }
        return false;
    }

    // Without a record, the description in the metadata decides. If it cannot be read it stays
    // empty, and the file counts as edited.
    QString description;
    try {
        QFile file(AFileName);
        if (file.open(QIODevice::ReadOnly))
            description = ReadArchiveMetadata(file, QStringLiteral("metadata.xml")).First(dcDescription);
    } catch (const Exception&) {
        description.clear();
    }
    if (description == OlderAviationDescription)
        return false;
    AReason = QStringLiteral("it has no record of what Halvex wrote");
    return true;
}

QString KeptAviationFileName(const QString& AFileName)
{
    // For maps/aviation.mapdata the kept copy goes into maps/Kept, under a free name that starts
    // with aviation.edited.
    return FreeFileName(QFileInfo(AFileName).path() + QStringLiteral("/Kept/aviation.edited"),
                        QStringLiteral(".mapdata"));
}

// Puts the new file in the place of the old one, which is kept if edited and deleted if not. When
// it returns true and AKeptFileName is set, AProblem still holds the reason why the old file
// counted as edited.
bool ReplaceAviationMapData(const QString& ANewFileName, const QString& AFileName, QString& AKeptFileName,
                            QString& AProblem)
{
    AKeptFileName.clear();
    AProblem.clear();
    std::error_code error;

    if (QFileInfo::exists(AFileName)) {
        if (AviationMapDataEdited(AFileName, AProblem)) {
            AKeptFileName = KeptAviationFileName(AFileName);
            const QString folder = QFileInfo(AKeptFileName).path();
            std::filesystem::create_directories(FsPath(folder), error);
            // Only the error code is tested, because create_directories also returns false when
            // the folder already exists.
            if (error) {
                AProblem = Format(u"the folder \"%s\" could not be made: %s", {folder, SystemMessage(error)});
                AKeptFileName.clear();
                return false;
            }
            if (!MoveFile(AFileName, AKeptFileName, error)) {
                AProblem = Format(u"\"%s\" could not be renamed to \"%s\": %s",
                                  {AFileName, AKeptFileName, SystemMessage(error)});
                AKeptFileName.clear();
                return false;
            }
        } else if (!std::filesystem::remove(FsPath(AFileName), error) || error) {
            AProblem = Format(u"\"%s\" could not be deleted: %s", {AFileName, SystemMessage(error)});
            return false;
        }
    }

    if (MoveFile(ANewFileName, AFileName, error))
        return true;
    AProblem =
        Format(u"\"%s\" could not be renamed to \"%s\": %s", {ANewFileName, AFileName, SystemMessage(error)});
    // An edited file goes back to its old name, so that the user's copy is in use again. The
    // message was made before this step and tells of the first failure.
    if (!AKeptFileName.isEmpty()) {
        std::error_code back;
        MoveFile(AKeptFileName, AFileName, back);
        AKeptFileName.clear();
    }
    return false;
}

QString MergePinnedAviationLayers(const QString& APinned, const QString& AShippedPinned,
                                  const QString& APrefix, TAviationLayerMask AOldMask,
                                  TAviationLayerMask ANewMask, QString& AAdded)
{
    AAdded.clear();
    // Layers in the new mask that the old one lacked: old 0011 and new 0111 leave 0100.
    const TAviationLayerMask added = ANewMask & ~AOldMask;
    if (AOldMask == 0 || added == 0)
        return APinned;

    QStringList user = CommaTextToList(APinned);
    const QString prefix = APrefix + u'.';
    // A user who has no layer of this prefix pinned gets none added.
    if (std::none_of(user.cbegin(), user.cend(),
                     [&](const QString& AItem) { return AItem.startsWith(prefix, Qt::CaseInsensitive); }))
        return APinned;

    const QStringList shipped = CommaTextToList(AShippedPinned);
    auto indexIn = [](const QStringList& AList, const QString& AKey) -> qsizetype {
        for (qsizetype i = 0; i < AList.size(); ++i)
            if (AList[i].compare(AKey, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };

    QStringList keys;
    for (int bit = 0; bit < AviationLayerCount; ++bit) {
        if (!(added & AviationLayerBit(bit)))
            continue;
        const QString key = prefix + AviationLayerNames[bit];
        const qsizetype s = indexIn(shipped, key);
        // Skips a layer that is not pinned in the shipped list or that the user has already
        // pinned.
        if (s < 0 || indexIn(user, key) >= 0)
            continue;
        qsizetype at = -1;
        // Looks for the nearest shipped neighbour before the key that the user has too, and goes
        // right behind it. With a, b, c shipped and a, x pinned by the user, a new b gives a, b,
        // x.
        for (qsizetype j = s - 1; j >= 0 && at < 0; --j) {
            const qsizetype u = indexIn(user, shipped[j]);
            if (u >= 0)
                at = u + 1;
        }
        // With no neighbour before it, the key goes in front of the nearest one after it; failing
        // that, at the end.
        for (qsizetype j = s + 1; j < shipped.size() && at < 0; ++j) {
            const qsizetype u = indexIn(user, shipped[j]);
            if (u >= 0)
                at = u;
        }
        if (at < 0)
            at = user.size();
        // A key added here can serve as a neighbour for the layers of later bits.
        user.insert(at, key);
        keys.append(key);
    }
    // Returns the original text, not a rebuilt list, so an unchanged setting stays the same to the
    // letter.
    if (keys.isEmpty())
        return APinned;
    AAdded = keys.join(QStringLiteral(", "));
    return ListToCommaText(user);
}
