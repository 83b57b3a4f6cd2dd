#pragma once
// Two small hash tables from keys to objects: TDictionaryIntegerKey and
// TDictionaryStringKey. Each is an array of bins; a bin is a short growable
// array of key/object pairs searched linearly.
//
// Objects are held as TObject pointers. A dictionary made with OwnsObjects
// takes ownership of every object it stores: it deletes an object when its key
// is deleted, on Clear and when the dictionary is destroyed. A non-owning
// dictionary never deletes anything. Add refuses a key that is present and
// then does not take the object: the caller still owns it.
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

// The root of objects that a dictionary can hold (and delete, through the
// virtual destructor).
class TObject
{
public:
    virtual ~TObject() = default;
};

class TBaseDictionary : public TObject
{
public:
    explicit TBaseDictionary(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
    TBaseDictionary(const TBaseDictionary&) = delete;
    TBaseDictionary& operator=(const TBaseDictionary&) = delete;

    // Removes every pair (deleting the objects when owning); the table keeps its size.
    virtual void Clear() = 0;

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }
    int Count() const { return FCount; }

    // The number of bins given to a dictionary made afterwards (1024 at
    // start). Returns the old value.
    static int SetHashSizeIncrement(int AValue);
    // How many pairs a bin grows by when it is full (8 at start). Returns the old value.
    static int SetBinSizeIncrement(int AValue);

    // The two settings as they apply now (never below 1).
    static int TableSizeSetting();
    static int BinIncrementSetting();

protected:
    int FCount = 0;

private:
    bool FOwnsObjects;
};

// One bin of a dictionary: its pairs in the order they were added.
template <typename TKey> class THashBin
{
public:
    explicit THashBin(const TBaseDictionary* AOwner);
    THashBin(const THashBin&) = delete;
    THashBin& operator=(const THashBin&) = delete;

    int Count() const { return FCount; }
    // Appends the bin's objects to List.
    void ListItems(std::vector<TObject*>& List) const;
    TObject* GetItem(int Index) const { return FItems[Index].Object; }
    const TKey& GetKey(int Index) const { return FItems[Index].Key; }
    // The index of the key, or -1.
    int IndexOf(const TKey& Key) const;
    // Lengthens the array by the bin size increment.
    void Grow();
    // Forgets every pair, deleting the objects when the owner owns them.
    void Clear();
    // Appends a pair (the caller has checked that the key is absent).
    void AddItem(const TKey& Key, TObject* Object);
    // Removes the key's pair, deleting its object when owned; the later pairs
    // move down. False when the key is not in the bin.
    bool DeleteKey(const TKey& Key);

private:
    struct TPair
    {
        TKey Key{};
        TObject* Object = nullptr;
    };
    const TBaseDictionary* FOwner;
    int FCount = 0;
    std::vector<TPair> FItems; // its size is the bin's capacity
};

using THashBinInteger = THashBin<qint32>;
using THashBinString = THashBin<QString>;

// The table and operations both dictionaries share; they differ in BinIndex.
template <typename TKey> class TKeyedDictionary : public TBaseDictionary
{
public:
    ~TKeyedDictionary() override;

    void Clear() override;
    // Sets the number of bins (at least 1); the pairs are kept.
    virtual void SetTableSize(int N);
    int TableSize() const { return int(FTable.size()); }
    // The bin a key falls into.
    virtual int BinIndex(const TKey& Key) const = 0;
    // False when the key is present (nothing changes); else stores the pair.
    virtual bool Add(const TKey& Key, TObject* Object);
    // Removes the key (deleting its object when owning); false when absent.
    virtual bool Delete(const TKey& Key);
    // The key's object, or nullptr when the key is absent.
    virtual TObject* Find(const TKey& Key) const;
    // Appends every object to List, bin by bin.
    void ListItems(std::vector<TObject*>& List) const;

protected:
    explicit TKeyedDictionary(bool AOwnsObjects) : TBaseDictionary(AOwnsObjects) {}
    // Sets the table to the current table-size setting; called by the
    // constructor of the derived class, once BinIndex can be called.
    void InitTable() { SetTableSize(TableSizeSetting()); }

private:
    std::vector<std::unique_ptr<THashBin<TKey>>> FTable; // a bin is made when a key first falls into it
};

class TDictionaryIntegerKey : public TKeyedDictionary<qint32>
{
public:
    explicit TDictionaryIntegerKey(bool AOwnsObjects);
    // Key mod table size. Keys are meant to be 0 or above; a negative key is
    // taken as its unsigned 32-bit value, so it still has a bin of its own.
    int BinIndex(const qint32& Key) const override;
    // The self-test: true when it passes, else raises Exception naming the failed step.
    static bool Test();
};

class TDictionaryStringKey : public TKeyedDictionary<QString>
{
public:
    explicit TDictionaryStringKey(bool AOwnsObjects);
    // |HashStr(key) mod table size|, the hash taken as a signed 32-bit number.
    // Keys compare with regard to case.
    int BinIndex(const QString& Key) const override;
    static bool Test();
};
