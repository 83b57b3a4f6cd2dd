// Sector files: the first byte picks the form (a plain file, the bytes of a
// zip, or entries separated by NUL bytes packed by our zip writer); what the
// file gives is merged into a small database and must add exactly the
// records a lookup of each identifier in the database (SearchDBForVORByID
// and its kin) would let in, and nothing on a second merge.
#include "FuzzSupport.h"
#include "foundation/CorZip.h"
#include "navdb/UNavData.h"
#include "navimport/USectorFile.h"

namespace {

// Latitude and longitude are the same for every record made here, so the seeded records differ
// only in kind and identifier.
INodePtr Record(const char* AKind, const char* AID)
{
    INodePtr record = NewNode(QString::fromLatin1(AKind), ntElement);
    record->SetAttr(u"ID", QString::fromLatin1(AID));
    record->SetAttr(u"Lat", QStringLiteral("47.5"));
    record->SetAttr(u"Lon", QStringLiteral("8.5"));
    return record;
}

// Runs once for each of the two databases, so both start with equal content but hold separate
// nodes, and adding to one leaves the other alone. The lower-case "zue" lets an input that names
// ZUE show whether the merge treats case as the lookup does.
void Fill(TNavData& ADb)
{
    ADb.DB_VORs->GetNodeList()->Add(Record("VOR", "KLO"));
    ADb.DB_VORs->GetNodeList()->Add(Record("VOR", "zue"));
    ADb.DB_NDBs->GetNodeList()->Add(Record("NDB", "ZH"));
    ADb.DB_FIXes->GetNodeList()->Add(Record("FIX", "ABCDE"));
}

// The merge as one lookup per record in the database.
int ReferenceMerge(TNavData& ADb, const INodePtr& ASector)
{
    // Needs the sector's lists as they were read, although the real merge has already run on the
    // same tree. Lists of any other name add nothing.
    int added = 0;
    for (const INodePtr& list : ASector->Instance()->ChildNodes()) {
        const QString name = list->GetNodeName();
        INodePtr (TNavData::*search)(const QString&) const = nullptr;
        INodePtr target;
        const char16_t* kind = nullptr;
        if (name.compare(u"VORList", Qt::CaseInsensitive) == 0)
            search = &TNavData::SearchDBForVORByID, target = ADb.DB_VORs, kind = u"VOR";
        else if (name.compare(u"NDBList", Qt::CaseInsensitive) == 0)
            search = &TNavData::SearchDBForNDBByID, target = ADb.DB_NDBs, kind = u"NDB";
        else if (name.compare(u"FIXList", Qt::CaseInsensitive) == 0)
            search = &TNavData::SearchDBForFIXByID, target = ADb.DB_FIXes, kind = u"FIX";
        else
            continue;
        // The lookup is made afresh for each record, after the earlier ones were added, so the
        // order of the records counts. A child whose name does not fit its list, such as an NDB
        // inside VORList, is passed over.
        for (const INodePtr& record : list->Instance()->ChildNodes())
            if (record->GetNodeName().compare(QStringView(kind), Qt::CaseInsensitive) == 0 &&
                !(ADb.*search)(record->GetAttr(u"ID"))) {
                target->GetNodeList()->Add(record);
                ++added;
            }
    }
    return added;
}

// Order matters here: the same records in another sequence count as different. Comparing the
// counts first keeps the index valid for both lists.
bool SameList(const INodePtr& A, const INodePtr& B)
{
    const INodeCollectionPtr a = A->GetNodeList();
    const INodeCollectionPtr b = B->GetNodeList();
    if (a->GetCount() != b->GetCount())
        return false;
    for (int i = 0; i < a->GetCount(); ++i)
        if (a->GetItem(i)->GetXMLText() != b->GetItem(i)->GetXMLText())
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    // Without a first byte there is no form to pick, and ASize - 1 would wrap round to a huge
    // length.
    if (ASize < 1)
        return 0;
    const QByteArray bytes = FuzzInput(AData + 1, ASize - 1);
    // A first byte of 5 gives 5 % 3 = 2, the packed form.
    const int form = AData[0] % 3;
    const QString file = FuzzTempFile(form == 0 ? "fuzz.sct" : "fuzz.zip");
    if (form == 2) {
        const IZipPtr zip = NewZip();
        zip->CreateZip(file);
        int n = 0;
        // Empty pieces become entries too: "a", NUL, NUL, "b" packs entry1 to entry3 with entry2
        // empty, and an empty input still packs one entry.
        for (const QByteArray& entry : bytes.split('\0'))
            zip->AddBytes(QStringLiteral("entry%1.sct").arg(++n), entry.constData(), entry.size());
        zip->Close();
    } else if (!FuzzWriteFile(file, bytes)) {
        return 0;
    }
    TSectorReadCounts counts;
    INodePtr sector;
    try {
        sector = form == 0 ? ReadSectorFile(file, counts) : ReadZippedSectorFiles(file, counts);
    } catch (const Exception&) {
        // Arbitrary bytes may be refused, but an archive packed above must read.
        FuzzCheck(form != 2, "a zip of our writer did not read");
        return 0;
    }
    int records = 0;
    for (const INodePtr& list : sector->Instance()->ChildNodes())
        records += list->GetNodeList()->GetCount();
    FuzzCheck(records == counts.Records, "the records counted and read differ");

    TNavData db, reference;
    Fill(db);
    Fill(reference);
    TNullProgress progress;
    const int added = MergeSectorData(db, sector, &progress);
    FuzzCheck(added == ReferenceMerge(reference, sector), "the merge added another number of records");
    // Compared only now, because the ReferenceMerge call above is what fills the reference lists.
    FuzzCheck(SameList(db.DB_VORs, reference.DB_VORs) && SameList(db.DB_NDBs, reference.DB_NDBs) &&
                  SameList(db.DB_FIXes, reference.DB_FIXes),
              "the merge added other records");
    FuzzCheck(MergeSectorData(db, sector) == 0, "a second merge added records");
    return 0;
}
