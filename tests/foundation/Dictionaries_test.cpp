/*
 * These tests pin down dictionaries that map integer or string keys to TObject pointers: refused
 * duplicates, order within a bin, resizing, ownership and the bin chosen for a key. Counted
 * objects raise a counter held by the test when they die, which shows who freed what and when.
 * Table size and bin increment are process-wide settings that a dictionary's constructor picks up,
 * so SettingsScope has to be in place before the dictionary it is meant to affect.
 */
#include "foundation/Dictionaries.h"
#include "foundation/UStrUtils.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// An object that counts its own destruction.
class Counted : public TObject
{
public:
    // Keeps a reference to the test's counter, so the counter must outlive the object.
    Counted(int& Destroyed, int Tag = 0) : FDestroyed(Destroyed), Tag(Tag) {}
    ~Counted() override { ++FDestroyed; }

private:
    int& FDestroyed;

public:
    const int Tag;
};

// Sets the two global settings for one test and puts them back.
class SettingsScope
{
public:
    // The setters return the previous value, so the initialisers change a setting and save the old
    // one in a single step.
    SettingsScope(int TableSize, int BinIncrement)
        : FTable(TBaseDictionary::SetHashSizeIncrement(TableSize)),
          FBin(TBaseDictionary::SetBinSizeIncrement(BinIncrement))
    {
    }
    ~SettingsScope()
    {
        TBaseDictionary::SetHashSizeIncrement(FTable);
        TBaseDictionary::SetBinSizeIncrement(FBin);
    }

private:
    int FTable;
    int FBin;
};

// Reduces a list to its tags so that order can be compared; a null object shows as -1. The cast is
// unchecked, so other entries must be Counted.
std::vector<int> Tags(const std::vector<TObject*>& Objects)
{
    std::vector<int> tags;
    for (TObject* o : Objects)
        tags.push_back(o ? static_cast<Counted*>(o)->Tag : -1);
    return tags;
}

TEST(Dictionaries, SelfTestsPassAndRestoreTheSettings)
{
    EXPECT_TRUE(TDictionaryIntegerKey::Test());
    EXPECT_TRUE(TDictionaryStringKey::Test());
    // A new dictionary reveals the current table size setting, here the default the self-tests
    // must leave behind.
    EXPECT_EQ(TDictionaryIntegerKey(false).TableSize(), 1024);
    EXPECT_EQ(TBaseDictionary::BinIncrementSetting(), 8);
}

TEST(Dictionaries, AddFindDeleteWithIntegerKeys)
{
    int destroyed = 0;
    TDictionaryIntegerKey d(false);
    Counted a(destroyed, 1), b(destroyed, 2);
    EXPECT_EQ(d.Find(7), nullptr) << "a bin never used";
    EXPECT_FALSE(d.Delete(7));
    EXPECT_TRUE(d.Add(7, &a));
    EXPECT_FALSE(d.Add(7, &b)) << "a key is refused the second time";
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Find(7), &a);
    // 7 + 1024 = 1031, and 1031 mod 1024 is 7 again, so only comparing the key itself can tell the
    // two apart.
    EXPECT_EQ(d.Find(7 + 1024), nullptr) << "same bin, other key";
    EXPECT_FALSE(d.Delete(7 + 1024));
    EXPECT_TRUE(d.Delete(7));
    EXPECT_FALSE(d.Delete(7));
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(destroyed, 0) << "a non-owning dictionary frees nothing";
}

TEST(Dictionaries, PairsOfOneBinKeepTheirOrder)
{
    // With two bins the five even keys share one, which outgrows its increment of 2, while key 1
    // lies alone in the other.
    SettingsScope settings(2, 2); // small bins that must grow
    int destroyed = 0;
    std::vector<std::unique_ptr<Counted>> objects;
    TDictionaryIntegerKey d(false);
    ASSERT_EQ(d.TableSize(), 2);
    for (int key : {2, 4, 6, 8, 10, 1}) {
        objects.push_back(std::make_unique<Counted>(destroyed, key));
        ASSERT_TRUE(d.Add(key, objects.back().get()));
    }
    EXPECT_EQ(d.BinIndex(2), d.BinIndex(4));
    for (int key : {2, 4, 6, 8, 10, 1})
        ASSERT_NE(d.Find(key), nullptr) << key;
    EXPECT_EQ(static_cast<Counted*>(d.Find(4))->Tag, 4);

    std::vector<TObject*> all;
    d.ListItems(all);
    EXPECT_EQ(Tags(all), (std::vector<int>{2, 4, 6, 8, 10, 1}));

    // Later pairs must move up in order; filling the gap with the last pair would give 2, 4, 10,
    // 8.
    EXPECT_TRUE(d.Delete(6)); // the middle of the even bin
    all.clear();
    d.ListItems(all);
    EXPECT_EQ(Tags(all), (std::vector<int>{2, 4, 8, 10, 1}));
    EXPECT_TRUE(d.Delete(1)); // the only pair of the odd bin
    EXPECT_EQ(d.Find(1), nullptr);
    // An emptied bin takes pairs again. The object is still filed under key 2 as well, since only
    // keys must be unique.
    EXPECT_TRUE(d.Add(3, objects[0].get()));
    EXPECT_EQ(d.Count(), 5);

    // A new table size keeps every pair.
    d.SetTableSize(7);
    EXPECT_EQ(d.TableSize(), 7);
    for (int key : {2, 4, 8, 10, 3})
        EXPECT_NE(d.Find(key), nullptr) << key;
    EXPECT_EQ(d.Count(), 5);
    d.SetTableSize(0);
    EXPECT_EQ(d.TableSize(), 1) << "at least one bin";
    EXPECT_EQ(static_cast<Counted*>(d.Find(10))->Tag, 10);
}

TEST(Dictionaries, OwningDictionaryFreesItsObjects)
{
    // The running count: the refused object makes 1, key 2 makes 2, Clear adds four for 6, the
    // destructor adds two for 8, and EDGG below makes 9.
    int destroyed = 0;
    {
        TDictionaryIntegerKey d(true);
        EXPECT_TRUE(d.OwnsObjects());
        for (int key = 0; key < 5; ++key)
            d.Add(key, new Counted(destroyed, key));
        // A refused object stays the caller's.
        auto refused = std::make_unique<Counted>(destroyed, 99);
        EXPECT_FALSE(d.Add(3, refused.get()));
        refused.reset();
        EXPECT_EQ(destroyed, 1);

        EXPECT_TRUE(d.Delete(2));
        EXPECT_EQ(destroyed, 2) << "a deleted key's object is freed";
        d.Clear();
        EXPECT_EQ(destroyed, 6) << "Clear frees the other four";
        EXPECT_EQ(d.Count(), 0);
        EXPECT_EQ(d.TableSize(), 1024) << "the table keeps its size";
        EXPECT_EQ(d.Find(0), nullptr);
        d.Add(7, new Counted(destroyed, 7));
        d.Add(-3, new Counted(destroyed, -3));
    }
    EXPECT_EQ(destroyed, 8) << "the destructor frees what is left";

    TDictionaryStringKey s(true);
    s.Add(QStringLiteral("EDGG"), new Counted(destroyed));
    // Ownership is a switch for the whole dictionary, read when a pair is removed and not when it
    // is added: EDGG is freed because the switch is on again at its Delete.
    s.SetOwnsObjects(false);
    Counted kept(destroyed);
    s.Add(QStringLiteral("EDMM"), &kept);
    s.SetOwnsObjects(true);
    s.Delete(QStringLiteral("EDGG"));
    EXPECT_EQ(destroyed, 9);
    // kept lives on the stack, so ownership must be off before Clear or the dictionary would
    // delete it.
    s.SetOwnsObjects(false);
    s.Clear();
    EXPECT_EQ(destroyed, 9);
}

TEST(Dictionaries, NegativeIntegerKeysAreKeysOfTheirOwn)
{
    TDictionaryIntegerKey d(false);
    int destroyed = 0;
    Counted minus(destroyed, -5), plus(destroyed, 5);
    EXPECT_TRUE(d.Add(-5, &minus));
    EXPECT_TRUE(d.Add(5, &plus));
    // A null object is accepted, so a null result from Find does not prove that a key is absent.
    EXPECT_TRUE(d.Add(INT32_MIN, nullptr));
    EXPECT_EQ(d.Find(-5), &minus);
    EXPECT_EQ(d.Find(5), &plus);
    // In C++ -5 % 1024 is -5, so the sign must be dropped to get a valid index; INT32_MIN has no
    // positive int counterpart to take first.
    for (int key : {-5, 5, -1, INT32_MIN, INT32_MAX}) {
        EXPECT_GE(d.BinIndex(key), 0);
        EXPECT_LT(d.BinIndex(key), d.TableSize());
    }
    EXPECT_TRUE(d.Delete(-5));
    EXPECT_EQ(d.Find(5), &plus);
}

TEST(Dictionaries, StringKeysRegardCase)
{
    int destroyed = 0;
    Counted lower(destroyed, 1), upper(destroyed, 2);
    TDictionaryStringKey d(false);
    EXPECT_TRUE(d.Add(QStringLiteral("abc"), &lower));
    EXPECT_TRUE(d.Add(QStringLiteral("ABC"), &upper));
    EXPECT_FALSE(d.Add(QStringLiteral("abc"), &upper));
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Find(QStringLiteral("abc")), &lower);
    EXPECT_EQ(d.Find(QStringLiteral("ABC")), &upper);
    EXPECT_EQ(d.Find(QStringLiteral("Abc")), nullptr);
    EXPECT_TRUE(d.Add(QString(), &lower)) << "the empty text is a key too";
    EXPECT_EQ(d.Find(QString()), &lower);

    // The bin is |hash mod size| of the hash read as a signed number.
    const QString keys[] = {QStringLiteral("EDDF"), QStringLiteral("KJFK"), QStringLiteral("LFPG"),
                            QStringLiteral("\u00DCber"), QStringLiteral("x")};
    for (const QString& key : keys) {
        // The remainder comes before abs, which keeps abs away from INT32_MIN. A hash of -1030
        // gives -6 and so bin 6, where the unsigned reading would give 1018.
        const qint32 h = qint32(HashStr(key));
        EXPECT_EQ(d.BinIndex(key), std::abs(h % 1024)) << key.toStdString();
    }
}

TEST(Dictionaries, TableSizeSettingAppliesToNewDictionaries)
{
    TDictionaryStringKey before(false);
    {
        SettingsScope settings(0, 0);
        TDictionaryStringKey zero(false);
        EXPECT_EQ(zero.TableSize(), 1) << "a table size of 0 becomes 1";
        // An increment of 0 still lets a bin grow.
        for (int i = 0; i < 20; ++i)
            EXPECT_TRUE(zero.Add(QString::number(i), nullptr));
        EXPECT_EQ(zero.Count(), 20);
        // Made while the setting is still 0, so it has one bin; the change to 3 on the next line
        // comes too late for it.
        TDictionaryStringKey three(false);
        // The scope's destructor undoes this change too, as it restores the values saved at its
        // construction.
        TBaseDictionary::SetHashSizeIncrement(3);
        TDictionaryStringKey later(false);
        EXPECT_EQ(later.TableSize(), 3);
        EXPECT_EQ(three.TableSize(), 1) << "a dictionary keeps the size it was made with";
    }
    EXPECT_EQ(before.TableSize(), 1024);
}

} // namespace
