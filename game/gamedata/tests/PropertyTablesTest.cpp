// The career's property tables as the career reads and writes them: flags per item and
// property, typed value columns, new-upgrade flags per car, upgrade and level; where each
// flag lies in the packed maps, and what indexes out of range do.
#include "game/gamedata/career/PropertyTableDBExtension.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"
#include "platform/engine/Allocator.h"

using GameData::PropertyTableDBExtension;
using GameData::PropertyTableNewUpgrade;
using GameData::TPropertyTableDBExtension;
using ZUN::CObjectId;

namespace propertytablestest {

// The tests name slots with these ids. Two ids built from the same text compare equal, so a fresh
// CObjectId("New") finds the same property as this constant.
const CObjectId kNew("New");
const CObjectId kBought("Bought");
const CObjectId kReached("Reached");
const CObjectId kSponsorXp("SponsorXP");

// The result is a copy, so a test can hold the map's content from before some calls and compare it
// with the live map afterwards.
std::vector<uint8_t> BytesOf(const ZUN::CBitArray& map)
{
    return std::vector<uint8_t>(map.Data(), map.Data() + map.GetByteSize());
}

// Ten items with "New", "Bought" and "Reached", as the career defines a state table.
PropertyTableDBExtension TenItemsThreeProperties(bool newValue, bool boughtValue, bool reachedValue)
{
    // Sizing has to come first: Init clears every flag, and a property index the table does not
    // yet have is ignored, so names and start values given earlier would be lost.
    PropertyTableDBExtension t;
    t.Init(10, 3);
    t.DefineProperty(0, kNew, newValue);
    t.DefineProperty(1, kBought, boughtValue);
    t.DefineProperty(2, kReached, reachedValue);
    return t;
}


TEST(PropertyTableDBExtension, TenItemsOfThreePropertiesFillFourBytesItemNinePropertyTwoIsBit29)
{
    PropertyTableDBExtension t = TenItemsThreeProperties(false, false, false);
    EXPECT_EQ(t.GetItemCount(), 10);
    EXPECT_EQ(t.GetPropertiesCount(), 3);
    // 10 items of 3 properties are 30 flags, rounded up to whole bytes: 4 bytes, with the top two
    // bits of the last one unused.
    ASSERT_EQ(t.GetFlagMap().GetByteSize(), 4u);
    t.Set(kReached, 9, true);
    // Property 2 of item 9 is bit 2 + 3 * 9 = 29. Bits count from the lowest of each byte, so 29 =
    // 3 * 8 + 5 is bit 5 of byte 3, which is 0x20.
    EXPECT_EQ(BytesOf(t.GetFlagMap()), (std::vector<uint8_t>{0, 0, 0, 0x20}));
    EXPECT_TRUE(t.GetFlagMap().GetBit(29));
    EXPECT_TRUE(t.Get(kReached, 9));
    // The neighbours must stay clear: "Bought" of item 9 is bit 28 and "Reached" of item 8 is bit
    // 26, both in the same byte as bit 29.
    EXPECT_FALSE(t.Get(kBought, 9));
    EXPECT_FALSE(t.Get(kReached, 8));
    // The bit of (property p, item i) is p + 3 i.
    t.Set(kBought, 2, true);
    EXPECT_TRUE(t.GetFlagMap().GetBit(7));
    t.Set(kReached, 9, false);
    EXPECT_FALSE(t.GetFlagMap().GetBit(29));
}

TEST(PropertyTableDBExtension, DefinePropertyGivesEveryItemTheValueOfThatPropertyOnly)
{
    PropertyTableDBExtension t = TenItemsThreeProperties(true, true, true);
    // One flag is made to differ from its default first. Defining property 1 again must rewrite
    // only bits 1, 4, 7 and so on, and leave this one, bit 12, as it is.
    t.Set(kNew, 4, false);
    t.DefineProperty(1, kBought, false);
    for (int32_t item = 0; item < 10; ++item) {
        EXPECT_FALSE(t.Get(kBought, item)) << item;
        EXPECT_EQ(t.Get(kNew, item), item != 4) << item;
        EXPECT_TRUE(t.Get(kReached, item)) << item;
    }
    EXPECT_TRUE(t.GetPropertyId(1) == kBought);
    // A second name for the slot: the old name no longer finds it.
    t.DefineProperty(1, CObjectId("Researched"), true);
    // Defining a slot again replaces its name as well as its flags: item 7 read false under the
    // old name and reads true under the new one.
    EXPECT_EQ(t.IndexOfProperty(CObjectId("Researched")), 1);
    // Index 0 is also the answer for a name that is not found, so a caller can't tell "first
    // property" from "unknown" by this result alone.
    EXPECT_EQ(t.IndexOfProperty(kBought), 0);
    EXPECT_TRUE(t.Get(CObjectId("Researched"), 7));
}

TEST(PropertyTableDBExtension, AnUnknownPropertyAddressesTheFirst)
{
    PropertyTableDBExtension t = TenItemsThreeProperties(false, false, false);
    const CObjectId unknown("Unlocked");
    EXPECT_EQ(t.IndexOfProperty(unknown), 0);
    // The write lands in slot 0 of item 5, bit 15, so it can be read back through "New" as well as
    // through the unknown name.
    t.Set(unknown, 5, true);
    EXPECT_TRUE(t.Get(kNew, 5));
    EXPECT_TRUE(t.Get(unknown, 5));
    // SetAll looks names up in the same way, so the unknown name fills the "New" flag of all ten
    // items and no other column.
    t.SetAll(unknown, true);
    for (int32_t item = 0; item < 10; ++item) {
        EXPECT_TRUE(t.Get(kNew, item));
        EXPECT_FALSE(t.Get(kBought, item));
    }
    // Two properties of one name: the first is the one addressed.
    PropertyTableDBExtension twice;
    twice.Init(2, 2);
    twice.DefineProperty(0, kNew, false);
    twice.DefineProperty(1, kNew, false);
    // With two properties per item, item 1 owns bits 2 and 3. The search stops at slot 0, so bit 2
    // is set and the slot behind it can't be reached by name.
    twice.Set(kNew, 1, true);
    EXPECT_TRUE(twice.GetFlagMap().GetBit(2));
    EXPECT_FALSE(twice.GetFlagMap().GetBit(3));
}

TEST(PropertyTableDBExtension, IndexesOutOfRangeAreIgnoredAndReadFalse)
{
    PropertyTableDBExtension t = TenItemsThreeProperties(false, false, false);
    // With one flag set beforehand the map is not all zero, so a stray clear would show in the
    // comparison as well as a stray set.
    t.Set(kReached, 1, true);
    const std::vector<uint8_t> before = BytesOf(t.GetFlagMap());
    // The item itself must be checked, not just the resulting bit. Item 10 of "New" would be bit
    // 30, which still lies inside the four bytes, and INT32_MAX times 3 does not fit in 32 bits.
    for (int32_t item : {-1, 10, 11, INT32_MIN, INT32_MAX}) {
        t.Set(kReached, item, true);
        t.Set(kNew, item, true);
        EXPECT_FALSE(t.Get(kReached, item)) << item;
    }
    EXPECT_EQ(BytesOf(t.GetFlagMap()), before);
    // A property index the table does not have names nothing and sets no other property.
    for (int32_t index : {-1, 3, 40}) {
        t.SetPropertyId(index, CObjectId("Ghost"));
        t.DefineProperty(index, CObjectId("Ghost"), true);
        // Reading the name of a slot that does not exist gives an empty id rather than a
        // neighbour's name.
        EXPECT_TRUE(t.GetPropertyId(index).IsEmpty()) << index;
    }
    // This 0 is the answer for an unknown name; slot 0 is still called "New".
    EXPECT_EQ(t.IndexOfProperty(CObjectId("Ghost")), 0);
    EXPECT_EQ(BytesOf(t.GetFlagMap()), before);
    // A table never sized answers false everywhere.
    PropertyTableDBExtension empty;
    // The fallback to property 0 does not help here: with no items there is no flag to write, so
    // both calls do nothing.
    empty.Set(kNew, 0, true);
    empty.SetAll(kNew, true);
    EXPECT_FALSE(empty.Get(kNew, 0));
    EXPECT_EQ(empty.GetFlagMap().GetByteSize(), 0u);
    // Negative counts size the table empty.
    PropertyTableDBExtension negative;
    // One negative count is enough: the items become 0 and no flag storage is left, although the
    // property count of 3 is valid.
    negative.Init(-4, 3);
    EXPECT_EQ(negative.GetItemCount(), 0);
    EXPECT_EQ(negative.GetFlagMap().GetByteSize(), 0u);
}

TEST(PropertyTableDBExtension, SizingAgainClearsEveryFlag)
{
    PropertyTableDBExtension t = TenItemsThreeProperties(true, true, true);
    // Every flag was true before, so any bit carried over would show. The new size is 4 * 3 = 12
    // flags in 2 bytes.
    t.Init(4, 3);
    EXPECT_EQ(t.GetFlagMap().GetByteSize(), 2u);
    // The start values given to DefineProperty are not applied again by Init; after sizing, the
    // flags stay false until they are set or the properties are defined anew.
    for (int32_t item = 0; item < 4; ++item) EXPECT_FALSE(t.Get(kNew, item));
    EXPECT_TRUE(t.GetPropertyId(2) == kReached) << "the property names stay";
}

TEST(PropertyTableDBExtension, SizesThatCannotBeHadLeaveAnEmptyTable)
{
    PropertyTableDBExtension t = TenItemsThreeProperties(true, false, false);
    // Five properties need more room for their ids than three had.
    ZUN::GetAllocatorStats().failNext = 1;
    t.Init(20, 5);
    ZUN::GetAllocatorStats().failNext = 0;
    // A failed Init does not fall back to the earlier 10 by 3 layout: counts and map all become
    // empty together, so the counts never promise flags that have no storage.
    EXPECT_EQ(t.GetItemCount(), 0);
    EXPECT_EQ(t.GetPropertiesCount(), 0);
    EXPECT_EQ(t.GetFlagMap().GetByteSize(), 0u);
    // Item 15 would be valid in the 20 items asked for, so this shows that the failed size is not
    // used for range checks.
    t.Set(kNew, 15, true);
    EXPECT_FALSE(t.Get(kNew, 15));

    PropertyTableNewUpgrade upgrades;
    ZUN::GetAllocatorStats().failNext = 1;
    // The same rule holds for the three-way table when its first sizing fails: no counts are left
    // without a map behind them.
    upgrades.Init(12, 30, 5);
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(upgrades.GetMaxLevelCount(), 0);
    EXPECT_EQ(upgrades.GetUpgradeCount(), 0);
    EXPECT_EQ(upgrades.GetFlagMap().GetByteSize(), 0u);
}

TEST(TPropertyTableDBExtension, InitSizesTheTableOnlyOnce)
{
    TPropertyTableDBExtension t;
    t.Init(3, 2);
    // Once the table has column slots, later Init calls are ignored, whether their sizes are
    // larger, as here, or smaller, as below. Only ClearColumns makes it sizeable again.
    t.Init(5, 4);
    EXPECT_EQ(t.GetItemCount(), 3);
    EXPECT_EQ(t.GetColumnCount(), 2);
    // Sizing makes the slots but no columns; a slot stays null until AddColumn fills it.
    EXPECT_EQ(t.GetColumn(0), nullptr);
    EXPECT_EQ(t.GetColumn(1), nullptr);
    t.AddColumn(1, kSponsorXp, 4);
    t.Init(6, 1);
    EXPECT_EQ(t.GetItemCount(), 3);
    unsigned int v = 0;
    // Row 2 was never written, so it shows the start value that AddColumn gave to every row, and
    // that the ignored Init left the entries alone.
    EXPECT_TRUE(t.GetValue(kSponsorXp, 2, v));
    EXPECT_EQ(v, 4u);
}

TEST(TPropertyTableDBExtension, AddColumnKeepsAColumnAlreadyInItsSlot)
{
    TPropertyTableDBExtension t;
    t.Init(4, 2);
    t.AddColumn(0, kSponsorXp, 7);
    // The pointer is kept to prove identity: the second AddColumn must neither replace the column
    // nor free the one callers may hold.
    TPropertyTableDBExtension::ColumnBase* first = t.GetColumn(0);
    ASSERT_NE(first, nullptr);
    // The call is dropped as a whole. The new id is not taken, and the 9 does not overwrite the
    // rows holding 7.
    t.AddColumn(0, CObjectId("Respect"), 9);
    EXPECT_EQ(t.GetColumn(0), first);
    EXPECT_TRUE(t.GetColumnId(0) == kSponsorXp);
    EXPECT_EQ(t.FindColumn(CObjectId("Respect")), nullptr);
    for (int32_t row = 0; row < 4; ++row) {
        unsigned int v = 0;
        EXPECT_TRUE(t.GetValue(kSponsorXp, row, v));
        EXPECT_EQ(v, 7u) << row;
    }
    // Slots out of range take no column.
    t.AddColumn(2, CObjectId("Respect"), 1);
    t.AddColumn(-1, CObjectId("Respect"), 1);
    EXPECT_EQ(t.FindColumn(CObjectId("Respect")), nullptr);
    EXPECT_EQ(t.GetColumnCount(), 2);
}

TEST(TPropertyTableDBExtension, ValuesAreFoundWrittenAndReadByPropertyId)
{
    TPropertyTableDBExtension t;
    t.Init(3, 2);
    t.AddColumn(0, kSponsorXp, 0);
    t.AddColumn(1, CObjectId("Respect"), 100);
    EXPECT_EQ(t.FindColumn(kSponsorXp), t.GetColumn(0));
    EXPECT_EQ(t.FindColumn(CObjectId("Respect")), t.GetColumn(1));
    EXPECT_EQ(t.FindColumn(CObjectId("Unknown")), nullptr);
    t.SetValue(kSponsorXp, 2, 3000);
    t.SetValue(CObjectId("Respect"), 0, 5);
    unsigned int v = 0;
    ASSERT_TRUE(t.GetValue(kSponsorXp, 2, v));
    EXPECT_EQ(v, 3000u);
    // A row nobody wrote keeps its own column's start value: 0 here and 100 for "Respect" below,
    // so writes stay within one row of one column.
    ASSERT_TRUE(t.GetValue(kSponsorXp, 1, v));
    EXPECT_EQ(v, 0u);
    ASSERT_TRUE(t.GetValue(CObjectId("Respect"), 0, v));
    EXPECT_EQ(v, 5u);
    ASSERT_TRUE(t.GetValue(CObjectId("Respect"), 1, v));
    EXPECT_EQ(v, 100u);
    // An unknown id writes nothing; reads of it or of rows out of range leave the value.
    t.SetValue(CObjectId("Unknown"), 0, 77);
    for (int32_t row : {-1, 3, INT32_MAX}) {
        t.SetValue(kSponsorXp, row, 77);
        // The odd start value shows that a failed read leaves the caller's variable alone. Callers
        // must therefore look at the returned bool and not at the value.
        unsigned int kept = 12345;
        EXPECT_FALSE(t.GetValue(kSponsorXp, row, kept)) << row;
        EXPECT_EQ(kept, 12345u);
    }
    unsigned int kept = 12345;
    // Unlike the flag tables, an unknown id does not fall back to the first column here; the read
    // fails.
    EXPECT_FALSE(t.GetValue(CObjectId("Unknown"), 0, kept));
    EXPECT_EQ(kept, 12345u);
    for (int32_t row = 0; row < 3; ++row) {
        ASSERT_TRUE(t.GetValue(kSponsorXp, row, v));
        EXPECT_NE(v, 77u) << row;
    }
}

TEST(TPropertyTableDBExtension, AColumnAnswersAnUnsignedValueOrAnEmptyOne)
{
    TPropertyTableDBExtension t;
    t.Init(2, 1);
    // This value is above INT32_MAX, so it would come out negative if the column or the variant
    // passed it through a signed integer.
    t.AddColumn(0, kSponsorXp, 4000000000u);
    // The variant starts out holding text, so the read has to change its type as well as its
    // value.
    ZUN::GVariant value = ZUN::GVariant::FromText("stale");
    t.FindColumn(kSponsorXp)->GetValue(value, 1);
    EXPECT_EQ(value.GetType(), ZUN::GVariant::kUInt);
    // The type's number is pinned besides its name, so renumbering the enum makes this test fail.
    EXPECT_EQ(uint32_t(value.GetType()), 4u);
    EXPECT_EQ(value.GetUInt(), 4000000000u);
    // Out of range, this read differs from the typed one: it empties the variant instead of
    // leaving what was there.
    for (int32_t row : {-1, 2}) {
        t.FindColumn(kSponsorXp)->GetValue(value, row);
        EXPECT_EQ(uint32_t(value.GetType()), 0u) << row;
        EXPECT_TRUE(value.IsEmpty());
    }
}

TEST(TPropertyTableDBExtension, AColumnGrowsWithZeroRowsAndIgnoresRowsOutOfRange)
{
    // The column is used without a table, so its own range checks are tested and not those of
    // GetValue and SetValue.
    TPropertyTableDBExtension::TColumn<unsigned int> column;
    column.SetRowCount(2);
    column.SetRow(0, 5);
    column.SetRow(1, 6);
    // Row 2 does not exist yet, so the 7 is dropped and not kept for later: after growing to four
    // rows, row 2 reads 0.
    column.SetRow(2, 7);
    column.SetRow(-1, 7);
    column.SetRowCount(4);
    EXPECT_EQ(column.GetRowCount(), 4);
    const unsigned int expected[] = {5, 6, 0, 0};
    for (int32_t row = 0; row < 4; ++row) {
        unsigned int v = 99;
        ASSERT_TRUE(column.GetRow(row, v));
        EXPECT_EQ(v, expected[row]) << row;
    }
    // Shrinking to one row makes row 1 unreadable at once, and the failed read leaves the 99 in
    // place.
    column.SetRowCount(1);
    unsigned int v = 99;
    EXPECT_FALSE(column.GetRow(1, v));
    EXPECT_EQ(v, 99u);
}

TEST(TPropertyTableDBExtension, ClearColumnsFreesEveryEntryAndLetsInitSizeAgain)
{
    // Memory is compared with this starting amount and not with zero, since other objects may
    // already hold allocations.
    const int64_t before = ZUN::GetAllocatorStats().liveBytes;
    {
        TPropertyTableDBExtension t;
        t.Init(50, 3);
        t.AddColumn(0, kSponsorXp, 1);
        // Slot 1 is left empty on purpose: clearing has to step over a slot without a column.
        t.AddColumn(2, CObjectId("Respect"), 2);
        EXPECT_GT(ZUN::GetAllocatorStats().liveBytes, before);
        // The slots are given back along with the columns, and that is why the Init below takes
        // effect although this table was sized before.
        t.ClearColumns();
        EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes, before) << "entries, columns and slots are given back";
        EXPECT_EQ(t.GetColumnCount(), 0);
        EXPECT_EQ(t.FindColumn(kSponsorXp), nullptr);
        t.Init(7, 1);
        t.AddColumn(0, kSponsorXp, 3);
        EXPECT_EQ(t.GetItemCount(), 7);
        unsigned int v = 0;
        EXPECT_TRUE(t.GetValue(kSponsorXp, 6, v));
        EXPECT_EQ(v, 3u);
    }
    EXPECT_EQ(ZUN::GetAllocatorStats().liveBytes, before) << "the table frees its columns when it goes";
}

TEST(TPropertyTableDBExtension, AColumnThatCannotBeMadeLeavesItsSlotEmpty)
{
    TPropertyTableDBExtension t;
    t.Init(4, 1);
    // The failure is armed after Init, so it hits the making of the column and not the sizing of
    // the slots.
    ZUN::GetAllocatorStats().failNext = 1;
    t.AddColumn(0, kSponsorXp, 1);
    ZUN::GetAllocatorStats().failNext = 0;
    EXPECT_EQ(t.GetColumn(0), nullptr);
    t.AddColumn(0, kSponsorXp, 1);
    EXPECT_NE(t.GetColumn(0), nullptr) << "the slot is still free for a later try";
}

TEST(PropertyTableNewUpgrade, TwelveCarsThirtyUpgradesFiveLevelsHold1800FlagsIn225Bytes)
{
    PropertyTableNewUpgrade t;
    t.Init(12, 30, 5);
    EXPECT_EQ(t.GetMaxLevelCount(), 5);
    EXPECT_EQ(t.GetUpgradeCount(), 30);
    // 12 * 30 * 5 = 1800 flags fill exactly 225 bytes, so there are no spare bits at the end.
    EXPECT_EQ(t.GetFlagMap().GetByteSize(), 225u);
    EXPECT_EQ(t.GetFlagMap().GetBitCount(), 1800u);
    std::vector<CObjectId> ids;
    // The ids must be in place before any flag is set, because an unknown upgrade would address
    // upgrade 0.
    for (int32_t u = 0; u < 30; ++u) {
        ids.emplace_back(("UPGRADE_" + std::to_string(u)).c_str());
        t.SetUpgradeId(u, ids.back());
    }
    // The flag of (v, u, l) is (30 v + u) 5 + l.
    struct Case { int32_t v, u, l; uint64_t bit; };
    // Worked through: {2, 7, 3} is (60 + 7) * 5 + 3 = 338, and {11, 29, 4} is (330 + 29) * 5 + 4 =
    // 1799, the last flag of the map.
    const Case cases[] = {{0, 0, 0, 0}, {0, 1, 0, 5}, {1, 0, 0, 150}, {2, 7, 3, 338}, {11, 29, 4, 1799}};
    for (const Case& c : cases) {
        t.Set(c.v, ids[size_t(c.u)], c.l, true);
        EXPECT_TRUE(t.GetFlagMap().GetBit(c.bit)) << c.bit;
        EXPECT_TRUE(t.Get(c.v, ids[size_t(c.u)], c.l)) << c.bit;
    }
    // Flag 1799 = 224 * 8 + 7 is the top bit of the last byte, and 338 = 42 * 8 + 2 is bit 2 of
    // byte 42.
    EXPECT_EQ(t.GetFlagMap().Data()[224], 0x80);
    EXPECT_EQ(t.GetFlagMap().Data()[42], 0x04);
    // Level 2 of the same upgrade is bit 337, and level 3 of the next upgrade is bit 343; both
    // share byte 42 with the flag that was set.
    EXPECT_FALSE(t.Get(2, ids[7], 2));
    EXPECT_FALSE(t.Get(2, ids[8], 3));
    t.Set(2, ids[7], 3, false);
    EXPECT_FALSE(t.GetFlagMap().GetBit(338));
}

TEST(PropertyTableNewUpgrade, AnUnknownUpgradeAddressesTheFirstAndIndexesOutOfRangeAreIgnored)
{
    PropertyTableNewUpgrade t;
    t.Init(2, 3, 4);
    t.SetUpgradeId(0, CObjectId("ENGINE"));
    t.SetUpgradeId(1, CObjectId("BRAKES"));
    t.SetUpgradeId(2, CObjectId("GEARBOX"));
    // Slots 3 and -1 do not exist in a table of three upgrades, so "TURBO" stays unknown and is
    // used below as the unknown name.
    t.SetUpgradeId(3, CObjectId("TURBO"));
    t.SetUpgradeId(-1, CObjectId("TURBO"));
    EXPECT_EQ(t.IndexOfUpgrade(CObjectId("GEARBOX")), 2);
    EXPECT_EQ(t.IndexOfUpgrade(CObjectId("TURBO")), 0);
    // The write goes to upgrade 0 of the same v and level: (3 * 1 + 0) * 4 + 2 = 14, the flag
    // "ENGINE" reads.
    t.Set(1, CObjectId("TURBO"), 2, true);
    EXPECT_TRUE(t.Get(1, CObjectId("ENGINE"), 2));
    const std::vector<uint8_t> before = BytesOf(t.GetFlagMap());
    struct Case { int32_t v, l; };
    // Each index needs its own check. "BRAKES" at {0, 4} would compute to bit (0 + 1) * 4 + 4 = 8,
    // which is level 0 of "GEARBOX", and {0, -1} to bit 3, the last level of "ENGINE".
    const Case outside[] = {{-1, 0}, {2, 0}, {200, 0}, {0, 4}, {0, -1}, {INT32_MAX, INT32_MAX}};
    for (const Case& c : outside) {
        t.Set(c.v, CObjectId("BRAKES"), c.l, true);
        EXPECT_FALSE(t.Get(c.v, CObjectId("BRAKES"), c.l)) << c.v << " " << c.l;
    }
    EXPECT_EQ(BytesOf(t.GetFlagMap()), before);
    // Without upgrades nothing is addressed, not even the first.
    PropertyTableNewUpgrade none;
    none.Init(3, 0, 5);
    none.Set(0, CObjectId("ENGINE"), 0, true);
    EXPECT_FALSE(none.Get(0, CObjectId("ENGINE"), 0));
    EXPECT_EQ(none.GetFlagMap().GetByteSize(), 0u);
}

TEST(PropertyTableReflection, TheTablesAreFoundByNameWithTheirMembersInOrderAndNoneSaved)
{
    struct Case {
        const char* name;
        std::vector<std::string> members;
    };
    // The lists are compared whole, so adding, renaming or reordering a reflected member of a
    // table means changing its line here.
    const Case cases[] = {
        {"GameData::PropertyTableDBExtension", {"ItemCount", "PropertiesCount", "Properties"}},
        {"GameData::TPropertyTableDBExtension", {"ItemCount"}},
        {"GameData::PropertyTableNewUpgrade", {"MaxLevelCount", "Upgrades"}},
    };
    for (const Case& c : cases) {
        const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass(c.name);
        ASSERT_NE(cls, nullptr) << c.name;
        std::vector<std::string> members;
        for (int32_t i = 0; i < cls->GetOwnPropertyCount(); ++i) {
            members.emplace_back(cls->GetOwnProperties()[i].szName);
            EXPECT_FALSE(cls->GetOwnProperties()[i].bSaved) << c.name << "::" << members.back();
        }
        EXPECT_EQ(members, c.members) << c.name;
    }
    // Both ways must lead to the same class object, not just to equal ones, since the pointers are
    // compared.
    EXPECT_EQ(ZUN::Metadata::FindClass("GameData::PropertyTableNewUpgrade"), PropertyTableNewUpgrade::GetMetaClass());
}

} // namespace propertytablestest
