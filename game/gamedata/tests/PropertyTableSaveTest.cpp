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

void Raw(SaveSystem::ExpectedImage& e, const char* name, const std::vector<uint8_t>& bytes)
{
    e.Fold(name, uint32_t(bytes.size()));
    e.bytes.insert(e.bytes.end(), bytes.begin(), bytes.end());
}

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

struct UpgradeState {
    int32_t levels = 0;
    std::vector<uint8_t> map;
    bool operator==(const UpgradeState&) const = default;
};
UpgradeState StateOf(const PropertyTableNewUpgrade& t)
{
    return {t.GetMaxLevelCount(), BytesOf(t.GetFlagMap())};
}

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

void DefineFlags(PropertyTableDBExtension& t, int32_t items)
{
    t.Init(items, 3);
    t.DefineProperty(0, kNew, false);
    t.DefineProperty(1, kBought, false);
    t.DefineProperty(2, kReached, false);
}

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
    int32_t m_iAfter = 0;

    // What a career does before it loads: every table defined again from the database.
    void Define(int32_t items)
    {
        DefineFlags(m_Flags, items);
        DefineColumns(m_Sponsors, 3);
        m_Upgrades.Init(2, 3, 2);
        m_Upgrades.SetUpgradeId(1, CObjectId("BRAKES"));
    }
    ZUN_METADATA_DECLARE(CareerTablesRecord);
};


struct PropertyTableSave : ::testing::Test {
    SaveSystem::SerializerTable table;

    void SetUp() override { GameData::RegisterSaveSerializers(table); }

    template <typename T>
    std::vector<uint8_t> Save(T& object)
    {
        BufferStream count(table, BufferStream::kModeCount, nullptr, 0);
        count.SerializeObject("Root", T::GetMetaClass(), &object);
        std::vector<uint8_t> bytes(count.GetTotal());
        BufferStream write(table, BufferStream::kModeWrite, bytes.data(), bytes.size());
        write.SerializeObject("Root", T::GetMetaClass(), &object);
        EXPECT_FALSE(write.HasFailed());
        EXPECT_EQ(write.GetPosition(), bytes.size());
        return bytes;
    }

    // The failure's description, "" when the load succeeded.
    template <typename T>
    std::string Load(T& object, std::vector<uint8_t> bytes, BufferStream::Mode mode = BufferStream::kModeRead)
    {
        BufferStream read(table, mode, bytes.data(), bytes.size());
        read.SerializeObject("Root", T::GetMetaClass(), &object);
        if (!read.HasFailed()) return "";
        std::string what = read.DescribeFailure();
        return what.empty() ? "failed" : what;
    }

    // Every save cut short fails and leaves the table as it was.
    template <typename T>
    void ExpectEveryCutRefused(T& object, const std::vector<uint8_t>& bytes)
    {
        const auto before = StateOf(object);
        for (size_t n = 0; n < bytes.size(); ++n) {
            EXPECT_NE(Load(object, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n))), "") << n;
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
    Raw(e, "FlagMap", {0x01, 0x00, 0x00, 0x20});
    e.End();
    const std::vector<uint8_t> saved = Save(flags);
    EXPECT_EQ(saved, e.bytes);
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
    const Case cases[] = {{100, 3}, {-10, 3}, {10, -3}, {0x40000000, 0x40000000}, {10, 4}};
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = saved;
        ZUN::StoreLittleEndian<int32_t>(damaged.data() + 4, c.items);
        ZUN::StoreLittleEndian<int32_t>(damaged.data() + 8, c.properties);
        EXPECT_NE(Load(loaded, damaged).find("counts"), std::string::npos) << c.items << " x " << c.properties;
        EXPECT_EQ(StateOf(loaded), before);
    }
    // Other counts that fill the same bytes are taken as saved.
    std::vector<uint8_t> same = saved;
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
    Raw(e, "FlagMap", {0x00, 0x08});
    e.End();
    const std::vector<uint8_t> saved = Save(upgrades);
    EXPECT_EQ(saved, e.bytes);
    EXPECT_EQ(saved.size(), 18u) << "the upgrade ids are not saved";

    PropertyTableNewUpgrade loaded;
    loaded.Init(2, 3, 2);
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
    e.Begin("PropertyId", 2);
    e.Value<uint64_t>("ObjectIdHash", kSponsorXp.Get64());
    e.End();
    e.Value<uint32_t>("RowsSize", 3);
    for (uint32_t v : {1000u, 0u, 3000u}) e.Value<uint32_t>("Value", v);
    e.Begin("PropertyId", 3);
    e.Value<uint64_t>("ObjectIdHash", kRespect.Get64());
    e.End();
    e.Value<uint32_t>("RowsSize", 3);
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
    grown.SetValue(kSponsorXp, 3, 4000);
    grown.SetValue(kRespect, 0, 9);
    const ColumnState before = StateOf(grown);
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
    std::vector<uint8_t> three(16, 0);
    ZUN::StoreLittleEndian<uint32_t>(three.data(), 3);
    BufferStream read(table, BufferStream::kModeRead, three.data(), three.size());
    EXPECT_FALSE(column.Serialize(read));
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
    one.AddColumn(0, kSponsorXp, 5);
    const ColumnState oneBefore = StateOf(one);
    const std::string what = Load(one, saved);
    EXPECT_NE(what.find("column count"), std::string::npos) << what;
    EXPECT_NE(what.find("at offset 12"), std::string::npos) << "before any column: " << what;
    EXPECT_EQ(StateOf(one), oneBefore);

    TPropertyTableDBExtension renamed;
    renamed.Init(2, 2);
    renamed.AddColumn(0, kSponsorXp, 5);
    renamed.AddColumn(1, CObjectId("Reputation"), 6);
    const ColumnState renamedBefore = StateOf(renamed);
    EXPECT_NE(Load(renamed, saved).find("property id"), std::string::npos);
    EXPECT_EQ(StateOf(renamed), renamedBefore) << "the first column, read before, is not kept either";

    TPropertyTableDBExtension same;
    DefineColumns(same, 2);
    const ColumnState sameBefore = StateOf(same);
    std::vector<uint8_t> negative = saved;
    ZUN::StoreLittleEndian<int32_t>(negative.data() + 4, -2);
    EXPECT_NE(Load(same, negative).find("item count"), std::string::npos);
    EXPECT_EQ(StateOf(same), sameBefore);
    ASSERT_EQ(Load(same, saved), "");
    EXPECT_EQ(StateOf(same), StateOf(columns));
}

TEST_F(PropertyTableSave, AnEmptySlotIsSavedAsTheEmptyIdWithoutRows)
{
    TPropertyTableDBExtension columns;
    columns.Init(2, 3);
    columns.AddColumn(1, kSponsorXp, 8);
    SaveSystem::ExpectedImage e;
    e.Begin("Root", 1);
    e.Value<int32_t>("ItemCount", 2);
    e.Value<uint32_t>("ColumnCount", 3);
    e.Begin("PropertyId", 2);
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
    EXPECT_NE(Load(grown, bytes).find("flag map size"), std::string::npos);
    EXPECT_TRUE(grown.m_Flags.Get(kNew, 10));
    EXPECT_EQ(grown.m_Flags.GetItemCount(), 11);
}

} // namespace tablesavetest

ZUN_METADATA_DEFINE(tablesavetest::CareerTablesRecord, "tablesavetest::CareerTablesRecord")
{
    using R = tablesavetest::CareerTablesRecord;
    c.Member("HiddenObjectivesStatus", &R::m_Flags);
    c.Member("SponsorProgressionTable", &R::m_Sponsors);
    c.Member("NewUpgradeTable", &R::m_Upgrades);
    c.Member("After", &R::m_iAfter);
}
