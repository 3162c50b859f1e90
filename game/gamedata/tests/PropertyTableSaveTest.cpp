// The saved forms of the career's property tables, in the save format's bytes: only counts
// and packed data, never the property or upgrade ids. Loading checks the counts and sizes
// against the table the database defined again, and a load that fails anywhere (a size
// that no longer matches, a save cut short, a damaged end) leaves the table as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamedata/career/PropertyTableDBExtension.h"
#include "game/gamedata/career/PropertyTableNewUpgrade.h"
#include "game/gamedata/career/TPropertyTableDBExtension.h"
#include "game/gamedata/reflection/SaveSerializers.h"
#include "libs/savesystem/BufferStream.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/ExpectedImage.h"

using GameData::PropertyTableDBExtension;
using GameData::PropertyTableNewUpgrade;
using GameData::TPropertyTableDBExtension;
using SaveSystem::BufferStream;
using ZUN::CObjectId;

namespace tablesavetest {

const CObjectId kNew("New");
const CObjectId kBought("Bought");
const CObjectId kReached("Reached");
const CObjectId kSponsorXp("SponsorXP");
const CObjectId kRespect("Respect");

// Appends a block of bytes to the expected image. The name and the size go into the layout's
// running check only; the name itself takes no bytes, and a size the reader needs has to be
// written before as a value of its own.
void Raw(SaveSystem::ExpectedImage& e, const char* name, const std::vector<uint8_t>& bytes)
{
    e.Fold(name, uint32_t(bytes.size()));
    e.bytes.insert(e.bytes.end(), bytes.begin(), bytes.end());
}

// Returns a copy, so a state taken before a load does not change with the table it came from.
std::vector<uint8_t> BytesOf(const ZUN::CBitArray& map)
{
    return std::vector<uint8_t>(map.Data(), map.Data() + map.GetByteSize());
}

// What a flag table holds, to compare before and after a load.
struct FlagState {
    int32_t items = 0;
    int32_t properties = 0;
    std::vector<uint8_t> map;
    bool operator==(const FlagState&) const = default;
};
FlagState StateOf(const PropertyTableDBExtension& t)
{
    return {t.GetItemCount(), t.GetPropertiesCount(), BytesOf(t.GetFlagMap())};
}

// Holds the levels and the flags but not the vehicle or upgrade ids, so two tables whose slots are
// named differently can still compare equal.
struct UpgradeState {
    int32_t levels = 0;
    std::vector<uint8_t> map;
    bool operator==(const UpgradeState&) const = default;
};
UpgradeState StateOf(const PropertyTableNewUpgrade& t)
{
    return {t.GetMaxLevelCount(), BytesOf(t.GetFlagMap())};
}

// ids and rows run in parallel, one entry per column slot. An empty slot adds its id and an empty
// row list, which keeps the later columns at their own index.
struct ColumnState {
    int32_t items = 0;
    std::vector<uint64_t> ids;
    std::vector<std::vector<unsigned int>> rows;
    bool operator==(const ColumnState&) const = default;
};
ColumnState StateOf(const TPropertyTableDBExtension& t)
{
    ColumnState s;
    s.items = t.GetItemCount();
    for (int32_t c = 0; c < t.GetColumnCount(); ++c) {
        s.ids.push_back(t.GetColumnId(c).Get64());
        std::vector<unsigned int> rows;
        // The cast gives null both for an empty slot, whose column pointer is null, and for a
        // column of another value type; either way the row list stays empty.
        if (const auto* column = dynamic_cast<const TPropertyTableDBExtension::TColumn<unsigned int>*>(t.GetColumn(c))) {
            for (int32_t r = 0; r < column->GetRowCount(); ++r) {
                unsigned int v = 0;
                column->GetRow(r, v);
                rows.push_back(v);
            }
        }
        s.rows.push_back(rows);
    }
    return s;
}

// Three flags per item, stored item after item: property p of item i is bit 3 × i + p. The byte
// patterns and map sizes the tests expect rest on this order and on the count of 3.
void DefineFlags(PropertyTableDBExtension& t, int32_t items)
{
    t.Init(items, 3);
    t.DefineProperty(0, kNew, false);
    t.DefineProperty(1, kBought, false);
    t.DefineProperty(2, kReached, false);
}

// The last argument of AddColumn is the value each row starts with: 0 for the sponsor experience
// and 1 for respect. Rows a test never sets therefore still appear in the saved bytes with these
// values.
void DefineColumns(TPropertyTableDBExtension& t, int32_t sponsors)
{
    t.Init(sponsors, 2);
    t.AddColumn(0, kSponsorXp, 0);
    t.AddColumn(1, kRespect, 1);
}

// The career keeps its tables as members of its saved record, with other members after
// them; the member walk hands each table to its own form.
struct CareerTablesRecord {
    PropertyTableDBExtension m_Flags;
    TPropertyTableDBExtension m_Sponsors;
    PropertyTableNewUpgrade m_Upgrades;
    // Saved behind the three tables, so a table that reads a byte too many or too few would spoil
    // this value or fail the load.
    int32_t m_iAfter = 0;

    // What a career does before it loads: every table defined again from the database.
    void Define(int32_t items)
    {
        DefineFlags(m_Flags, items);
        // The sponsors and the upgrades have the same size whatever the item count, so a record
        // defined with another count differs from a save in its flag table alone.
        DefineColumns(m_Sponsors, 3);
        m_Upgrades.Init(2, 3, 2);
        m_Upgrades.SetUpgradeId(1, CObjectId("BRAKES"));
    }
    ZUN_METADATA_DECLARE(CareerTablesRecord);
};


struct PropertyTableSave : ::testing::Test {
    // The forms registered in SetUp live here, and the streams of Save and Load are given this
    // table to find them. A stream made by hand in a test needs it too.
    SaveSystem::SerializerTable table;
    // The stored form's version the streams move: 0, the first form, unless a test says.
    uint32_t version = 0;

    void SetUp() override { GameData::RegisterSaveSerializers(table); }

    // Runs the object through two streams: the first has no buffer and only counts the bytes, the
    // second writes into a buffer of exactly that size. Both need the same version, because
    // version 1 adds id lists and the count would otherwise not match what is written.
    template <typename T>
    std::vector<uint8_t> Save(T& object)
    {
        BufferStream count(table, BufferStream::kModeCount, nullptr, 0);
        count.SetVersion(version);
        count.SerializeObject("Root", T::GetMetaClass(), &object);
        std::vector<uint8_t> bytes(count.GetTotal());
        BufferStream write(table, BufferStream::kModeWrite, bytes.data(), bytes.size());
        write.SetVersion(version);
        write.SerializeObject("Root", T::GetMetaClass(), &object);
        EXPECT_FALSE(write.HasFailed());
        // A position short of the end would mean that the counting pass and the writing pass took
        // different paths through the object.
        EXPECT_EQ(write.GetPosition(), bytes.size());
        return bytes;
    }

    // The failure's description, "" when the load succeeded.
    template <typename T>
    std::string Load(T& object, std::vector<uint8_t> bytes, BufferStream::Mode mode = BufferStream::kModeRead)
    {
        // The stream reads the function's own copy of the bytes, so callers can pass temporaries,
        // cut ranges and damaged copies and use their saved data again afterwards.
        BufferStream read(table, mode, bytes.data(), bytes.size());
        read.SetVersion(version);
        read.SerializeObject("Root", T::GetMetaClass(), &object);
        if (!read.HasFailed()) return "";
        std::string what = read.DescribeFailure();
        // A failure without a description still has to differ from success, which is the empty
        // string.
        return what.empty() ? "failed" : what;
    }

    // Every save cut short fails and leaves the table as it was.
    template <typename T>
    void ExpectEveryCutRefused(T& object, const std::vector<uint8_t>& bytes)
    {
        // The overload of StateOf follows the table's type, so a table type needs its own StateOf
        // before it can be used here.
        const auto before = StateOf(object);
        // Goes from no bytes at all to one byte short of the whole. In the last cuts only the
        // closing check word is incomplete and the rows have been read already, so a load may
        // change the table only after its end has been accepted. The full length is not tried
        // here.
        for (size_t n = 0; n < bytes.size(); ++n) {
            EXPECT_NE(Load(object, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n))), "") << n;
            // Stops at the first cut that changes the table, since the later cuts would be
            // compared with a state that is already wrong.
            ASSERT_TRUE(StateOf(object) == before) << "cut at " << n;
        }
    }
};

TEST_F(PropertyTableSave, AFlagTableWritesItsCountsTheMapSizeAndTheMap)
{
    PropertyTableDBExtension flags;
    DefineFlags(flags, 10);
    flags.Set(kNew, 0, true);
    flags.Set(kReached, 9, true);
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Value<int32_t>("ItemCount", 10);
    e.Value<int32_t>("PropertiesCount", 3);
    e.Value<uint32_t>("FlagMapSize", 4);
    // 10 items × 3 flags are 30 bits, rounded up to 4 bytes. New of item 0 is bit 0, the 0x01 of
    // the first byte; Reached of item 9 is bit 9 × 3 + 2 = 29, which is bit 5 of the last byte,
    // 0x20.
    Raw(e, "FlagMap", {0x01, 0x00, 0x00, 0x20});
    e.End();
    const std::vector<uint8_t> saved = Save(flags);
    EXPECT_EQ(saved, e.bytes);
    // Six parts of 4 bytes each: the object's number, the two counts, the map size, the map and
    // the check word. The map size thus lies at offset 12 and the map's last byte at 19.
    ASSERT_EQ(saved.size(), 24u) << "the ids of the properties are not saved";
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + 12), 4u);
    EXPECT_EQ(saved[19], 0x20);
}

TEST_F(PropertyTableSave, AFlagTableLoadsIntoATableDefinedAgain)
{
    PropertyTableDBExtension flags;
    DefineFlags(flags, 10);
    flags.Set(kBought, 3, true);
    flags.Set(kReached, 9, true);
    const std::vector<uint8_t> saved = Save(flags);
    PropertyTableDBExtension loaded;
    DefineFlags(loaded, 10);
    // A flag the save does not have: it must be gone after the load, which shows that the map is
    // replaced and not merged into the old one.
    loaded.Set(kNew, 5, true);
    ASSERT_EQ(Load(loaded, saved), "");
    EXPECT_EQ(StateOf(loaded), StateOf(flags));
    EXPECT_TRUE(loaded.Get(kBought, 3));
    EXPECT_FALSE(loaded.Get(kNew, 5));
    EXPECT_TRUE(loaded.GetPropertyId(2) == kReached) << "the ids are the database's";
    EXPECT_EQ(Load(loaded, saved, BufferStream::kModeCheck), "") << "the check pass agrees with the write";
}

TEST_F(PropertyTableSave, AFlagMapOfAnotherSizeFailsBeforeTheMapAndKeepsTheTable)
{
    PropertyTableDBExtension flags;
    DefineFlags(flags, 10);
    // Sets New on each of the 10 items, while the table loaded into has only one Reached flag; a
    // map taken even in part would show in the comparison.
    flags.SetAll(kNew, true);
    const std::vector<uint8_t> saved = Save(flags);
    // The database gained items: 11 × 3 flags take 5 bytes.
    PropertyTableDBExtension grown;
    DefineFlags(grown, 11);
    grown.Set(kReached, 10, true);
    const FlagState before = StateOf(grown);
    const std::string what = Load(grown, saved);
    EXPECT_NE(what.find("flag map size"), std::string::npos) << what;
    EXPECT_NE(what.find("at offset 16"), std::string::npos) << "right after the size: " << what;
    EXPECT_EQ(StateOf(grown), before) << "the counts are not taken either";
    EXPECT_NE(Load(grown, saved, BufferStream::kModeCheck), "") << "the check pass refuses it too";
}

TEST_F(PropertyTableSave, FlagTableCountsThatDoNotDescribeTheMapAreRefused)
{
    PropertyTableDBExtension flags;
    DefineFlags(flags, 10);
    std::vector<uint8_t> saved = Save(flags);
    PropertyTableDBExtension loaded;
    DefineFlags(loaded, 10);
    loaded.Set(kBought, 2, true);
    const FlagState before = StateOf(loaded);
    struct Case { int32_t items, properties; };
    // 100 × 3 flags need 38 bytes and 10 × 4 need 5, where the map has 4. The two negative counts
    // must not pass through their product, and 0x40000000 squared is 2 to the 60th, which would
    // become 0 in 32 bits, so the product cannot be trusted to 32-bit arithmetic.
    const Case cases[] = {{100, 3}, {-10, 3}, {10, -3}, {0x40000000, 0x40000000}, {10, 4}};
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = saved;
        // Offsets 4 and 8 are the item and the property count, behind the 4 bytes of the object's
        // number. The check word at the end stays as it was.
        ZUN::StoreLittleEndian<int32_t>(damaged.data() + 4, c.items);
        ZUN::StoreLittleEndian<int32_t>(damaged.data() + 8, c.properties);
        EXPECT_NE(Load(loaded, damaged).find("counts"), std::string::npos) << c.items << " x " << c.properties;
        EXPECT_EQ(StateOf(loaded), before);
    }
    // Other counts that fill the same bytes are taken as saved.
    std::vector<uint8_t> same = saved;
    // 8 × 4 = 32 flags fill the same 4 bytes as the 30 before. The load succeeds with the old
    // check word, so that word covers the layout and not the values. Without row ids the saved
    // counts then replace the table's own.
    ZUN::StoreLittleEndian<int32_t>(same.data() + 4, 8);
    ZUN::StoreLittleEndian<int32_t>(same.data() + 8, 4);
    ASSERT_EQ(Load(loaded, same), "");
    EXPECT_EQ(loaded.GetItemCount(), 8);
    EXPECT_EQ(loaded.GetPropertiesCount(), 4);
}

TEST_F(PropertyTableSave, AFlagTableCutShortOrEndingInAnotherLayoutIsNotTaken)
{
    PropertyTableDBExtension flags;
    DefineFlags(flags, 10);
    flags.SetAll(kBought, true);
    std::vector<uint8_t> saved = Save(flags);
    PropertyTableDBExtension loaded;
    DefineFlags(loaded, 10);
    ExpectEveryCutRefused(loaded, saved);
    // Changes the check word alone. The counts and the map read without error, and the load still
    // has to be refused at the end.
    saved.back() ^= 0x01;
    const FlagState before = StateOf(loaded);
    EXPECT_NE(Load(loaded, saved), "");
    EXPECT_EQ(StateOf(loaded), before);
}

TEST_F(PropertyTableSave, AnUpgradeTableWritesItsLevelCountTheMapSizeAndTheMap)
{
    PropertyTableNewUpgrade upgrades;
    upgrades.Init(2, 3, 2);
    upgrades.SetUpgradeId(0, CObjectId("ENGINE"));
    upgrades.SetUpgradeId(1, CObjectId("BRAKES"));
    upgrades.SetUpgradeId(2, CObjectId("GEARBOX"));
    upgrades.Set(1, CObjectId("GEARBOX"), 1, true); // (3 + 2) 2 + 1 = bit 11
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Value<int32_t>("MaxLevels", 2);
    e.Value<uint32_t>("FlagMapSize", 2);
    // 2 vehicles × 3 upgrades × 2 levels are 12 flags in 2 bytes. Bit 11 is bit 3 of the second
    // byte, 0x08. With the object's number, the level count, the map size and the check word at 4
    // bytes each, the save has 18 bytes.
    Raw(e, "FlagMap", {0x00, 0x08});
    e.End();
    const std::vector<uint8_t> saved = Save(upgrades);
    EXPECT_EQ(saved, e.bytes);
    EXPECT_EQ(saved.size(), 18u) << "the upgrade ids are not saved";

    PropertyTableNewUpgrade loaded;
    loaded.Init(2, 3, 2);
    // Only the slot the test asks for is named. This form is read by position, so the load does
    // not need the names; Set and Get do, to find the gearbox.
    loaded.SetUpgradeId(2, CObjectId("GEARBOX"));
    loaded.Set(0, CObjectId("GEARBOX"), 0, true);
    ASSERT_EQ(Load(loaded, saved), "");
    EXPECT_EQ(StateOf(loaded), StateOf(upgrades));
    EXPECT_TRUE(loaded.Get(1, CObjectId("GEARBOX"), 1));
    EXPECT_EQ(Load(loaded, saved, BufferStream::kModeCheck), "");
}

TEST_F(PropertyTableSave, AnUpgradeMapOfAnotherSizeOrACutSaveKeepsTheTable)
{
    PropertyTableNewUpgrade upgrades;
    // 12 × 30 × 5 = 1800 flags take 225 bytes. With one vehicle more there are 1950 flags in 244
    // bytes, so the size alone tells the two tables apart.
    upgrades.Init(12, 30, 5);
    upgrades.Set(11, CObjectId(), 4, true);
    const std::vector<uint8_t> saved = Save(upgrades);
    // A car more in the database: 13 × 30 × 5 flags.
    PropertyTableNewUpgrade grown;
    grown.Init(13, 30, 5);
    grown.Set(12, CObjectId(), 0, true);
    const UpgradeState before = StateOf(grown);
    EXPECT_NE(Load(grown, saved).find("flag map size"), std::string::npos);
    EXPECT_EQ(StateOf(grown), before);

    PropertyTableNewUpgrade same;
    same.Init(12, 30, 5);
    ExpectEveryCutRefused(same, saved);
    std::vector<uint8_t> negative = saved;
    // Offset 4 is the level count. The map size still matches the table, so the count itself has
    // to be checked.
    ZUN::StoreLittleEndian<int32_t>(negative.data() + 4, -5);
    EXPECT_NE(Load(same, negative), "");
    EXPECT_EQ(same.GetMaxLevelCount(), 5);
}

TEST_F(PropertyTableSave, AColumnTableWritesEachColumnsIdThenItsRowsFirstColumnFirst)
{
    TPropertyTableDBExtension columns;
    DefineColumns(columns, 3);
    columns.SetValue(kSponsorXp, 0, 1000);
    columns.SetValue(kSponsorXp, 2, 3000);
    columns.SetValue(kRespect, 1, 0xA1B2C3D4u);
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Value<int32_t>("ItemCount", 3);
    e.Value<uint32_t>("ColumnCount", 2);
    // Each column's id is an object of its own with a number, 8 bytes of hash and a check word, 16
    // bytes together. The first id starts at offset 12, so its hash is at 16 and the first row
    // count at 28.
    e.Begin("PropertyId", 2);
    e.Value<uint64_t>("ObjectIdHash", kSponsorXp.Get64());
    e.End();
    e.Value<uint32_t>("RowsSize", 3);
    for (uint32_t v : {1000u, 0u, 3000u}) e.Value<uint32_t>("Value", v);
    e.Begin("PropertyId", 3);
    e.Value<uint64_t>("ObjectIdHash", kRespect.Get64());
    e.End();
    e.Value<uint32_t>("RowsSize", 3);
    // Rows 0 and 2 were never set and carry the column's starting value 1. The value in the middle
    // has four different bytes and the top bit set, so a wrong byte order or a signed conversion
    // would show.
    for (uint32_t v : {1u, 0xA1B2C3D4u, 1u}) e.Value<uint32_t>("Value", v);
    e.End();
    const std::vector<uint8_t> saved = Save(columns);
    EXPECT_EQ(saved, e.bytes);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(saved.data() + 16), kSponsorXp.Get64());
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(saved.data() + 28), 3u) << "the first column's rows";

    TPropertyTableDBExtension loaded;
    DefineColumns(loaded, 3);
    ASSERT_EQ(Load(loaded, saved), "");
    EXPECT_EQ(StateOf(loaded), StateOf(columns));
    unsigned int v = 0;
    ASSERT_TRUE(loaded.GetValue(kRespect, 1, v));
    EXPECT_EQ(v, 0xA1B2C3D4u);
    EXPECT_EQ(Load(loaded, saved, BufferStream::kModeCheck), "");
}

TEST_F(PropertyTableSave, AColumnOfAnotherRowCountFailsAndTheValuesStay)
{
    TPropertyTableDBExtension columns;
    DefineColumns(columns, 3);
    columns.SetValue(kSponsorXp, 1, 500);
    const std::vector<uint8_t> saved = Save(columns);
    // The database gained a sponsor since the save.
    TPropertyTableDBExtension grown;
    DefineColumns(grown, 4);
    // Row 3 does not exist in the save, and the 9 in the other column belongs to the part that is
    // never reached; both must survive the refused load.
    grown.SetValue(kSponsorXp, 3, 4000);
    grown.SetValue(kRespect, 0, 9);
    const ColumnState before = StateOf(grown);
    // The saved item count, 3 against the table's 4, is not what stops the load. The refusal comes
    // from the row count of the first column.
    const std::string what = Load(grown, saved);
    // The first column's count is where it stops: 4 (reference) + 4 + 4 + 16 (id) + 4.
    EXPECT_NE(what.find("row count"), std::string::npos) << what;
    EXPECT_NE(what.find("at offset 32"), std::string::npos) << "the second column is never reached: " << what;
    EXPECT_EQ(StateOf(grown), before);
    EXPECT_NE(Load(grown, saved, BufferStream::kModeCheck), "") << "the check pass refuses it too";

    // The column on its own: false, the stream failed, its rows untouched.
    TPropertyTableDBExtension::TColumn<unsigned int> column;
    column.SetRowCount(2);
    column.SetRow(0, 42);
    // A count of 3 followed by 12 bytes, enough for three rows of 4. The data does not run out, so
    // the failure can only come from the count, which is not the column's 2.
    std::vector<uint8_t> three(16, 0);
    ZUN::StoreLittleEndian<uint32_t>(three.data(), 3);
    BufferStream read(table, BufferStream::kModeRead, three.data(), three.size());
    EXPECT_FALSE(column.Serialize(read, nullptr));
    EXPECT_TRUE(read.HasFailed());
    unsigned int v = 0;
    ASSERT_TRUE(column.GetRow(0, v));
    EXPECT_EQ(v, 42u);
}

TEST_F(PropertyTableSave, AColumnCountOrPropertyIdOtherThanTheTablesFails)
{
    TPropertyTableDBExtension columns;
    DefineColumns(columns, 2);
    columns.SetValue(kSponsorXp, 0, 77);
    const std::vector<uint8_t> saved = Save(columns);

    TPropertyTableDBExtension one;
    one.Init(2, 1);
    // A starting value of 5, which the save does not contain, makes any row taken from it visible.
    one.AddColumn(0, kSponsorXp, 5);
    const ColumnState oneBefore = StateOf(one);
    const std::string what = Load(one, saved);
    EXPECT_NE(what.find("column count"), std::string::npos) << what;
    EXPECT_NE(what.find("at offset 12"), std::string::npos) << "before any column: " << what;
    EXPECT_EQ(StateOf(one), oneBefore);

    TPropertyTableDBExtension renamed;
    renamed.Init(2, 2);
    // Slot 0 agrees with the save in id and row count, so its rows 77 and 0 are read before the
    // second id is refused. The values of a load therefore have to be held back until the last
    // column has passed; otherwise the two rows of 5 would be lost.
    renamed.AddColumn(0, kSponsorXp, 5);
    renamed.AddColumn(1, CObjectId("Reputation"), 6);
    const ColumnState renamedBefore = StateOf(renamed);
    EXPECT_NE(Load(renamed, saved).find("property id"), std::string::npos);
    EXPECT_EQ(StateOf(renamed), renamedBefore) << "the first column, read before, is not kept either";

    TPropertyTableDBExtension same;
    DefineColumns(same, 2);
    const ColumnState sameBefore = StateOf(same);
    std::vector<uint8_t> negative = saved;
    // Offset 4 is the item count. Its own check refuses the negative number before a column is
    // looked at.
    ZUN::StoreLittleEndian<int32_t>(negative.data() + 4, -2);
    EXPECT_NE(Load(same, negative).find("item count"), std::string::npos);
    EXPECT_EQ(StateOf(same), sameBefore);
    // The same table takes the undamaged save after the refusal, so a failed load leaves it usable
    // and not merely unchanged.
    ASSERT_EQ(Load(same, saved), "");
    EXPECT_EQ(StateOf(same), StateOf(columns));
}

TEST_F(PropertyTableSave, AnEmptySlotIsSavedAsTheEmptyIdWithoutRows)
{
    TPropertyTableDBExtension columns;
    columns.Init(2, 3);
    // Only the middle of three slots gets a column; its two rows start at 8. The empty slots lie
    // on both sides of it, so one skipped in the save would shift the columns behind it.
    columns.AddColumn(1, kSponsorXp, 8);
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Value<int32_t>("ItemCount", 2);
    e.Value<uint32_t>("ColumnCount", 3);
    e.Begin("PropertyId", 2);
    // The empty id stands in the stream as any other id would, followed by a row count of 0. The
    // loader can therefore compare id and count slot by slot without a special mark for an empty
    // slot.
    e.Value<uint64_t>("ObjectIdHash", CObjectId::kEmpty);
    e.End();
    e.Value<uint32_t>("RowsSize", 0);
    e.Begin("PropertyId", 3);
    e.Value<uint64_t>("ObjectIdHash", kSponsorXp.Get64());
    e.End();
    e.Value<uint32_t>("RowsSize", 2);
    e.Value<uint32_t>("Value", 8);
    e.Value<uint32_t>("Value", 8);
    // Both empty slots save the one empty id of the table.
    e.Begin("PropertyId", 2);
    e.Value<uint64_t>("ObjectIdHash", CObjectId::kEmpty);
    e.End();
    e.Value<uint32_t>("RowsSize", 0);
    e.End();
    const std::vector<uint8_t> saved = Save(columns);
    EXPECT_EQ(saved, e.bytes);

    TPropertyTableDBExtension loaded;
    loaded.Init(2, 3);
    loaded.AddColumn(1, kSponsorXp, 1);
    ASSERT_EQ(Load(loaded, saved), "");
    EXPECT_EQ(StateOf(loaded), StateOf(columns));
    // The load fills the columns the table has and creates none for an empty slot.
    EXPECT_EQ(loaded.GetColumn(0), nullptr);
    EXPECT_EQ(loaded.GetColumn(2), nullptr);
    EXPECT_EQ(Load(loaded, saved, BufferStream::kModeCheck), "");
}

TEST_F(PropertyTableSave, AColumnTableCutShortOrEndingInAnotherLayoutIsNotTaken)
{
    TPropertyTableDBExtension columns;
    DefineColumns(columns, 3);
    columns.SetValue(kSponsorXp, 2, 3000);
    std::vector<uint8_t> saved = Save(columns);
    TPropertyTableDBExtension loaded;
    DefineColumns(loaded, 3);
    // A value the save does not have, since Respect is 1 there. A cut that let the second column
    // through would replace the 55.
    loaded.SetValue(kRespect, 0, 55);
    ExpectEveryCutRefused(loaded, saved);
    saved.back() ^= 0x80;
    const ColumnState before = StateOf(loaded);
    EXPECT_NE(Load(loaded, saved), "");
    EXPECT_EQ(StateOf(loaded), before);
}

TEST_F(PropertyTableSave, TablesSavedAsMembersOfARecordComeBackWithTheMembersAfterThem)
{
    CareerTablesRecord saved;
    saved.Define(10);
    saved.m_Flags.Set(kReached, 9, true);
    saved.m_Sponsors.SetValue(kSponsorXp, 2, 3000);
    saved.m_Upgrades.Set(1, CObjectId("BRAKES"), 1, true);
    saved.m_iAfter = 77;
    const std::vector<uint8_t> bytes = Save(saved);

    CareerTablesRecord loaded;
    // The tables have to be defined before the load, with the sizes of the save: in this form the
    // stream has neither row nor upgrade ids, and tables of another size would refuse it.
    loaded.Define(10);
    ASSERT_EQ(Load(loaded, bytes), "");
    EXPECT_TRUE(loaded.m_Flags.Get(kReached, 9));
    unsigned int xp = 0;
    ASSERT_TRUE(loaded.m_Sponsors.GetValue(kSponsorXp, 2, xp));
    EXPECT_EQ(xp, 3000u);
    EXPECT_TRUE(loaded.m_Upgrades.Get(1, CObjectId("BRAKES"), 1));
    EXPECT_EQ(loaded.m_iAfter, 77);
    EXPECT_EQ(Load(loaded, bytes, BufferStream::kModeCheck), "");

    // A database with an item more: the flag table refuses its map and keeps its own.
    CareerTablesRecord grown;
    grown.Define(11);
    grown.m_Flags.Set(kNew, 10, true);
    // The flag table is the record's first member, and its refusal fails the load of the whole
    // record.
    EXPECT_NE(Load(grown, bytes).find("flag map size"), std::string::npos);
    EXPECT_TRUE(grown.m_Flags.Get(kNew, 10));
    EXPECT_EQ(grown.m_Flags.GetItemCount(), 11);
}

// The ids of a list as the stored form carries them: 8 bytes each, little-endian.
std::vector<uint8_t> IdBytes(const std::vector<CObjectId>& ids)
{
    std::vector<uint8_t> out;
    for (const CObjectId& id : ids) ZUN::AppendLittleEndian<uint64_t>(out, id.Get64());
    return out;
}

// The place in the list becomes the row, so the order of ids is the order of items in the table.
// The table is defined first because SetItemId names rows that must exist by then.
void NameItems(PropertyTableDBExtension& t, const std::vector<CObjectId>& ids)
{
    DefineFlags(t, int32_t(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) t.SetItemId(int32_t(i), ids[i]);
}

void NameItems(TPropertyTableDBExtension& t, const std::vector<CObjectId>& ids)
{
    DefineColumns(t, int32_t(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) t.SetItemId(int32_t(i), ids[i]);
}

// This table has ids on two axes, the vehicles and the upgrades; the levels have none and are
// known by their number alone.
void NameItems(PropertyTableNewUpgrade& t, const std::vector<CObjectId>& vehicles, const std::vector<CObjectId>& upgrades,
               int32_t levels)
{
    t.Init(int32_t(vehicles.size()), int32_t(upgrades.size()), levels);
    for (size_t i = 0; i < vehicles.size(); ++i) t.SetVehicleId(int32_t(i), vehicles[i]);
    for (size_t i = 0; i < upgrades.size(); ++i) t.SetUpgradeId(int32_t(i), upgrades[i]);
}

// Returns the row of an id, or -1 when the list lacks it. The tests use it both ways: to find
// where an added item stands now, and where an item stood when it was saved.
int32_t IndexIn(const std::vector<CObjectId>& ids, const CObjectId& id)
{
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return int32_t(i);
    return -1;
}

TEST_F(PropertyTableSave, WithRowIdsEachTableWritesItsItemsIdsBeforeItsRows)
{
    // Has to be set before the first Save, because the streams take it over when they are made.
    // gtest builds a new fixture for each test, so the others start from 0 again.
    version = 1;
    const CObjectId red("COLOR_RED"), gold("COLOR_GOLD");
    PropertyTableDBExtension flags;
    NameItems(flags, {red, gold});
    flags.Set(kBought, 1, true); // property 1 of item 1: bit 4
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Value<int32_t>("ItemCount", 2);
    e.Value<int32_t>("PropertiesCount", 3);
    e.Value<uint32_t>("ItemIdCount", 2);
    Raw(e, "ItemIds", IdBytes({red, gold}));
    e.Value<uint32_t>("FlagMapSize", 1);
    // 2 items × 3 flags are 6 bits in one byte, and bit 4 is 0x10.
    Raw(e, "FlagMap", {0x10});
    e.End();
    const std::vector<uint8_t> savedFlags = Save(flags);
    EXPECT_EQ(savedFlags, e.bytes);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(savedFlags.data() + 16), red.Get64()) << "right after the counts";

    const CObjectId fuel("SPONSOR_FUEL");
    TPropertyTableDBExtension columns;
    NameItems(columns, {fuel});
    columns.SetValue(kSponsorXp, 0, 250);
    SaveSystem::ExpectedImage c;
    c.Begin("Root", 1);
    c.Value<int32_t>("ItemCount", 1);
    c.Value<uint32_t>("ColumnCount", 2);
    c.Value<uint32_t>("ItemIdCount", 1);
    // The item ids come once, after the column count and before the first column; the columns
    // themselves keep the layout of version 0.
    Raw(c, "ItemIds", IdBytes({fuel}));
    c.Begin("PropertyId", 2);
    c.Value<uint64_t>("ObjectIdHash", kSponsorXp.Get64());
    c.End();
    c.Value<uint32_t>("RowsSize", 1);
    c.Value<uint32_t>("Value", 250);
    c.Begin("PropertyId", 3);
    c.Value<uint64_t>("ObjectIdHash", kRespect.Get64());
    c.End();
    c.Value<uint32_t>("RowsSize", 1);
    c.Value<uint32_t>("Value", 1);
    c.End();
    EXPECT_EQ(Save(columns), c.bytes);

    const CObjectId car("CAREER_CAR_A1"), brakes("BRAKES");
    PropertyTableNewUpgrade upgrades;
    NameItems(upgrades, {car}, {brakes}, 3);
    upgrades.Set(0, brakes, 2, true);
    SaveSystem::ExpectedImage u;
    u.Begin("Root", 1);
    u.Value<int32_t>("MaxLevels", 3);
    u.Value<uint32_t>("VehicleIdCount", 1);
    Raw(u, "VehicleIds", IdBytes({car}));
    u.Value<uint32_t>("UpgradeIdCount", 1);
    Raw(u, "UpgradeIds", IdBytes({brakes}));
    u.Value<uint32_t>("FlagMapSize", 1);
    // One vehicle and one upgrade with 3 levels take 3 bits, and level 2 is bit 2, 0x04. The list
    // of vehicles comes before the list of upgrades, each with its own count.
    Raw(u, "FlagMap", {0x04});
    u.End();
    EXPECT_EQ(Save(upgrades), u.bytes);
}

// The database changed between the save and the load: every table finds each saved item
// on its row of the same id now. Items the database gained keep what the table held
// before the load; items it lost are dropped.
TEST_F(PropertyTableSave, WithRowIdsDatabaseEditsKeepEachItemsValuesOnItsId)
{
    version = 1;
    const CObjectId a("ITEM_A"), b("ITEM_B"), c("ITEM_C"), added("ITEM_ADDED");
    const std::vector<CObjectId> before = {a, b, c};
    struct Case {
        const char* edit;
        std::vector<CObjectId> now;
    };
    // The edits cover rows that stay, move down, move up and change places. Loading by position
    // would fail in the middle three; the last case shows that an unchanged list still works
    // through the ids.
    const Case cases[] = {
        {"an item added last", {a, b, c, added}},
        {"an item inserted first", {added, a, b, c}},
        {"an item removed", {a, c}},
        {"the items reordered", {c, a, b}},
        {"the same list", {a, b, c}},
    };
    // Saved: B bought, C reached; each item's experience 100 × (place + 1).
    PropertyTableDBExtension flags;
    NameItems(flags, before);
    flags.Set(kBought, 1, true);
    flags.Set(kReached, 2, true);
    TPropertyTableDBExtension columns;
    NameItems(columns, before);
    for (int32_t i = 0; i < 3; ++i) columns.SetValue(kSponsorXp, i, unsigned(100 * (i + 1)));
    // Upgrades: the cars are the items, two upgrades of which the second is new on B, level 1.
    const CObjectId engine("ENGINE"), brakes("BRAKES");
    PropertyTableNewUpgrade upgrades;
    NameItems(upgrades, before, {engine, brakes}, 2);
    upgrades.Set(1, brakes, 1, true);
    // Saved once, before the loop: each case loads the same bytes into tables defined with its own
    // list.
    const std::vector<uint8_t> savedFlags = Save(flags), savedColumns = Save(columns), savedUpgrades = Save(upgrades);

    for (const Case& k : cases) {
        SCOPED_TRACE(k.edit);
        // -1 when the edit adds nothing. Where there is a new row, it gets a value before the load
        // that the save has for no item, so keeping it can be told from overwriting it.
        const int32_t newRow = IndexIn(k.now, added);
        PropertyTableDBExtension f;
        NameItems(f, k.now);
        if (newRow >= 0) f.Set(kNew, newRow, true);
        ASSERT_EQ(Load(f, savedFlags), "");
        // The check pass has to match rows by id as the read does; it accepts the table even where
        // its item count or order differs from the save.
        EXPECT_EQ(Load(f, savedFlags, BufferStream::kModeCheck), "");
        EXPECT_EQ(f.GetItemCount(), int32_t(k.now.size())) << "the rows are the database's now";
        for (size_t i = 0; i < k.now.size(); ++i) {
            const CObjectId& id = k.now[i];
            // With the item removed, the list is A, C: Reached was saved on row 2 and has to be
            // found on row 1, while Bought, saved on B, appears nowhere.
            EXPECT_EQ(f.Get(kBought, int32_t(i)), id == b) << i;
            EXPECT_EQ(f.Get(kReached, int32_t(i)), id == c) << i;
            EXPECT_EQ(f.Get(kNew, int32_t(i)), id == added) << "a new item keeps what it held: " << i;
        }

        TPropertyTableDBExtension t;
        NameItems(t, k.now);
        if (newRow >= 0) t.SetValue(kSponsorXp, newRow, 7);
        ASSERT_EQ(Load(t, savedColumns), "");
        EXPECT_EQ(t.GetItemCount(), int32_t(k.now.size()));
        for (size_t i = 0; i < k.now.size(); ++i) {
            unsigned int xp = 0, respect = 0;
            ASSERT_TRUE(t.GetValue(kSponsorXp, int32_t(i), xp));
            ASSERT_TRUE(t.GetValue(kRespect, int32_t(i), respect));
            const int32_t was = IndexIn(before, k.now[i]);
            // For the order C, A, B the rows have to read 300, 100, 200. An item that was not in
            // the save keeps the 7 set before the load.
            EXPECT_EQ(xp, was >= 0 ? unsigned(100 * (was + 1)) : 7u) << i;
            EXPECT_EQ(respect, 1u) << i;
        }

        PropertyTableNewUpgrade n;
        NameItems(n, k.now, {engine, brakes}, 2);
        // The save has no engine flag at all, so one found after the load is the flag set here,
        // and it may stand only on the added vehicle.
        if (newRow >= 0) n.Set(newRow, engine, 0, true);
        ASSERT_EQ(Load(n, savedUpgrades), "");
        for (size_t i = 0; i < k.now.size(); ++i) {
            EXPECT_EQ(n.Get(int32_t(i), brakes, 1), k.now[i] == b) << i;
            EXPECT_EQ(n.Get(int32_t(i), engine, 0), k.now[i] == added) << i;
        }
    }
}

// Upgrades and levels change too: an upgrade inserted first, one removed, a level more or
// less. The flags of the upgrades and levels both tables have stay on them.
TEST_F(PropertyTableSave, WithRowIdsUpgradeFlagsFollowTheirUpgradeAndKeepTheLevelsBothHave)
{
    version = 1;
    const CObjectId car("CAR"), engine("ENGINE"), brakes("BRAKES"), gearbox("GEARBOX");
    PropertyTableNewUpgrade saved;
    NameItems(saved, {car}, {engine, brakes}, 3);
    // With 3 levels, brakes is upgrade 1 and its levels 0 and 2 are bits 3 and 5. After the
    // gearbox is inserted first they have to move to bits 6 and 8; copied by position they would
    // fall on the engine.
    saved.Set(0, brakes, 0, true);
    saved.Set(0, brakes, 2, true);
    const std::vector<uint8_t> bytes = Save(saved);
    struct Case {
        const char* edit;
        std::vector<CObjectId> upgrades;
        int32_t levels;
        bool level2;
    };
    const Case cases[] = {{"an upgrade inserted first", {gearbox, engine, brakes}, 3, true},
                          {"the engine removed", {brakes}, 3, true},
                          {"a level less", {engine, brakes}, 2, false},
                          {"a level more", {engine, brakes}, 4, true}};
    for (const Case& k : cases) {
        PropertyTableNewUpgrade loaded;
        NameItems(loaded, {car}, k.upgrades, k.levels);
        ASSERT_EQ(Load(loaded, bytes), "") << k.edit;
        EXPECT_TRUE(loaded.Get(0, brakes, 0)) << k.edit;
        // In the case with 2 levels this asks for a level the table no longer has, and the answer
        // has to be false.
        EXPECT_EQ(loaded.Get(0, brakes, 2), k.level2) << k.edit;
        // The engine and the gearbox were saved without flags, so any flag found on them has
        // strayed from the brakes. An upgrade missing from the case's list is skipped.
        for (const CObjectId& other : {engine, gearbox})
            if (IndexIn(k.upgrades, other) >= 0)
                for (int32_t l = 0; l < k.levels; ++l) EXPECT_FALSE(loaded.Get(0, other, l)) << k.edit;
    }
}

TEST_F(PropertyTableSave, WithRowIdsCountsThatDisagreeOrACutSaveLeaveTheTableAsItWas)
{
    version = 1;
    const std::vector<CObjectId> ids = {CObjectId("ONE"), CObjectId("TWO")};
    PropertyTableDBExtension flags;
    NameItems(flags, ids);
    flags.SetAll(kBought, true);
    const std::vector<uint8_t> saved = Save(flags);
    PropertyTableDBExtension loaded;
    NameItems(loaded, ids);
    loaded.Set(kNew, 1, true);
    const FlagState before = StateOf(loaded);
    // Offsets: object id 0, "ItemCount" 4, "PropertiesCount" 8, "ItemIdCount" 12, the two
    // ids 16, "FlagMapSize" 32, the map 36 (one byte), the check word 37.
    struct Case {
        const char* what;
        int32_t items, properties;
        uint32_t ids, mapSize;
    };
    // Several rows keep the map at one byte so that its size cannot give the damage away: 3 × 2 =
    // 6 flags and 2 × 4 = 8 flags both fit. An id count of 0x10000000 would mean 2 to the 31st
    // bytes of ids, so it has to be held against the remaining data before memory is taken for it.
    const Case cases[] = {{"more row ids than the data holds", 2, 3, 0x10000000u, 1},
                          {"more row ids than the data holds", 2, 3, 0xFFFFFFFFu, 1},
                          {"an item count other than its ids'", 3, 2, 2, 1},
                          {"a property count other than the table's", 2, 4, 2, 1},
                          {"do not fit the flag map", 2, 3, 2, 2},
                          {"a flag map larger than the data", 2, 3, 2, 0x7FFFFFFFu}};
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = saved;
        // The four fields are written in each case, the undamaged ones with their own values. The
        // text of the failure is compared as well, so a case refused for a different reason does
        // not pass.
        ZUN::StoreLittleEndian<int32_t>(damaged.data() + 4, c.items);
        ZUN::StoreLittleEndian<int32_t>(damaged.data() + 8, c.properties);
        ZUN::StoreLittleEndian<uint32_t>(damaged.data() + 12, c.ids);
        ZUN::StoreLittleEndian<uint32_t>(damaged.data() + 32, c.mapSize);
        const std::string what = Load(loaded, damaged);
        EXPECT_NE(what.find(c.what), std::string::npos) << c.what << ": " << what;
        EXPECT_EQ(StateOf(loaded), before) << c.what;
    }
    ExpectEveryCutRefused(loaded, saved);

    TPropertyTableDBExtension columns;
    // The other two tables go through the cuts too, since their id lists add places where the data
    // can end: inside a count, inside an id or between two lists.
    NameItems(columns, ids);
    const std::vector<uint8_t> savedColumns = Save(columns);
    TPropertyTableDBExtension loadedColumns;
    NameItems(loadedColumns, ids);
    loadedColumns.SetValue(kRespect, 0, 9);
    ExpectEveryCutRefused(loadedColumns, savedColumns);
    PropertyTableNewUpgrade upgrades;
    NameItems(upgrades, ids, ids, 3);
    const std::vector<uint8_t> savedUpgrades = Save(upgrades);
    PropertyTableNewUpgrade loadedUpgrades;
    NameItems(loadedUpgrades, ids, ids, 3);
    loadedUpgrades.Set(1, ids[1], 2, true);
    ExpectEveryCutRefused(loadedUpgrades, savedUpgrades);
}

// Data stored before the rows carried their ids is read by position, its sizes as the
// table's: a table of the same database takes it whole.
TEST_F(PropertyTableSave, DataWithoutRowIdsStillLoadsByPosition)
{
    CareerTablesRecord saved;
    saved.Define(4);
    saved.m_Flags.Set(kBought, 3, true);
    saved.m_Sponsors.SetValue(kSponsorXp, 1, 1234);
    saved.m_Upgrades.Set(1, CObjectId("BRAKES"), 1, true);
    // The version is still 0 here, so the stream carries no ids at all.
    const std::vector<uint8_t> first = Save(saved);
    CareerTablesRecord loaded;
    loaded.Define(4);
    const char* const names[] = {"ITEM_A", "ITEM_B", "ITEM_C", "ITEM_D"};
    // Only the loading table has item ids. With none in the data to match, they must neither stop
    // the load nor move a row: Bought of row 3 comes back on row 3.
    for (int32_t i = 0; i < 4; ++i) loaded.m_Flags.SetItemId(i, CObjectId(names[i]));
    ASSERT_EQ(Load(loaded, first), "");
    EXPECT_TRUE(loaded.m_Flags.Get(kBought, 3));
    unsigned int xp = 0;
    ASSERT_TRUE(loaded.m_Sponsors.GetValue(kSponsorXp, 1, xp));
    EXPECT_EQ(xp, 1234u);
    EXPECT_TRUE(loaded.m_Upgrades.Get(1, CObjectId("BRAKES"), 1));
}

} // namespace tablesavetest

// Stands outside the namespace and names the record in full. Save and Load both walk the members
// through this list, so its order is the order in the stream; After has to stay last to notice a
// table that moved the wrong number of bytes.
ZUN_METADATA_DEFINE(tablesavetest::CareerTablesRecord, "tablesavetest::CareerTablesRecord")
{
    using R = tablesavetest::CareerTablesRecord;
    c.Member("HiddenObjectivesStatus", &R::m_Flags);
    c.Member("SponsorProgressionTable", &R::m_Sponsors);
    c.Member("NewUpgradeTable", &R::m_Upgrades);
    c.Member("After", &R::m_iAfter);
}
