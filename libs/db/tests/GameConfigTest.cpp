// The game configuration: defaults that each load re-applies, sections named in any case,
// and the few rules of its sections (limits cut to 31, colours sized by their count, the
// overprint timings read only beside another child).
#include "libs/db/GameConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "DbTestSupport.h"
#include "libs/db/Queries.h"
#include "libs/db/RefusedValues.h"
#include "cmake/TestTempFolder.h"

namespace {

// Each test writes a small XML text to the temp folder, loads it into a DB::GameConfig and
// compares fields and look-ups with worked values. LoadConfig turns on the manager's parse option
// just for its own call, so a test calling config.Load directly needs its own ParseXmlText. It
// always writes the same file name, so a second call replaces the first text. Two tests load twice
// into one object, because what a load resets is part of what they check. Constructing a
// configuration makes it the current one, which free look-ups such as DB::GetPartyColorName then
// read.
bool LoadConfig(DB::GameConfig& config, const std::string& xml)
{
    dbtest::ParseXmlText parse;
    std::string path = dbtest::WriteText("GameConfig.xml", xml);
    return config.Load(path.c_str());
}

} // namespace

TEST(GameConfig, DefaultsAndTheCurrentConfiguration)
{
    // The current configuration is state of the whole process, so this check needs every
    // configuration of earlier tests to be gone. The inner block ends this one's lifetime before
    // the last check.
    EXPECT_EQ(DB::GameConfig::GetCurrent(), nullptr);
    {
        DB::GameConfig config;
        EXPECT_EQ(DB::GameConfig::GetCurrent(), &config);
        EXPECT_EQ(config.m_1stTipKnowledge, 20);
        EXPECT_FLOAT_EQ(config.m_Overprint.DifferenceMaxDelay, 10.0f);
        EXPECT_EQ(config.m_Overprint.TurboMaxAngle, 100);
        EXPECT_EQ(config.m_Overprint.SpeedBase.SignColor, 0xFF000000u);
        EXPECT_TRUE(config.m_Overprint.FlickerTimeDependsOnDamage);
        EXPECT_EQ(config.m_Overprint.FadingSpeed, 3000);
        ASSERT_EQ(config.m_aPartyColorNames.Count(), 1u);
        EXPECT_EQ(config.m_aPartyColorNames[0], "Default");
        EXPECT_EQ(config.m_uiNumberPlateMaxLength, 8u);
        EXPECT_FLOAT_EQ(config.GetStageLoadingProbability(0), 1.0f);
        // Addresses are compared, not values: an index past the table gives a reference to the one
        // shared empty id.
        EXPECT_EQ(&config.GetDamageMultiplierKey(0), &DB::GetSharedEmptyId());
        EXPECT_STREQ(DB::GetPartyColorName(0), "Default");
    }
    EXPECT_EQ(DB::GameConfig::GetCurrent(), nullptr) << "a configuration that goes is no longer current";
}

TEST(GameConfig, SectionsFollowTheirOwnRules)
{
    DB::GameConfig config;
    // The checks below rest on small details of this text: the lower-case section name, the <x/>
    // inside SpeedBase, colours on both sides of ColorsCount, and play times out of order. Tidying
    // any of them would drop a case.
    ASSERT_TRUE(LoadConfig(config, R"(<GameConfig>
      <teamcustomizationconfig><NumberPlateMaxLength>40</NumberPlateMaxLength><TeamNameMaxLength>12</TeamNameMaxLength>
      </teamcustomizationconfig>
      <OverprintConfig DifferenceMaxDelay="5.0" TurboMaxAngle="80">
        <CurveSignConfig ScaleFactor="2.0"><SpeedBase SpeedDiff="12" SignColor="1, 2, 3, 4"><x/></SpeedBase>
          <SpeedFaster SpeedDiff="30" SignColor="9, 9, 9, 9"/></CurveSignConfig>
        <ShortCircuitConfig AlphaDependsOnDamage="TRUE" StableTimeDependsOnDamage="yes" MinAlpha="7"/>
      </OverprintConfig>
      <PartyModeConfig><Color player="0" name="Early"/><ColorsCount>3</ColorsCount><Color player="1" name="Blue"/>
        <Color player="4" name="Outside"/><Color player="-1" name="Negative"/></PartyModeConfig>
      <LoadingConfig><PlayTimeThreshold PlayTime="600" StageLoadingProbability="0.25"/>
        <PlayTimeThreshold PlayTime="60" StageLoadingProbability="0.1"/>
        <PlayTimeThreshold PlayTime="600" StageLoadingProbability="0.5"/><Other PlayTime="5"/></LoadingConfig>
      <LoadingTipsConfig><ScrollingOffset>not numbers</ScrollingOffset><ScrollingSpeed/><TipsNumber>4</TipsNumber>
      </LoadingTipsConfig>
      <PhysicsConfig><HumanPath>Physics\Human</HumanPath><AIPath>Physics\AI</AIPath></PhysicsConfig>
      <Tips><m_2ndTipKnowledge>300</m_2ndTipKnowledge></Tips>
    </GameConfig>)"));
    EXPECT_EQ(config.m_uiNumberPlateMaxLength, 31u) << "a limit above 31 is cut";
    EXPECT_EQ(config.m_uiTeamNameMaxLength, 12u);
    // OverprintConfig holds just CurveSignConfig and ShortCircuitConfig, so its own attributes 5.0
    // and 80 are skipped and the defaults 10 and 100 stay. Both children are still read
    // themselves.
    EXPECT_FLOAT_EQ(config.m_Overprint.DifferenceMaxDelay, 10.0f) << "only the two named children: not read";
    EXPECT_EQ(config.m_Overprint.TurboMaxAngle, 100);
    // CurveSignConfig has no child beside its two signs, so ScaleFactor 2.0 is skipped. SpeedBase
    // is read because it contains <x/>; SpeedFaster is empty and keeps 0.
    EXPECT_FLOAT_EQ(config.m_Overprint.ScaleFactor, 1.0f) << "the same rule one level down";
    EXPECT_EQ(config.m_Overprint.SpeedBase.SpeedDiff, 12);
    EXPECT_EQ(config.m_Overprint.SpeedBase.SignColor, 0x01020304u) << "first number most significant";
    EXPECT_EQ(config.m_Overprint.SpeedFaster.SpeedDiff, 0) << "a sign without content is not read";
    EXPECT_TRUE(config.m_Overprint.AlphaDependsOnDamage);
    EXPECT_FALSE(config.m_Overprint.StableTimeDependsOnDamage) << "only \"true\" is true";
    EXPECT_EQ(config.m_Overprint.MinAlpha, 7);
    EXPECT_EQ(config.m_Overprint.MaxAlpha, 255);

    // The table has one slot more than the count, so indexes 0 to 3 exist. Player 4 and player -1
    // fall outside and are dropped without making it grow.
    ASSERT_EQ(config.m_aPartyColorNames.Count(), 4u) << "ColorsCount 3 gives four names";
    EXPECT_EQ(config.m_aPartyColorNames[0], "Default") << "names before the count are dropped";
    EXPECT_EQ(config.m_aPartyColorNames[1], "Blue");
    EXPECT_STREQ(DB::GetPartyColorName(1), "Blue");
    EXPECT_STREQ(DB::GetPartyColorName(7), "Default");

    // Three thresholds give two entries, sorted by play time: 60 with 0.1 and 600 with 0.5. A
    // look-up takes the first entry whose play time is above the one asked for: 0 finds 60, 60 is
    // no longer below 60 and finds 600, and 600 finds none, which gives 1.
    ASSERT_EQ(config.m_PlayTimeThresholds.Count(), 2u);
    EXPECT_FLOAT_EQ(config.GetStageLoadingProbability(0), 0.1f);
    EXPECT_FLOAT_EQ(config.GetStageLoadingProbability(60), 0.5f) << "the repeated play time took the second value";
    EXPECT_FLOAT_EQ(config.GetStageLoadingProbability(600), 1.0f);

    EXPECT_FLOAT_EQ(config.m_afScrollingOffset[0], 0.0f) << "an offset that is not two numbers is 0 0";
    // The element is present but empty, so the default speed stays.
    EXPECT_FLOAT_EQ(config.m_fScrollingSpeed, 2.0f);
    EXPECT_EQ(config.m_iTipsNumber, 4);
    ASSERT_NE(config.m_szHumanPath, nullptr);
    EXPECT_STREQ(config.m_szHumanPath, "Physics\\Human");
    // The field keeps eight bits, so 300 wraps to 44 instead of being limited to 255.
    EXPECT_EQ(config.m_2ndTipKnowledge, uint8_t(300 & 0xFF));

    // A second "ColorsCount" resets every name.
    ASSERT_TRUE(LoadConfig(config, "<GameConfig><PartyModeConfig><ColorsCount>1</ColorsCount><Color player=\"0\" "
                                   "name=\"Red\"/><ColorsCount/></PartyModeConfig></GameConfig>"));
    // The empty second ColorsCount keeps the count of 1, hence two names, but still resets them,
    // so "Red" is lost.
    ASSERT_EQ(config.m_aPartyColorNames.Count(), 2u);
    EXPECT_EQ(config.m_aPartyColorNames[0], "Default");
    EXPECT_EQ(config.m_szHumanPath, nullptr) << "each load releases the paths";
    EXPECT_EQ(config.m_2ndTipKnowledge, 40) << "each load re-applies the tips";
}

TEST(GameConfig, DamageMultipliersCarryMissingValuesAndEmptyOnReload)
{
    DB::GameConfig config;
    // An attribute left out takes the value of the entry before it, so the order of entries
    // matters: SOFT gives only its performance and inherits the rest from NORMAL. The element
    // named Other adds no entry, while the one without attributes does, which makes three.
    ASSERT_TRUE(LoadConfig(config, R"(<GameConfig><DamageMultipliers>
      <DamageMultiplier key="NORMAL" performance="1.0" graphical="0.5" impulse="0.25" wreck="2.0"/>
      <DamageMultiplier key="SOFT" performance="0.5"/><Other key="X"/><DamageMultiplier/>
    </DamageMultipliers></GameConfig>)"));
    ASSERT_EQ(config.m_aDamageMultipliers.Count(), 3u);
    EXPECT_FLOAT_EQ(config.m_aDamageMultipliers[1].performance, 0.5f);
    EXPECT_FLOAT_EQ(config.m_aDamageMultipliers[1].graphical, 0.5f) << "kept from the entry before";
    EXPECT_FLOAT_EQ(config.m_aDamageMultipliers[1].wreck, 2.0f);
    EXPECT_TRUE(config.GetDamageMultiplierKey(1).EqualsName("SOFT"));
    EXPECT_TRUE(config.GetDamageMultiplierKey(2).IsEqual(DB::GetSharedEmptyId())) << "no key: the empty id";
    EXPECT_EQ(&config.GetDamageMultiplierKey(3), &DB::GetSharedEmptyId());

    ASSERT_TRUE(LoadConfig(config, "<GameConfig><Tips/></GameConfig>"));
    EXPECT_EQ(config.m_aDamageMultipliers.Count(), 0u);

    dbtest::ParseXmlText parse;
    // A value no default has, so the check after the failed load can tell a reset from an
    // untouched field: Load restores the defaults even when it then returns false.
    config.m_Overprint.MinAlpha = 99;
    EXPECT_FALSE(config.Load((QelTest::TempFolder() + "NoSuchGameConfig.xml").c_str()));
    EXPECT_EQ(config.m_Overprint.MinAlpha, 0) << "a file that does not load leaves the defaults";
}

TEST(GameConfig, MultipliersTimingsAndProbabilitiesThatAreNotFiniteAreRefusedByKey)
{
    DB::GameConfig config;
    // Not passed to the load: it gathers the refusals reported while it is alive, so it must be
    // declared before LoadConfig runs.
    DB::RefusedValues refused;
    ASSERT_TRUE(LoadConfig(config, R"(<GameConfig><DamageMultipliers>
      <DamageMultiplier key="NORMAL" performance="1.0" graphical="0.5" impulse="0.25" wreck="2.0"/>
      <DamageMultiplier key="BROKEN" performance="nan" graphical="0.75" wreck="inf"/></DamageMultipliers>
      <OverprintConfig><ShortCircuitConfig FlickerTimeMultiplier="nan" StableTimeMultiplier="3"/></OverprintConfig>
      <LoadingConfig><PlayTimeThreshold PlayTime="60" StageLoadingProbability="-inf"/></LoadingConfig>
    </GameConfig>)"));
    // Refusal works on single attributes. BROKEN stays in the table and its valid graphical 0.75
    // is used, while performance and wreck carry over from NORMAL.
    ASSERT_EQ(config.m_aDamageMultipliers.Count(), 2u);
    EXPECT_FLOAT_EQ(config.m_aDamageMultipliers[1].performance, 1.0f) << "as if left out: the entry before's";
    EXPECT_FLOAT_EQ(config.m_aDamageMultipliers[1].graphical, 0.75f);
    EXPECT_FLOAT_EQ(config.m_aDamageMultipliers[1].wreck, 2.0f);
    // There is no earlier entry to inherit from here, so the refused timing falls back to its
    // default of 10, and its neighbour is still read.
    EXPECT_FLOAT_EQ(config.m_Overprint.FlickerTimeMultiplier, 10.0f);
    EXPECT_FLOAT_EQ(config.m_Overprint.StableTimeMultiplier, 3.0f);
    // The threshold at 60 stays in the table with probability 0. Had the whole entry been dropped,
    // the look-up would find none and give 1.
    EXPECT_FLOAT_EQ(config.GetStageLoadingProbability(0), 0.0f) << "as if left out: 0";

    // The entries come in document order. Each names its element, adds the key where there is one,
    // and quotes the text as written.
    const char* expected[] = {
        "DamageMultiplier \"BROKEN\": performance \"nan\" is not a finite number",
        "DamageMultiplier \"BROKEN\": wreck \"inf\" is not a finite number",
        "ShortCircuitConfig: FlickerTimeMultiplier \"nan\" is not a finite number",
        "PlayTimeThreshold: StageLoadingProbability \"-inf\" is not a finite number",
    };
    // Must stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(refused.GetEntries().Count(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(refused.GetEntries()[i], expected[i]);
}
