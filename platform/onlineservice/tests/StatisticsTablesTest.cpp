// The statistics the service keeps from accepted reports: "KEY_x" values added to "STAT_x",
// the larger kept for "HIGHEST_"/"LONGEST_", nicks set, unknown keys and non-integers
// skipped, the game's values in the game table.
#include "platform/onlineservice/StatisticsTables.h"

#include <gtest/gtest.h>

using namespace OnlineService;

namespace {

constexpr uint32_t kRaces = 1, kWins = 2, kLongest = 3, kHighest = 4, kOther = 5, kGameRaces = 6, kBare = 7;

StatisticsTables Tables()
{
    StatisticsTables t;
    StatisticsTables::Description d;
    d.playerTable = "PLAYERS";
    d.gameTable = "GAMES";
    d.keyNames = {{kRaces, "KEY_RACES"},         {kWins, "KEY_WINS"},
                  {kLongest, "KEY_LONGEST_JUMP"}, {kHighest, "KEY_HIGHEST_SPEED"},
                  {kOther, "OTHER_NAME"},         {kGameRaces, "KEY_G_RACES"},
                  {kBare, "KEY_"}};
    t.SetDescription(d);
    return t;
}

CompetitionValue Int(uint32_t key, int32_t v) { return {key, CompetitionValue::kInt32, uint32_t(v), ""}; }

CompetitionReport Race(uint32_t profile, const char* nick, std::vector<CompetitionValue> values)
{
    CompetitionReport r;
    r.playerCount = 1;
    r.values = {Int(kGameRaces, 1)};
    CompetitionPlayer p;
    p.profileId = profile;
    p.nick = nick;
    p.values = std::move(values);
    r.players.push_back(p);
    return r;
}

int64_t Value(const StatisticsTables& t, const char* table, uint32_t owner, const char* field)
{
    int64_t v = -999;
    EXPECT_TRUE(t.GetValue(table, owner, field, v)) << table << " " << owner << " " << field;
    return v;
}

} // namespace

TEST(StatisticsTables, KeysNameTheirFieldsAndOnlyRecordsKeepTheLarger)
{
    EXPECT_EQ(StatisticsTables::FieldOfKey("KEY_RACES"), "STAT_RACES");
    EXPECT_EQ(StatisticsTables::FieldOfKey("KEY_"), "");
    EXPECT_EQ(StatisticsTables::FieldOfKey("key_RACES"), "");
    EXPECT_EQ(StatisticsTables::FieldOfKey("RACES"), "");
    EXPECT_TRUE(StatisticsTables::KeepsLarger("STAT_HIGHEST_SPEED"));
    EXPECT_TRUE(StatisticsTables::KeepsLarger("STAT_LONGEST_JUMP"));
    EXPECT_FALSE(StatisticsTables::KeepsLarger("STAT_RACES"));
}

TEST(StatisticsTables, ReportsAddUpPerAccountAndTheGameTableCountsTheGames)
{
    StatisticsTables t = Tables();
    EXPECT_EQ(t.AddReport(Race(11, "Kai", {Int(kRaces, 1), Int(kWins, 1), Int(kLongest, 40), Int(kHighest, 180)}), 11),
              5u);
    EXPECT_EQ(t.AddReport(Race(11, "Kai2", {Int(kRaces, 1), Int(kWins, 0), Int(kLongest, 25), Int(kHighest, 200)}), 11),
              5u);
    t.AddReport(Race(22, "Ana", {Int(kRaces, 1)}), 11);
    EXPECT_EQ(Value(t, "PLAYERS", 11, "STAT_RACES"), 2);
    EXPECT_EQ(Value(t, "PLAYERS", 11, "STAT_WINS"), 1);
    EXPECT_EQ(Value(t, "PLAYERS", 11, "STAT_LONGEST_JUMP"), 40) << "the larger kept";
    EXPECT_EQ(Value(t, "PLAYERS", 11, "STAT_HIGHEST_SPEED"), 200);
    EXPECT_EQ(t.FindRecord("PLAYERS", 11)->nick, "Kai2") << "the latest nick";
    EXPECT_EQ(Value(t, "PLAYERS", 22, "STAT_RACES"), 1);
    EXPECT_EQ(Value(t, "GAMES", 11, "STAT_G_RACES"), 3) << "the reporter's record of the game table";
    ASSERT_EQ(t.GetRecords("PLAYERS").size(), 2u);
    EXPECT_EQ(t.GetRecords("PLAYERS")[0]->owner, 11u);
    EXPECT_TRUE(t.GetRecords("NONE").empty());
}

TEST(StatisticsTables, UnknownKeysOtherNamesAndNonIntegersAreSkipped)
{
    StatisticsTables t = Tables();
    const std::vector<CompetitionValue> values = {
        Int(99, 5),                                      // a key id the description does not name
        Int(kOther, 5),                                  // a name that is no "KEY_"
        Int(kBare, 5),                                   // "KEY_" alone
        {kRaces, CompetitionValue::kFloat, 0x41480000, ""}, // 12.5
        {kRaces, CompetitionValue::kText, 0, "7"},
        {kWins, CompetitionValue::kByte, 0xFE, ""},      // 254
        {kRaces, CompetitionValue::kInt64, 0x100000000ull, ""},
        Int(kHighest, -5),
    };
    EXPECT_EQ(t.AddReport(Race(3, "", values), 3), 4u);
    EXPECT_EQ(Value(t, "PLAYERS", 3, "STAT_WINS"), 254);
    EXPECT_EQ(Value(t, "PLAYERS", 3, "STAT_RACES"), int64_t(0x100000000ll));
    EXPECT_EQ(Value(t, "PLAYERS", 3, "STAT_HIGHEST_SPEED"), -5) << "a signed 32-bit value";
    int64_t v = 0;
    EXPECT_FALSE(t.GetValue("PLAYERS", 3, "OTHER_NAME", v));
    EXPECT_FALSE(t.GetValue("PLAYERS", 4, "STAT_WINS", v));
    EXPECT_EQ(t.FindRecord("PLAYERS", 3)->nick, "") << "an empty nick sets none";

    // Without a player table nothing is kept of the players.
    StatisticsTables bare;
    EXPECT_EQ(bare.AddReport(Race(3, "Kai", {Int(kRaces, 1)}), 3), 0u);
    EXPECT_EQ(bare.FindRecord("PLAYERS", 3), nullptr);
}
