// The co-driver's damage reports: which crossings are reported, in which order they are
// handed out, and what the voice is asked to say.
#include "game/codriver/CodriverDamagesController.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/components/DamageComponent.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

namespace {

// The loader reads binary images only: the test data is turned into one first.
std::string SettingsImage()
{
    const std::string image = QelTest::TempFolder() + "codriverdamages_Settings";
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string. After a failure the function goes on, and the callers then
    // meet a missing or stale image.
    EXPECT_TRUE(GetXmlManager()->WriteImage(QEL_TEST_DATA "/CodriverDamageSettings.xml", (image + ".bml").c_str(), false, &error))
        << error;
    // Only the .bml file is written here, yet the name handed back ends in .xml: the component is
    // given the name of the text file and reads the image beside it.
    return image + ".xml";
}

struct Report {
    int32_t type;
    int32_t severity;
    bool operator==(const Report&) const = default;
};

// Empties the controller's stack, so the reports come out newest first and the next step of a test
// starts with none pending. Type and severity are copied before the next take, and a take from the
// empty stack must give null.
std::vector<Report> TakeAll(CodriverDamagesController& c)
{
    std::vector<Report> out;
    while (c.HasNotification()) {
        const auto* n = static_cast<const CodriverDamagesNotification*>(c.TakeNotification());
        EXPECT_EQ(n->GetKind(), CodriverNotification::kDamages);
        EXPECT_EQ(n->Flag, 1);
        out.push_back({n->Type, n->Severity});
    }
    EXPECT_EQ(c.TakeNotification(), nullptr);
    return out;
}

// Sets seven parts in one call, so a following check sees them all change together. Springs and
// Dampers form one group, which makes six groups from seven keys.
void SetAll(DamageComponent& d, float level)
{
    std::vector<std::pair<uint64_t, float>> levels;
    for (const char* key : {"Engine", "Radiator", "Brakes", "Steering", "Springs", "Dampers", "Gearbox"})
        levels.emplace_back(ZUN::Hash64(key), level);
    d.SetDamages(levels);
}

} // namespace

TEST(CodriverDamagesController, EachGroupSpeaksOncePerLevelCrossedUpwards)
{
    DamageComponent d;
    d.Init(SettingsImage().c_str());
    ASSERT_EQ(d.GetParts().Count(), 8u);
    CodriverDamagesController c(&d);
    using N = CodriverDamagesNotification;
    struct Step {
        const char* part;
        float level;
        std::vector<Report> reports; // newest first
    };
    // The rows pin down the two levels. A mean of 0.5 already gives the low report, while 0.6
    // gives no more than that, and 0.9 gives the high one. The order of the rows matters, since
    // each builds on the levels left by those before it: Dampers at 0.8 reaches a mean of 0.9 only
    // because Springs is still at 1.0.
    const Step steps[] = {
        {"Engine", 0.4f, {}},
        {"Engine", 0.95f, {{N::kEngine, N::kHigh}}},       // past both levels: the high one only
        {"Engine", 1.0f, {}},
        {"Brakes", 0.6f, {{N::kBrakes, N::kLow}}},
        {"Brakes", 0.95f, {{N::kBrakes, N::kHigh}}},
        {"Springs", 1.0f, {{N::kSuspension, N::kLow}}},    // the group's mean is 0.5
        {"Dampers", 0.8f, {{N::kSuspension, N::kHigh}}},   // and now 0.9
        {"Bumper", 1.0f, {}},                             // no group of the co-driver's
        {"Engine", 0.0f, {}},
        {"Engine", 0.9f, {{N::kEngine, N::kHigh}}},        // again, having gone down
    };
    for (const Step& s : steps) {
        // Changes one part and leaves the others as they were, then checks once, so the reports
        // taken belong to this step alone.
        d.SetDamages({{ZUN::Hash64(s.part), s.level}});
        c.CheckDamage();
        EXPECT_EQ(TakeAll(c), s.reports) << s.part << " at " << s.level;
    }
}

TEST(CodriverDamagesController, AllGroupsCrossingTogetherAlsoGiveTheGeneralReportNewestFirst)
{
    DamageComponent d;
    d.Init(SettingsImage().c_str());
    CodriverDamagesController c(&d);
    SetAll(d, 0.49f);
    c.CheckDamage();
    EXPECT_FALSE(c.HasNotification());
    SetAll(d, 0.51f);
    c.CheckDamage();
    using N = CodriverDamagesNotification;
    // The groups are posted from engine to gearbox and the general report last, so taking them
    // from the stack reads backwards. The general report is high although each group has only
    // crossed its low level. Seven reports fit in the stack of eight.
    const std::vector<Report> expected = {{N::kGeneral, N::kHigh}, {N::kGearbox, N::kLow},  {N::kSuspension, N::kLow},
                                          {N::kSteering, N::kLow}, {N::kBrakes, N::kLow},   {N::kCooling, N::kLow},
                                          {N::kEngine, N::kLow}};
    EXPECT_EQ(TakeAll(c), expected);

    // A restart forgets the levels seen: damage kept across it is reported again.
    SetAll(d, 0.52f);
    // 0.52 is still past the low level and short of the high one, so no new level is crossed and
    // nothing is said.
    c.CheckDamage();
    EXPECT_FALSE(c.HasNotification());
    c.Reset();
    c.CheckDamage();
    EXPECT_EQ(TakeAll(c).size(), 7u);
}

TEST(CodriverDamagesController, TheStackHoldsEightAndTheComponentCallsIt)
{
    CodriverDamagesController alone(nullptr);
    alone.CheckDamage();
    EXPECT_FALSE(alone.HasNotification()) << "no component, no reports";
    for (int i = 1; i <= 10; ++i) {
        CodriverDamagesNotification n;
        n.Type = i;
        n.Flag = 1;
        alone.PostNotification(n);
    }
    EXPECT_EQ(alone.GetPendingCount(), 8u) << "a full stack drops new reports";
    // Types 1 to 8 filled the stack and 9 and 10 were dropped, so the newest one kept is 8, not
    // 10.
    EXPECT_EQ(static_cast<CodriverDamagesNotification*>(alone.TakeNotification())->Type, 8);
    alone.PostNotification(CodriverNotification(CodriverNotification::kRace));
    EXPECT_EQ(alone.GetPendingCount(), 7u) << "a notice of another kind is not a damage report";
    alone.Reset();
    EXPECT_FALSE(alone.HasNotification());

    // Subscribed at construction: the component's collision report runs the check.
    DamageComponent d;
    d.Init(SettingsImage().c_str());
    CodriverDamagesController c(&d);
    d.SetDamages({{ZUN::Hash64("Radiator"), 0.7f}});
    c.OnCollisionDamage();
    ASSERT_EQ(c.GetPendingCount(), 1u);
    d.SetDamages({{ZUN::Hash64("Radiator"), 0.0f}});
    // Clears both the pending report and the level seen for the radiator, so the shared component
    // starts the next part undamaged.
    c.Reset();
    {
        CodriverDamagesController second(&d);
        // Both controllers are observers now and both run their check, but with no damage there is
        // nothing to report.
        d.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
        EXPECT_FALSE(second.HasNotification());
        d.SetDamages({{ZUN::Hash64("Gearbox"), 1.0f}});
        d.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
        EXPECT_EQ(second.GetPendingCount(), 1u);
        EXPECT_EQ(c.GetPendingCount(), 1u);
    }
    // The second controller left the component's observers with its end.
    d.GetObservers().NotifyAll(&DamageObserver::OnCollisionDamage);
    // Had the destroyed controller stayed in the list, this call would reach a dead object. The
    // count stays at 1 because the gearbox has not crossed a new level since the last check.
    EXPECT_EQ(c.GetPendingCount(), 1u);
}

TEST(CodriverDamagesNotification, FillsTheVoiceDamageBlockAndEmptiesTheOthers)
{
    using N = CodriverDamagesNotification;
    struct Case {
        int32_t type, severity;
        uint8_t flag;
        int32_t part, level;
        uint8_t generic;
    };
    // Valid copies the flag whatever the type. The last two rows lie outside the known types and
    // severities, one below and one above, and must give -1 for part and level instead of an index
    // past the voice's tables.
    const Case cases[] = {
        {N::kGeneral, N::kHigh, 1, -1, 1, 1},  {N::kEngine, N::kLow, 1, 0, 0, 0},   {N::kGearbox, N::kHigh, 1, 5, 1, 0},
        {N::kBrakes, N::kLow, 1, 2, 0, 0},     {N::kUnset, 0, 0, -1, -1, 0},        {8, 3, 1, -1, -1, 0},
    };
    for (const Case& c : cases) {
        N n;
        n.Type = c.type;
        n.Severity = c.severity;
        n.Flag = c.flag;
        VoiceDamageRequest block;
        n.FillRequest(block);
        EXPECT_EQ(block.Valid, c.flag) << c.type;
        EXPECT_EQ(block.Part, c.part) << c.type;
        EXPECT_EQ(block.Level, c.level) << c.type;
        EXPECT_EQ(block.Generic, c.generic) << c.type;
        n.EmptyDamageRequest(block);
        EXPECT_EQ(block.Part, -1);
        EXPECT_EQ(block.Valid, 0);
    }

    const N n;
    VoicePacenoteRequest notes;
    notes.NoteCount = 3;
    n.EmptyPacenoteRequest(notes);
    EXPECT_EQ(notes.NoteCount, 0);
    VoiceEventRequest split, race;
    // Both blocks start active and with a real id, so the checks below can only pass if emptying
    // overwrites the two fields.
    split.Active = race.Active = 1;
    split.Id = race.Id = ZUN::CObjectId("SPLIT_1");
    n.EmptySplitTimeRequest(split);
    n.EmptyRaceRequest(race);
    for (const VoiceEventRequest* e : {&split, &race}) {
        EXPECT_EQ(e->Active, 0);
        EXPECT_TRUE(e->Id.IsEqual(kInvalidVoiceRequestId));
    }
}
