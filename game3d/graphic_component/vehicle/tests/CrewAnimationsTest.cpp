// The crew's animations: the list sorted into categories, the driver's steering, lean,
// handbrake and gears, the co-driver's lean and pace notes, and the reactions both share
// (crash, bump, end of stage), played on the crew component's animator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/codriver/CodriverComponent.h"
#include "game/codriver/CodriverNotification.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/CrewCodriverBehaviour.h"
#include "game3d/graphic_component/vehicle/CrewDriverBehaviour.h"
#include "game3d/graphic_component/vehicle/GraphicComponentAnimated.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Hash.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

using namespace GCLib;

namespace {

// One row of an animation list: the name finds the animation in the world, the tag chooses its
// category, and delta says whether the animation is marked as a delta animation.
struct ListEntry {
    const char* name;
    const char* tag;
    bool delta;
};

// Reaches the co-driver's collision listener as the vehicle's publisher would.
struct ListenedCodriver : CrewCodriverBehaviour {
    // Builds a report holding just a tag and gives it straight to the listener, so a test can make
    // a collision without running the physics. The listener keeps the tag as its value.
    void Collide(int32_t tag)
    {
        Physics::CollisionReport report;
        report.tag = tag;
        m_Collision.OnCollision(report);
    }
    int32_t CollisionValue() const { return m_Collision.Value; }
};

class Crew : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZUN::IFileSystem::MountDefaultFileSystem();
        // The XML manager is shared by the whole process, so its options are saved here and put
        // back in TearDown; otherwise the parsing mode set next would leak into other tests.
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        world = MemNew<ZUN::CWorld>();
        animator = new ZUN::CAnimator();
        // The animator joins the world before Build, which receives the world alone; the crew
        // behaviours later find this animator through the component.
        world->GetAnimatorManager().Add(animator.Get());
        component.Build(nullptr, world.Get());
    }
    void TearDown() override
    {
        // Building with null detaches the component from its world before the fixture's own
        // references are released.
        component.Build(nullptr, nullptr);
        GetXmlManager()->SetOptions(options);
    }
    // An animation of the world playing from `start` to `end`.
    ZUN::CAnimation* Clip(const char* name, float start, float end)
    {
        ZUN::TRef<ZUN::CAnimation> clip(new ZUN::CAnimation(end));
        clip->SetTimeRange(start, end);
        // Animations are looked up by the hash of their name, so the same text must be used here
        // and in the list. Two clips with one name would share an id.
        clip->SetId(ZUN::Hash64(name));
        world->GetAnimationManager().Add(clip.Get());
        return clip.Get();
    }
    std::string WriteList(const std::vector<ListEntry>& entries, const char* file = "CrewList.xml")
    {
        // Names and tags are written without escaping, so they must not contain quotes, ampersands
        // or angle brackets.
        std::string xml = "<?xml version=\"1.0\"?>\n<EntryList>\n";
        for (const ListEntry& e : entries)
            xml += std::string("  <m_oAnimationInfoList m_szName=\"") + e.name + "\" m_szAnimationTag=\"" + e.tag +
                   "\" m_bDeltaAnimation=\"" + (e.delta ? "true" : "false") + "\"/>\n";
        xml += "</EntryList>\n";
        return WriteText(xml, file);
    }
    std::string WriteText(const std::string& text, const char* file)
    {
        const std::string path = QelTest::TempFolder() + file;
        // Binary mode keeps the text's line ends as they are. The stream closes when the function
        // returns, so the file is complete before a crew loads it.
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), std::streamsize(text.size()));
        return path;
    }
    void Start(CrewAnimationsBehaviour& crew, const std::vector<ListEntry>& entries)
    {
        // The list goes to the default file name, so a second Start in the same test overwrites
        // the first list.
        crew.SetAnimationsFile(WriteList(entries).c_str());
        // A failed ASSERT leaves this helper only; the calling test would carry on with a crew
        // that is not set up.
        ASSERT_TRUE(crew.Initialize(&component)) << crew.GetLoadError();
    }
    // Held time of the clip on the animator, or -1 when the animator does not hold it.
    float TimeOf(const ZUN::CAnimation* clip) const
    {
        // The difference between 0 and -1 matters in the tests below: 0 means that the clip is
        // held but has not started, -1 that it has been taken off.
        const int at = animator->FindAnimation(clip);
        return at < 0 ? -1.0f : animator->GetAnimTime(at);
    }
    float BlendOf(const ZUN::CAnimation* clip) const
    {
        const int at = animator->FindAnimation(clip);
        return at < 0 ? -1.0f : animator->GetAnimBlendingFactor(at);
    }
    // A crew input of a car standing straight in neutral, frames dt apart.
    static void Prime(CockpitBehaviourInput& in, float dt)
    {
        in.m_fTime2 = dt;
        in.Gear = 0;
        in.SteeringAngle = 0.0f;
        // With a full lock of 1 the steering angle is also the share of the lock, so tests can
        // write shares directly.
        in.MaxSteeringAngle = 1.0f;
    }

    uint32_t options = 0;
    ZUN::TRef<ZUN::CWorld> world;
    ZUN::TRef<ZUN::CAnimator> animator;
    GraphicComponentAnimated component;
};

TEST_F(Crew, BothCrewMembersAreMadeByTheirClassIds)
{
    // The ids are literal numbers, so a changed class id fails here. The two casts below check
    // that an id makes its own crew member and not the other one.
    const struct {
        uint32_t id;
        bool driver;
    } cases[] = {{0xB6312F3Fu, true}, {0x874731CAu, false}};
    for (const auto& c : cases) {
        GraphicBehaviourInterface* made = CreateBehaviour(c.id);
        ASSERT_NE(made, nullptr) << std::hex << c.id;
        EXPECT_EQ(made->GetClassId(), c.id);
        EXPECT_EQ(dynamic_cast<CrewDriverBehaviour*>(made) != nullptr, c.driver);
        EXPECT_EQ(dynamic_cast<CrewCodriverBehaviour*>(made) != nullptr, !c.driver);
        EXPECT_STREQ(static_cast<CrewAnimationsBehaviour*>(made)->GetAnimationsFile(), "") << "empty until set up";
        MemDeleteObject(made);
    }
}

TEST_F(Crew, TheListIsSortedIntoCategoriesOncePerAnimationAndTag)
{
    ZUN::CAnimation* crash = Clip("Crash1", 0, 1);
    ZUN::CAnimation* note = Clip("Note1", 0, 1);
    ZUN::CAnimation* lean = Clip("Lean", 0, 1);
    ZUN::CAnimation* wave = Clip("Wave", 0, 1);
    ZUN::CAnimation* stray = Clip("Stray", 0, 1);
    animator->AddAnimation(stray); // cleared when the slots are built
    CrewDriverBehaviour driver;
    Start(driver, {{"Crash1", "Crash", false},
                   {"Crash1", "Crash", false},
                   {"Missing", "Bump", false},
                   {"Wave", "Wave", false},
                   {"Note1", "", false},
                   {"Lean", "BodyLeft", true}});
    // The twice-listed crash is one record; the missing animation none; the unknown tag a
    // record without a slot.
    ASSERT_EQ(driver.GetRecordCount(), 4u);
    // The six entries give records in list order: 0 the crash, 1 the wave, 2 the note and 3 the
    // lean. The repeated crash and the missing animation take no index.
    EXPECT_EQ(driver.GetRecord(0).categoryId, ZUN::Hash64("Crash"));
    EXPECT_EQ(driver.GetRecord(1).animation.Get(), wave);
    // An empty tag is a category of its own and gets a slot, unlike the unknown tag "Wave", whose
    // record stays without one.
    EXPECT_EQ(driver.GetRecord(2).categoryId, ZUN::Hash64(""));
    // Adding up the slots of all the categories also catches an animation filed under a second
    // category, which the three single checks below would miss.
    size_t slots = 0;
    for (int k = 0; k < CrewAnimationsBehaviour::kCategoryCount; ++k)
        slots += driver.GetSlotCount(CrewAnimationsBehaviour::Category(k));
    EXPECT_EQ(slots, 3u);
    ASSERT_EQ(driver.GetSlotCount(CrewAnimationsBehaviour::kCrash), 1u);
    ASSERT_EQ(driver.GetSlotCount(CrewAnimationsBehaviour::kUntagged), 1u);
    ASSERT_EQ(driver.GetSlotCount(CrewAnimationsBehaviour::kBodyLeft), 1u);
    EXPECT_EQ(driver.GetSlot(CrewAnimationsBehaviour::kUntagged, 0)->animation, note);
    EXPECT_TRUE(lean->IsDeltaAnimation());
    EXPECT_FALSE(crash->IsDeltaAnimation());
    EXPECT_EQ(driver.GetAnimator(), animator.Get());
    // Built slots hold their animations; the reset at start-up takes the delta one out.
    EXPECT_EQ(TimeOf(crash), 0.0f);
    EXPECT_EQ(TimeOf(note), 0.0f);
    EXPECT_EQ(TimeOf(lean), -1.0f);
    EXPECT_EQ(TimeOf(stray), -1.0f);
    // Only the crash and the note remain: the lean was taken out by the reset, the stray cleared,
    // and the wave never added because it has no slot.
    EXPECT_EQ(animator->GetAnimationsNumber(), 2);
    // Loading again keeps what was loaded.
    EXPECT_TRUE(driver.LoadAnimations());
    EXPECT_EQ(driver.GetRecordCount(), 4u);
}

TEST_F(Crew, AListThatCannotBeLoadedFailsTheSetUpAndLeavesTheCrewStill)
{
    // The clip exists in the world, so the refusals below come from the lists and not from a
    // missing animation.
    Clip("Crash1", 0, 1);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"no file named", ""},
        {"missing file", QelTest::TempFolder() + "NoSuchList.xml"},
        {"a value refused",
         WriteText("<EntryList><m_oAnimationInfoList m_szName=\"Crash1\" m_szAnimationTag=\"Crash\" "
                   "m_bDeltaAnimation=\"maybe\"/></EntryList>",
                   "BadList.xml")},
    };
    for (const auto& c : cases) {
        ListenedCodriver codriver;
        codriver.SetAnimationsFile(c.path.c_str());
        EXPECT_FALSE(codriver.Initialize(&component)) << c.what;
        EXPECT_FALSE(codriver.GetLoadError().empty()) << c.what;
        EXPECT_FALSE(codriver.AreSlotsBuilt()) << c.what;
        EXPECT_EQ(codriver.GetRecordCount(), 0u) << c.what;
        // A collision still reaches a crew whose set-up failed. The update after it must start
        // nothing and leave the animator's update count at zero.
        codriver.Collide(1);
        CockpitBehaviourInput in;
    Prime(in, 0.1f);
        codriver.Update(&in);
        EXPECT_EQ(animator->GetManualUpdateCount(), 0u) << c.what;
    }
    // A crew component without an animator cannot play anything either.
    component.Build(nullptr, nullptr);
    CrewDriverBehaviour driver;
    // This list is valid and its clip exists, so the refusal comes from the component having no
    // animator.
    driver.SetAnimationsFile(WriteList({{"Crash1", "Crash", false}}).c_str());
    EXPECT_FALSE(driver.Initialize(&component));
}

TEST_F(Crew, TheHandbrakeHoldsHalfWayAndPlaysTheSecondHalfWhenReleased)
{
    ZUN::CAnimation* pull = Clip("Pull", 0, 1);
    CrewDriverBehaviour driver;
    Start(driver, {{"Pull", "Handbrake", false}});
    CockpitBehaviourInput in;
    Prime(in, 0.2f);
    in.Handbrake = true;
    // The clip lasts 1 and is held at 0.5. At 0.4 it is still short of the half, so the third
    // frame steps on to 0.6; the fourth finds it past the half and sets it back to 0.5, where it
    // stays while the handbrake is pulled.
    const float held[] = {0.2f, 0.4f, 0.6f, 0.5f, 0.5f};
    for (float expected : held) {
        driver.Update(&in);
        EXPECT_NEAR(TimeOf(pull), expected, 1e-5f);
        EXPECT_TRUE(driver.IsHandbrakePlaying());
    }
    // From the hold at 0.5 the release plays on to 0.7 and 0.9. The next step of 0.2 would pass
    // the end at 1, so the clip is taken off.
    in.Handbrake = false;
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(pull), 0.7f, 1e-5f);
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(pull), 0.9f, 1e-5f);
    driver.Update(&in);
    EXPECT_EQ(TimeOf(pull), -1.0f) << "played to its end and taken off";
    EXPECT_FALSE(driver.IsHandbrakePlaying());
    // Five frames held and three released make eight: a crew update advances the animator once,
    // whether the clip is being held or played.
    EXPECT_EQ(animator->GetManualUpdateCount(), 8u);
}

TEST_F(Crew, StrongSteeringCancelsTheHandbrake)
{
    // The angles lie on both sides of a limit between 0.04 and 0.06, with either sign, so a
    // comparison that forgets the absolute value fails.
    const struct {
        float steering;
        bool keeps;
    } cases[] = {{0.04f, true}, {-0.04f, true}, {0.06f, false}, {-0.06f, false}};
    for (const auto& c : cases) {
        ZUN::CAnimation* pull = Clip("Pull", 0, 1);
        CrewDriverBehaviour driver;
        Start(driver, {{"Pull", "Handbrake", false}});
        CockpitBehaviourInput in;
    Prime(in, 0.1f);
        in.Handbrake = true;
        driver.Update(&in);
        ASSERT_TRUE(driver.IsHandbrakePlaying());
        in.SteeringAngle = c.steering;
        driver.Update(&in);
        EXPECT_EQ(driver.IsHandbrakePlaying(), c.keeps) << c.steering;
        EXPECT_EQ(TimeOf(pull) >= 0.0f, c.keeps) << c.steering;
        // The next pass adds a new clip under the same id, so this one has to go or the lookup
        // could find the old clip.
        world->GetAnimationManager().Remove(pull);
    }
}

TEST_F(Crew, TheWheelTurnsToTheSteeringAngleWithTheSideBlendedIn)
{
    // The two clips start at different times, which tells a clip's start plus its share of the
    // length from the share alone.
    ZUN::CAnimation* left = Clip("WheelLeft", 0, 2);
    ZUN::CAnimation* right = Clip("WheelRight", 1, 3);
    CrewDriverBehaviour driver;
    Start(driver, {{"WheelLeft", "SteeringLeft", false}, {"WheelRight", "SteeringRight", true}});
    CockpitBehaviourInput in;
    Prime(in, 0.1f);
    in.MaxSteeringAngle = 0.5f;
    // Half of the lock of 0.5 to the left: the left clip stands at 0 + 0.5 * 2 = 1.
    in.SteeringAngle = -0.25f;
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(left), 1.0f, 1e-5f);
    EXPECT_EQ(BlendOf(left), 1.0f);
    EXPECT_EQ(TimeOf(right), -1.0f) << "a delta animation of the other side is taken off";
    // A quarter of the lock to the right: the right clip stands at 1 + 0.25 * 2 = 1.5, and the
    // left one also moves, to 0.25 * 2 = 0.5, although its blend is 0.
    in.SteeringAngle = 0.125f;
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(left), 0.5f, 1e-5f);
    EXPECT_EQ(BlendOf(left), 0.0f) << "a full animation stays, blended out";
    EXPECT_NEAR(TimeOf(right), 1.5f, 1e-5f);
    EXPECT_EQ(BlendOf(right), 1.0f);
    // The angle is four times the lock; the share is limited to 1, which gives the clip's end at 1
    // + 2 = 3.
    in.SteeringAngle = 2.0f;
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(right), 3.0f, 1e-5f) << "clamped at full lock";
    // Without a steering range the wheel stays straight.
    in.MaxSteeringAngle = 0.0f;
    // The angle is still 2 while the range is 0, so the share must be set to zero without
    // dividing. The clip then stands at its start, which is 1 and not 0.
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(right), 1.0f, 1e-5f);
}

TEST_F(Crew, AGearChangeDuringAGearAnimationIsNoticedAfterItEnds)
{
    ZUN::CAnimation* up = Clip("ShiftUp", 0, 0.5f);
    ZUN::CAnimation* down = Clip("ShiftDown", 0, 0.5f);
    ZUN::CAnimation* leverUp = Clip("LeverUp", 0, 0.5f);
    CrewDriverBehaviour driver;
    Start(driver, {{"ShiftUp", "GearUp", false}, {"ShiftDown", "GearDown", false}, {"LeverUp", "LeverUp", false}});
    CockpitBehaviourInput in;
    Prime(in, 0.2f);
    // A first frame in neutral gives the driver the gear that later frames are compared with, and
    // must not itself count as a change.
    driver.Update(&in);
    EXPECT_EQ(driver.GetGearShift(), CrewDriverBehaviour::kShiftNone);
    in.Gear = 1;
    driver.Update(&in);
    EXPECT_EQ(driver.GetGearShift(), CrewDriverBehaviour::kShiftUp);
    EXPECT_NEAR(TimeOf(up), 0.2f, 1e-5f);
    // The clip in progress is not interrupted: the upshift goes on to 0.4 and the downshift clip
    // stays held at 0.
    in.Gear = 0; // changed back while the first change plays
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(up), 0.4f, 1e-5f);
    EXPECT_EQ(TimeOf(down), 0.0f);
    // The step past 0.5 ends the upshift. The waiting change is not started in this same frame, so
    // the shift reads none once in between.
    driver.Update(&in);
    EXPECT_EQ(TimeOf(up), -1.0f);
    EXPECT_EQ(driver.GetGearShift(), CrewDriverBehaviour::kShiftNone);
    // The driver still remembers gear 1 from before the upshift, so gear 0 is now seen as a
    // downshift and its clip starts at 0.2.
    driver.Update(&in);
    EXPECT_EQ(driver.GetGearShift(), CrewDriverBehaviour::kShiftDown);
    EXPECT_NEAR(TimeOf(down), 0.2f, 1e-5f);
    driver.Update(&in);
    driver.Update(&in);
    EXPECT_EQ(TimeOf(down), -1.0f);
    // Another gear mode plays the sequential lever.
    driver.SetGearMode(2);
    // The downshift has left the driver remembering gear 0, so gear 1 is a new upshift; the clip
    // tagged "LeverUp" plays in place of the one tagged "GearUp".
    in.Gear = 1;
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(leverUp), 0.2f, 1e-5f);
}

TEST_F(Crew, TheDriverLeansToTheSideTheCarSlidesAndShowsOnlyThatSide)
{
    ZUN::CAnimation* bodyLeft = Clip("BodyL", 0, 1);
    ZUN::CAnimation* bodyRight = Clip("BodyR", 0, 1);
    CrewDriverBehaviour driver;
    Start(driver, {{"BodyL", "BodyLeft", false}, {"BodyR", "BodyRight", false}});
    CockpitBehaviourInput in;
    Prime(in, 0.016f);
    // A positive lateral velocity moves the driver's left clip, and the filtered lean is used
    // directly as the time in the clip.
    in.LateralVelocity = 3.0f;
    driver.Update(&in); // the first step only sets the filter accelerating
    EXPECT_EQ(driver.GetLeanFilter().value, 0.0f);
    EXPECT_EQ(TimeOf(bodyLeft), -1.0f);
    driver.Update(&in);
    const float v = driver.GetLeanFilter().value;
    EXPECT_GT(v, 0.0f);
    EXPECT_NEAR(TimeOf(bodyLeft), std::min(v, 0.4f), 1e-6f);
    EXPECT_EQ(TimeOf(bodyRight), -1.0f);
    // Two hundred frames of 0.016 are 3.2 seconds, enough for the filter to settle at about 0.204.
    for (int i = 0; i < 200; ++i) driver.Update(&in);
    EXPECT_NEAR(TimeOf(bodyLeft), 0.2f / 0.981f, 1e-3f) << "settles at the target, 3 / 14.715";
    // The target is now about -30 / 14.715 = -2.04, far beyond the cap, so the right clip stops at
    // 0.4. The change of sign has also taken the left clip off, although it is not a delta
    // animation.
    in.LateralVelocity = -30.0f;
    for (int i = 0; i < 200; ++i) driver.Update(&in);
    EXPECT_EQ(TimeOf(bodyLeft), -1.0f);
    EXPECT_NEAR(TimeOf(bodyRight), 0.4f, 1e-6f) << "a lean of at most 0.4";
    driver.Reset();
    EXPECT_EQ(driver.GetLeanFilter().value, 0.0f);
}

TEST_F(Crew, TheCodriverLeansWithBlendedSidesAndDropsTheOtherDeltaSide)
{
    ZUN::CAnimation* bodyLeft = Clip("BodyL", 0, 1);
    ZUN::CAnimation* bodyRight = Clip("BodyR", 0, 1);
    CrewCodriverBehaviour codriver;
    Start(codriver, {{"BodyL", "BodyLeft", true}, {"BodyR", "BodyRight", false}});
    CockpitBehaviourInput in;
    Prime(in, 0.016f);
    in.LateralVelocity = 3.0f;
    codriver.Update(&in);
    codriver.Update(&in);
    ASSERT_GT(codriver.GetLeanFilter().value, 0.0f);
    EXPECT_EQ(TimeOf(bodyLeft), -1.0f) << "delta, other side";
    // The velocity has the same sign as in the driver's test, but here the right clip moves, with
    // the lean as its time and a blend of 0.8.
    EXPECT_NEAR(TimeOf(bodyRight), codriver.GetLeanFilter().value, 1e-6f);
    EXPECT_NEAR(BlendOf(bodyRight), 0.8f, 1e-6f);
    in.LateralVelocity = -3.0f;
    // After the change of side the full right clip stays on the animator with a blend of 0, while
    // the delta clip of the left side, taken off earlier, is put back with a blend of 0.8.
    for (int i = 0; i < 100; ++i) codriver.Update(&in);
    EXPECT_NEAR(BlendOf(bodyRight), 0.0f, 1e-6f);
    EXPECT_NEAR(BlendOf(bodyLeft), 0.8f, 1e-6f);
    EXPECT_GT(TimeOf(bodyLeft), 0.0f);
}

TEST_F(Crew, TheCodriverReactsToPaceNotesOnly)
{
    ZUN::CAnimation* note = Clip("Note1", 0, 0.3f);
    // The voice is declared before the co-driver who listens to it, so it outlives that listener.
    CodriverComponent voice;
    CrewCodriverBehaviour codriver;
    Start(codriver, {{"Note1", "", false}});
    codriver.SubscribePaceNotes(&voice);
    EXPECT_TRUE(codriver.IsListeningToPaceNotes());
    CockpitBehaviourInput in;
    Prime(in, 0.2f);
    // Notices of other kinds come from the same publisher and must leave the clip held at 0, not
    // started.
    for (int32_t kind : {CodriverNotification::kDamages, CodriverNotification::kSplitTime, CodriverNotification::kRace})
        voice.Publish(CodriverNotification(kind));
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsPaceNotePlaying());
    EXPECT_EQ(TimeOf(note), 0.0f);
    voice.Publish(CodriverNotification(CodriverNotification::kPacenotes));
    codriver.Update(&in);
    EXPECT_TRUE(codriver.IsPaceNotePlaying());
    EXPECT_NEAR(TimeOf(note), 0.2f, 1e-5f);
    // The clip ends at 0.3, so the second step, to 0.4, finishes it and takes it off.
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsPaceNotePlaying());
    EXPECT_EQ(TimeOf(note), -1.0f);
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsPaceNotePlaying()) << "a note is heard once";
    // Passing null ends the subscription; a pace note published afterwards no longer reaches the
    // co-driver.
    codriver.SubscribePaceNotes(nullptr);
    EXPECT_FALSE(codriver.IsListeningToPaceNotes());
    voice.Publish(CodriverNotification(CodriverNotification::kPacenotes));
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsPaceNotePlaying());
    // Five updates of the co-driver, five of the animator: frames in which no note plays advance
    // it too.
    EXPECT_EQ(animator->GetManualUpdateCount(), 5u);
}

TEST_F(Crew, ACollisionPlaysTheCrashOnceAndAResetMakesItIdle)
{
    ZUN::CAnimation* crash = Clip("Crash1", 0, 0.3f);
    ListenedCodriver codriver;
    Start(codriver, {{"Crash1", "Crash", false}});
    Physics::Vehicle car(4);
    codriver.SubscribeCollisions(&car);
    EXPECT_TRUE(codriver.IsListeningToCollisions());
    CockpitBehaviourInput in;
    Prime(in, 0.2f);
    codriver.Collide(7);
    EXPECT_EQ(codriver.CollisionValue(), 7);
    codriver.Update(&in);
    EXPECT_TRUE(codriver.IsCrashPlaying());
    EXPECT_NEAR(TimeOf(crash), 0.2f, 1e-5f);
    // The crash heard during the clip is dropped, not queued. The next frame ends the clip, and
    // the one after it finds nothing to play.
    codriver.Collide(8); // while playing: not heard afterwards
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsCrashPlaying());
    EXPECT_EQ(TimeOf(crash), -1.0f);
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsCrashPlaying());
    codriver.Collide(9);
    codriver.Update(&in);
    EXPECT_TRUE(codriver.IsCrashPlaying());
    codriver.Reset();
    EXPECT_FALSE(codriver.IsCrashPlaying());
    // The car is declared after the co-driver and so is destroyed first; the subscription has to
    // end while the car still exists.
    codriver.SubscribeCollisions(nullptr);
    EXPECT_FALSE(codriver.IsListeningToCollisions());
}

TEST_F(Crew, AWheelJoltPlaysOneBumpChosenAtRandom)
{
    ZUN::CAnimation* bumps[3] = {Clip("Bump0", 0, 0.3f), Clip("Bump1", 0, 0.3f), Clip("Bump2", 0, 0.3f)};
    std::set<int> chosen;
    // Forty fixed seeds, a new driver for each. Setting up the next driver clears the animator and
    // puts all three bumps back at time 0.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CrewDriverBehaviour driver;
        Start(driver, {{"Bump0", "Bump", false}, {"Bump1", "Bump", false}, {"Bump2", "Bump", false}});
        driver.SetRandomSeed(seed * 7919u);
        CockpitBehaviourInput in;
    Prime(in, 0.2f);
        in.WheelFlag = true;
        driver.Update(&in);
        ASSERT_TRUE(driver.IsBumpPlaying());
        int played = -1, count = 0;
        // The bumps that were not chosen are held at 0, so a time above 0 marks the one that
        // plays.
        for (int i = 0; i < 3; ++i)
            if (TimeOf(bumps[i]) > 0.0f) {
                played = i;
                ++count;
            }
        ASSERT_EQ(count, 1) << "one bump at a time";
        chosen.insert(played);
        // With the flag lowered, the clip's second step passes its end at 0.3 and no new bump
        // takes its place.
        in.WheelFlag = false;
        driver.Update(&in);
        EXPECT_FALSE(driver.IsBumpPlaying());
        EXPECT_EQ(TimeOf(bumps[played]), -1.0f);
    }
    EXPECT_EQ(chosen.size(), 3u) << "every bump gets its turn";
}

TEST_F(Crew, AnEndRequestPlaysItsKindAndStartsAnotherWhileItStays)
{
    ZUN::CAnimation* bad = Clip("Sigh", 0, 0.3f);
    ZUN::CAnimation* good = Clip("Cheer", 0, 0.3f);
    CrewDriverBehaviour driver;
    Start(driver, {{"Sigh", "EndBad", false}, {"Cheer", "EndGood", false}});
    CockpitBehaviourInput in;
    Prime(in, 0.2f);
    // A frame without a request shows that the end reactions do not start by themselves.
    driver.Update(&in);
    EXPECT_EQ(driver.GetEndPlaying(), CrewAnimationsBehaviour::kEndNone);
    driver.RequestEnd(CrewAnimationsBehaviour::kEndGoodReaction);
    driver.Update(&in);
    EXPECT_EQ(driver.GetEndPlaying(), CrewAnimationsBehaviour::kEndGoodReaction);
    EXPECT_NEAR(TimeOf(good), 0.2f, 1e-5f);
    EXPECT_EQ(TimeOf(bad), 0.0f);
    // The second step passes 0.3 and ends the clip, yet the request itself is not consumed, so the
    // following frame plays the cheer from its beginning again.
    driver.Update(&in);
    EXPECT_EQ(driver.GetEndPlaying(), CrewAnimationsBehaviour::kEndNone);
    EXPECT_EQ(TimeOf(good), -1.0f);
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(good), 0.2f, 1e-5f) << "the request stayed";
    // Stops the reaction in progress, which lets the request for the other kind start its own clip
    // in the next frame.
    driver.ResetAnimations();
    EXPECT_EQ(driver.GetEndPlaying(), CrewAnimationsBehaviour::kEndNone);
    driver.RequestEnd(CrewAnimationsBehaviour::kEndBadReaction);
    driver.Update(&in);
    EXPECT_NEAR(TimeOf(bad), 0.2f, 1e-5f);
}

TEST_F(Crew, AReactionWithoutAnimationsStaysIdle)
{
    Clip("Note1", 0, 1);
    ListenedCodriver codriver;
    Start(codriver, {{"Note1", "", false}});
    CockpitBehaviourInput in;
    Prime(in, 0.2f);
    // All the triggers are raised together, but the list fills no slot except the untagged one, so
    // a reaction must check for an empty category before it picks a clip.
    in.WheelFlag = true;
    codriver.Collide(1);
    codriver.RequestEnd(CrewAnimationsBehaviour::kEndBadReaction);
    codriver.Update(&in);
    EXPECT_FALSE(codriver.IsBumpPlaying());
    EXPECT_FALSE(codriver.IsCrashPlaying());
    EXPECT_EQ(codriver.GetEndPlaying(), CrewAnimationsBehaviour::kEndNone);
    CrewDriverBehaviour driver;
    Start(driver, {{"Note1", "", false}});
    in.Handbrake = true;
    in.Gear = 3;
    driver.Update(&in);
    EXPECT_FALSE(driver.IsHandbrakePlaying());
    EXPECT_EQ(driver.GetGearShift(), CrewDriverBehaviour::kShiftNone);
}

} // namespace

// The clips' keys pose the crew member's bones: the driver's steering clips, held at the
// wheel's share of its lock and blended by the side it turns to, turn the body and head
// (the animator's targets) from their rest, each clip's pose taken as a change from the
// rest; a gear change's clip, whose blend nothing sets, weighs in full. A list naming a clip
// that moves a bone the animator has not is refused, naming the file and the clip.
TEST_F(Crew, TheClipsKeysTurnTheCrewMembersBonesByTheWheelsShare)
{
    auto bone = [&](const char* name, float up) {
        ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
        object->SetId(ZUN::Hash64(name));
        ZUN::GMatrix rest = ZUN::GMatrix::IDENTITY;
        rest.m[3][1] = up;
        object->SetLocalMatrix(rest);
        world->GetObjectManager().Add(object.Get());
        // A bone's index is its place among the animator's targets, in the order they are added:
        // the body is 0 and the head 1. The tracks below name their bones by these numbers.
        animator->AddTarget(object.Get());
        return object.Get();
    };
    ZUN::CObject3d* body = bone("Body", 0.5f);
    ZUN::CObject3d* head = bone("Head", 1.0f);
    const float pi = 3.14159265f;
    // Keys placing a bone at its rest height, turned about `axis` from none to `degrees`.
    auto keys = [&](float up, ZUN::GVector3 axis, float degrees, float length = 1.0f) {
        ZUN::GQuaternion q;
        D3DXQuaternionRotationAxis(&q, &axis, degrees * pi / 180.0f);
        // Both keys hold the same position, so a clip only turns its bone; half-way between them
        // the turn is half of `degrees`.
        return std::vector<ZUN::CAnimation::AnimKey>{{0.0f, {0.0f, up, 0.0f}, ZUN::GQuaternion::IDENTITY},
                                                     {length, {0.0f, up, 0.0f}, q}};
    };
    // Each steering clip turns the body about Z and the head about Y, 20 and 40 degrees at
    // its end.
    for (const auto& [name, sign] : {std::pair{"SteerLeft", 1.0f}, std::pair{"SteerRight", -1.0f}}) {
        ZUN::CAnimation* clip = Clip(name, 0.0f, 1.0f);
        clip->AddTrack(0, 0.0f, 1.0f, keys(0.5f, {0, 0, 1}, sign * 20.0f));
        clip->AddTrack(1, 0.0f, 1.0f, keys(1.0f, {0, 1, 0}, sign * 40.0f));
    }
    // The gear change's clip nods the head 30 degrees about X by its end.
    Clip("GearUp", 0.0f, 1.0f)->AddTrack(1, 0.0f, 1.0f, keys(1.0f, {1, 0, 0}, 30.0f));
    // This clip moves bone 2, which two targets do not provide. The driver's list leaves it out,
    // so it does no harm until the co-driver's list names it at the end.
    Clip("Reach", 0.0f, 1.0f)->AddTrack(2, 0.0f, 1.0f, keys(1.0f, {1, 0, 0}, 30.0f));
    CrewDriverBehaviour driver;
    Start(driver, {{"SteerLeft", "SteeringLeft", false}, {"SteerRight", "SteeringRight", false}, {"GearUp", "GearUp", false}});
    ASSERT_EQ(driver.GetSkeleton().GetBoneCount(), 2u) << "the animator's targets";
    // The signed turn of a bone about its axis, read from its drawn matrix.
    auto turnOf = [](const ZUN::CObject3d* o, int row, int column) {
        const ZUN::GMatrix m = GetObjectDrivingMatrix(o);
        // The chosen matrix element is the sine of the turn. Rounding can push it slightly past 1,
        // where asin would return NaN, so it is clamped first; the factor turns radians into
        // degrees.
        return std::asin(std::clamp(m.m[row][column], -1.0f, 1.0f)) * 57.29578f;
    };
    // At half lock to the left the left clip stands at 0.5, which gives half of its 20 and 40
    // degrees. The straight case comes last, after the turned ones, so it also shows that the
    // bones return to their rest.
    const struct {
        float steering;
        float body, head; // degrees
    } cases[] = {{-1.0f, 20.0f, 40.0f}, {-0.5f, 10.0f, 20.0f}, {0.5f, -10.0f, -20.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        CockpitBehaviourInput in;
        Prime(in, 0.016f);
        in.SteeringAngle = c.steering;
        driver.Update(&in);
        // Rolled about Z: the side axis leans up; turned about Y: the forward axis swings sideways.
        EXPECT_NEAR(turnOf(body, 0, 1), c.body, 0.05f) << c.steering;
        EXPECT_NEAR(turnOf(head, 2, 0), c.head, 0.05f) << c.steering;
        EXPECT_NEAR(GetObjectDrivingMatrix(body).m[3][1], 0.5f, 1e-6f) << "turned about its own origin";
    }
    // Four updates posed the skeleton, and the one with straight steering moved nothing, which
    // leaves three moved poses. The largest turn is the head's 40 degrees at full lock.
    EXPECT_EQ(driver.GetSkeleton().GetPoseCount(), 4u);
    EXPECT_EQ(driver.GetSkeleton().GetMovedPoseCount(), 3u);
    EXPECT_NEAR(driver.GetSkeleton().GetMostTurnDegrees(), 40.0f, 0.05f);
    // A gear up, straight ahead: half a second into its clip the head has nodded 15 degrees.
    CockpitBehaviourInput in;
    // The earlier frames left the driver in neutral, so gear 1 starts the upshift, and one step of
    // 0.5 reaches the middle of its clip.
    Prime(in, 0.5f);
    in.Gear = 1;
    driver.Update(&in);
    // For a turn about X this element is minus the sine, hence the negative factor.
    EXPECT_NEAR(std::asin(std::clamp(GetObjectDrivingMatrix(head).m[2][1], -1.0f, 1.0f)) * -57.29578f, 15.0f, 0.05f);

    CrewCodriverBehaviour codriver;
    // The list gets a file name of its own, so that the error text can be checked for naming this
    // very file as well as the clip, the track and the bone.
    codriver.SetAnimationsFile(WriteList({{"Reach", "", false}}, "ReachList.xml").c_str());
    EXPECT_FALSE(codriver.Initialize(&component));
    EXPECT_NE(codriver.GetLoadError().find("ReachList.xml: clip \"Reach\": track 0 moves bone 2 of 2"), std::string::npos)
        << codriver.GetLoadError();
}
