// The competition statistics description: table kinds and look-ups, the key and field
// sections, derived ghost tables, the next free id, refused files and the shipped file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/iolib/RamDrive.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/ServiceStatistics.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "platform/engine/FilePaths.h"

namespace atlas_ruleset_test {

using NET::AtlasRuleset;
using NET::AtlasTable;
using NET::DescribeServiceStatistics;

// Loads XML text as the file "AtlasTest.xml" of the RAM drive.
bool LoadText(AtlasRuleset& ruleset, const std::string& text)
{
    static const char* const kName = "AtlasTest.xml";
    // The RAM drive is one shared instance, so a document still stored under this name is removed
    // before the new text goes in.
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    // A false from here means the ruleset never saw the text. The refused-files test therefore
    // also asks for a reason in GetLastError, which only a real load attempt can set on its fresh
    // ruleset.
    if (!PutXmlDocument(kName, reinterpret_cast<const uint8_t*>(text.data()), text.size())) return false;
    // The result is held back so that the document can be removed on success and on failure alike.
    // The look-ups of the tests run after that removal, so the ruleset has to answer from what it
    // read during the load.
    const bool loaded = ruleset.Load(kName);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return loaded;
}

// The description packs the edge cases together: a class in lower case, an id with a leading space
// and a trailing letter, a table without a class, a key section before the first Atlas, one
// between two Atlas sections, categories that differ only in case, and an unknown type. The tests
// below rely on these exact ids and on the order of the elements, so a change here moves their
// expected counts.
const char* const kDescription = R"(<?xml version="1.0"?>
<GameSpy>
  <Before><Key name="KEY_EARLY" id="90"/></Before>
  <tables>
    <table class="player" name="Players" alias="PLAYER" id="5" preset="TRUE" atlascategory="Player"/>
    <table class="Player" name="Friends" alias="FRIENDS" id=" 12x" atlascategory="Player"/>
    <table class="Game" name="Games" alias="GAME" id="7" atlascategory="Game"/>
    <table name="Ghosts" alias="GHOST_DLCTABLE" id="3" atlascategory="ghost"/>
  </tables>
  <Atlas>
    <Key name="KEY_NICK" id="1" type="string"/>
    <Key name="KEY_POINTS" id="2" type="INT64"/>
    <Stat category="Player" name="STAT_NICK" id="1" type="string"/>
    <Stat category="Player" name="STAT_POINTS" id="2" type="int"/>
    <Stat category="Ghost" name="TIME_STAGE" id="3" type="int64"/>
    <Stat category="ghost" name="TIME_STAGE_CLIP" id="4" type="bogus"/>
  </Atlas>
  <Other><Key name="KEY_MIDDLE" id="8"/></Other>
  <Atlas>
    <Key name="KEY_LATE" id="3"/>
    <Stat category="Game" name="STAT_GAMES" id="9"/>
  </Atlas>
</GameSpy>
)";

class AtlasRulesetTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may take a loaded
    // ruleset for granted. Each test gets a fixture of its own, and tables added by one test do
    // not reach the next.
    void SetUp() override { ASSERT_TRUE(LoadText(m_ruleset, kDescription)) << m_ruleset.GetLastError(); }
    AtlasRuleset m_ruleset;
};

TEST_F(AtlasRulesetTest, TableKindsFollowTheClassAttribute)
{
    ASSERT_EQ(m_ruleset.GetTableCount(), 4u);
    // Table 5 spells its class "player" and table 12 "Player", and both must come out as player
    // tables. Id 12 also shows how the number is read: " 12x" gives 12. Table 3 has no class and
    // falls to the other kind.
    struct Case {
        int32_t id;
        int32_t kind;
        bool preset;
    } cases[] = {{5, NET::kAtlasPlayerTable, true},
                 {12, NET::kAtlasPlayerTable, false},
                 {7, NET::kAtlasGameTable, false},
                 {3, NET::kAtlasOtherTable, false}};
    for (const Case& c : cases) {
        const AtlasTable* table = m_ruleset.FindTableById(c.id);
        ASSERT_NE(table, nullptr) << c.id;
        EXPECT_EQ(table->GetKind(), c.kind) << c.id;
        EXPECT_EQ(table->IsPreset(), c.preset) << c.id;
        // The three questions by id have to agree with the kind stored in the table, so exactly
        // one of them is true for each table here.
        EXPECT_EQ(m_ruleset.IsPlayerTable(c.id), c.kind == NET::kAtlasPlayerTable) << c.id;
        EXPECT_EQ(m_ruleset.IsGameTable(c.id), c.kind == NET::kAtlasGameTable) << c.id;
        EXPECT_EQ(m_ruleset.IsOtherTable(c.id), c.kind == NET::kAtlasOtherTable) << c.id;
    }
    // A table without "class" is neither the game nor a player table.
    EXPECT_EQ(m_ruleset.FindFirstOtherTable(), m_ruleset.FindTableById(3));
    EXPECT_EQ(m_ruleset.GetGameTableId(), 7);
    // An id that no table carries answers false.
    EXPECT_FALSE(m_ruleset.IsPlayerTable(99));
}

TEST_F(AtlasRulesetTest, OnlyThePresetPlayerTableIsThePlayerTableButEveryPlayerTableIsListed)
{
    // Tables 5 and 12 are both of the player kind, but only table 5 has the preset mark, and that
    // mark decides which id is returned.
    EXPECT_EQ(m_ruleset.GetPlayerTableId(), 5);
    EXPECT_EQ(m_ruleset.FindPresetPlayerTable(), m_ruleset.FindTableById(5));
    // The vector starts with three null entries to show that collecting replaces the old contents:
    // two entries are left afterwards, not five.
    std::vector<const AtlasTable*> players{nullptr, nullptr, nullptr};
    // The answer is 4, the same as the number of tables in this description, while only two are
    // collected. A caller has to take the number of player tables from the size of the vector.
    EXPECT_EQ(m_ruleset.CollectPlayerTables(players), 4u);
    ASSERT_EQ(players.size(), 2u);
    // The collected tables keep the order they have in the file.
    EXPECT_STREQ(players[0]->GetName(), "Players");
    EXPECT_STREQ(players[1]->GetName(), "Friends");
}

TEST_F(AtlasRulesetTest, LookUpsByNameAliasAndIdAnswerNothingForUnknownOnes)
{
    EXPECT_EQ(m_ruleset.FindTableByName("Games"), m_ruleset.FindTableById(7));
    EXPECT_EQ(m_ruleset.GetTableIdByAlias("FRIENDS"), 12);
    // Aliases and names are compared with their case, so "friends" does not find FRIENDS. A failed
    // search for an id gives -1, while a failed search for a table or its name gives null.
    EXPECT_EQ(m_ruleset.GetTableIdByAlias("friends"), -1);
    EXPECT_EQ(m_ruleset.GetTableIdByAlias("NOPE"), -1);
    EXPECT_STREQ(m_ruleset.GetTableName(12), "Friends");
    EXPECT_EQ(m_ruleset.GetTableName(13), nullptr);
    EXPECT_EQ(m_ruleset.FindTableByName("games"), nullptr);
}

TEST_F(AtlasRulesetTest, FieldsBelongToTablesOfExactlyTheSameCategory)
{
    const AtlasTable* players = m_ruleset.FindTableById(5);
    const AtlasTable* friends = m_ruleset.FindTableById(12);
    const AtlasTable* ghosts = m_ruleset.FindTableById(3);
    ASSERT_TRUE(players && friends && ghosts);
    // One field description serves every table of its category.
    EXPECT_EQ(players->GetStats().size(), 2u);
    EXPECT_EQ(friends->GetStats().size(), 2u);
    EXPECT_EQ(players->GetStatId("STAT_POINTS"), 2);
    EXPECT_EQ(friends->GetStatId("STAT_POINTS"), 2);
    // An unknown field name gives id 0 and an unknown field id gives an empty string, not null.
    // Code that prints a field name can do so without a check, unlike the name of a table.
    EXPECT_EQ(players->GetStatId("STAT_UNKNOWN"), 0);
    EXPECT_STREQ(players->GetStatName(1), "STAT_NICK");
    EXPECT_STREQ(players->GetStatName(42), "");
    // "Ghost" is not "ghost".
    ASSERT_EQ(ghosts->GetStats().size(), 1u);
    // Of the two ghost fields only TIME_STAGE_CLIP is in the category "ghost" that the table
    // names. TIME_STAGE is filed under "Ghost" and is left out.
    EXPECT_STREQ(ghosts->GetStats()[0].m_szName, "TIME_STAGE_CLIP");
    // The type "bogus" is not a known one and falls back to a plain integer.
    EXPECT_EQ(ghosts->GetStats()[0].m_iType, NET::kAtlasInt);
    EXPECT_EQ(ghosts->GetStatId("TIME_STAGE"), 0);
    // A second "Atlas" after the first is read too.
    EXPECT_EQ(m_ruleset.GetStatId(7, "STAT_GAMES"), 9);
    // An unknown table gives the same 0 as an unknown field, so this result alone does not tell
    // which of the two was missing.
    EXPECT_EQ(m_ruleset.GetStatId(99, "STAT_GAMES"), 0);
    EXPECT_STREQ(m_ruleset.GetStatName(7, 9), "STAT_GAMES");
}

TEST_F(AtlasRulesetTest, KeysComeFromTheFirstAtlasSectionOnwards)
{
    const std::vector<NET::AtlasKey>& keys = m_ruleset.GetKeys();
    // The four keys are NICK, POINTS, MIDDLE and LATE, in file order. KEY_EARLY stands before the
    // first Atlas and is not counted.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_STREQ(keys[0].m_szName, "KEY_NICK");
    EXPECT_EQ(keys[0].m_iType, NET::kAtlasString);
    // The type is written "INT64" here and "int64" in a field, so its case does not matter for
    // keys. The third key, KEY_MIDDLE, names no type and becomes an integer.
    EXPECT_EQ(keys[1].m_iType, NET::kAtlasInt64);
    EXPECT_EQ(keys[2].m_iType, NET::kAtlasInt);
    // Every element after the first "Atlas" is a section; one before it is not.
    EXPECT_EQ(m_ruleset.GetKeyId("KEY_MIDDLE"), 8);
    EXPECT_EQ(m_ruleset.GetKeyId("KEY_LATE"), 3);
    EXPECT_EQ(m_ruleset.GetKeyId("KEY_EARLY"), 0);
    EXPECT_EQ(m_ruleset.GetKeyId("KEY_NONE"), 0);
    EXPECT_STREQ(m_ruleset.GetKeyName(2), "KEY_POINTS");
    // A missing key name is null, whereas a missing field name is an empty string, so callers have
    // to check this one.
    EXPECT_EQ(m_ruleset.GetKeyName(77), nullptr);
}

TEST_F(AtlasRulesetTest, DerivedGhostTablesCopyTheTemplateUnderTheNextFreeId)
{
    // The highest id in the description is 12, so the next free one is 13. The gaps at 1, 2, 4 and
    // 6 are not filled.
    EXPECT_EQ(m_ruleset.NextFreeTableId(), 13);
    m_ruleset.AddDerivedTable("GHOST_PACK1", "GHOST_DLCTABLE");
    EXPECT_EQ(m_ruleset.GetTableCount(), 4u) << "the template is looked up by name, not alias";
    m_ruleset.AddDerivedTable("GHOST_PACK1", "Ghosts");
    ASSERT_EQ(m_ruleset.GetTableCount(), 5u);
    const AtlasTable* derived = m_ruleset.FindTableByAlias("GHOST_PACK1");
    ASSERT_NE(derived, nullptr);
    // The new name serves as both the name and the alias of the derived table, so it is found
    // either way.
    EXPECT_STREQ(derived->GetName(), "GHOST_PACK1");
    EXPECT_EQ(derived->GetId(), 13);
    // The category comes from the template, and the fields come with it: TIME_STAGE_CLIP keeps its
    // id 4 in the derived table.
    EXPECT_STREQ(derived->GetCategory(), "ghost");
    EXPECT_EQ(derived->GetKind(), NET::kAtlasOtherTable);
    EXPECT_EQ(derived->GetStatId("TIME_STAGE_CLIP"), 4);
    // A name already taken adds nothing.
    m_ruleset.AddDerivedTable("GHOST_PACK1", "Ghosts");
    EXPECT_EQ(m_ruleset.GetTableCount(), 5u);
    // Only one table was added, with id 13, so the next free id moved on by one and not by two.
    EXPECT_EQ(m_ruleset.NextFreeTableId(), 14);
}

TEST(AtlasRulesetIds, NextFreeIdComparesIdsAsUnsignedNumbers)
{
    // With no tables the first id is 1, and the order of the ids does not matter: "5 12" and "12
    // 5" both give 13. Taken as unsigned, -1 is the largest 32-bit number, and one more wraps
    // round to 0.
    struct Case {
        const char* ids;
        int32_t expected;
    } cases[] = {{"", 1}, {"5 12", 13}, {"12 5", 13}, {"5 -1 12", 0}};
    for (const Case& c : cases) {
        std::string text = "<GameSpy><tables>";
        // Splits the list at spaces. For "5 12" the first pass takes "5" and steps over the space,
        // and the second finds no further space and takes the rest up to the terminator.
        for (const char* p = c.ids; *p;) {
            const char* end = std::strchr(p, ' ');
            const std::string id = end ? std::string(p, end) : std::string(p);
            text += "<t id=\"" + id + "\" name=\"T" + id + "\"/>";
            p = end ? end + 1 : p + std::strlen(p);
        }
        text += "</tables></GameSpy>";
        AtlasRuleset ruleset;
        ASSERT_TRUE(LoadText(ruleset, text));
        EXPECT_EQ(ruleset.NextFreeTableId(), c.expected) << c.ids;
    }
}

TEST(AtlasRulesetFiles, RefusedFilesLeaveTheRulesetEmptyWithAReason)
{
    // The three texts fail in different ways: well-formed XML with the wrong root, a document that
    // ends before its elements are closed, and text that is no XML.
    const char* cases[] = {"<Other><tables><t id=\"1\"/></tables></Other>", "<GameSpy><tables>", "not xml at all"};
    for (const char* text : cases) {
        AtlasRuleset ruleset;
        EXPECT_FALSE(LoadText(ruleset, text)) << text;
        EXPECT_FALSE(ruleset.GetLastError().empty()) << text;
        // After a refused load every look-up has to give its not-found answer, -1 for tables and 0
        // for keys, so that callers see an empty ruleset and not a half-filled one.
        EXPECT_EQ(ruleset.GetTableCount(), 0u);
        EXPECT_EQ(ruleset.GetPlayerTableId(), -1);
        EXPECT_EQ(ruleset.GetGameTableId(), -1);
        EXPECT_EQ(ruleset.GetKeyId("KEY_NICK"), 0);
    }
    AtlasRuleset missing;
    EXPECT_FALSE(missing.Load("Data/NoSuchRuleset.xml"));
    // The reason for a missing file has to contain its name, so that the message can be traced to
    // the path that was asked for.
    EXPECT_NE(missing.GetLastError().find("NoSuchRuleset"), std::string::npos);
}

TEST(AtlasRulesetFiles, TablesPastSixtyFourAreDropped)
{
    std::string text = "<GameSpy><tables>";
    // Seventy tables are offered with ids 1 to 70 in order, so the limit shows in the ids: 64 is
    // the last one kept and 65 the first one dropped.
    for (int i = 1; i <= 70; ++i) text += "<t class=\"Game\" id=\"" + std::to_string(i) + "\"/>";
    text += "</tables></GameSpy>";
    AtlasRuleset ruleset;
    ASSERT_TRUE(LoadText(ruleset, text));
    EXPECT_EQ(ruleset.GetTableCount(), 64u);
    EXPECT_NE(ruleset.FindTableById(64), nullptr);
    EXPECT_EQ(ruleset.FindTableById(65), nullptr);
    ruleset.AddDerivedTable("MORE", "");
    // The limit also holds for derived tables: a full ruleset stays at 64.
    EXPECT_EQ(ruleset.GetTableCount(), 64u);
}

TEST(AtlasRulesetFiles, AKeyInLowerCaseIsKeptWithoutOverrunningTheCountedKeys)
{
    AtlasRuleset ruleset;
    // The section mixes a key in lower case, an element that is not a key, and a key in the usual
    // spelling. Both keys have to be found with their own ids.
    ASSERT_TRUE(LoadText(ruleset, "<GameSpy><tables><t/></tables><Atlas><key name=\"a\" id=\"4\"/>"
                                  "<Kind/><Key name=\"b\" id=\"5\"/></Atlas></GameSpy>"));
    EXPECT_EQ(ruleset.GetKeyId("a"), 4);
    EXPECT_EQ(ruleset.GetKeyId("b"), 5);
}

// The file the game ships, as the online manager reads it.
class ShippedAtlasRuleset : public ::testing::Test {
protected:
    // The old root and options are saved before anything is changed. TearDown runs even when the
    // assertion at the end fails, and it then still has the right values to put back.
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
    }
    // The install root and the XML options are shared by the whole process, so they are restored
    // for the tests that run after this one.
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_savedOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }
    // A string of its own, so that it still holds the old root after another one has been set.
    std::string m_savedRoot;
    uint32_t m_savedOptions = 0;
};

TEST_F(ShippedAtlasRuleset, NamesTheTablesKeysAndFieldsTheOnlineLayerBuilds)
{
    AtlasRuleset ruleset;
    ASSERT_TRUE(ruleset.Load("Data/AtlasRuleset.xml")) << ruleset.GetLastError();
    const int32_t player = ruleset.GetPlayerTableId();
    ASSERT_NE(player, -1);
    ASSERT_NE(ruleset.GetGameTableId(), -1);
    // Field and key look-ups give 0 when nothing is found, so a value other than 0 is the proof
    // that the file has the entry.
    EXPECT_NE(ruleset.GetStatId(player, "STAT_NICK"), 0);
    EXPECT_NE(ruleset.GetStatId(player, "STAT_POINTS_ALL"), 0);
    EXPECT_NE(ruleset.GetStatId(player, "STAT_SSS_WON_QEL"), 0);
    for (const char* key : {"KEY_NICK", "KEY_POINTS_ALL", "KEY_DISTANCE_SAFARI", "KEY_G_RALLY_LENGTH_1",
                            "KEY_G_CHAMPIONSHIP_LENGTH_13", "KEY_G_CATEGORY_GROUPB", "KEY_TRACK_RALLY_SAMPLE_SS_SAMPLE"})
        EXPECT_NE(ruleset.GetKeyId(key), 0) << key;
    const int32_t ghosts = ruleset.GetTableIdByAlias("GHOST_RALLY_SAMPLE");
    ASSERT_NE(ghosts, -1);
    EXPECT_NE(ruleset.GetStatId(ghosts, "TIME_SS_SAMPLE"), 0);
    EXPECT_NE(ruleset.GetStatId(ghosts, "TIME_SS_SAMPLE_CLIP"), 0);
    ASSERT_NE(ruleset.FindTableByAlias("GHOST_DLCTABLE"), nullptr);
    // The template is found by its alias but handed over by its name, because derived tables look
    // for their template by name.
    ruleset.AddDerivedTable("GHOST_PACK", ruleset.FindTableByAlias("GHOST_DLCTABLE")->GetName());
    // The derived table took the free id, so the next free one is now exactly one higher. Written
    // this way, the check holds whatever ids the file uses.
    EXPECT_EQ(ruleset.GetTableIdByAlias("GHOST_PACK"), ruleset.NextFreeTableId() - 1);
    // Every key id is distinct: a report value must name one key.
    const std::vector<NET::AtlasKey>& keys = ruleset.GetKeys();
    // Compares each pair once by starting the inner loop after the outer index. The key name is
    // printed to show which entry shares its id.
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i].m_iId, keys[j].m_iId) << keys[i].m_szName;
}

TEST_F(ShippedAtlasRuleset, TheServiceKeepsThePresetPlayerTableTheGameTableAndEveryKeysName)
{
    AtlasRuleset ruleset;
    ASSERT_TRUE(ruleset.Load("Data/AtlasRuleset.xml")) << ruleset.GetLastError();
    const OnlineService::StatisticsTables::Description d = DescribeServiceStatistics(ruleset);
    EXPECT_EQ(d.playerTable, "PlayerStats");
    EXPECT_EQ(d.gameTable, "GameStats");
    // The names are looked up by key id, so two keys with one id would share an entry and make
    // this count smaller than the number of keys.
    EXPECT_EQ(d.keyNames.size(), ruleset.GetKeys().size());
    ASSERT_EQ(d.keyNames.count(2), 1u);
    EXPECT_EQ(d.keyNames.at(2), "KEY_POINTS_ALL");
    // Every key whose field the player table has lands there.
    const int32_t player = ruleset.GetPlayerTableId();
    // FieldOfKey turns the name of a key into the name of a field, and that field has to exist in
    // the player table.
    EXPECT_NE(ruleset.GetStatId(player, OnlineService::StatisticsTables::FieldOfKey(d.keyNames.at(2)).c_str()), 0);

    // A ruleset that was never loaded gives an empty description, with no table names and no keys.
    AtlasRuleset empty;
    const OnlineService::StatisticsTables::Description none = DescribeServiceStatistics(empty);
    EXPECT_TRUE(none.playerTable.empty());
    EXPECT_TRUE(none.gameTable.empty());
    EXPECT_TRUE(none.keyNames.empty());
}

} // namespace atlas_ruleset_test
