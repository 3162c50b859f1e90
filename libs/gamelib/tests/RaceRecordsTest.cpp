// Defaults, reflection and wreck bookkeeping of the race's settings and participant records.
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/genericlib/MetadataClass.h"

namespace RaceTest {

// A fresh settings object is checked field by field because callers that set nothing race on these
// values; the two time limits use -1 as their default, while BestLapTime starts at 0.
TEST(RaceRecords, DefaultSettingsHaveNoLimitNoExtraTimeAndCollisions)
{
    CAbsRaceSettings s;
    EXPECT_EQ(s.MaxRaceTime, -1.0f);
    EXPECT_EQ(s.MaxRaceExtraTime, -1.0f);
    EXPECT_EQ(s.BestLapTime, 0.0f);
    EXPECT_TRUE(s.AllowVehicleCollision);
    EXPECT_TRUE(s.ShowPhantoms);
    EXPECT_TRUE(s.Weather.EqualsName("Sunny"));
    EXPECT_TRUE(s.Track.IsEmpty());
    EXPECT_EQ(s.DamageMultiplier, 1.0f);
    EXPECT_EQ(s.eStartType, CAbsRaceSettings::ENone);
}

// Pins the property count and the two end names of each reflected class. Adding or removing a
// member changes the count, and a new last member changes the final name too, so the table has to
// follow such an edit. A swap between two middle members would go unnoticed here.
TEST(RaceRecords, ReflectedMembersAreTheKeysInOrder)
{
    struct Case {
        const char* className;
        int count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"RaceSettings", 36, "GameMode", "AutoOptimizeMainSpline"},
        {"CAbsVehicleResults", 41, "iLap", "eWreckReason"},
        {"CVehicleCfg", 9, "DriverName", "RealismSettings"},
    };
    for (const Case& c : cases) {
        const ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass(c.className);
        ASSERT_NE(cls, nullptr) << c.className;
        // This has to stop the test on a mismatch, since c.count - 1 is used as an index just
        // below.
        ASSERT_EQ(cls->GetPropertyCount(), c.count) << c.className;
        EXPECT_STREQ(cls->GetPropertyAt(0)->szName, c.first);
        EXPECT_STREQ(cls->GetPropertyAt(c.count - 1)->szName, c.last);
    }
    const ZUN::Metadata::Class* settings = ZUN::Metadata::FindClass("RaceSettings");
    CAbsRaceSettings s;
    // Enum properties are set by item name, so renaming an item of eStartType would break text
    // that uses it.
    EXPECT_TRUE(settings->FindProperty("EStartType")->SetFromText(&s, 0, "ERunning"));
    EXPECT_EQ(s.eStartType, CAbsRaceSettings::ERunning);
}

// "RaceType" is named by the race configurations' items; a repeated name writes as the
// first item of its value.
TEST(RaceRecords, RaceTypeReadsAndWritesTheRaceKindItems)
{
    const ZUN::Metadata::Property* raceType = ZUN::Metadata::FindClass("RaceSettings")->FindProperty("RaceType");
    ASSERT_NE(raceType, nullptr);
    struct Case {
        const char* text;
        int32_t value;
        const char* written;
    };
    const Case cases[] = {
        {"EOnlineQuickRace", 18, "EOnlineQuickRace"}, {"EInstantRace", 34, "EInstantRace"},
        {"ETimeAttack", 1, "ETimeAttack"},           {"EOnlineQualification", 24, "EOnlineQualification"},
        {"EStandard", 0, "EStandard"},
    };
    for (const Case& c : cases) {
        CAbsRaceSettings s;
        // Starting from EChallenge instead of the default shows that the value was written by
        // SetFromText, which matters most for EStandard, whose value is 0.
        s.RaceType = EChallenge;
        EXPECT_TRUE(raceType->SetFromText(&s, 0, c.text)) << c.text;
        EXPECT_EQ(int32_t(s.RaceType), c.value) << c.text;
        EXPECT_STREQ(raceType->GetText(&s).c_str(), c.written);
    }
    // The race's timing rules read the same word: a time attack is timed by laps.
    CAbsRaceSettings timeAttack;
    raceType->SetFromText(&timeAttack, 0, "EOnlineTimeAttack");
    EXPECT_TRUE(timeAttack.IsLapRace());
    CAbsRaceSettings unknown;
    // A preset value is needed to tell "left alone" from "reset" after the failed lookup of
    // "Rally".
    unknown.RaceType = EQuickRace;
    raceType->SetFromText(&unknown, 0, "Rally");
    EXPECT_EQ(unknown.RaceType, EQuickRace) << "an unknown name changes nothing";
}

// After Clear the reason reads EXR_WR_RIDER_INJURED although nothing is wrecked, so bWreck must be
// consulted before eWreckReason. Only ClearWreck sets the reason to EXR_WR_INVALID.
TEST(RaceRecords, ClearedResultsAreNotWreckedAndClearWreckMarksInvalid)
{
    CAbsVehicleResults r;
    r.bWreck = true;
    r.fBestLap = 12.0f;
    r.Clear();
    EXPECT_FALSE(r.bWreck);
    EXPECT_EQ(r.eWreckReason, EXR_WR_RIDER_INJURED);
    EXPECT_EQ(r.fBestLap, 0.0f);
    r.ClearWreck();
    EXPECT_EQ(r.eWreckReason, EXR_WR_INVALID);

    struct Case {
        float time, valid;
    };
    // Zero, negative times and 3600 seconds all come back as -1, while 12.5 is returned unchanged.
    for (const Case& c : {Case{0.0f, -1.0f}, Case{12.5f, 12.5f}, Case{3600.0f, -1.0f}, Case{-3.0f, -1.0f}}) {
        r.fRaceTime = c.time;
        EXPECT_EQ(r.GetValidRaceTime(), c.valid) << c.time;
    }
}

// SetWreck finds the race through the global CurrentRace, so the same call is silent or reported
// depending on that pointer.
TEST(RaceRecords, WreckTellsTheCurrentRaceWhenAsked)
{
    TestRace race;
    EventLog log;
    race.AddObserver(&log);
    CAbsVehicleResults r;
    EXPECT_EQ(r.SetWreck(true, 1), 1) << "no current race: nothing to tell";
    EXPECT_TRUE(log.events.empty());
    CurrentRace = &race;
    r.SetWreck(true, 1);
    r.SetWreck(true, 0);
    // The flag is still true after this call, and the three calls together log just two events,
    // 238 and then 239.
    r.SetWreck(false, 1);
    // The global must be reset before the local race goes out of scope, or it would dangle into
    // later tests.
    CurrentRace = nullptr;
    EXPECT_EQ(log.Codes(), (std::vector<int>{238, 239}));
    EXPECT_TRUE(r.bWreck);
    EXPECT_EQ(r.eWreckReason, EXR_WR_BIKE_DAMAGED);
    race.RemoveObserver(&log);
}

TEST(RaceRecords, ParticipantConfigurationStartsEmptyAndSettingsHoldAtMost21)
{
    CVehicleCfg cfg;
    EXPECT_TRUE(cfg.CodriverIsMan);
    EXPECT_EQ(cfg.Flags, 0);
    EXPECT_TRUE(cfg.GetPilot()->IsEmpty());
    EXPECT_EQ(cfg.ParticipantHash.GetCustomGuid(), 0u);
    cfg.AddCustomText(ZUN::CObjectId("Rank"), u"12");
    // The lookup uses a newly built id, so entries match by the id's value and not by object
    // identity.
    ASSERT_NE(cfg.FindCustomText(ZUN::CObjectId("Rank")), nullptr);
    EXPECT_EQ(*cfg.FindCustomText(ZUN::CObjectId("Rank")), u"12");

    CAbsRaceSettings s;
    for (int i = 0; i < kMaxRaceVehicles; ++i) ASSERT_NE(s.AddParticipant(), nullptr);
    // One participant past kMaxRaceVehicles yields nullptr, so callers must check the result
    // before filling it in.
    EXPECT_EQ(s.AddParticipant(), nullptr);
}

} // namespace RaceTest
