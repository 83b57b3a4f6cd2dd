/*
 * Keeps object pointers under integer or string keys in a table of bins. Add, Delete and Find turn
 * the key into one slot of FTable through the derived class's BinIndex, and that bin then searches
 * its own pairs. A bin asks its owning dictionary at the moment of removal whether to delete
 * objects. Two process-wide settings give the table size when a dictionary is constructed and the
 * growth step whenever a bin is full.
 */
#include "Dictionaries.h"

#include "UExceptions.h"
#include "UStrUtils.h"

#include <cstdlib>

namespace {

std::atomic<int> gTableSize{1024};
std::atomic<int> gBinIncrement{8};

// Puts the two global settings back when the self-test ends, also when it fails.
class TSettingsGuard
{
public:
    // Each setter returns the value it replaces, so these initialisers both save the old setting
    // and put 2 in force.
    TSettingsGuard()
        : FTableSize(TBaseDictionary::SetHashSizeIncrement(2)),
          FBinIncrement(TBaseDictionary::SetBinSizeIncrement(2))
    {
    }
    ~TSettingsGuard()
    {
        TBaseDictionary::SetHashSizeIncrement(FTableSize);
        TBaseDictionary::SetBinSizeIncrement(FBinIncrement);
    }

private:
    int FTableSize;
    int FBinIncrement;
};

void Check(bool Condition, const char* ClassName, const char* Step)
{
    if (!Condition)
        throw Exception(QStringLiteral("%1: %2 failed.").arg(QLatin1String(ClassName), QLatin1String(Step)));
}

// The steps both self-tests share: ten keys added, three deleted, one added again.
template <typename TDictionary, typename TKey>
void RunTest(const char* ClassName, const TKey (&Keys)[10], const TKey (&Deleted)[3],
             TObject* (*ObjectFor)(const TKey&, TDictionary&), void (*Extra)(TDictionary&, const char*))
{
    // Must stand before the dictionary, whose constructor reads the table size. With 2 bins the
    // integer keys split into five odd and five even, and each bin grows to 2, 4 and then 6 slots,
    // so collisions and growth are both exercised.
    const TSettingsGuard settings;
    TDictionary dictionary(false);
    for (const TKey& key : Keys)
        dictionary.Add(key, ObjectFor(key, dictionary));
    Check(dictionary.Count() == 10, ClassName, "Add");
    for (const TKey& key : Deleted)
        dictionary.Delete(key);
    Check(dictionary.Count() == 7, ClassName, "Delete");
    dictionary.Add(Deleted[1], ObjectFor(Deleted[1], dictionary));
    Check(dictionary.Count() == 8, ClassName, "Add2");
    if (Extra)
        Extra(dictionary, ClassName);
    dictionary.Clear();
    Check(dictionary.Count() == 0, ClassName, "Clear");
}

} // namespace

// ---- TBaseDictionary ----

int TBaseDictionary::SetHashSizeIncrement(int AValue)
{
    return gTableSize.exchange(AValue);
}

int TBaseDictionary::SetBinSizeIncrement(int AValue)
{
    return gBinIncrement.exchange(AValue);
}

// The limit applies on reading only: a stored 0 counts as 1 here, yet the next setter call returns
// it as 0.
int TBaseDictionary::TableSizeSetting()
{
    const int v = gTableSize.load();
    return v < 1 ? 1 : v;
}

// With a step below 1, Grow would add no slot and AddItem would write past the end of the array.
int TBaseDictionary::BinIncrementSetting()
{
    const int v = gBinIncrement.load();
    return v < 1 ? 1 : v;
}

// ---- THashBin ----

template <typename TKey> THashBin<TKey>::THashBin(const TBaseDictionary* AOwner) : FOwner(AOwner) {}

template <typename TKey> void THashBin<TKey>::ListItems(std::vector<TObject*>& List) const
{
    for (int i = 0; i < FCount; ++i)
        List.push_back(FItems[i].Object);
}

template <typename TKey> int THashBin<TKey>::IndexOf(const TKey& Key) const
{
    for (int i = 0; i < FCount; ++i)
        if (FItems[i].Key == Key)
            return i;
    return -1;
}

template <typename TKey> void THashBin<TKey>::Grow()
{
    FItems.resize(FItems.size() + size_t(TBaseDictionary::BinIncrementSetting()));
}

template <typename TKey> void THashBin<TKey>::Clear()
{
    const bool owns = FOwner->OwnsObjects();
    for (int i = 0; i < FCount; ++i) {
        TObject* object = FItems[i].Object;
        // Emptied before the delete, so this slot holds no dangling pointer while the object's
        // destructor runs.
        FItems[i] = TPair();
        if (owns)
            delete object;
    }
    FCount = 0;
}

template <typename TKey> void THashBin<TKey>::AddItem(const TKey& Key, TObject* Object)
{
    if (size_t(FCount) == FItems.size())
        Grow();
    FItems[FCount].Key = Key;
    FItems[FCount].Object = Object;
    ++FCount;
}

template <typename TKey> bool THashBin<TKey>::DeleteKey(const TKey& Key)
{
    const int index = IndexOf(Key);
    if (index < 0)
        return false;
    TObject* object = FItems[index].Object;
    // Closes the gap and keeps the order: deleting 345 from 345, 567, 789, 901 leaves 567, 789,
    // 901 and a spare fourth slot, which is reset below.
    for (int i = index; i + 1 < FCount; ++i)
        FItems[i] = std::move(FItems[i + 1]);
    --FCount;
    FItems[FCount] = TPair();
    if (FOwner->OwnsObjects())
        delete object;
    return true;
}

// ---- TKeyedDictionary ----

template <typename TKey> TKeyedDictionary<TKey>::~TKeyedDictionary()
{
    // Destroying a bin frees its array but not the objects, so an owning dictionary has to clear
    // first.
    TKeyedDictionary::Clear();
}

template <typename TKey> void TKeyedDictionary<TKey>::Clear()
{
    for (auto& bin : FTable) {
        if (bin)
            bin->Clear();
        bin.reset();
    }
    FCount = 0;
}

template <typename TKey> void TKeyedDictionary<TKey>::SetTableSize(int N)
{
    if (N < 1)
        N = 1;
    // The pairs move into the bins of the new size; the old bins then go
    // without deleting anything.
    std::vector<std::unique_ptr<THashBin<TKey>>> old;
    old.swap(FTable);
    // BinIndex takes its modulus from the size of FTable, so the new size must be in place before
    // pairs are moved. Going from 2 to 4 bins, integer key 7 moves from bin 1 to bin 3.
    FTable.resize(size_t(N));
    for (const auto& bin : old) {
        if (!bin)
            continue;
        for (int i = 0; i < bin->Count(); ++i) {
            auto& target = FTable[size_t(BinIndex(bin->GetKey(i)))];
            if (!target)
                target = std::make_unique<THashBin<TKey>>(this);
            target->AddItem(bin->GetKey(i), bin->GetItem(i));
        }
    }
}

template <typename TKey> bool TKeyedDictionary<TKey>::Add(const TKey& Key, TObject* Object)
{
    // Relies on a table of at least one bin, which the derived constructors set up through
    // InitTable.
    auto& bin = FTable[size_t(BinIndex(Key))];
    if (!bin)
        bin = std::make_unique<THashBin<TKey>>(this);
    else if (bin->IndexOf(Key) >= 0)
        return false;
    bin->AddItem(Key, Object);
    ++FCount;
    return true;
}

template <typename TKey> bool TKeyedDictionary<TKey>::Delete(const TKey& Key)
{
    auto& bin = FTable[size_t(BinIndex(Key))];
    if (!bin || !bin->DeleteKey(Key))
        return false;
    --FCount;
    return true;
}

// A key stored with a null object also gives nullptr, so the result alone does not prove absence.
template <typename TKey> TObject* TKeyedDictionary<TKey>::Find(const TKey& Key) const
{
    const auto& bin = FTable[size_t(BinIndex(Key))];
    if (!bin)
        return nullptr;
    const int index = bin->IndexOf(Key);
    return index < 0 ? nullptr : bin->GetItem(index);
}

template <typename TKey> void TKeyedDictionary<TKey>::ListItems(std::vector<TObject*>& List) const
{
    for (const auto& bin : FTable)
        if (bin)
            bin->ListItems(List);
}

// The member bodies are defined here and not in the header, so other units can link only these key
// types.
template class THashBin<qint32>;
template class THashBin<QString>;
template class TKeyedDictionary<qint32>;
template class TKeyedDictionary<QString>;

// ---- TDictionaryIntegerKey ----

TDictionaryIntegerKey::TDictionaryIntegerKey(bool AOwnsObjects) : TKeyedDictionary(AOwnsObjects)
{
    InitTable();
}

int TDictionaryIntegerKey::BinIndex(const qint32& Key) const
{
    // The unsigned casts keep the remainder from going negative: with 1024 bins, key -1 becomes
    // 4294967295 and lands in bin 1023.
    return int(quint32(Key) % quint32(TableSize()));
}

bool TDictionaryIntegerKey::Test()
{
    static const qint32 keys[10] = {123, 234, 345, 456, 567, 678, 789, 890, 901, 12};
    static const qint32 deleted[3] = {123, 345, 901};
    RunTest<TDictionaryIntegerKey, qint32>(
        "TDictionaryIntegerKey", keys, deleted,
        [](const qint32&, TDictionaryIntegerKey&) -> TObject* { return nullptr; }, nullptr);
    return true;
}

// ---- TDictionaryStringKey ----

TDictionaryStringKey::TDictionaryStringKey(bool AOwnsObjects) : TKeyedDictionary(AOwnsObjects)
{
    InitTable();
}

int TDictionaryStringKey::BinIndex(const QString& Key) const
{
    // The absolute value is taken after the remainder, since the lowest 32-bit number has no
    // positive counterpart. With 1024 bins a hash of -1030 leaves -6, hence bin 6.
    return std::abs(qint32(HashStr(Key)) % TableSize());
}

bool TDictionaryStringKey::Test()
{
    static const QString keys[10] = {QStringLiteral("ABC"), QStringLiteral("BCD"), QStringLiteral("CDE"),
                                     QStringLiteral("DEF"), QStringLiteral("EFG"), QStringLiteral("FGH"),
                                     QStringLiteral("GHI"), QStringLiteral("HIJ"), QStringLiteral("IJK"),
                                     QStringLiteral("KLM")};
    static const QString deleted[3] = {QStringLiteral("ABC"), QStringLiteral("DEF"), QStringLiteral("KLM")};
    RunTest<TDictionaryStringKey, QString>(
        "TDictionaryStringKey", keys, deleted,
        [](const QString& key, TDictionaryStringKey& d) -> TObject* {
            // The dictionary stores itself as the test object; RunTest makes it non-owning, so
            // Clear does not delete it.
            return key == QLatin1String("EFG") ? &d : nullptr;
        },
        [](TDictionaryStringKey& d, const char* className) {
            Check(d.Find(QStringLiteral("EFG")) == &d, className, "Find");
        });
    return true;
}
