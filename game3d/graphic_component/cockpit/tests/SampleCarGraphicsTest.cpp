// The sample installation's test car graphics: each configuration makes a component of the
// class the race expects, with the behaviours the cockpit and the race look up by name, and
// the car and cockpit units assemble and prepare from them.
#include <gtest/gtest.h>

#include <string>

#include "game3d/graphic_component/cockpit/CarStrategy.h"
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/cockpit/SteeringBehaviour.h"
#include "game3d/graphic_component/cockpit/WiperBehaviour.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/graphic_component/vehicle/GraphicComponentAnimated.h"
#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "game3d/graphic_component/vehicle/RPMLedBehaviour.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Hash.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/World.h"

namespace {

// Builds the sample car's components from their XML files and checks them at two levels. The first
// test makes a component for each table row, compares class ids and looks up the named behaviour.
// The second makes the components on a shared thread manager, hands them to a vehicle unit and a
// cockpit unit, prepares both and runs the wipers for a frame. XML parsing options and the buffer
// controllers are shared state, so small scope objects set them up and put them back.
const std::string kCar = std::string(QEL_SAMPLE_FILES) + "/Data/Cars/TestCar/";

// While one lives, XML documents are parsed from their text (the sources of the ".bml").
struct XmlText {
    // The initialiser runs before the constructor's body, so this holds the options as they were
    // before the change, ready for the destructor to restore.
    uint32_t saved = GetXmlManager()->GetOptions();
    XmlText() { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~XmlText() { GetXmlManager()->SetOptions(saved); }
};

// A thread manager whose synchronisation point the test runs, with the buffer controllers
// started on it.
struct SyncPoint {
    // A member outlives the destructor's body, so the controllers are stopped before the thread
    // manager they were started on is destroyed.
    ZUN::CThreadManager threads;
    SyncPoint() { GCLib::BufferControllersManager::Instance().Start(&threads, 64); }
    ~SyncPoint() { GCLib::BufferControllersManager::Instance().Stop(); }
    void Sync() { threads.RunFrame(); }
};

// The vehicle graphics' classes register themselves when their library loads; a call into
// it keeps the library among the test's.
void LoadVehicleGraphics()
{
    GCLib::GraphicComponentVehicle body;
    EXPECT_EQ(body.GetCollisionShapeObject(), nullptr);
}

// On failure the component is null and the error carries the reason for the test's message. The
// component is not freed by this struct: the first test deletes it, the second passes it on to a
// unit.
struct Made {
    GCLib::GraphicComponentInterface* component = nullptr;
    std::string error;
};

// One name picks two files: "Car" reads Car.xml for the configuration and CarBehaviours.xml for
// the behaviours, both in the test car's directory.
Made Make(const char* name, ZUN::CWorld* world, ZUN::CThreadManager* threads = nullptr)
{
    Made made;
    made.component = GCLib::CreateGraphicComponentFromFiles((kCar + name + ".xml").c_str(),
                                                             (kCar + name + "Behaviours.xml").c_str(), world, nullptr,
                                                             threads, true, &made.error);
    return made;
}

} // namespace

TEST(SampleCarGraphics, EachFileMakesItsComponentWithTheBehavioursLookedUpByName)
{
    LoadVehicleGraphics();
    XmlText text;
    ZUN::TRef<ZUN::CWorld> world(MemNew<ZUN::CWorld>());
    // A row checks at most one behaviour, so the cockpit has three rows and is made anew for each.
    // A null behaviour name skips the lookup and its class id is then unused.
    const struct {
        const char* name;
        uint32_t componentClass;
        const char* behaviour;
        uint32_t behaviourClass;
    } cases[] = {
        {"Car", GCLib::GraphicComponentVehicle::kClassId, "WiperBehaviour", GCLib::WiperBehaviour::kClassId},
        {"CrewDriver", GCLib::GraphicComponentAnimated::kClassId, nullptr, 0},
        {"CrewCodriver", GCLib::GraphicComponentAnimated::kClassId, nullptr, 0},
        {"Cockpit", GCLib::GraphicComponent::kClassId, "WiperBehaviour", GCLib::WiperBehaviour::kClassId},
        {"Cockpit", GCLib::GraphicComponent::kClassId, "SteeringBehaviour", GCLib::SteeringBehaviour::kClassId},
        {"Cockpit", GCLib::GraphicComponent::kClassId, "RpmLeds", GCLib::RPMLedBehaviour::kClassId},
        {"Hands", GCLib::GraphicComponentAnimated::kClassId, "HandsBehaviour", GCLib::HandsBehaviour::kCarClassId},
        {"DriverName", GCLib::GraphicComponentDriverName::kClassId, nullptr, 0},
    };
    for (const auto& c : cases) {
        Made made = Make(c.name, world.Get());
        // Stops the test before the null pointer is used below, and shows the reason the factory
        // gave.
        ASSERT_NE(made.component, nullptr) << c.name << ": " << made.error;
        EXPECT_EQ(made.component->GetClassId(), c.componentClass) << c.name;
        ASSERT_NE(made.component->GetGraphicConfig(), nullptr);
        EXPECT_STREQ(made.component->GetGraphicConfig()->GetDecoration(), "TestCar") << c.name;
        if (c.behaviour) {
            // Behaviours are found by the 64-bit hash of their name, so the spelling in the table
            // has to match the configuration exactly.
            GCLib::GraphicBehaviourInterface* b = made.component->FindBehaviour(ZUN::Hash64(c.behaviour));
            ASSERT_NE(b, nullptr) << c.name << " " << c.behaviour;
            EXPECT_EQ(b->GetClassId(), c.behaviourClass) << c.name << " " << c.behaviour;
            if (c.behaviourClass == GCLib::HandsBehaviour::kClassId) {
                auto* hands = static_cast<GCLib::HandsBehaviour*>(b);
                ASSERT_NE(hands->GetStrategy(), nullptr);
                EXPECT_TRUE(hands->GetStrategy()->IsA(GCLib::CarStrategy::kTypeId)) << "a car's hands";
            }
        }
        // Nothing else takes over the component in this test, so it is deleted here, while the
        // world it was made in is still held.
        MemDeleteObject(made.component);
    }
}

TEST(SampleCarGraphics, TheCarAndTheCockpitAssembleAndPrepare)
{
    LoadVehicleGraphics();
    XmlText text;
    // Declared ahead of the world, so on leaving the test the world reference is dropped first,
    // with the controllers and the thread manager still up.
    SyncPoint sync;
    ZUN::TRef<ZUN::CWorld> world(MemNew<ZUN::CWorld>());
    Made car = Make("Car", world.Get(), &sync.threads), driver = Make("CrewDriver", world.Get(), &sync.threads),
         codriver = Make("CrewCodriver", world.Get(), &sync.threads),
         cockpit = Make("Cockpit", world.Get(), &sync.threads), hands = Make("Hands", world.Get(), &sync.threads);
    // All five must exist before any is handed over, since the units below are built straight from
    // these pointers.
    for (const Made* m : {&car, &driver, &codriver, &cockpit, &hands}) ASSERT_NE(m->component, nullptr) << m->error;

    auto* vehicle = MemNew<GameGraphicVehicle>(car.component, driver.component, codriver.component);
    vehicle->SetThreadManager(&sync.threads);
    EXPECT_TRUE(vehicle->Prepare());
    auto* unit = MemNew<GameCockpitGraphicComponent>(cockpit.component, hands.component);
    unit->SetThreadManager(&sync.threads);
    // The windscreen tag and the wiper behaviour's name are set before Prepare. The name is the
    // one the first test finds in the cockpit's configuration.
    unit->SetWindscreenTag(ZUN::CObjectId("Glass_F"));
    unit->SetWiperBehaviourName(ZUN::CObjectId("WiperBehaviour"));
    EXPECT_TRUE(unit->Prepare());
    unit->SetWiperSweep(0, 0.5f, 1.0f);
    unit->StartWipers();
    unit->Update(0.0f, 0.25f, nullptr);
    // A speed of 1.0 over 0.25 seconds gives a phase of 0.25, still short of the sweep's end at
    // 0.5, so neither the limit nor a turn back affects the value.
    EXPECT_FLOAT_EQ(unit->GetWiperSweep(0).phase, 0.25f);
    // Starting the wipers on the unit must reach the behaviour inside the cockpit component. That
    // pointer is still good here because the unit has not been released yet.
    EXPECT_TRUE(cockpit.component->FindBehaviour(ZUN::Hash64("WiperBehaviour"))->IsEnabled());

    // Both units, and their children with them, go at the synchronisation point.
    vehicle->Release();
    unit->Release();
    // This frame has to run before the scope ends, while the thread manager is alive. The
    // component pointers made above must not be used after it.
    sync.Sync();
}
