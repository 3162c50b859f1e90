// The race options: start values, the changed mark, taking a game style, and the driving
// aids given to human and computer participants.
#include "game/gamedata/config/RaceOptions.h"

#include <gtest/gtest.h>

#include "GameDataTestSupport.h"
#include "libs/db/GameStyle.h"
#include "libs/physics/RealismSettings.h"

namespace {

// A database whose option record has the given largest brake assistance.
class WithMaxBrakeAssistance {
public:
    // The largest value is read from the database when the aids are filled in, so this object must
    // be alive during ToRealismSettings. The member is built before this body runs.
    explicit WithMaxBrakeAssistance(int32_t max) { db.Get().m_OptionDefaults.m_BrakeAssistance.MaxValue = max; }
    gamedatatest::TestDatabase db;
};

} // namespace

TEST(RaceOptions, ANewRecordIsUnchangedWithEveryAidOn)
{
    GameData::RaceOptions options;
    EXPECT_FALSE(options.IsChanged());
    // Looking to the apex starts off, unlike the help switches checked below.
    EXPECT_FALSE(options.GetLookToApex());
    EXPECT_EQ(options.m_iBrakeAssistance, 5);
    EXPECT_EQ(options.m_iRewindEffect, 2);
    EXPECT_TRUE(options.m_bBrakeHelp && options.m_bTractionHelp && options.m_bESC && options.m_bAutomaticTransmission);
    EXPECT_EQ(options.m_oDrivingStyle, ZUN::CObjectId());
    // The number of reflected properties is pinned, so adding or removing one means changing this
    // line.
    ASSERT_EQ(GameData::RaceOptions::GetMetaClass()->GetPropertyCount(), 10);
}

TEST(RaceOptions, TheChangedMarkFollowsRealChanges)
{
    GameData::RaceOptions options;
    // 5 and the empty id are the values a new record starts with. The setters compare before they
    // write, so setting the same value again leaves the record unchanged.
    options.SetBrakeAssistance(5);
    options.SetDamageMultiplier(ZUN::CObjectId());
    EXPECT_FALSE(options.IsChanged());
    options.SetDamageMultiplier(ZUN::CObjectId("DAMAGE_LOW"));
    EXPECT_TRUE(options.IsChanged());
    // The mark is taken off first; otherwise the last check could not tell whether clearing the
    // helps had set it.
    options.ClearChanged();
    EXPECT_FALSE(options.ClearBrakeAndTractionHelp());
    EXPECT_FALSE(options.m_bBrakeHelp);
    EXPECT_FALSE(options.GetTractionHelp());
    EXPECT_FALSE(options.IsChanged()) << "clearing the helps leaves the mark alone";
}

TEST(RaceOptions, AGameStyleGivesEverySetting)
{
    // The aids get values opposite to, or different from, those of a new record, so a setting that
    // is not taken over keeps its start value and fails its check.
    DB::GameStyle style;
    style.m_oId = ZUN::CObjectId("STYLE_EXPERT");
    style.m_iBrakeAssistance = 0;
    style.m_bBrakeHelp = false;
    style.m_bTractionHelp = false;
    style.m_bESC = false;
    style.m_iRewindEffect = 0;
    style.m_bAutomaticTransmission = false;
    style.m_iOpponentsLevel = 3;
    style.m_oDamageMultiplier = ZUN::CObjectId("DAMAGE_NORMAL");
    style.m_bLookToApex = true;
    GameData::RaceOptions options;
    options.SetFromGameStyle(style);
    EXPECT_TRUE(options.IsChanged());
    EXPECT_TRUE(options.m_oDrivingStyle.EqualsName("STYLE_EXPERT"));
    EXPECT_EQ(options.m_iBrakeAssistance, 0);
    EXPECT_FALSE(options.m_bBrakeHelp);
    EXPECT_FALSE(options.m_bTractionHelp);
    EXPECT_FALSE(options.m_bESC);
    EXPECT_EQ(options.m_iRewindEffect, 0);
    EXPECT_FALSE(options.m_bAutomaticTransmission);
    EXPECT_EQ(options.m_iOpponentsLevel, 3);
    EXPECT_TRUE(options.m_oDamageMultiplier.EqualsName("DAMAGE_NORMAL"));
    EXPECT_TRUE(options.GetLookToApex());
}

TEST(RaceOptions, HumanAidsFollowTheOptions)
{
    WithMaxBrakeAssistance db(10);
    GameData::RaceOptions options;
    options.SetBrakeHelp(true);
    options.SetESC(false);
    options.SetAutomaticTransmission(false);
    options.SetBrakeAssistance(4);
    Physics::RealismSettings aids;
    // Two fields start out true although false is expected, to show that the call writes them and
    // does not merely leave them alone.
    aids.bTireDecay = true;
    aids.m_firstFlag = true;
    options.ToRealismSettings(aids);

    // The table copies the flags when it is built, so it has to stand after ToRealismSettings.
    // bBrakeHelp is expected off even though the option was switched on.
    const struct {
        const char* name;
        bool value;
        bool expected;
    } flags[] = {
        {"bAutoTransmission", aids.bAutoTransmission, false},   {"bBrakeHelp", aids.bBrakeHelp, false},
        {"bJoinBrake", aids.bJoinBrake, false},                 {"bAutoRider", aids.bAutoRider, false},
        {"bSteeringAssistance", aids.bSteeringAssistance, false}, {"bTireDecay", aids.bTireDecay, false},
        {"bStartHelp", aids.bStartHelp, false},                 {"bBoxHelp", aids.bBoxHelp, false},
        {"bOutOfTrackHelp", aids.bOutOfTrackHelp, false},       {"bBlockedWithRedLight", aids.bBlockedWithRedLight, true},
        {"bAntilockBrakingSystem", aids.bAntilockBrakingSystem, true},
        {"bElectronicStabilityControl", aids.bElectronicStabilityControl, false},
        {"flag bit 0", aids.m_firstFlag, false},                 {"flag bit 1", aids.m_secondFlag, true},
    };
    for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
    // Traction control is off for a human even though the traction help of a new record is on.
    EXPECT_EQ(aids.eTractionControl, Physics::EXR_TRACTION_CTRL_OFF);
    // The share is the setting divided by the database's largest value: 4 / 10 = 0.4.
    EXPECT_FLOAT_EQ(aids.fAutoBrake, 0.4f);
}

TEST(RaceOptions, WithoutALargestBrakeAssistanceTheBrakeShareIsZero)
{
    // A largest value of 0 would mean dividing the start setting 5 by zero; the expected answer is
    // no brake share at all.
    WithMaxBrakeAssistance db(0);
    GameData::RaceOptions options;
    Physics::RealismSettings aids;
    // The earlier value shows that the share is really written as 0 and not just skipped.
    aids.fAutoBrake = 0.7f;
    options.ToRealismSettings(aids);
    EXPECT_EQ(aids.fAutoBrake, 0.0f);
}

TEST(RaceOptions, ComputerAidsIgnoreTheOptions)
{
    Physics::RealismSettings aids;
    aids.fAutoBrake = 0.5f;
    aids.bBrakeHelp = true;
    aids.m_firstFlag = true;
    aids.m_secondFlag = true;
    // The call is static and takes no options, so no player's setting can reach it. The fields set
    // above must be overwritten.
    GameData::RaceOptions::ToAIRealismSettings(aids);
    EXPECT_TRUE(aids.bAutoTransmission);
    EXPECT_FALSE(aids.bBrakeHelp || aids.bJoinBrake || aids.bAutoRider || aids.bSteeringAssistance);
    EXPECT_EQ(aids.fAutoBrake, 0.0f);
    EXPECT_EQ(aids.eTractionControl, Physics::EXR_TRACTION_CTRL_FULL);
    // Computer participants get tire decay, automatic transmission and full traction control,
    // where the human aids tested above have them off.
    EXPECT_TRUE(aids.bTireDecay);
    EXPECT_TRUE(aids.bBlockedWithRedLight);
    EXPECT_FALSE(aids.bStartHelp || aids.bBoxHelp || aids.bOutOfTrackHelp);
    EXPECT_TRUE(aids.bAntilockBrakingSystem && aids.bElectronicStabilityControl);
    EXPECT_FALSE(aids.m_firstFlag || aids.m_secondFlag);
}

TEST(RaceOptions, TheBrakeShareReachesTheAidWithinNoneToFull)
{
    // Expected shares stay within 0 and 1. 25 of 10 would be 2.5 and is held at 1; a setting of -1
    // counts as full, not as none. A negative largest value gives 0 even where the division would
    // not: -5 of -10 would be 0.5.
    const struct {
        int32_t max;
        int32_t setting;
        float share;
    } cases[] = {
        {10, 10, 1.0f}, {10, 0, 0.0f}, {10, 25, 1.0f}, {10, -1, 1.0f}, {-10, 5, 0.0f}, {-10, -5, 0.0f}, {4, 1, 0.25f},
    };
    for (const auto& c : cases) {
        // Each case gets its own database, which goes at the end of the pass, so no largest value
        // carries over to the next.
        WithMaxBrakeAssistance db(c.max);
        GameData::RaceOptions options;
        options.SetBrakeAssistance(c.setting);
        Physics::RealismSettings aids;
        options.ToRealismSettings(aids);
        // Exact comparison works because 0, 0.25 and 1 have exact float values; a case such as 4
        // of 10 would need a tolerance.
        EXPECT_EQ(aids.fAutoBrake, c.share) << c.setting << " of " << c.max;
    }
}
