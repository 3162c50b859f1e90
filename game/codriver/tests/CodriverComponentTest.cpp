// The co-driver component: the controllers it makes for a car, what it publishes to its
// listeners each frame and in which order, and the voice blocks its notices fill.
#include "game/codriver/CodriverComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodriverTestSupport.h"
#include "game/codriver/CodriverDamagesController.h"
#include "game/codriver/CodriverNotification.h"
#include "game/codriver/CodriverPacenotesController.h"
#include "game/codriver/CodriverPacenotesNotification.h"
#include "game/codriver/CodriverRaceController.h"
#include "game/codriver/CodriverSplitTimeController.h"
#include "game/components/DamageComponent.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

// A listener that records what it hears. Several listeners can share one log, and each entry packs
// the listener's number and the notification's kind into one value, so a single comparison checks
// who heard what and in which order: listener 2 hearing a kind of value 2 leaves 22.
struct Heard : CodriverListener {
    Heard(std::vector<int>* log, int who) : log(log), who(who) {}
    void OnCodriverNotification(const CodriverNotification& notification) override
    {
        log->push_back(who * 10 + notification.GetKind());
        // The cast gives null for every other kind, which then leaves only its number in the log.
        // The type is copied, so nothing here points into the notification after the call.
        if (const auto* d = dynamic_cast<const CodriverDamagesNotification*>(&notification)) damages.push_back(d->Type);
    }
    // Owned by the test, which declares it before the listener so that it lives longer.
    std::vector<int>* log;
    int who;
    std::vector<int32_t> damages;
};

// The listeners are subscribed in the opposite order to their numbers, so the expected log can
// only follow from the order of subscription, not from the order in which they were made.
TEST(CodriverComponent, ListenersHearEveryNotificationInSubscriptionOrder)
{
    std::vector<int> log;
    Heard first(&log, 1), second(&log, 2);
    SubscriberHelper<CodriverListener> firstLink(&first), secondLink(&second);
    CodriverComponent codriver, other;
    codriver.Subscribe(secondLink);
    codriver.Subscribe(firstLink);
    EXPECT_GE(codriver.GetPublisher().Capacity(), 8u);
    codriver.Publish(CodriverNotification(CodriverNotification::kPacenotes));
    codriver.Publish(CodriverNotification(CodriverNotification::kDamages));
    // The first notification reaches listener 2 and then listener 1 before the next one is
    // published: 22 and 12, then 21 and 11.
    EXPECT_EQ(log, (std::vector<int>{22, 12, 21, 11}));
    log.clear();
    other.Subscribe(secondLink); // moved, not shared
    codriver.Publish(CodriverNotification(CodriverNotification::kRace));
    // A link belongs to one publisher at a time. Subscribing secondLink to the other component
    // took it off this one, so a single entry is left: listener 1 with kind 4.
    EXPECT_EQ(log, (std::vector<int>{14}));
    firstLink.Detach();
    log.clear();
    codriver.Publish(CodriverNotification(CodriverNotification::kRace));
    other.Publish(CodriverNotification(CodriverNotification::kSplitTime));
    // The kRace notification finds no listener left and logs nothing; 23 comes from the second
    // listener through the component it moved to.
    EXPECT_EQ(log, (std::vector<int>{23}));
}

TEST(CodriverComponent, IsTheCodriverComponentOfTheVehicleCatalogue)
{
    CodriverComponent codriver;
    EXPECT_EQ(*codriver.GetClassId(), ZUN::Hash64("Codriver"));
    // GetClassId returns a pointer, so this compares addresses: repeated calls must give the same
    // object, not equal copies.
    EXPECT_EQ(codriver.GetClassId(), codriver.GetClassId());
    const ZUN::Metadata::Class* cls = CodriverComponent::GetMetaClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->FindProperty("m_bInitialized"), nullptr);
    EXPECT_TRUE(codriver.IsOfClass(ZUN::Hash64("GameObjectComponent")));
    EXPECT_STREQ(codriver.GetSplitTimeFile(), "Data/SplitTimes.xml");
    EXPECT_STREQ(codriver.GetRallyFile(), "Data/CodriverRallyChampionship.xml");
    EXPECT_EQ(codriver.GetPacenoteFile(), nullptr);
    EXPECT_FALSE(codriver.m_bInitialized);
}

// TEST_F names the suite after the fixture class, so the shared installation fixture is given a
// name of its own here. Its Write puts files where the component then opens them by relative path.
class CodriverPrepare : public CodriverTest::Installation {};

TEST_F(CodriverPrepare, MakesItsControllersOnceAndDamageOnlyWithADamageComponent)
{
    Write("Pacenotes.xml", "<S><PacenotesList><Pacenotes distance=\"100\"><Note type=\"TIME\"/></Pacenotes>"
                           "</PacenotesList></S>");
    for (bool withDamage : {false, true}) {
        SCOPED_TRACE(withDamage ? "with a damage component" : "without");
        CXR_BaseVehicle vehicle(nullptr);
        vehicle.m_oDriver = ZUN::CObjectId("PILOT_7");
        CodriverTest::StraightStage stage;
        vehicle.SetPlayComponent(&stage.play);
        DamageComponent* damage = withDamage ? new DamageComponent() : nullptr;
        vehicle.SetDamageComponent(damage);
        CodriverComponent codriver;
        codriver.Owner = &vehicle;
        codriver.SetPacenoteFile("Pacenotes.xml");
        codriver.SetPacenoteTiming(-20.0f); // nothing to set yet: kept by no one
        codriver.Prepare();
        ASSERT_TRUE(codriver.m_bInitialized);
        const auto& controllers = codriver.GetControllers();
        ASSERT_EQ(controllers.size(), withDamage ? 4u : 3u);
        // k walks the expected order of the controllers. The damage controller, when there is one,
        // comes first and shifts the others by one, so the pace-note controller sits last at index
        // 2 or 3.
        size_t k = 0;
        if (withDamage) {
            EXPECT_NE(dynamic_cast<CodriverDamagesController*>(controllers[k++]), nullptr);
        }
        EXPECT_NE(dynamic_cast<CodriverSplitTimeController*>(controllers[k++]), nullptr);
        EXPECT_NE(dynamic_cast<CodriverRaceController*>(controllers[k++]), nullptr);
        EXPECT_EQ(controllers[k], codriver.GetPacenotesController());
        CodriverPacenotesController* pacenotes = codriver.GetPacenotesController();
        EXPECT_EQ(pacenotes->GetAudioNotes().Count(), 1u);
        // The -20 given before Prepare had no controller to go to, so the new one starts at 0. The
        // same call takes effect once the controller exists, which fixes the order for callers:
        // prepare first, then set the timing.
        EXPECT_FLOAT_EQ(pacenotes->GetTimingOffset(), 0.0f);
        codriver.SetPacenoteTiming(-20.0f);
        EXPECT_FLOAT_EQ(pacenotes->GetTimingOffset(), -20.0f);

        // Registered for the conditions and the HUD.
        ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
        // The registered name begins with the driver's id as a decimal number, so it has to be
        // built from the same PILOT_7 the vehicle was given above.
        const std::string name = std::to_string(ZUN::CObjectId("PILOT_7").Get64()) + ".Codriver.AudioPacenotes";
        EXPECT_EQ(pacenotes->GetRegistryName(), name);
        ASSERT_NE(registry->Find(name.c_str()), nullptr);
        EXPECT_EQ(registry->Find(name.c_str())->pObject, pacenotes);
        EXPECT_NE(registry->Find("CodriverSplitTimeController"), nullptr);
        EXPECT_NE(registry->Find("CodriverRaceController"), nullptr);

        // Leaves a count for the second Prepare to clear: the controller object is kept, but its
        // progress goes back to 0.
        pacenotes->SetTimeNotesPassed(3);
        codriver.Prepare();
        EXPECT_EQ(codriver.GetControllers().size(), controllers.size()) << "a second preparation makes nothing";
        EXPECT_EQ(codriver.GetPacenotesController(), pacenotes);
        EXPECT_EQ(pacenotes->GetTimeNotesPassed(), 0);
        vehicle.SetDamageComponent(nullptr);
        delete damage;
    }
    // Gone with the component: the names are free again.
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("CodriverSplitTimeController"), nullptr);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("CodriverRaceController"), nullptr);
}

TEST_F(CodriverPrepare, EachStartReadiesItWithTheFirstStartsFileAndPlacesTheNotesAtTheCar)
{
    Write("Stage/Notes.xml", "<S><PacenotesList><Pacenotes distance=\"100\"><Note type=\"L4\"/></Pacenotes>"
                             "<Pacenotes distance=\"200\"><Note type=\"R3\"/></Pacenotes>"
                             "<Pacenotes distance=\"300\"><Note type=\"Long\"/></Pacenotes></PacenotesList></S>");
    CXR_BaseVehicle vehicle(nullptr);
    CodriverTest::StraightStage stage;
    vehicle.SetPlayComponent(&stage.play);
    CodriverComponent codriver;
    codriver.Owner = &vehicle;
    // The slot holds a plain pointer to this local component. GetCodriver finds it there and hands
    // it out as a VehicleCodriver, and the starts below go through that interface.
    vehicle.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, &codriver);
    VehicleCodriver* hook = vehicle.GetCodriver();
    ASSERT_EQ(hook, static_cast<VehicleCodriver*>(&codriver));
    {
        std::string path = "Stage\\Notes.xml"; // the race's copy, gone after the start
        hook->PrepareForStart(path.c_str());
        // Overwrites the characters the passed pointer referred to. A component that had stored
        // the pointer instead of the text would now read a row of x's.
        path.assign(path.size(), 'x');
    }
    EXPECT_STREQ(codriver.GetPacenoteFile(), "Stage\\Notes.xml");
    CodriverPacenotesController* pacenotes = codriver.GetPacenotesController();
    ASSERT_NE(pacenotes, nullptr);
    // The file was written with a forward slash and is asked for with a backslash; reading three
    // points shows that both spellings reach it.
    EXPECT_EQ(pacenotes->GetAudioNotes().Count(), 3u);
    EXPECT_EQ(pacenotes->GetLastCalled(), -1) << "from the stage's start nothing is behind the car";
    const size_t made = codriver.GetControllers().size();

    // A restart with the car 250 m in: the same controllers and file, the notes behind it
    // marked called.
    stage.DriveTo(250.0f);
    pacenotes->SetTimeNotesPassed(2);
    // A later start names another file on purpose: the name from the first start stays, and so do
    // the controllers made for it.
    hook->PrepareForStart("Other.xml");
    EXPECT_EQ(codriver.GetControllers().size(), made);
    EXPECT_EQ(codriver.GetPacenotesController(), pacenotes);
    EXPECT_STREQ(codriver.GetPacenoteFile(), "Stage\\Notes.xml");
    // The value is an index into the notes. Index 1 is the note at 200 m, the last one behind a
    // car at 250 m, so the note at 300 m is still to be called.
    EXPECT_EQ(pacenotes->GetLastCalled(), 1);
    EXPECT_EQ(pacenotes->GetTimeNotesPassed(), 0);
    // The component is declared after the vehicle and is therefore destroyed first; clearing the
    // slot keeps the vehicle from holding a pointer to a dead object.
    vehicle.PutComponent<GameObjectComponent*, 1>(CXR_BaseVehicle::kSlotCodriver, nullptr);
}

TEST_F(CodriverPrepare, AStageWithoutPaceNotesReadiesACodriverWithNoCallPoints)
{
    CXR_BaseVehicle vehicle(nullptr);
    CodriverTest::StraightStage stage;
    vehicle.SetPlayComponent(&stage.play);
    // The null needs its cast because all elements of the list must have one type. Each path gets
    // a fresh component, so no case can lean on controllers made for the one before.
    for (const char* file : {static_cast<const char*>(nullptr), "", "Missing.xml"}) {
        SCOPED_TRACE(file ? file : "(null)");
        CodriverComponent fresh;
        fresh.Owner = &vehicle;
        fresh.PrepareForStart(file);
        ASSERT_NE(fresh.GetPacenotesController(), nullptr);
        EXPECT_EQ(fresh.GetPacenotesController()->GetAudioNotes().Count(), 0u);
        fresh.Step(); // nothing to call
    }
}

TEST(CodriverComponent, PublishesTheDamageStackNewestFirstInItsUpdate)
{
    CXR_BaseVehicle vehicle(nullptr);
    DamageComponent damage;
    vehicle.SetDamageComponent(&damage);
    CodriverComponent codriver;
    codriver.Owner = &vehicle;
    codriver.Prepare();
    std::vector<int> log;
    Heard voice(&log, 1);
    SubscriberHelper<CodriverListener> link(&voice);
    codriver.Subscribe(link);
    // With a damage component on the vehicle, the damage controller is the first one made and sits
    // at index 0.
    auto* damages = dynamic_cast<CodriverDamagesController*>(codriver.GetControllers()[0]);
    ASSERT_NE(damages, nullptr);
    // Posted as brakes, then gearbox. The controller works as a stack, so one Update must publish
    // gearbox, then brakes, and leave nothing for the next Update.
    for (int32_t type : {CodriverDamagesNotification::kBrakes, CodriverDamagesNotification::kGearbox}) {
        CodriverDamagesNotification n;
        n.Type = type;
        n.Severity = CodriverDamagesNotification::kLow;
        n.Flag = 1;
        damages->PostNotification(n);
    }
    codriver.Update();
    EXPECT_EQ(voice.damages, (std::vector<int32_t>{CodriverDamagesNotification::kGearbox, CodriverDamagesNotification::kBrakes}));
    codriver.Update();
    EXPECT_EQ(voice.damages.size(), 2u) << "published once";
    codriver.ResetControllers();
    vehicle.SetDamageComponent(nullptr);
}

TEST(CodriverNotification, EachKindFillsItsVoiceBlock)
{
    // In these rows a part type becomes the block's part by taking one off, so 6 gives 5. Type 7
    // is the general report, with part -1 and Generic set, and type 0 has no part. Levels 1 and 2
    // become 0 and 1, while 5 is out of range and gives -1.
    const struct {
        int32_t type, level;
        int32_t part, blockLevel;
        uint8_t generic;
    } cases[] = {
        {7, 2, -1, 1, 1}, {1, 1, 0, 0, 0}, {6, 2, 5, 1, 0}, {3, 5, 2, -1, 0}, {0, 1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        CodriverDamagesNotification n;
        n.Type = c.type;
        n.Severity = c.level;
        n.Flag = 1;
        VoiceDamageRequest block;
        n.FillRequest(block);
        EXPECT_EQ(block.Valid, 1);
        EXPECT_EQ(block.Part, c.part) << c.type;
        EXPECT_EQ(block.Level, c.blockLevel) << c.level;
        EXPECT_EQ(block.Generic, c.generic) << c.type;
    }

    CodriverPacenotesNotification notes;
    notes.NoteCount = 2;
    notes.Notes[0].Id = ZUN::CObjectId("L4");
    notes.Notes[1].Id = ZUN::CObjectId("Long");
    // Lies beyond NoteCount, so it must not reach the block: two of the three filled slots are
    // copied, and the third comes out as the invalid id.
    notes.Notes[2].Id = ZUN::CObjectId("Stray");
    VoicePacenoteRequest pacenotes;
    notes.FillRequest(pacenotes);
    EXPECT_EQ(pacenotes.NoteCount, 2);
    EXPECT_EQ(pacenotes.Notes[1].Id, ZUN::CObjectId("Long"));
    EXPECT_EQ(pacenotes.Notes[2].Id, kInvalidVoiceRequestId) << "only the first count notes";
    notes.EmptyPacenoteRequest(pacenotes);
    EXPECT_EQ(pacenotes.NoteCount, 0);
    EXPECT_EQ(pacenotes.Notes[0].Id, kInvalidVoiceRequestId);

    CodriverRaceNotification race;
    EXPECT_EQ(race.GetKind(), CodriverNotification::kRace);
    race.MessageGroupId = ZUN::CObjectId("RALLY_LEAD");
    race.Valid = 1;
    VoiceEventRequest event;
    // The group id becomes the event's Id and Valid becomes its Active flag.
    race.FillRequest(event);
    EXPECT_EQ(event.Id, ZUN::CObjectId("RALLY_LEAD"));
    EXPECT_EQ(event.Active, 1);
    EXPECT_EQ(CodriverSplitTimeNotification().GetKind(), CodriverNotification::kSplitTime);
    EXPECT_TRUE(CodriverSplitTimeNotification().MessageGroupId.IsEmpty());
}

} // namespace
