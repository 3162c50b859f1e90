// The opponents' simulation: its configuration tables, the drawn field (times from the
// gaps, places by weighted draw, retirements), the rubber bands and the AI parameter.
#include "game/gamedata/results/Opponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/db/IdealTimesList.h"
#include "libs/db/PilotSkills.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/genericlib/Random.h"
#include "cmake/TestTempFolder.h"

namespace {

using GameData::Opponents;
// Checks the simulated field of opponents from its configuration through to the results records.
// The fixture supplies one stage's reference times and four drivers' skills as parsed XML; a test
// then reads a configuration or writes the public tables directly, runs Simulate with a seed and
// inspects the slots it leaves. Those slots are the state the later calls work on, so finding a
// driver, scaling a split, fitting the field and filling a results record come after a Simulate.
// Randomness is kept out by giving a gap equal bounds, by making one weight the only one above 0,
// or by repeating the generator's draws.
const ZUN::CObjectId kStage("STAGE_AB");
const ZUN::CObjectId kCategory("QEL");
// Has to match the sector times in the XML of SetUp, because the expected times are worked out
// from this array while Simulate reads the parsed list.
const float kReference[5] = {60.0f, 120.0f, 180.0f, 240.0f, 300.0f};

// Reference times of one stage and the skills of drivers A to D.
class OpponentsTest : public ::testing::Test {
protected:
    // Gives each driver one role: A and B weigh 3 to 1, C weighs 0, and D has reliability 0 and so
    // never finishes. B's bonus of 2 matters in rank mode only. A fatal failure in here makes the
    // test framework skip the test body.
    void SetUp() override
    {
        dbtest::XmlText times("OppTimes.xml", "<T><Stage key=\"STAGE_AB\"><C category=\"QEL\"><T sector=\"0\">60</T>"
                                              "<T sector=\"1\">120</T><T sector=\"2\">180</T><T sector=\"3\">240</T>"
                                              "<T sector=\"4\">300</T></C></Stage></T>");
        ASSERT_NE(times.Root(), nullptr);
        m_times.ReadPackage(times.Root(), ZUN::CObjectId("DEFAULT_CONTENT"));
        ReadSkills("<S><P key=\"A\"><Skill>3</Skill><Reliability>100</Reliability></P>"
                   "<P key=\"B\"><Skill>1</Skill><Reliability>100</Reliability><AbilityBonus>2</AbilityBonus></P>"
                   "<P key=\"C\"><Skill>0</Skill><Reliability>100</Reliability></P>"
                   "<P key=\"D\"><Skill>2</Skill><Reliability>0</Reliability></P></S>");
        // Passes the addresses of fixture members. They are declared before m_opponents and so are
        // destroyed after it, and ReadSkills refills the same list object instead of replacing it.
        m_opponents.SetReferenceData(&m_times, &m_skills);
    }
    // Empties the list before reading, so that a test can call this again after SetUp with the
    // same keys and get only the new records. The assertion leaves just this helper, not the test
    // that called it.
    void ReadSkills(const std::string& xml)
    {
        dbtest::XmlText doc("OppSkills.xml", xml);
        ASSERT_NE(doc.Root(), nullptr);
        m_skills.Clear();
        m_skills.Read(doc.Root());
    }
    // Wraps the tables in a root element and hands back the reader's report of entries that found
    // no room, which is empty when everything fitted.
    std::string Read(const std::string& body)
    {
        dbtest::XmlText doc("OppConfig.xml", "<OpponentsConfig>" + body + "</OpponentsConfig>");
        EXPECT_NE(doc.Root(), nullptr);
        return m_opponents.Read(doc.Root());
    }
    // The draw the first place is assigned with: after the five times of every place.
    static float AssignmentDraw(uint32_t seed, int32_t count)
    {
        // Follows the order in which Simulate uses up the generator: with two places, ten numbers
        // go to the times and the eleventh decides the first place. The seed is a copy, so the
        // caller's value does not advance. A change to the number or order of draws in Simulate
        // has to be repeated here.
        for (int32_t i = 0; i < count * 5; ++i) RandomUnitFloat(&seed);
        return RandomUnitFloat(&seed);
    }

    dbtest::ParseXmlText m_parse;
    DB::IdealTimesList m_times;
    DB::PilotSkillsList m_skills;
    Opponents m_opponents;
};

// The first four are the keys in the fixture's skills; the last has no record there and stands for
// an unknown driver.
const ZUN::CObjectId kA("A"), kB("B"), kC("C"), kD("D"), kNobody("NOBODY");

} // namespace

// Gap and band children are taken by position whatever their name, while rank and difficulty
// children must also be named for the position they stand in. Pos3 stands second, so its 7 reaches
// neither position 1 nor position 3, yet Pos2 in third place is still taken: one misnamed child
// does not shift those after it.
TEST_F(OpponentsTest, ReadsEveryTableAndKeepsMisnamedEntriesAtTheirDefaults)
{
    EXPECT_EQ(Read("<Gaps><G><MinTime>0.9</MinTime><MaxTime>1.1</MaxTime></G><X><MinTime>1.2</MinTime></X></Gaps>"
                   "<SkillRankTable><Pos0>5</Pos0><Pos3>7</Pos3><Pos2>4</Pos2></SkillRankTable>"
                   "<Difficulties><Difficulty0>0.8</Difficulty0><Level1>9</Level1><Difficulty2>1.2</Difficulty2>"
                   "</Difficulties>"
                   "<RubberbandRally><R><MinGap>1</MinGap><MaxGap>1.5</MaxGap><MinMultiplier>0.95</MinMultiplier>"
                   "</R></RubberbandRally>"
                   "<RubberbandSS><R/><R><MaxMultiplier>1.2</MaxMultiplier></R></RubberbandSS>"
                   "<AISpeedPar><E><PerformanceRange>1.0</PerformanceRange></E><E><Parameter>0.7</Parameter></E>"
                   "</AISpeedPar>"),
              "");
    EXPECT_FLOAT_EQ(m_opponents.m_aGaps[0].MinTime, 0.9f);
    EXPECT_FLOAT_EQ(m_opponents.m_aGaps[0].MaxTime, 1.1f);
    EXPECT_FLOAT_EQ(m_opponents.m_aGaps[1].MinTime, 1.2f) << "a gap child of any name";
    // The second gap gives only MinTime, so its MaxTime shows the value a gap starts with.
    EXPECT_FLOAT_EQ(m_opponents.m_aGaps[1].MaxTime, 1.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_afSkillRankTable[0], 5.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_afSkillRankTable[1], 0.0f) << "the second child is named for position 3";
    EXPECT_FLOAT_EQ(m_opponents.m_afSkillRankTable[2], 4.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_afSkillRankTable[3], 0.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_afDifficulties[0], 0.8f);
    // Level1 stands at position 1 without the expected name, so its 9 is dropped and the neutral
    // factor 1.0 remains.
    EXPECT_FLOAT_EQ(m_opponents.m_afDifficulties[1], 1.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_afDifficulties[2], 1.2f);
    EXPECT_FLOAT_EQ(m_opponents.m_aRubberbandRally[0].MinMultiplier, 0.95f);
    EXPECT_FLOAT_EQ(m_opponents.m_aRubberbandRally[0].MaxMultiplier, 0.0f) << "a missing value stays";
    EXPECT_FLOAT_EQ(m_opponents.m_aRubberbandSS[1].MaxMultiplier, 1.2f);
    // Fatal, since the lines below index the entries.
    ASSERT_EQ(m_opponents.m_aAISpeedPar.Count(), 2u);
    EXPECT_FLOAT_EQ(m_opponents.m_aAISpeedPar[0].Parameter, 0.1f) << "entries start from the defaults";
    // The second entry leaves out its range and gets 0, not the 1.0 of the entry before it: values
    // do not carry over from one entry to the next.
    EXPECT_FLOAT_EQ(m_opponents.m_aAISpeedPar[1].PerformanceRange, 0.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_aAISpeedPar[1].Parameter, 0.7f);
}

// Each table is given more than it holds: 23 gaps for 21 places, 21 ranks for 20, 12 difficulties
// for 10 and 11 bands for 10. The surplus must be counted and must not be written past the fixed
// arrays.
TEST_F(OpponentsTest, EntriesPastTheTablesAreLeftOutAndReported)
{
    std::string gaps, ranks, difficulties, band;
    for (int i = 0; i < 23; ++i) gaps += "<G><MinTime>" + std::to_string(1 + i) + "</MinTime></G>";
    for (int i = 0; i < 21; ++i) ranks += "<Pos" + std::to_string(i) + ">1</Pos" + std::to_string(i) + ">";
    for (int i = 0; i < 12; ++i) difficulties += "<Difficulty" + std::to_string(i) + ">2</Difficulty" + std::to_string(i) + ">";
    for (int i = 0; i < 11; ++i) band += "<R><MinGap>" + std::to_string(i) + "</MinGap></R>";
    std::string report = Read("<Gaps>" + gaps + "</Gaps><SkillRankTable>" + ranks + "</SkillRankTable><Difficulties>" +
                              difficulties + "</Difficulties><RubberbandRally>" + band + "</RubberbandRally><RubberbandSS>" +
                              band + "</RubberbandSS>");
    // The number in brackets is how many entries were left out, not how many were read: 23 gaps
    // less 21 places gives 2. The tables are reported in the order the document lists them, each
    // name led by a space.
    EXPECT_EQ(report, " Gaps (2) SkillRankTable (1) Difficulties (2) RubberbandRally (1) RubberbandSS (1)");
    // Entry i carries 1 + i, so the last place, index 20, must hold 21; entries 22 and 23 must not
    // have overwritten it.
    EXPECT_FLOAT_EQ(m_opponents.m_aGaps[20].MinTime, 21.0f) << "what fits is taken";
    EXPECT_FLOAT_EQ(m_opponents.m_afDifficulties[9], 2.0f);
    EXPECT_FLOAT_EQ(m_opponents.m_aRubberbandSS[9].MinGap, 9.0f);

    // The root is named O here and the table is still found, so loading does not depend on the
    // root's name. A surplus that Read merely reports makes LoadFile return false.
    std::string path = dbtest::WriteText("OppOverflow.xml", "<O><Difficulties>" + difficulties + "</Difficulties></O>");
    ZUN::TString error;
    EXPECT_FALSE(m_opponents.LoadFile(path.c_str(), &error));
    EXPECT_NE(error.find("OppOverflow.xml: entries past the tables' room left out in Difficulties (2)"), std::string::npos)
        << error;
    // A file that does not exist is a failure as well; only the return value is checked for it.
    EXPECT_FALSE(m_opponents.LoadFile((QelTest::TempFolder() + "NoOpponents.xml").c_str(), &error));
}

// The car takes its AI speed parameter as a fraction from 0 to 1: the reader takes every
// number within it and refuses, with the entry and the reason, anything else, the entry
// then keeping the value it had.
TEST_F(OpponentsTest, AnAISpeedParameterOutsideZeroToOneOrNotANumberIsRefusedWithItsReason)
{
    // Each row holds the XML put into the second of three entries, the parameter expected
    // afterwards and the refusal text. Rows expecting 0.1 show the default surviving. Text such as
    // "0,5" is refused whole, not read as 0 up to the comma. "inf" and "nan" do parse as numbers
    // and so fail on the range; nan compares false with both bounds, so the check has to ask
    // whether a value is inside. In the last row 0.6 is taken first and the refused 2 leaves it
    // standing.
    const struct Case {
        const char* element;
        float parameter;
        const char* refused;
    } cases[] = {
        {"<Parameter>0.5</Parameter>", 0.5f, ""},
        {"<Parameter>0</Parameter>", 0.0f, ""},
        {"<Parameter>1</Parameter>", 1.0f, ""},
        {"<Parameter>1.0</Parameter>", 1.0f, ""},
        {"<Parameter>.25</Parameter>", 0.25f, ""},
        {"<Parameter>5e-1</Parameter>", 0.5f, ""},
        {"<Parameter>\n  0.75\n</Parameter>", 0.75f, ""},
        {"<parameter>0.3</parameter>", 0.3f, ""},
        {"", 0.1f, ""},
        {"<Parameter>1.5</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"1.5\" is not within 0 to 1"},
        {"<Parameter>-0.2</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"-0.2\" is not within 0 to 1"},
        {"<Parameter>1.0001</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"1.0001\" is not within 0 to 1"},
        {"<Parameter>inf</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"inf\" is not within 0 to 1"},
        {"<Parameter>nan</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"nan\" is not within 0 to 1"},
        {"<Parameter>fast</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"fast\" is not a number"},
        {"<Parameter>0,5</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"0,5\" is not a number"},
        {"<Parameter>0.5 s</Parameter>", 0.1f, "AISpeedPar entry 2: Parameter \"0.5 s\" is not a number"},
        {"<Parameter/>", 0.1f, "AISpeedPar entry 2: Parameter \"\" is not a number"},
        {"<Parameter>0.6</Parameter><Parameter>2</Parameter>", 0.6f,
         "AISpeedPar entry 2: Parameter \"2\" is not within 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Opponents opponents;
        // The neighbours carry 0.2 and 0.9 so that a refusal which shifted or spoiled another
        // entry would show. The range ahead of the tested element shows that the rest of the same
        // entry is still taken.
        const std::string xml = std::string("<OpponentsConfig><AISpeedPar><E><Parameter>0.2</Parameter></E><E>") +
                                "<PerformanceRange>1.0</PerformanceRange>" + c.element +
                                "</E><E><Parameter>0.9</Parameter></E></AISpeedPar></OpponentsConfig>";
        dbtest::XmlText doc("OppParameter.xml", xml);
        ASSERT_NE(doc.Root(), nullptr);
        // Filled beforehand because Read must overwrite the text even when it refuses nothing;
        // rows with an empty expectation would otherwise find the old words.
        ZUN::TString refused = "left from before";
        // The return value speaks only of missing room, so it stays empty here; refusals come out
        // through the second argument alone.
        EXPECT_EQ(opponents.Read(doc.Root(), &refused), "");
        EXPECT_EQ(refused, c.refused);
        ASSERT_EQ(opponents.m_aAISpeedPar.Count(), 3u) << "a refused value keeps its entry";
        EXPECT_FLOAT_EQ(opponents.m_aAISpeedPar[1].Parameter, c.parameter);
        EXPECT_FLOAT_EQ(opponents.m_aAISpeedPar[1].PerformanceRange, 1.0f);
        EXPECT_FLOAT_EQ(opponents.m_aAISpeedPar[0].Parameter, 0.2f);
        EXPECT_FLOAT_EQ(opponents.m_aAISpeedPar[2].Parameter, 0.9f);
    }

    // The load fails with the file and every refusal, the rest taken; the game's start-up
    // passes the reason on as the opponents step's note.
    std::string path = dbtest::WriteText("OppRefused.xml", "<O><AISpeedPar><E><Parameter>7</Parameter></E>"
                                                           "<E><Parameter>0.4</Parameter></E>"
                                                           "<E><Parameter>x</Parameter></E></AISpeedPar></O>");
    Opponents opponents;
    ZUN::TString error;
    EXPECT_FALSE(opponents.LoadFile(path.c_str(), &error));
    // Refusals are joined by "; " and entries are counted from 1, so entry 3 in the text is index
    // 2 in the array.
    EXPECT_NE(error.find("OppRefused.xml: AISpeedPar entry 1: Parameter \"7\" is not within 0 to 1; AISpeedPar entry 3: "
                         "Parameter \"x\" is not a number"),
              std::string::npos)
        << error;
    // A false return does not mean that nothing was read: all three entries are there and the good
    // middle one holds its 0.4.
    ASSERT_EQ(opponents.m_aAISpeedPar.Count(), 3u);
    EXPECT_FLOAT_EQ(opponents.m_aAISpeedPar[1].Parameter, 0.4f);

    // The sample's own file: every entry usable, nothing refused.
    Opponents sample;
    const std::string file =
        std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) /
                                          "../../../../sample/installation/files/Data/OpponentsConfig.xml")
            .string();
    ASSERT_TRUE(sample.LoadFile(file.c_str(), &error)) << error;
    EXPECT_EQ(sample.m_aAISpeedPar.Count(), 3u);
}

// With equal bounds the random gap can only be that one value, so a time is reference x difficulty
// x scale x gap. The last time of the first place is 300 x 1.5 x 2 x 1.1 = 990, that of the second
// 300 x 3 x 1.25 = 1125. Both drivers have reliability 100, so nobody is moved and slot k keeps
// the times of place k.
TEST_F(OpponentsTest, EqualGapBoundsGiveFixedTimesScaledByDifficultyAndScale)
{
    m_opponents.m_aGaps[0] = {1.1f, 1.1f};
    m_opponents.m_aGaps[1] = {1.25f, 1.25f};
    // Set on the last entry, index 9, which is where the difficulty 14 passed below must end up.
    m_opponents.m_afDifficulties[9] = 1.5f;
    m_opponents.SetScale(2.0f);
    const ZUN::CObjectId ids[] = {kA, kB};
    // Several unrelated seeds, since the times must not depend on the seed here.
    for (int32_t seed : {1, 77, 123456}) {
        // A difficulty past the table clamps to its last entry.
        m_opponents.Simulate(seed, kStage, kCategory, 14, 2, ids);
        for (int32_t k = 0; k < 2; ++k)
            for (size_t j = 0; j < 5; ++j)
                EXPECT_FLOAT_EQ(m_opponents.GetSlot(k).Times[j],
                                kReference[j] * 3.0f * m_opponents.m_aGaps[k].MinTime)
                    << "seed " << seed << " place " << k << " time " << j;
    }
    // Drops the factor 2 again, so with difficulty entry 0 still at 1.0 the first place ends at
    // 300 x 1.1 = 330.
    m_opponents.ResetScale();
    m_opponents.Simulate(5, kStage, kCategory, -4, 2, ids);
    EXPECT_FLOAT_EQ(m_opponents.GetSlot(0).Times[4], 300.0f * 1.1f) << "a negative difficulty clamps to 0";
}

// The weights are the skills 3 and 1, so A owns the draws below 3 / 4 = 0.75 and B the rest. B's
// bonus of 2 is not counted outside rank mode; with it the weights would be equal and the border
// 0.5.
TEST_F(OpponentsTest, WeightsThreeAndOneSplitTheFirstPlaceAtThreeQuarters)
{
    // The order matters: the weights are added up in list order, so A has the lower part of the
    // draw's range only because it stands first.
    const ZUN::CObjectId ids[] = {kA, kB};
    int below = 0, above = 0;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        float r = AssignmentDraw(seed, 2);
        m_opponents.Simulate(int32_t(seed), kStage, kCategory, 0, 2, ids);
        const ZUN::CObjectId& expectedFirst = r < 0.75f ? kA : kB;
        EXPECT_TRUE(m_opponents.GetSlot(0).Driver.IsEqual(expectedFirst)) << "seed " << seed << " draw " << r;
        // Once the first place is given away a single driver is left, who gets the second place
        // whatever the next draw is.
        EXPECT_TRUE(m_opponents.GetSlot(1).Driver.IsEqual(r < 0.75f ? kB : kA)) << "seed " << seed;
        (r < 0.75f ? below : above)++;
    }
    // Makes sure the seeds reached both sides of the border; otherwise the loop could pass with
    // one outcome alone.
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
}

// Four places are asked for but only A and B carry weight. After they are placed the remaining sum
// is 0, and the draw must yield an empty id instead of dividing by that sum or picking C.
TEST_F(OpponentsTest, AWeightOfZeroGetsNoPlaceWhileOthersRemain)
{
    // C weighs 0, NOBODY has no skills record (weight 0).
    const ZUN::CObjectId ids[] = {kC, kNobody, kA, kB};
    for (int32_t seed = 1; seed < 40; ++seed) {
        m_opponents.Simulate(seed, kStage, kCategory, 0, 4, ids);
        // Either order is right, as the 3 to 1 draw between A and B depends on the seed.
        bool aFirst = m_opponents.GetSlot(0).Driver.IsEqual(kA) && m_opponents.GetSlot(1).Driver.IsEqual(kB);
        bool bFirst = m_opponents.GetSlot(0).Driver.IsEqual(kB) && m_opponents.GetSlot(1).Driver.IsEqual(kA);
        EXPECT_TRUE(aFirst || bFirst) << seed;
        EXPECT_TRUE(m_opponents.GetSlot(2).Driver.IsEmpty()) << "all remaining weights 0: the empty id";
        // The two empty places never finish (no skills record): they sit at the bottom.
        EXPECT_TRUE(m_opponents.GetSlot(3).Driver.IsEmpty());
        EXPECT_TRUE(m_opponents.GetSlot(3).Retired);
        EXPECT_FALSE(m_opponents.GetSlot(0).Retired);
    }
}

// D weighs 2 of 6 and so is drawn for the first place with some seeds, yet must be found in the
// last slot every time. Slot order is therefore the order after retirements, not the drawn order.
TEST_F(OpponentsTest, RetiredDriversMoveToTheBottomAndTheSeedRepeatsTheField)
{
    const ZUN::CObjectId ids[] = {kD, kA, kB};
    // The three ranges touch but do not overlap, so a better place does not get slower times than
    // a worse one, and a range of 0.1 leaves room for the seed to show.
    m_opponents.m_aGaps[0] = {0.9f, 1.0f};
    m_opponents.m_aGaps[1] = {1.0f, 1.1f};
    m_opponents.m_aGaps[2] = {1.1f, 1.2f};
    for (int32_t seed = 1; seed < 30; ++seed) {
        m_opponents.Simulate(seed, kStage, kCategory, 0, 3, ids);
        // D never finishes (reliability 0) and always ends last, with his drawn place's times.
        EXPECT_TRUE(m_opponents.GetSlot(2).Driver.IsEqual(kD)) << seed;
        EXPECT_TRUE(m_opponents.GetSlot(2).Retired);
        EXPECT_FALSE(m_opponents.GetSlot(0).Retired);
        // A copy, not a reference: the next Simulate writes into the same slots, and a reference
        // would compare the new field with itself.
        GameData::OpponentSlot first = m_opponents.GetSlot(0);
        m_opponents.Simulate(seed, kStage, kCategory, 0, 3, ids);
        EXPECT_TRUE(m_opponents.GetSlot(0).Driver.IsEqual(first.Driver));
        // Compared exactly, without a float tolerance, because the same seed must repeat the same
        // arithmetic.
        for (size_t j = 0; j < 5; ++j) EXPECT_EQ(m_opponents.GetSlot(0).Times[j], first.Times[j]) << "same seed";
    }
    m_opponents.Simulate(3, kStage, kCategory, 0, 3, ids);
    float a = m_opponents.GetSlot(0).Times[4];
    m_opponents.Simulate(4, kStage, kCategory, 0, 3, ids);
    EXPECT_NE(m_opponents.GetSlot(0).Times[4], a) << "another seed, another field";
}

// A failed lookup returns without clearing anything, so a caller that asks for an unknown stage
// goes on reading the field of the previous one. The wrong stage and the wrong category are tried
// separately.
TEST_F(OpponentsTest, AStageOrCategoryWithoutReferenceTimesLeavesTheFieldAsItWas)
{
    const ZUN::CObjectId ids[] = {kA};
    m_opponents.Simulate(1, kStage, kCategory, 0, 1, ids);
    GameData::OpponentSlot before = m_opponents.GetSlot(0);
    m_opponents.Simulate(2, ZUN::CObjectId("OTHER_STAGE"), kCategory, 0, 1, ids);
    m_opponents.Simulate(2, kStage, ZUN::CObjectId("OTHER_CATEGORY"), 0, 1, ids);
    EXPECT_EQ(m_opponents.GetSlot(0).Times[4], before.Times[4]);
}

// In rank mode a driver's weight is the table value of his standing plus his bonus, and his skill
// is left out. That gives A 0 + 0, C 0 + 0 and B 0 + 2, so B must win the first place with every
// seed although A has the highest skill.
TEST_F(OpponentsTest, RankModeWeighsPlacesAndBonusesAndScalesByTheRallyRubberBand)
{
    m_opponents.m_afSkillRankTable[0] = 0.0f;
    m_opponents.m_aGaps[0] = {1.0f, 1.0f};
    // Index 4 is the difficulty passed to Simulate below. The standings' gap of 1.5 lies halfway
    // between 1 and 2, so the multiplier is 0.9 + 0.5 x 0.2 = 1.0.
    m_opponents.m_aRubberbandRally[4] = {1.0f, 2.0f, 0.9f, 1.1f};
    GameData::SimulationOverride standings;
    standings.Mode = GameData::SimulationOverride::kRankMode;
    standings.Gap = 1.5f;
    // A has the first place's weight 0 and no bonus; C's place is past the table and D has
    // none: both weigh their bonus only (0); B has none either but a bonus of 2.
    const ZUN::CObjectId ids[] = {kA, kC, kB};
    // Runs parallel to the ids given to Simulate, so entry 1 belongs to C, not to B. The table has
    // 20 ranks, 0 to 19, which makes 20 the first index past it, and -1 means no standing.
    standings.RankIndices[0] = 0;
    standings.RankIndices[1] = 20;
    standings.RankIndices[2] = -1;
    m_opponents.SetOverride(&standings);
    for (int32_t seed = 1; seed < 20; ++seed) {
        m_opponents.Simulate(seed, kStage, kCategory, 4, 3, ids);
        EXPECT_TRUE(m_opponents.GetSlot(0).Driver.IsEqual(kB)) << "the bonus alone weighs " << seed;
        EXPECT_FLOAT_EQ(m_opponents.GetSlot(0).Times[4], 300.0f * 1.0f) << "halfway between 0.9 and 1.1";
    }
    // Now A weighs 1000 against B's 2, so either may be first, but C with 0 may not.
    m_opponents.m_afSkillRankTable[0] = 1000.0f;
    m_opponents.Simulate(1, kStage, kCategory, 4, 3, ids);
    // The override was given as the address of a local, so it is withdrawn before that local goes
    // out of scope; the fixture's opponents live longer.
    m_opponents.SetOverride(nullptr);
    EXPECT_TRUE(m_opponents.GetSlot(0).Driver.IsEqual(kA) || m_opponents.GetSlot(0).Driver.IsEqual(kB));
}

// Below the lower gap the smaller multiplier holds, above the upper gap the larger one, and in
// between it runs in a straight line: a gap of 1.5 gives 0.8 + 0.5 x 0.4 = 1.0.
TEST(RubberbandMultiplier, AtAndBeyondItsGaps)
{
    const Opponents::RubberbandEntry band{1.0f, 2.0f, 0.8f, 1.2f};
    // Both gaps are equal, so interpolating would divide by 0. The entry must act as a step
    // instead: 1.0 itself still gives 0.7 and anything greater gives 1.3.
    const Opponents::RubberbandEntry flat{1.0f, 1.0f, 0.7f, 1.3f};
    struct Case {
        const Opponents::RubberbandEntry* entry;
        float gap, expected;
    } cases[] = {
        {&band, 0.5f, 0.8f}, {&band, 1.0f, 0.8f}, {&band, 1.5f, 1.0f}, {&band, 2.0f, 1.2f}, {&band, 3.0f, 1.2f},
        {&flat, 1.0f, 0.7f}, {&flat, 0.9f, 0.7f}, {&flat, 1.1f, 1.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameData::RubberbandMultiplier(*c.entry, c.gap), c.expected) << c.gap;
}

// The entry is chosen by the MinTime of the driver's place: the search stops at the first range
// strictly greater and takes the entry before it. A MinTime of 1.0 equals the second range, so the
// search stops at 1.2 and yields 0.5. For 1.3 no range is greater and the last entry, 0.9, is
// used.
TEST_F(OpponentsTest, TheAISpeedParameterIsTheEntryBelowTheFirstGreaterRange)
{
    EXPECT_FLOAT_EQ(m_opponents.GetAISpeedParameter(kA, 0), 0.1f) << "no entry: the slowest setting";
    // Pushed in rising order of range, which the search relies on.
    m_opponents.m_aAISpeedPar.PushBack({0.0f, 0.1f});
    m_opponents.m_aAISpeedPar.PushBack({1.0f, 0.5f});
    m_opponents.m_aAISpeedPar.PushBack({1.2f, 0.9f});
    const float minTimes[] = {0.5f, 1.0f, 1.1f, 1.3f};
    const float expected[] = {0.1f, 0.5f, 0.5f, 0.9f};
    for (int32_t k = 0; k < 4; ++k) m_opponents.m_aGaps[k] = {minTimes[k], minTimes[k]};
    // Equal skills let any driver land on any place, and reliability 100 for all, D included,
    // keeps everyone in the slot he was drawn for.
    ReadSkills("<S><P key=\"A\"><Skill>1</Skill><Reliability>100</Reliability></P>"
               "<P key=\"B\"><Skill>1</Skill><Reliability>100</Reliability></P>"
               "<P key=\"C\"><Skill>1</Skill><Reliability>100</Reliability></P>"
               "<P key=\"D\"><Skill>1</Skill><Reliability>100</Reliability></P></S>");
    const ZUN::CObjectId ids[] = {kA, kB, kC, kD};
    m_opponents.Simulate(9, kStage, kCategory, 0, 4, ids);
    for (const ZUN::CObjectId& id : ids) {
        // The places are drawn, so the test asks where each driver ended up and takes the expected
        // value from that place. The index must be valid before it is used below.
        int32_t p = m_opponents.FindSlot(id);
        ASSERT_GE(p, 0);
        EXPECT_FLOAT_EQ(m_opponents.GetAISpeedParameter(id, 0), expected[p]) << "place " << p;
    }
    EXPECT_FLOAT_EQ(m_opponents.GetAISpeedParameter(kNobody, 0), 0.9f) << "no place: the last entry";
}

// D has reliability 0 and is moved behind A whatever the draw, so slot 0 is A's and slot 1 is D's.
// The slot references stay usable because no further Simulate runs in this test.
TEST_F(OpponentsTest, SimulatedResultsGoIntoTheResultsRecord)
{
    const ZUN::CObjectId ids[] = {kA, kD};
    m_opponents.Simulate(11, kStage, kCategory, 0, 2, ids);
    const GameData::OpponentSlot& a = m_opponents.GetSlot(0);
    ASSERT_TRUE(a.Driver.IsEqual(kA));

    CAbsVehicleResults full;
    // A writable id is passed in; the last check of the test confirms that the call leaves it as
    // it was.
    ZUN::CObjectId who = kA;
    // With false the five times count as one lap: the first four are its splits, stored as both
    // current and best, and the fifth is the race time.
    m_opponents.ApplySimulatedResult(who, full, false, 0);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(full.fPartialLapTime[j], a.Times[j]);
        EXPECT_EQ(full.fBestPartialTime[j], a.Times[j]);
    }
    EXPECT_EQ(full.iLap, 1);
    EXPECT_EQ(full.fRaceTime, a.Times[4]);
    EXPECT_EQ(full.fBestLapBackup, a.Times[4]);
    EXPECT_TRUE(full.bFinish);

    CAbsVehicleResults partial;
    who = kD;
    // With true the times are stored as laps. Nine are asked for, but a slot holds five, so the
    // count stops at 5 and history entry 5 keeps its 0.
    m_opponents.ApplySimulatedResult(who, partial, true, 9);
    const GameData::OpponentSlot& d = m_opponents.GetSlot(1);
    EXPECT_EQ(partial.iLap, 5) << "no more laps than a place has times";
    EXPECT_EQ(partial.fLapTimeHistory[4], d.Times[4]);
    EXPECT_EQ(partial.fLapTimeHistory[5], 0.0f);
    EXPECT_EQ(partial.fBestLap, d.Times[0]);
    EXPECT_EQ(partial.fRaceTime, d.Times[4]);
    EXPECT_FALSE(partial.bFinish);

    CAbsVehicleResults untouched;
    // A value that could not come from a simulation, so any write to the record of a driver
    // without a slot would show.
    untouched.fRaceTime = 42.0f;
    who = kNobody;
    m_opponents.ApplySimulatedResult(who, untouched, false, 0);
    EXPECT_EQ(untouched.fRaceTime, 42.0f);
    EXPECT_TRUE(who.IsEqual(kNobody));
}

// Scaling works on one split for the whole field; fitting rebuilds the field around one driver's
// real time, using the ratio of the MinTimes of the places.
TEST_F(OpponentsTest, SuperSpecialStagesScaleASplitAndFitTheFieldToAParticipant)
{
    m_opponents.m_aGaps[0] = {1.0f, 1.0f};
    m_opponents.m_aGaps[1] = {1.2f, 1.2f};
    // At a gap of 1.5 this band gives 1.0 + 0.5 x 1.0 = 1.5, so split 2 of the second slot goes
    // from 180 x 1.2 = 216 to 324.
    m_opponents.m_aRubberbandSS[0] = {1.0f, 2.0f, 1.0f, 2.0f};
    const ZUN::CObjectId ids[] = {kA, kB};
    m_opponents.Simulate(2, kStage, kCategory, 0, 2, ids);
    float before = m_opponents.GetSlot(1).Times[2];
    m_opponents.ScaleStageSplit(2, 0, 1.5f);
    EXPECT_FLOAT_EQ(m_opponents.GetSlot(1).Times[2], before * 1.5f);

    // Either driver may have won the draw, so B's place is looked up; with two places the other
    // one is 1 - pb.
    int32_t pb = m_opponents.FindSlot(kB);
    m_opponents.FitSlotsToParticipant(0, 60.0f, kB);
    EXPECT_FLOAT_EQ(m_opponents.GetSlot(pb).Times[0], 60.0f);
    // The time a gap of 1.0 would stand for. If B is second, it is 60 / 1.2 = 50 and the other
    // driver gets 50; if B is first, it is 60 and the other gets 72.
    float c = 60.0f / m_opponents.m_aGaps[pb].MinTime;
    EXPECT_FLOAT_EQ(m_opponents.GetSlot(1 - pb).Times[0], m_opponents.m_aGaps[1 - pb].MinTime * c);
    float lap0 = m_opponents.GetSlot(1 - pb).Times[0];
    m_opponents.FitSlotsToParticipant(1, 120.0f, kB);
    // From the second lap on the other driver's time builds on his previous one: with B second it
    // is 50 + 1.0 x (120 / 1.2) = 150. The 120 passed in thus counts as the time of that lap
    // alone.
    EXPECT_FLOAT_EQ(m_opponents.GetSlot(1 - pb).Times[1], lap0 + m_opponents.m_aGaps[1 - pb].MinTime * (120.0f / m_opponents.m_aGaps[pb].MinTime));
}

TEST(OpponentsSample, TheSampleConfigurationFillsEveryTable)
{
    dbtest::ParseXmlText parse;
    // Makes its own opponents and parser object, as this test does not use the fixture.
    Opponents opponents;
    ZUN::TString error;
    // Relative to the tests' installation root, the whole disk.
    const std::string path = std::filesystem::weakly_canonical(std::filesystem::path(QEL_TEST_DATA) /
                                                               "../../../../sample/installation/files/Data/OpponentsConfig.xml")
                                 .string()
                                 .substr(1);
    ASSERT_TRUE(opponents.LoadFile(path.c_str(), &error)) << error;
    for (int32_t k = 0; k < Opponents::kSlotCount; ++k)
        EXPECT_LT(opponents.m_aGaps[k].MinTime, opponents.m_aGaps[k].MaxTime) << "place " << k;
    // Ranks start at 0, so a value above 0 shows that every position was filled by a correctly
    // named entry.
    for (int32_t i = 0; i < Opponents::kRankCount; ++i) EXPECT_GT(opponents.m_afSkillRankTable[i], 0.0f) << i;
    // The difficulties and both band tables have one entry per difficulty, so one loop covers
    // them. The strict comparisons also fail for a band whose values were all left at 0.
    for (int32_t i = 0; i < Opponents::kDifficultyCount; ++i) {
        EXPECT_NE(opponents.m_afDifficulties[i], 0.0f) << i;
        EXPECT_LT(opponents.m_aRubberbandRally[i].MinGap, opponents.m_aRubberbandRally[i].MaxGap) << i;
        EXPECT_LT(opponents.m_aRubberbandSS[i].MinMultiplier, opponents.m_aRubberbandSS[i].MaxMultiplier) << i;
    }
    ASSERT_EQ(opponents.m_aAISpeedPar.Count(), 3u);
    EXPECT_FLOAT_EQ(opponents.m_aAISpeedPar[2].Parameter, 0.9f);
}
