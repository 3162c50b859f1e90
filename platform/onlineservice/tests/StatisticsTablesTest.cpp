// The statistics a report gives: "KEY_x" values to "STAT_x" of the reporter's own records,
// the larger kept for "HIGHEST_"/"LONGEST_", sums that stop at the 64-bit limits, unknown keys
// and non-integers skipped, and reports that are not one machine's word on its own race, or
// hold values no race gives, refused whole.
#include "platform/onlineservice/StatisticsTables.h"

#include <gtest/gtest.h>

using namespace OnlineService;

namespace {

// The ids are arbitrary but must stay distinct, since they are the keys of the description's name
// map. 99 is left free on purpose: a later test uses it as an id with no name.
constexpr uint32_t kPoints = 2, kRaced = 9, kTime = 44, kLongest = 86, kHighest = 79, kOther = 5, kGames = 100,
                   kMode = 101, kBare = 7, kNick = 1;

// kOther and kBare are given names that lead to no field, so values under them exercise the
// skipping path rather than the unknown-id path.
StatisticsTables Tables()
{
    StatisticsTables t;
    StatisticsTables::Description d;
    d.playerTable = "PLAYERS";
    d.gameTable = "GAMES";
    d.keyNames = {{kPoints, "KEY_POINTS_ALL"},        {kRaced, "KEY_STAGES_RACED_ALL"},
                  {kTime, "KEY_RACING_TIME_ALL"},     {kLongest, "KEY_LONGEST_JUMP_ALL"},
                  {kHighest, "KEY_HIGHEST_JUMP_ALL"}, {kOther, "OTHER_NAME"},
                  {kGames, "KEY_G_GAMES_PLAYED"},     {kMode, "KEY_MODE_ONLINE_SINGLE_STAGE"},
                  {kBare, "KEY_"},                    {kNick, "KEY_NICK"}};
    t.SetDescription(d);
    return t;
}

// The cast drops the sign into 32 bits: -40 is carried as 0xFFFFFFD8, not as a 64-bit negative. It
// reads back as -40 only if the type kInt32 is honoured, which the sums and the "below its range"
// case depend on.
CompetitionValue Int(uint32_t key, int32_t v) { return {key, CompetitionValue::kInt32, uint32_t(v), ""}; }
CompetitionValue Int64(uint32_t key, int64_t v) { return {key, CompetitionValue::kInt64, uint64_t(v), ""}; }

// The smallest report that can be accepted: one player plus one game value, kGames = 1. So each
// accepted Race also adds one to the reporter's game record, whatever player values are passed in.
CompetitionReport Race(uint32_t profile, std::vector<CompetitionValue> values)
{
    CompetitionReport r;
    r.playerCount = 1;
    r.values = {Int(kGames, 1)};
    CompetitionPlayer p;
    p.profileId = profile;
    p.nick = "anyone";
    p.values = std::move(values);
    r.players.push_back(p);
    return r;
}

// The changes of an accepted report applied to a record held as field -> value.
void Apply(std::map<std::string, int64_t>& record, const std::vector<StatisticChange>& changes)
{
    // operator[] creates a missing field as 0, so the first change to a field is applied to 0, as
    // for a record that does not exist yet.
    for (const StatisticChange& c : changes) record[c.field] = c.Apply(record[c.field]);
}

} // namespace

// A key without a field gives an empty string, which is how callers tell it apart. The prefix is
// matched by case, and something must follow it.
TEST(StatisticsTables, KeysNameTheirFieldsAndOnlyRecordsKeepTheLarger)
{
    EXPECT_EQ(StatisticsTables::FieldOfKey("KEY_RACES"), "STAT_RACES");
    EXPECT_EQ(StatisticsTables::FieldOfKey("KEY_"), "");
    EXPECT_EQ(StatisticsTables::FieldOfKey("key_RACES"), "");
    EXPECT_EQ(StatisticsTables::FieldOfKey("RACES"), "");
    EXPECT_TRUE(StatisticsTables::KeepsLarger("STAT_HIGHEST_JUMP_ALL"));
    EXPECT_TRUE(StatisticsTables::KeepsLarger("STAT_LONGEST_JUMP"));
    EXPECT_FALSE(StatisticsTables::KeepsLarger("STAT_POINTS_ALL"));
}

TEST(StatisticsTables, EachKeyTakesWhatOneRaceCanGive)
{
    // KEY_POINTSX shows that a family is not matched by its bare beginning: it gets 0 .. 1, not
    // the -100000 .. 100000 of the KEY_POINTS_ keys. Only the points families here may go below
    // zero.
    struct Case {
        const char* key;
        int64_t low, high;
    } cases[] = {
        {"KEY_POINTS_ALL", -100000, 100000},   {"KEY_POINTS_QEL", -100000, 100000},
        {"KEY_SSS_POINTS_ALL", -100000, 100000}, {"KEY_STAGES_RACED_ALL", 0, 48},
        {"KEY_SSS_WON_SAFARI", 0, 48},         {"KEY_RACING_TIME_ALL", 0, 3600},
        {"KEY_DISTANCE_ALL", 0, 30000},        {"KEY_GREEN_SECTORS_ALL", 0, 10},
        {"KEY_USED_RESPAWNS_ALL", 0, 20},      {"KEY_HIGHEST_JUMP_ALL", 0, 5000},
        {"KEY_LONGEST_JUMP_ALL", 0, 40000},    {"KEY_LONGEST_SKID_ALL", 0, 50000},
        {"KEY_MODE_ONLINE_SINGLE_STAGE", 0, 1}, {"KEY_TRACK_RALLY_SAMPLE_SS_SAMPLE", 0, 1},
        {"KEY_G_GAMES_PLAYED", 0, 1},          {"KEY_POINTSX", 0, 1},
    };
    for (const Case& c : cases) {
        const StatisticsTables::Range r = StatisticsTables::RangeOfKey(c.key);
        EXPECT_EQ(r.low, c.low) << c.key;
        EXPECT_EQ(r.high, c.high) << c.key;
    }
}

TEST(StatisticsTables, AnAcceptedReportChangesTheReportersRecordsAndSumsStopAtTheLimits)
{
    const StatisticsTables t = Tables();
    std::map<std::string, int64_t> player, game;
    // The two races put the larger jump in opposite places: longest 400 then 250, highest 180 then
    // 200. Keeping simply the first or the last value would fail one of them. Points sum to 120 -
    // 40 = 80.
    for (const std::vector<CompetitionValue>& values :
         {std::vector<CompetitionValue>{Int(kPoints, 120), Int(kRaced, 1), Int(kLongest, 400), Int(kHighest, 180)},
          std::vector<CompetitionValue>{Int(kPoints, -40), Int(kRaced, 1), Int(kLongest, 250), Int(kHighest, 200)}}) {
        // Changes start empty for each report, as Apply must see only what this one report adds.
        StatisticsTables::Changes changes;
        std::string error;
        ASSERT_TRUE(t.Plan(Race(11, values), 11, changes, error)) << error;
        Apply(player, changes.player);
        Apply(game, changes.game);
    }
    EXPECT_EQ(player["STAT_POINTS_ALL"], 80);
    EXPECT_EQ(player["STAT_STAGES_RACED_ALL"], 2);
    EXPECT_EQ(player["STAT_LONGEST_JUMP_ALL"], 400) << "the larger kept";
    EXPECT_EQ(player["STAT_HIGHEST_JUMP_ALL"], 200);
    EXPECT_EQ(game["STAT_G_GAMES_PLAYED"], 2) << "the reporter's record of the game table";

    // A stored sum at the limit stays there instead of wrapping round.
    EXPECT_EQ((StatisticChange{"STAT_POINTS_ALL", 100000, false}).Apply(INT64_MAX - 5), INT64_MAX);
    // The same at the lower end: INT64_MIN + 5 less 100000 would pass the limit. The third member
    // chooses between summing (false) and keeping the larger (true), as the next two lines show
    // with -3 + 7 = 4 and max(9, 7) = 9.
    EXPECT_EQ((StatisticChange{"STAT_POINTS_ALL", -100000, false}).Apply(INT64_MIN + 5), INT64_MIN);
    EXPECT_EQ((StatisticChange{"STAT_POINTS_ALL", 7, false}).Apply(-3), 4);
    EXPECT_EQ((StatisticChange{"STAT_LONGEST_JUMP_ALL", 7, true}).Apply(9), 9);

    // Of a report naming the other machine's player too, only the reporter's entry counts.
    CompetitionReport both = Race(11, {Int(kPoints, 10)});
    both.players.push_back(both.players.front());
    both.players.back().profileId = 22;
    both.players.back().values = {Int(kPoints, 99)};
    // Set after the copy was made, so only the reporter's entry carries it. That the plan returns
    // this id shows it was read from the entry of profile 11.
    both.players.front().connectionId = std::string(40, 'c');
    StatisticsTables::Changes changes;
    std::string error;
    ASSERT_TRUE(t.Plan(both, 11, changes, error)) << error;
    ASSERT_EQ(changes.player.size(), 1u);
    EXPECT_EQ(changes.player[0].value, 10);
    EXPECT_EQ(changes.connectionId, std::string(40, 'c'));
}

// Each case breaks one rule and keeps the rest valid, so a refusal can be laid to that rule. The
// reporter is profile 11 throughout.
TEST(StatisticsTables, AReportThatIsNotTheReportersOwnRaceIsRefusedWhole)
{
    const StatisticsTables t = Tables();
    CompetitionReport two = Race(11, {Int(kPoints, 10)});
    // Both entries are identical, so it is the second entry for one profile that is refused, not a
    // conflict of values.
    two.players.push_back(two.players.front());
    CompetitionReport none = Race(11, {});
    none.players.clear();
    struct Case {
        const char* what;
        CompetitionReport report;
    } cases[] = {
        {"another's entry", Race(22, {Int(kPoints, 10)})},
        {"two entries of his own", two},
        {"no entry", none},
        {"out of range", Race(11, {Int(kPoints, 1000000)})},
        {"below its range", Race(11, {Int(kTime, -1)})},
        {"INT64_MAX", Race(11, {Int64(kPoints, INT64_MAX)})},
        {"a key twice with two values", Race(11, {Int(kPoints, 10), Int(kPoints, 90)})},
        {"a game key out of range", [] {
             // The player's part is valid here. The refusal comes from the game value alone, 50
             // against a range of 0 .. 1, so a bad game value also stops the player's changes.
             CompetitionReport r = Race(11, {Int(kPoints, 10)});
             r.values = {Int(kGames, 50)};
             return r;
         }()},
    };
    for (const Case& c : cases) {
        StatisticsTables::Changes changes;
        std::string error;
        EXPECT_FALSE(t.Plan(c.report, 11, changes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(StatisticsTables, UnknownKeysOtherNamesAndNonIntegersAreSkipped)
{
    const StatisticsTables t = Tables();
    // Of these, three fields remain: the byte 1 for stages raced, 0x100 = 256 for the time (within
    // 0 .. 3600) and the mode once. A repeat with the same value is accepted, whereas one with
    // another value is refused in the test above.
    const std::vector<CompetitionValue> values = {
        Int(99, 5),                                          // a key id the description does not name
        Int(kOther, 5),                                      // a name that is no "KEY_"
        Int(kBare, 5),                                       // "KEY_" alone
        {kPoints, CompetitionValue::kFloat, 0x41480000, ""}, // 12.5
        {kNick, CompetitionValue::kText, 0, "forged"},       // the nick is the account's
        {kRaced, CompetitionValue::kByte, 0x01, ""},
        Int64(kTime, 0x100),
        Int(kMode, 1),
        Int(kMode, 1), // named twice (a race without a category of its own): once
    };
    StatisticsTables::Changes changes;
    std::string error;
    ASSERT_TRUE(t.Plan(Race(3, values), 3, changes, error)) << error;
    std::map<std::string, int64_t> player;
    Apply(player, changes.player);
    const std::map<std::string, int64_t> expected = {
        {"STAT_STAGES_RACED_ALL", 1}, {"STAT_RACING_TIME_ALL", 256}, {"STAT_MODE_ONLINE_SINGLE_STAGE", 1}};
    // Comparing the whole map also catches a field that should have been skipped but was written.
    EXPECT_EQ(player, expected);

    // Without tables nothing is kept, and nothing is checked against them.
    StatisticsTables bare;
    // The same `changes` still holds the fields of the plan above, so finding it empty afterwards
    // also shows that Plan clears its output first.
    ASSERT_TRUE(bare.Plan(Race(3, {Int(kPoints, 1)}), 3, changes, error)) << error;
    EXPECT_TRUE(changes.player.empty());
    EXPECT_TRUE(changes.game.empty());
}
