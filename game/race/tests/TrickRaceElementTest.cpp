// The race's tricks: the sample trick file loaded and published, a refused file published
// nowhere, and a bike's take-off and landing driving the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/race/ComputerTrickRider.h"
#include "game/race/Trick.h"
#include "game/race/TrickContainer.h"
#include "game/race/TrickRaceElement.h"
#include "game/race/TrickVehicleElement.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Publisher.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/OldPhysicsBikeInputHandler.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"

namespace {

struct SampleFiles {
    SampleFiles()
    {
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    }
    ~SampleFiles()
    {
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot("/");
    }
    uint32_t options = 0;
};

// The race element over the sample bike's trick file, loaded as a race loads it.
struct SampleTricks : SampleFiles {
    SampleTricks()
    {
        config.ConfigFileName = "Data/Physics/Vehicles/TestBike/Tricks.xml";
        race.Init(&config, nullptr);
    }
    TrickRaceElement::Config config;
    TrickRaceElement race;
};

TEST(TrickRaceElement, TheSampleTrickFileIsLoadedBoundAndPublishedUntilShutdown)
{
    SampleTricks tricks;
    TrickRaceElement& element = tricks.race;
    TrickContainer* container = element.GetContainer();
    ASSERT_NE(container, nullptr) << element.GetLoadError();
    ASSERT_EQ(container->AutomaList.Count(), 2u);
    for (Input::Automa* automa : container->AutomaList) {
        auto* trick = dynamic_cast<Trick*>(automa);
        ASSERT_NE(trick, nullptr);
        EXPECT_EQ(trick->GetOwner(), container);
    }
    EXPECT_EQ(container->AutomaList[1]->InputEvents.Count(), 4u);
    EXPECT_EQ(container->Points.ComboLengthPoints, 2);
    EXPECT_EQ(container->Jump.FallMinRollDeg, 45.0f);
    EXPECT_EQ(container->ControlButton.CommandName, ZUN::CObjectId("MODE1_GESTURE"));
    const ZUN::RegistryBinding* binding = GetGlobalMetadataRegistry()->Find(TrickRaceElement::kRegistryName);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->pObject, container);
    element.Shutdown(nullptr);
    EXPECT_EQ(element.GetContainer(), nullptr);
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find(TrickRaceElement::kRegistryName), nullptr);
}

TEST(TrickRaceElement, AFileThatDoesNotLoadIsReportedAndNothingIsPublished)
{
    SampleFiles files;
    const char* const names[] = {"", "Data/Physics/Vehicles/TestBike/NoTricks.xml"};
    for (const char* name : names) {
        TrickRaceElement::Config config;
        config.ConfigFileName = name;
        TrickRaceElement element;
        element.Init(&config, nullptr);
        EXPECT_EQ(element.GetContainer(), nullptr) << name;
        EXPECT_FALSE(element.GetLoadError().empty()) << name;
        EXPECT_EQ(GetGlobalMetadataRegistry()->Find(TrickRaceElement::kRegistryName), nullptr) << name;
        // Nothing to hand on.
        element.PrePhysicsUpdate(RaceStepContext{});
        element.Shutdown(nullptr);
    }
}

// A bike with its input handler, rider and trick element; the records outlive the vehicle,
// whose elements point into them.
struct TrickBike {
    TrickBike()
    {
        riderRecord.ID = ZUN::CObjectId("Rider");
        handlerRecord.ID = ZUN::CObjectId("InputHandler");
        trickRecord.ID = ZUN::CObjectId("TRICKS");
        bike.GetElements().PushBack(riderRecord.CreateElement(bike));
        bike.GetElements().PushBack(handlerRecord.CreateElement(bike));
        bike.GetElements().PushBack(trickRecord.CreateElement(bike));
        for (Physics::VehicleElement* e : bike.GetElements()) e->Reset();
        handler = dynamic_cast<Physics::BikeInputHandler*>(bike.FindElement(ZUN::CObjectId("InputHandler")));
        tricks = dynamic_cast<TrickVehicleElement*>(bike.FindElement(ZUN::CObjectId("TRICKS")));
        auto* trick = MemNew<Trick>();
        trick->InputEvents.PushBack({});
        trick->AnimationLength = 2.0f;
        container.AutomaList.PushBack(trick);
        container.Bind(nullptr);
    }
    void Step(bool airborne)
    {
        handler->IsAirborne = airborne;
        tricks->UpdateControls(0.1f);
    }
    Physics::MXRider::Properties riderRecord;
    Physics::OldPhysicsBikeInputHandler::Properties handlerRecord;
    TrickVehicleElement::Properties trickRecord;
    TrickContainer container;
    Physics::Vehicle bike{2};
    Physics::BikeInputHandler* handler = nullptr;
    TrickVehicleElement* tricks = nullptr;
};

TEST(TrickVehicleElement, TakeOffStartsASessionAndLandingDuringATrickThrowsTheRider)
{
    const struct {
        bool performing;
        bool fallen;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        TrickBike b;
        ASSERT_NE(b.handler, nullptr);
        ASSERT_NE(b.tricks, nullptr);
        ASSERT_NE(b.handler->GetRider(), nullptr);
        // The highlights see a trick only once the element runs a container.
        EXPECT_FALSE(b.tricks->HasTrickContainer());
        b.tricks->Attach(nullptr, &b.container);
        EXPECT_TRUE(b.tricks->HasTrickContainer());
        b.Step(false);
        EXPECT_FALSE(b.container.m_bTrickSessionActive);
        b.Step(true);
        EXPECT_TRUE(b.container.m_bTrickSessionActive);
        if (c.performing) {
            b.container.OfferCandidate(static_cast<Trick*>(b.container.AutomaList[0]));
            b.container.CommitCandidate();
        }
        EXPECT_EQ(b.tricks->IsPerformingTrick(), c.performing);
        b.Step(true);
        b.Step(false);
        EXPECT_FALSE(b.container.m_bTrickSessionActive) << c.performing;
        EXPECT_EQ(b.handler->GetRider()->HasFallen(), c.fallen) << c.performing;
    }
}

TEST(TrickVehicleElement, JumpConditionsArriveAsSines)
{
    TrickBike b;
    TrickContainer::JumpConditions j;
    j.JumpMinPitchDeg = 30.0f;
    TrickVehicleElement::Properties p;
    p.JumpConditions = &j;
    b.tricks->ApplyProperties(p);
    EXPECT_NEAR(b.tricks->GetJumpMinPitchSine(), 0.5f, 1e-6f);
}

// Counts the tricks committed and keeps the last one.
struct Committed : TrickContainer::Listener {
    void OnTrickPerformed(const TrickContainer::SessionList& s) override
    {
        ++count;
        last = s.Empty() ? nullptr : s[s.Count() - 1];
    }
    int count = 0;
    const Trick* last = nullptr;
};

TEST(TrickVehicleElement, AComputerRiderPressesTheQuickestSampleTrickInALongEnoughJump)
{
    SampleTricks tricks;
    TrickRaceElement& race = tricks.race;
    TrickContainer* container = race.GetContainer();
    ASSERT_NE(container, nullptr) << race.GetLoadError();
    ASSERT_EQ(ComputerTrickRider::QuickestTrick(*container)->Name, ZUN::CObjectId("Superman"));
    // Steps of 20 ms: the computer waits 0.1 s, holds the button with the Superman's first
    // command, presses the other two a step apart; its 0.4 s animation ends within a 0.8 s
    // jump. At the race's own step of 40 ms it ends within a 0.68 s flight (the button a
    // step ahead of the first press, the rider was still in the trick when the bike landed
    // and came off). Each flight is flown over flat ground, the bike rising and falling as
    // a thrown body, so the rider can reckon the air it has left: a flight too short for
    // the trick gets none (pressed anyway, the rider landed inside the trick and came off).
    const struct {
        bool computer;
        int airSteps;
        float step;
        int tricks;
        bool fallen;
    } cases[] = {
        {true, 40, 0.02f, 1, false}, // a jump: the trick, landed after its animation
        {true, 4, 0.02f, 0, false},  // a hop shorter than the wait: none
        {true, 12, 0.02f, 0, false}, // a jump too short for the animation: skipped
        {false, 40, 0.02f, 0, false}, // a person rides: only his own presses count
        {true, 17, 0.04f, 1, false}, // 0.68 s, at the race's step
        {true, 14, 0.04f, 0, false}, // 0.56 s, the Boreal X2's over the kicker: too short
    };
    for (const auto& c : cases) {
        TrickBike b;
        Committed heard;
        SubscriberHelper<TrickContainer::Listener> link{&heard};
        link.SetPublisher(&container->GetListeners());
        b.tricks->Attach(nullptr, container);
        b.tricks->SetComputerRides(c.computer);
        // Off at the first airborne step, down again after the last.
        const float g = Physics::World::kGravity, flight = float(c.airSteps) * c.step;
        auto step = [&](bool airborne, float t) {
            b.handler->IsAirborne = airborne;
            b.bike.m_oReference.m_vSpeed.y = airborne ? 0.5f * g * flight - g * t : 0.0f;
            for (int w = 0; w < 2; ++w) b.bike.GetWheel(w)->m_groundDistance = airborne ? t * (0.5f * g * flight - 0.5f * g * t) : 0.0f;
            b.tricks->UpdateControls(c.step);
        };
        step(false, 0.0f);
        for (int i = 0; i < c.airSteps; ++i) step(true, float(i) * c.step);
        step(false, flight);
        EXPECT_EQ(heard.count, c.tricks) << c.computer << " " << c.airSteps;
        if (c.tricks) EXPECT_EQ(heard.last->Name, ZUN::CObjectId("Superman"));
        EXPECT_EQ(b.handler->GetRider()->HasFallen(), c.fallen) << c.airSteps;
        // The hands are off the button after landing, the session over.
        EXPECT_FALSE(container->m_bTrickButtonDown) << c.airSteps;
        EXPECT_FALSE(container->m_bTrickSessionActive);
        link.SetPublisher(nullptr);
    }
    race.Shutdown(nullptr);
}

// A person's trick on the sample's keyboard: the game's action map's trick keys (G arms,
// Q and S the rider's weight up and down) reach the sample's tricks through the container's
// buttons, so holding G in the air and pressing Q, letting it go and pressing S commits the
// Superman; landed after its animation the rider stays on.
TEST(TrickVehicleElement, ThePlayersKeysPressTheSampleSupermanInTheAir)
{
    SampleTricks tricks;
    TrickRaceElement& race = tricks.race;
    TrickContainer* container = race.GetContainer();
    ASSERT_NE(container, nullptr) << race.GetLoadError();
    ZUN::CInputManager input;
    std::string error;
    ASSERT_TRUE(input.LoadActionMapFile(QEL_SAMPLE_FILES "/Data/GameActionMap.map", &error)) << error;
    TrickBike b;
    Committed heard;
    SubscriberHelper<TrickContainer::Listener> link{&heard};
    link.SetPublisher(&container->GetListeners());
    b.tricks->Attach(&input, container);
    auto step = [&](bool airborne, std::initializer_list<const char*> down) {
        for (const char* key : {"G", "Q", "S"})
            input.SetKey(key, std::find_if(down.begin(), down.end(), [&](const char* d) { return std::string(d) == key; }) !=
                                  down.end());
        b.handler->IsAirborne = airborne;
        b.tricks->UpdateControls(0.02f);
    };
    step(false, {"G"});
    step(true, {"G"});
    step(true, {"G", "Q"});
    step(true, {"G"});
    step(true, {"G", "S"});
    EXPECT_EQ(heard.count, 1);
    ASSERT_NE(heard.last, nullptr);
    EXPECT_EQ(heard.last->Name, ZUN::CObjectId("Superman"));
    for (int i = 0; i < 30; ++i) step(true, {});
    step(false, {});
    EXPECT_FALSE(b.handler->GetRider()->HasFallen()) << "landed after the animation";
    EXPECT_FALSE(container->m_bTrickButtonDown);
    link.SetPublisher(nullptr);
    race.Shutdown(nullptr);
}

// The trick commands pressed on the very step the bike leaves the ground: the session that
// starts in that step reads them, so Q pressed on the take-off step (then S) still commits
// the Superman, as it does pressed a step into the air.
TEST(TrickVehicleElement, ACommandPressedOnTheTakeOffStepCountsInTheJump)
{
    SampleTricks tricks;
    TrickRaceElement& race = tricks.race;
    TrickContainer* container = race.GetContainer();
    ASSERT_NE(container, nullptr) << race.GetLoadError();
    ZUN::CInputManager input;
    std::string error;
    ASSERT_TRUE(input.LoadActionMapFile(QEL_SAMPLE_FILES "/Data/GameActionMap.map", &error)) << error;
    const struct {
        int groundSteps; // steps on the ground with Q down before the take-off step (also Q down)
        const char* when;
    } cases[] = {{0, "Q down on the take-off step only"}, {1, "Q down from the step before the take-off"}};
    for (const auto& c : cases) {
        TrickBike b;
        Committed heard;
        SubscriberHelper<TrickContainer::Listener> link{&heard};
        link.SetPublisher(&container->GetListeners());
        b.tricks->Attach(&input, container);
        auto step = [&](bool airborne, std::initializer_list<const char*> down) {
            for (const char* key : {"G", "Q", "S"})
                input.SetKey(key, std::find_if(down.begin(), down.end(),
                                               [&](const char* d) { return std::string(d) == key; }) != down.end());
            b.handler->IsAirborne = airborne;
            b.tricks->UpdateControls(0.02f);
        };
        step(false, {"G"});
        for (int i = 0; i < c.groundSteps; ++i) step(false, {"G", "Q"});
        step(true, {"G", "Q"});
        EXPECT_TRUE(container->m_bTrickSessionActive) << c.when;
        step(true, {"G"});
        step(true, {"G", "S"});
        EXPECT_EQ(heard.count, c.groundSteps == 0 ? 1 : 0) << c.when;
        if (heard.count == 1) EXPECT_EQ(heard.last->Name, ZUN::CObjectId("Superman")) << c.when;
        for (int i = 0; i < 30; ++i) step(true, {});
        step(false, {});
        EXPECT_FALSE(container->m_bTrickSessionActive) << c.when;
        link.SetPublisher(nullptr);
    }
    race.Shutdown(nullptr);
}

} // namespace
