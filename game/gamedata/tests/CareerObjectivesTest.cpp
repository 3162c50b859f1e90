// Career objectives: reading, the hidden and fixed objective tests on event results, the
// choice of an event's objective by sponsor level and seed, and the menus' description.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/gamedata/career/CareerObjectiveChecks.h"
#include "game/gamedata/career/CareerObjectiveDescription.h"
#include "game/gamedata/results/ChampItemResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/gamedata/results/TournamentItemResults.h"
#include "game/gamedata/tests/GameDataTestSupport.h"
#include "libs/db/CareerQueries.h"

using GameData::CareerStatKind;
using GameData::EventResult;
using ZUN::CObjectId;

namespace careerobjectivestest {

const ParticipantId kPlayer(CObjectId("PLAYER"));

// The id is built within the full expression because the temporary string behind c_str() is gone
// after it. No rival's name can equal the player's.
ParticipantId Rival(int i) { return ParticipantId(CObjectId(("RIVAL_" + std::to_string(i)).c_str())); }

// An objective read from one element.
template <typename T>
struct Read {
    // A fatal assertion cannot be used in a constructor, so a text without a root is recorded as a
    // failure and the objective stays at its defaults.
    explicit Read(const std::string& xml) : doc("Objective.xml", xml)
    {
        EXPECT_NE(doc.Root(), nullptr) << xml;
        if (doc.Root()) objective.LoadFromXml(doc.Root());
    }
    // Members are built in this order and destroyed in reverse: the file support is there before
    // the document is parsed and goes after it.
    gamedatatest::XmlFiles files;
    dbtest::XmlText doc;
    T objective;
};

// A result of `count` entrants with the player at `playerIndex` (-1: absent).
template <typename Create>
void Fill(EventResult& result, Create create, int count, int playerIndex)
{
    // The member function pointer chooses the kind of item, which the tests later rely on when
    // they cast what FindResult returns. A failed assertion leaves this helper only; the calling
    // test goes on.
    ASSERT_TRUE((result.*create)(uint32_t(count + 1)));
    // The player takes the place of the rival with the same number: 3 entrants with the player at
    // 1 are RIVAL_0, PLAYER, RIVAL_2. The order of adding is the order of the standings, so index
    // 1 means second place. An index of -1 matches no entrant.
    for (int i = 0; i < count; ++i) ASSERT_TRUE(result.AddResult(i == playerIndex ? kPlayer : Rival(i), CObjectId()));
}

// Measured values held in a map by objective id and kind, so that a test decides exactly which
// measurements exist.
struct Stats : GameData::ICareerStatLookup {
    bool FindStatValue(const CObjectId& objective, CareerStatKind kind, float& value) const override
    {
        auto it = values.find({objective.Get64(), int(kind)});
        // A value that was never set is reported as missing and the caller's variable is left
        // alone, which keeps "not measured" apart from a measured 0.
        if (it == values.end()) return false;
        value = it->second;
        return true;
    }
    // Setting the same objective and kind again replaces the value, so a test can change one
    // measurement between two checks.
    void Set(const char* objective, CareerStatKind kind, float value) { values[{CObjectId(objective).Get64(), int(kind)}] = value; }
    std::map<std::pair<uint64_t, int>, float> values;
};

// Each UTF-16 unit is cut down to one char, which keeps the text intact only for ASCII, as in the
// texts of these tests.
std::string Narrow(const ZUN::TWString& text) { return std::string(text.begin(), text.end()); }

} // namespace careerobjectivestest

namespace careerobjectivestest {

TEST(CareerObjectiveReading, AKeyOnlyChampionshipObjectiveKeepsItsDefaultsAndAsksNothing)
{
    Read<DB::CareerChampionshipObjective> r(R"(<CareerChampionshipObjective Key="OBJ"/>)");
    EXPECT_EQ(r.objective.GetId(), CObjectId("OBJ"));
    // The default number is there even without the attribute, so only the m_bHas flags tell
    // whether a condition was given.
    EXPECT_EQ(r.objective.m_iPosition, 25);
    EXPECT_FALSE(r.objective.m_bHasPosition || r.objective.m_bHasPoints || r.objective.m_bHasRalliesToWin);
    EXPECT_EQ(r.objective.GetTypeDescriptor()->GetId(), DB::CareerChampionshipObjective::kType.GetId());
    EventResult champ;
    // The player is last of three, so passing does not come from having won. The null rally list
    // with a count of 0 is allowed because the objective asks for no rally wins.
    Fill(champ, &EventResult::CreateChampItems, 3, 2);
    EXPECT_TRUE(GameData::TestChampionshipObjective(r.objective, champ, nullptr, 0, kPlayer)) << "no condition";
}

TEST(CareerObjectiveReading, RewindFlagTakesYesOrTrueInAnyCaseAndNothingElse)
{
    // Two flags are kept apart: "no" is a present attribute that is off, while an unknown word, a
    // digit or an empty text counts as no attribute at all.
    struct Case {
        const char* value;
        bool present;
        bool set;
    };
    const Case cases[] = {{"YES", true, true}, {"True", true, true}, {"no", true, false},
                          {"maybe", false, false}, {"1", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        Read<DB::CareerStageObjective> r(std::string("<CareerStageObjective Key=\"S\" DontUseRewind=\"") + c.value +
                                         "\"/>");
        EXPECT_EQ(r.objective.m_bHasDontUseRewind, c.present) << c.value;
        EXPECT_EQ(r.objective.m_bDontUseRewind, c.set) << c.value;
    }
    // A stage objective falls back to position 100, not to the 25 of a championship objective.
    Read<DB::CareerStageObjective> bad(R"(<CareerStageObjective Key="S" Position="x1" NumberOfGreenSectors="-"/>)");
    EXPECT_FALSE(bad.objective.m_bHasPosition) << "a malformed number is a missing attribute";
    EXPECT_EQ(bad.objective.m_iPosition, 100);
    // A number must fill the whole attribute: "12.5m" is refused for its trailing letter and is
    // not read as 12.5. Leading white space is allowed, so " 80" gives 80.
    Read<DB::CareerHiddenObjective> hidden(R"(<Objectives Key="H" JumpHeight="high" DriftLength="12.5m" MaximumSpeed=" 80"/>)");
    EXPECT_FALSE(hidden.objective.Has(DB::CareerHiddenObjective::kJumpHeight));
    EXPECT_FALSE(hidden.objective.Has(DB::CareerHiddenObjective::kDriftLength));
    EXPECT_EQ(hidden.objective.m_fDriftLength, 0.0f);
    EXPECT_TRUE(hidden.objective.Has(DB::CareerHiddenObjective::kMaximumSpeed));
    EXPECT_EQ(hidden.objective.m_fMaximumSpeed, 80.0f);
}

TEST(CareerObjectiveReading, RalliesWinOverStagesForTheGroupCount)
{
    // The stages stand first in the element, yet the 2 of the rallies is kept: the choice does not
    // depend on the order of the attributes. The unknown child sits between two known ones of
    // different types to show that reading goes on past it.
    Read<DB::CareerObjectivesGroup> both(R"(<ObjectivesGroup NumberOfStages="5" NumberOfRallies="2">
        <ObjectiveLevel LevelValue="1"><CareerRallyObjective Key="A"/><Unknown Key="U"/><CareerStageObjective Key="B"/></ObjectiveLevel>
        </ObjectivesGroup>)");
    EXPECT_EQ(both.objective.m_iNumber, 2);
    ASSERT_EQ(both.objective.m_aLevels.Count(), 1u);
    EXPECT_EQ(both.objective.m_aLevels[0]->m_aObjectives.Count(), 2u) << "unknown children create nothing";
    Read<DB::CareerObjectivesGroup> stages(R"(<ObjectivesGroup NumberOfStages="5"/>)");
    EXPECT_EQ(stages.objective.m_iNumber, 5);
}

TEST(CareerObjectiveReading, ASecondTextBindOfAParameterKeepsTheFirst)
{
    // The first bind also checks that a comment before the entry is stepped over and that the
    // element name is taken in lower case. The two binds differ in both entry and row, so a mix of
    // them would show.
    Read<DB::CareerObjectives> r(R"(<CareerObjectives>
        <TextEntryBind Param="Champ_PositionToReach"><!-- first --><textentry entry="FIRST" row="1"/></TextEntryBind>
        <TextEntryBind Param="Champ_PositionToReach"><TextEntry entry="SECOND" row="0"/></TextEntryBind>
        </CareerObjectives>)");
    const TextLib::TextEntry* text = r.objective.m_TextEntryBinds.Find(CObjectId("Champ_PositionToReach"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->HasId(CObjectId("FIRST")));
    EXPECT_EQ(text->GetRow(), 1);
    EXPECT_EQ(r.objective.m_TextEntryBinds.Count(), 1u);
}

TEST(HiddenObjectiveTest, PositionsBetweenMinAndMaxPassOnlyThere)
{
    Read<DB::CareerHiddenObjective> r(
        R"(<Objectives Key="H" Context="Rally" PositionToReachMin="2" PositionToReachMax="5"/>)");
    for (int position = 1; position <= 7; ++position) {
        // A new result is filled for each position, with the player at the index one lower:
        // position 2 is index 1. Both limits belong to the range, so 2 and 5 pass while 1 and 6
        // fail.
        EventResult rally;
        Fill(rally, &EventResult::CreateRallyItems, 7, position - 1);
        GameData::CareerHiddenObjectiveContext context;
        context.m_Player = kPlayer;
        context.m_pRallyResult = &rally;
        EXPECT_EQ(GameData::EvaluateHiddenObjective(context, r.objective), position >= 2 && position <= 5) << position;
    }
}

TEST(HiddenObjectiveTest, ARallyRecordMustBeBeatenByAMillisecondAndARetiredPlayerFails)
{
    Read<DB::CareerHiddenObjective> r(R"(<Objectives Key="H" Context="Rally" TimeRecord="600" RallyKey="RALLY_A"/>)");
    EventResult rally;
    Fill(rally, &EventResult::CreateRallyItems, 2, 0);
    // The cast holds because Fill created rally items; a result created for another event kind
    // would need its own item type.
    auto* item = static_cast<GameData::RallyItemResults*>(rally.FindResult(kPlayer));
    GameData::CareerHiddenObjectiveContext context;
    context.m_Player = kPlayer;
    context.m_pRallyResult = &rally;
    context.m_oRally = CObjectId("RALLY_A");
    // The margin is what counts: 599.998 is 2 ms under the record of 600 and passes, 599.9995 is
    // only half a millisecond under and fails. A float near 600 still tells these two apart.
    const struct {
        float time;
        bool passes;
    } cases[] = {{599.0f, true}, {599.998f, true}, {599.9995f, false}, {600.0f, false}, {601.0f, false}};
    for (const auto& c : cases) {
        item->SetTotalTime(c.time);
        EXPECT_EQ(GameData::EvaluateHiddenObjective(context, r.objective), c.passes) << c.time;
    }
    // This time beats the record by far, so the refusals that follow can only come from the rally,
    // the retirement or the missing player.
    item->SetTotalTime(500.0f);
    context.m_oRally = CObjectId("RALLY_B");
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective)) << "another rally";
    context.m_oRally = CObjectId("RALLY_A");
    item->SetRetired(true);
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective));
    // The result holds only PLAYER and RIVAL_1, so this participant has no item. The retirement is
    // undone first, so that it cannot be the cause of the refusal.
    context.m_Player = Rival(7);
    item->SetRetired(false);
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective)) << "no result item, no pass";
}

TEST(HiddenObjectiveTest, AStageObjectiveNeedsEveryMeasuredValueItGives)
{
    Read<DB::CareerHiddenObjective> r(
        R"(<Objectives Key="H" Context="Stage" StageKey="TRACK_A" JumpHeight="2.5" MinimumSpeed="40"/>)");
    Stats stats;
    GameData::CareerHiddenObjectiveContext context;
    context.m_Player = kPlayer;
    context.m_oStage = CObjectId("TRACK_A");
    context.m_pStats = &stats;
    // Measurements are looked up under the objective's own key, here "H". The speed alone is
    // enough for its 40, but the missing jump height must still fail the whole objective.
    stats.Set("H", CareerStatKind::MinimumSpeed, 45.0f);
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective)) << "the jump was never measured";
    stats.Set("H", CareerStatKind::JumpHeight, 2.5f);
    EXPECT_TRUE(GameData::EvaluateHiddenObjective(context, r.objective)) << "at least the value asked";
    stats.Set("H", CareerStatKind::MinimumSpeed, 39.0f);
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective)) << "the lowest speed must reach the value";
    // Both measurements are now well above what is asked, which leaves the stage key as the only
    // reason to refuse.
    stats.Set("H", CareerStatKind::MinimumSpeed, 100000.0f);
    context.m_oStage = CObjectId("TRACK_B");
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective)) << "another stage";

    // The jump of 5 set below exceeds the 1 asked, so the refusal comes from the context's name
    // and not from a missing or low value.
    Read<DB::CareerHiddenObjective> other(R"(<Objectives Key="H2" Context="STAGE_END" JumpHeight="1"/>)");
    stats.Set("H2", CareerStatKind::JumpHeight, 5.0f);
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, other.objective)) << "only Stage and Rally are tested";
}

TEST(HiddenObjectiveTest, AStageTimeRecordReadsTheStageTimeAndFailsWithinAMillisecond)
{
    // No StageKey is given, so the context can leave its stage unset and the time alone decides.
    Read<DB::CareerHiddenObjective> r(R"(<Objectives Key="H" Context="Stage" TimeRecord="120"/>)");
    EventResult stage;
    Fill(stage, &EventResult::CreateSingleStageItems, 3, 1);
    auto* item = static_cast<GameData::SingleStageItemResults*>(stage.FindResult(kPlayer));
    GameData::CareerHiddenObjectiveContext context;
    context.m_Player = kPlayer;
    context.m_pStageResult = &stage;
    // A stage is timed through the total in its lap results, unlike a rally, whose item carries
    // the total itself. Equalling the record of 120 is not beating it.
    item->GetLapResults().SetTotalLapTime(119.5f);
    EXPECT_TRUE(GameData::EvaluateHiddenObjective(context, r.objective));
    item->GetLapResults().SetTotalLapTime(120.0f);
    EXPECT_FALSE(GameData::EvaluateHiddenObjective(context, r.objective));
}

TEST(FixedObjectiveTest, AChampionshipPositionPassesAtTheIndexBelowIt)
{
    Read<DB::CareerChampionshipObjective> r(R"(<CareerChampionshipObjective Key="C" Position="3"/>)");
    // Position 3 is index 2, the last that passes; index 3 is fourth place and already fails.
    for (int index : {0, 2, 3, 5}) {
        EventResult champ;
        Fill(champ, &EventResult::CreateChampItems, 6, index);
        EXPECT_EQ(GameData::TestChampionshipObjective(r.objective, champ, nullptr, 0, kPlayer), index <= 2) << index;
    }
    EventResult without;
    Fill(without, &EventResult::CreateChampItems, 6, -1);
    EXPECT_FALSE(GameData::TestChampionshipObjective(r.objective, without, nullptr, 0, kPlayer))
        << "a player missing from the standings has reached no position";
}

TEST(FixedObjectiveTest, RalliesToWinCountsTheRalliesThePlayerWon)
{
    // Two conditions on one objective must both hold, so the test breaks first the wins and then
    // the points.
    Read<DB::CareerChampionshipObjective> r(R"(<CareerChampionshipObjective Key="C" RalliesToWin="2" Points="30"/>)");
    EventResult champ;
    Fill(champ, &EventResult::CreateChampItems, 4, 1);
    // Exactly the number asked, which is enough: the points are a minimum.
    static_cast<GameData::ChampItemResults*>(champ.FindResult(kPlayer))->SetPoints(30);
    EventResult rallies[3];
    // The player wins the first and third rally and comes second in the other one. Counting all
    // three gives the two wins asked; a count of 2 leaves the third out and finds just one.
    Fill(rallies[0], &EventResult::CreateRallyItems, 4, 0);
    Fill(rallies[1], &EventResult::CreateRallyItems, 4, 1);
    Fill(rallies[2], &EventResult::CreateRallyItems, 4, 0);
    const EventResult* list[] = {&rallies[0], &rallies[1], &rallies[2]};
    EXPECT_TRUE(GameData::TestChampionshipObjective(r.objective, champ, list, 3, kPlayer));
    EXPECT_FALSE(GameData::TestChampionshipObjective(r.objective, champ, list, 2, kPlayer)) << "one win only";
    // The wins are sufficient again with all three rallies, so only the missing point makes the
    // objective fail.
    static_cast<GameData::ChampItemResults*>(champ.FindResult(kPlayer))->SetPoints(29);
    EXPECT_FALSE(GameData::TestChampionshipObjective(r.objective, champ, list, 3, kPlayer)) << "points short";
}

TEST(FixedObjectiveTest, TournamentMatchesAskedGrowWithThePhases)
{
    Read<DB::CareerTournamentObjective> r(R"(<CareerTournamentObjective Key="T" SStagesToWin="3"/>)");
    // An objective without the attribute asks for 1. The temporary reader lives until the end of
    // the statement, long enough for its value to be compared.
    EXPECT_EQ(Read<DB::CareerTournamentObjective>(R"(<CareerTournamentObjective Key="T"/>)").objective.m_iSStagesToWin, 1);
    EventResult cup;
    Fill(cup, &EventResult::CreateTournamentItems, 2, 0);
    auto* item = static_cast<GameData::TournamentItemResults*>(cup.FindResult(kPlayer));
    // With 3 in the attribute, five phases need 4 wins and four phases need 3. Every case agrees
    // with the attribute plus the phases minus 4: 3 + 5 - 4 = 4, and 3 + 3 - 4 = 2. For -1 phases
    // the sum is below zero, so a player without a win passes.
    const struct {
        int32_t phases;
        int32_t won;
        bool passes;
    } cases[] = {{5, 3, false}, {5, 4, true}, {4, 3, true}, {4, 2, false}, {3, 2, true}, {-1, 0, true}};
    for (const auto& c : cases) {
        item->SetStageWon(c.won);
        EXPECT_EQ(GameData::TestTournamentObjective(r.objective, cup, c.phases, kPlayer), c.passes)
            << c.phases << " phases, " << c.won << " won";
    }
    EXPECT_FALSE(GameData::TestTournamentObjective(r.objective, cup, 4, Rival(9))) << "no item";
}

TEST(FixedObjectiveTest, TheSuperSpecialStageIsWonAheadOfTheFirstListed)
{
    // The objective has no attributes to read here; the outcome depends only on who of the two is
    // listed first.
    DB::CareerSSSObjective sss;
    EventResult stage;
    // The order is RIVAL_0, PLAYER, RIVAL_2: the player is ahead of rival 2 and behind rival 0.
    Fill(stage, &EventResult::CreateSuperSingleStageItems, 3, 1);
    EXPECT_TRUE(GameData::TestSuperSpecialStageObjective(sss, stage, Rival(2), kPlayer));
    EXPECT_FALSE(GameData::TestSuperSpecialStageObjective(sss, stage, Rival(0), kPlayer));
    EXPECT_TRUE(GameData::TestSuperSpecialStageObjective(sss, stage, Rival(8), kPlayer))
        << "a rival missing from the result is behind everyone";
    // A rival may be missing, but the one being tested may not: without an item of his own he
    // cannot win.
    EXPECT_FALSE(GameData::TestSuperSpecialStageObjective(sss, stage, Rival(0), Rival(8)));
}


// Objectives, texts, rallies and career events written per test.
class Described : public ::testing::Test {
protected:
    // Loads the objectives and then builds the index over them; built any earlier, it could not
    // hold what this text brings. A failed assertion returns from here only, not from the test.
    void Objectives(const std::string& xml)
    {
        dbtest::XmlText doc("Objectives.xml", "<CareerObjectives>" + xml + "</CareerObjectives>");
        ASSERT_NE(doc.Root(), nullptr);
        db.Get().m_CareerObjectives.LoadFromXml(doc.Root());
        db.Get().BuildObjectivesIndex();
    }
    std::string Describe(const char* key, float time = 0.0f)
    {
        // The filler makes it visible when a description writes nothing. An objective without
        // conditions must therefore empty the string, not merely leave it.
        ZUN::TWString out = u"untouched";
        EXPECT_TRUE(GameData::DescribeCareerObjective(out, CObjectId(key), time, CObjectId())) << key;
        return Narrow(out);
    }

    gamedatatest::XmlFiles files;
    gamedatatest::TestDatabase db;
    // A key that is repeated gives the text's rows, counted from 0: "th" is row 0 and "rd" row 3,
    // "Win three matches" is row 2. In a template %%par%% takes the value and %%suf%% the ending
    // of the number.
    gamedatatest::TestTexts texts{
        "NUMBER_SUFFIX = th\nNUMBER_SUFFIX = st\nNUMBER_SUFFIX = nd\nNUMBER_SUFFIX = rd\n"
        "TIME_FORMAT_2 = %%mm%%:%%ss%%.%%ms%%\n"
        "T_POSITION = Finish %%par%%%%suf%%\nT_STAGES = Win %%par%% stages\nT_TIME = Beat %%par%%\n"
        "T_CUP = Win one match\nT_CUP = Win two matches\nT_CUP = Win three matches\n"
        "T_REWIND = No rewind\nT_GREEN = %%par%% green sectors\n"};
};

// Ties each condition to the template that describes it. There is no entry for a stage's position,
// on which the empty line in the description of "S" depends.
const char kBinds[] = R"(
    <TextEntryBind Param="Rally_PositionToReach"><TextEntry entry="T_POSITION" row="0"/></TextEntryBind>
    <TextEntryBind Param="Champ_PositionToReach"><TextEntry entry="T_POSITION" row="0"/></TextEntryBind>
    <TextEntryBind Param="Rally_StagesToWin"><TextEntry entry="T_STAGES" row="0"/></TextEntryBind>
    <TextEntryBind Param="Rally_TimeToBeat"><TextEntry entry="T_TIME" row="0"/></TextEntryBind>
    <TextEntryBind Param="Tournament_StagesToWin"><TextEntry entry="T_CUP" row="0"/></TextEntryBind>
    <TextEntryBind Param="Stage_DontUseRewind"><TextEntry entry="T_REWIND" row="0"/></TextEntryBind>
    <TextEntryBind Param="Stage_NumberOfGreenSectors"><TextEntry entry="T_GREEN" row="0"/></TextEntryBind>)";


TEST_F(Described, ARallyListsPositionStagesAndTimeWhateverTheAttributeOrder)
{
    // The attributes of "R" stand in the reverse of the order in which the lines must come out.
    Objectives(std::string(kBinds) + R"(<RallyObjectivesTable><ObjectivesGroup NumberOfStages="3"><ObjectiveLevel LevelValue="1">
        <CareerRallyObjective Key="R" TimeToBeat="1" StagesToWin="2" PositionToReach="3"/>
        <CareerChampionshipObjective Key="C21" Position="21"/>
        <CareerChampionshipObjective Key="C0" Position="0"/>
        <CareerChampionshipObjective Key="C_EMPTY"/>
        <CareerTournamentObjective Key="T" SStagesToWin="2"/>
        <CareerStageObjective Key="S" Position="2" DontUseRewind="yes" NumberOfGreenSectors="4"/>
        </ObjectiveLevel></ObjectivesGroup></RallyObjectivesTable>)");
    // The time shown is the argument, 83.25 s as 01:23.250, and not the 1 of the attribute. The 3
    // takes its ending from row 3 of the suffixes.
    EXPECT_EQ(Describe("R", 83.25f), "Finish 3rd\nWin 2 stages\nBeat 01:23.250");
    EXPECT_EQ(Describe("C21"), "Finish 21th") << "21 takes the suffix of row 0";
    // A position of 0 is still a given condition and gets a line, unlike the objective without any
    // attribute.
    EXPECT_EQ(Describe("C0"), "Finish 0th");
    EXPECT_EQ(Describe("C_EMPTY"), "") << "no condition, no line";
    // The 2 of the attribute is used as the row itself, which is the third text.
    EXPECT_EQ(Describe("T"), "Win three matches") << "the template's row is the matches to win";
    // The position is the last of the three lines; having no template it adds nothing after the
    // final line break.
    EXPECT_EQ(Describe("S"), "No rewind\n4 green sectors\n") << "templates the table lacks give empty lines";

    // An unknown key is answered with false and the caller's text stays as it was.
    ZUN::TWString out = u"kept";
    EXPECT_FALSE(GameData::DescribeCareerObjective(out, CObjectId("NONE"), 0.0f, CObjectId()));
    EXPECT_EQ(Narrow(out), "kept");
}

TEST_F(Described, SelectionTakesTheLevelOfTheSponsorAndTheSeedsObjective)
{
    // Each key names its group, so a result tells at once which group was chosen. Only the group
    // of five has a second level, and its three objectives let the seed matter.
    Objectives(R"(<RallyObjectivesTable>
        <ObjectivesGroup NumberOfStages="3"><ObjectiveLevel LevelValue="1"><CareerRallyObjective Key="R3"/></ObjectiveLevel></ObjectivesGroup>
        <ObjectivesGroup NumberOfStages="4"><ObjectiveLevel LevelValue="1"><CareerRallyObjective Key="R4"/></ObjectiveLevel></ObjectivesGroup>
        <ObjectivesGroup NumberOfStages="5">
          <ObjectiveLevel LevelValue="1"><CareerRallyObjective Key="R5"/></ObjectiveLevel>
          <ObjectiveLevel LevelValue="2"><CareerRallyObjective Key="R5_A"/><CareerRallyObjective Key="R5_B"/><CareerRallyObjective Key="R5_C"/></ObjectiveLevel>
        </ObjectivesGroup></RallyObjectivesTable>
        <ChampionshipObjectivesTable><ObjectivesGroup NumberOfRallies="2"><ObjectiveLevel LevelValue="1"><CareerChampionshipObjective Key="C2"/></ObjectiveLevel></ObjectivesGroup></ChampionshipObjectivesTable>)");
    db.Read(db.Get().m_TrackList, R"(<Track key="T1"/><Track key="T2"/><Track key="T3"/><Track key="T4"/>
        <Track key="SSS"><IsSuperSingleStage>yes</IsSuperSingleStage></Track>)");
    // Both rallies have five stages and differ in the last: an ordinary track in one, a super
    // special in the other.
    db.Read(db.Get().m_RallyList, R"(<Rally Key="PLAIN"><Stage>T1</Stage><Stage>T2</Stage><Stage>T3</Stage><Stage>T4</Stage><Stage>T1</Stage></Rally>
        <Rally Key="CLOSING_SSS"><Stage>T1</Stage><Stage>T2</Stage><Stage>T3</Stage><Stage>T4</Stage><Stage>SSS</Stage></Rally>)");
    // Its two rallies are what later leads a championship objective to the group with
    // NumberOfRallies 2.
    db.Read(db.Get().m_ChampionshipList, R"(<Championship Key="CH"><Rally>PLAIN</Rally><Rally>CLOSING_SSS</Rally></Championship>)");
    // A sponsor at 10 reaches level 1 and at 20 level 2. The threshold itself is enough, as the
    // selection with exactly 20 shows.
    db.Read(db.Get().m_CareerEventList, R"(<CareerEvent Key="EV"><Type>Championship</Type><ChampionshipId>CH</ChampionshipId>
        <ObjectivesRewards Level="1" SponsorMinPopularity="10"/><ObjectivesRewards Level="2" SponsorMinPopularity="20"/></CareerEvent>)");
    const DB::CareerEvent* event = DB::FindCareerEvent(CObjectId("EV"));
    ASSERT_NE(event, nullptr);
    // A selection that finds nothing becomes an id that matches no expected key, so the test
    // reports a mismatch instead of reading through a null pointer.
    auto key = [](const DB::CareerBaseObjective* o) { return o ? o->GetId() : CObjectId("none"); };
    const CObjectId rally = DB::kRallyId;

    // The last argument changes the count for the same rally: PLAIN gives all its 5 stages with
    // true and 3 with false. With false the other rally, just as long, gives 4.
    EXPECT_EQ(GameData::GetCareerObjectiveGroupCount(rally, *event, 0, true), 5);
    EXPECT_EQ(GameData::GetCareerObjectiveGroupCount(rally, *event, 0, false), 3);
    EXPECT_EQ(GameData::GetCareerObjectiveGroupCount(rally, *event, 1, false), 4) << "a closing super special counts";
    EXPECT_EQ(GameData::GetCareerObjectiveGroupCount(rally, *event, 2, false), 0) << "no rally there";
    // A single stage has no group to count, so the answer is 0 although the event and the index
    // are valid.
    EXPECT_EQ(GameData::GetCareerObjectiveGroupCount(DB::kStageId, *event, 0, false), 0);
    // A popularity of 15 lies between the two thresholds and stays on level 1. With one objective
    // in the level, any seed leads to it.
    EXPECT_EQ(key(GameData::SelectCareerObjective(rally, *event, 0, 15, false, 0)), CObjectId("R3"));
    EXPECT_EQ(key(GameData::SelectCareerObjective(rally, *event, 1, 15, false, 0)), CObjectId("R4"));
    EXPECT_EQ(key(GameData::SelectCareerObjective(rally, *event, 0, 5, true, 0)), CObjectId("R5"))
        << "below every threshold: the first level";
    // The seed is reduced by the number of objectives in the level: 7 mod 3 is 1, the second of
    // three.
    EXPECT_EQ(key(GameData::SelectCareerObjective(rally, *event, 0, 20, true, 7)), CObjectId("R5_B")) << "7 mod 3";
    EXPECT_EQ(key(GameData::SelectCareerObjective(DB::kChampionshipId, *event, 0, 15, false, 3)), CObjectId("C2"));
    // No tournament table was loaded at all, so the selection must answer null and not borrow a
    // rally's group of the same size.
    EXPECT_EQ(GameData::SelectCareerObjective(DB::kTournamentId, *event, 0, 15, true, 0), nullptr)
        << "no tournament group of five";
}

} // namespace careerobjectivestest
