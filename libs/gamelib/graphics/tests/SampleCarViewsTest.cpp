// The sample installation's test car as the race's cameras show it: built from its own
// graphic and behaviour files, its inputs filled by the race graphics, its outside and crew
// hide while the car is seen from its cockpit or hidden by its camera and come back when the
// camera shows it again, and its cockpit and hands are drawn only from inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Object3d.h"
#include "platform/render/World.h"

namespace samplecarviews {

const char* const kCar = "Data/Cars/TestCar/";

// The sample's files, read from their text, while one lives.
struct SampleFiles {
    uint32_t options = GetXmlManager()->GetOptions();
    SampleFiles()
    {
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    }
    ~SampleFiles()
    {
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot("/");
    }
};

// One part of the car (the body, a crew member, the cockpit, the hands): a world of its own
// holding an object for each object its graphic file names, and the component its two files
// make there.
struct CarPart {
    ZUN::TRef<ZUN::CWorld> world{MemNew<ZUN::CWorld>()};
    GCLib::GraphicComponentInterface* component = nullptr;

    CarPart(const std::string& name, ZUN::CThreadManager* threads, const char* folder = kCar)
    {
        const std::string graphic = folder + name + ".xml", behaviours = folder + name + "Behaviours.xml";
        GCLib::GraphicConfigHandle names;
        EXPECT_TRUE(names.Load(graphic.c_str(), nullptr)) << names.GetError();
        GCLib::GraphicConfigHandle::ResolvedObject info;
        for (size_t i = 0; i < names.GetObjectInfoCount(); ++i) {
            if (!names.GetObjectInfo(i, &info)) continue;
            ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
            object->SetId(ZUN::CObjectId(info.objectName).Get64());
            world->GetObjectManager().Add(object.Get());
        }
        std::string error;
        component = GCLib::CreateGraphicComponentFromFiles(graphic.c_str(), behaviours.c_str(), world.Get(), nullptr,
                                                           threads, true, &error);
        EXPECT_NE(component, nullptr) << name << ": " << error;
    }
    // The component's objects, each as the world shows it after the synchronisation.
    std::vector<const ZUN::CObject3d*> Objects() const
    {
        std::vector<const ZUN::CObject3d*> objects;
        const auto* plain = dynamic_cast<const GCLib::GraphicComponent*>(component);
        const GCLib::GraphicItem* all = plain ? plain->GetAllObjectsItem() : nullptr;
        for (size_t i = 0; all && i < all->GetObjectCount(); ++i) objects.push_back(all->GetEntry(i).object);
        return objects;
    }
};

// A thread manager whose synchronisation point the test runs, with the buffer controllers
// started on it.
struct SyncPoint {
    ZUN::CThreadManager threads;
    SyncPoint() { GCLib::BufferControllersManager::Instance().Start(&threads, 64); }
    ~SyncPoint() { GCLib::BufferControllersManager::Instance().Stop(); }
};

// Every object of the part hidden, or every one shown, but those named in `shown`, which
// are never hidden; the first that is not, named by its position among the part's objects.
testing::AssertionResult AllHidden(const CarPart& part, bool hidden, const std::vector<const char*>& shown = {})
{
    const std::vector<const ZUN::CObject3d*> objects = part.Objects();
    if (objects.empty()) return testing::AssertionFailure() << "the part has no objects";
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->IsHidden() !=
            (hidden && std::none_of(shown.begin(), shown.end(), [&](const char* name) {
                 return objects[i]->GetId() == ZUN::CObjectId(name).Get64();
             })))
            return testing::AssertionFailure() << "object " << i << " of " << objects.size() << " is "
                                               << (hidden ? "shown" : "hidden");
    return testing::AssertionSuccess();
}

TEST(SampleCarViews, TheOutsideHidesInsideTheCarTheCrewWithTheCarAndTheCockpitShowsOnlyThere)
{
    SampleFiles files;
    SyncPoint sync;
    {
        CarPart body("Car", &sync.threads), driver("CrewDriver", &sync.threads), codriver("CrewCodriver", &sync.threads),
            interior("Cockpit", &sync.threads), hands("Hands", &sync.threads);
        for (const CarPart* p : {&body, &driver, &codriver, &interior, &hands}) ASSERT_NE(p->component, nullptr);
        ASSERT_EQ(body.component->GetClassId(), GCLib::GraphicComponentVehicle::kClassId);

        auto* car = MemNew<GameGraphicVehicle>(body.component, driver.component, codriver.component);
        car->SetThreadManager(&sync.threads);
        ASSERT_TRUE(car->Prepare());
        auto* cockpit = MemNew<GameCockpitGraphicComponent>(interior.component, hands.component);
        cockpit->SetThreadManager(&sync.threads);
        // Racing: the race runs the "Race" groups of its cars' components.
        for (GCLib::GraphicComponentInterface* c : {static_cast<GCLib::GraphicComponentInterface*>(car),
                                                    static_cast<GCLib::GraphicComponentInterface*>(cockpit)})
            c->SetGroupActivation(ZUN::Hash64("Race"), 0);
        CXR_BaseVehicle vehicle("NoComponentsForGraphicsTests.xml");
        vehicle.SetGraphicComponent(car);
        vehicle.SetCockpitGraphicComponent(cockpit);
        {
            CXR_GraphicsManager graphics;
            graphics.CreateBehaviourInputs(vehicle);
            CXR_GraphicsManager::SVehicleFrame frame;
            frame.m_bHasPhysics = true;

            // In the order a race goes through its cameras: one behind the car, the cockpit's
            // (the crew shows in it), the cockpit's looking back (its camera hides the car), one
            // behind again. The chassis and the crew's seats, which carry the seated crew, are
            // never hidden (a hidden object hides what hangs on it): the outside hides piece
            // by piece.
            const struct {
                const char* camera;
                bool visible, cockpitView;
                bool outsideHidden, crewHidden, cockpitHidden;
            } views[] = {
                {"behind", true, false, false, false, true},
                {"cockpit", true, true, true, false, false},
                {"cockpit looking back", false, false, true, true, true},
                {"behind again", true, false, false, false, true},
            };
            const std::vector<const char*> carriers = {"CHASSIS@TestCar", "Dummy_pilota@TestCar", "Dummy_copilota@TestCar"};
            for (const auto& v : views) {
                vehicle.Visible = v.visible;
                vehicle.CockpitView = v.cockpitView;
                graphics.FillBehaviourInputs(vehicle, frame);
                for (GCLib::GraphicComponentInterface* c : {static_cast<GCLib::GraphicComponentInterface*>(car),
                                                            static_cast<GCLib::GraphicComponentInterface*>(cockpit)}) {
                    c->Update(0.0f, 0.04f, nullptr);
                    c->PostUpdate(0.0f, 0.04f, nullptr);
                }
                sync.threads.RunFrame();
                EXPECT_TRUE(AllHidden(body, v.outsideHidden, carriers)) << "the car's outside, " << v.camera;
                EXPECT_TRUE(AllHidden(driver, v.crewHidden)) << "the driver, " << v.camera;
                EXPECT_TRUE(AllHidden(codriver, v.crewHidden)) << "the co-driver, " << v.camera;
                EXPECT_TRUE(AllHidden(interior, v.cockpitHidden)) << "the cockpit, " << v.camera;
                EXPECT_TRUE(AllHidden(hands, v.cockpitHidden)) << "the hands, " << v.camera;
            }
        }
        // Both units, and their children with them, go at the synchronisation point.
        vehicle.SetGraphicComponent(nullptr);
        vehicle.SetCockpitGraphicComponent(nullptr);
        car->Release();
        cockpit->Release();
        sync.threads.RunFrame();
    }
}

// Each sample bike's own cockpit, its rider's view of it (the test bike's and the Boreal
// X2's, each of its own model): drawn only while the bike is seen from its rider's eyes,
// placed at the bike's frame as the bike's chassis is, its handlebar turned about the upright
// by the steering (forward turned to the right for a turn to the right), while the bike's
// outside, seen from there, hides.
TEST(SampleCarViews, TheBikesCockpitShowsOnlyFromItsRidersEyesAtTheBikeWithItsBarsTurnedByTheSteering)
{
    SampleFiles files;
    SyncPoint sync;
    for (const char* model : {"TestBike", "BorealX2"}) {
        SCOPED_TRACE(model);
        const std::string folder = std::string("Data/Cars/") + model + "/", decoration = std::string("@") + model;
        const char* const kBike = folder.c_str();
        CarPart body("Car", &sync.threads, kBike), driver("CrewDriver", &sync.threads),
            codriver("CrewCodriver", &sync.threads), interior("Cockpit", &sync.threads, kBike),
            hands("Hands", &sync.threads);
        for (const CarPart* p : {&body, &driver, &codriver, &interior, &hands}) ASSERT_NE(p->component, nullptr);
        auto* bike = MemNew<GameGraphicVehicle>(body.component, driver.component, codriver.component);
        bike->SetThreadManager(&sync.threads);
        ASSERT_TRUE(bike->Prepare());
        auto* cockpit = MemNew<GameCockpitGraphicComponent>(interior.component, hands.component);
        cockpit->SetThreadManager(&sync.threads);
        for (GCLib::GraphicComponentInterface* c : {static_cast<GCLib::GraphicComponentInterface*>(bike),
                                                    static_cast<GCLib::GraphicComponentInterface*>(cockpit)})
            c->SetGroupActivation(ZUN::Hash64("Race"), 0);
        CXR_BaseVehicle vehicle("NoComponentsForGraphicsTests.xml");
        vehicle.SetGraphicComponent(bike);
        vehicle.SetCockpitGraphicComponent(cockpit);
        const auto object = [&](const char* name) -> const ZUN::CObject3d* {
            for (const ZUN::CObject3d* o : interior.Objects())
                if (o->GetId() == ZUN::CObjectId(name).Get64()) return o;
            return nullptr;
        };
        const ZUN::CObject3d* root = object(("COCKPIT" + decoration).c_str());
        const ZUN::CObject3d* bars = object(("BARS" + decoration).c_str());
        ASSERT_NE(root, nullptr);
        ASSERT_NE(bars, nullptr);
        {
            CXR_GraphicsManager graphics;
            graphics.CreateBehaviourInputs(vehicle);
            CXR_GraphicsManager::SVehicleFrame frame;
            frame.m_bHasPhysics = true;
            frame.m_mBody.m[3][0] = 40.0f;
            frame.m_mBody.m[3][1] = 2.0f;
            frame.m_mBody.m[3][2] = -7.0f;
            const struct {
                const char* camera;
                bool cockpitView;
                float steering;
            } views[] = {{"behind", false, 0.0f}, {"the rider's eyes", true, 0.0f}, {"the rider's eyes", true, 0.3f},
                         {"behind again", false, 0.3f}};
            const std::string chassis = "CHASSIS" + decoration, seat = "Dummy_pilota" + decoration,
                              other = "Dummy_copilota" + decoration;
            const std::vector<const char*> carriers = {chassis.c_str(), seat.c_str(), other.c_str()};
            for (const auto& v : views) {
                SCOPED_TRACE(v.camera);
                vehicle.Visible = true;
                vehicle.CockpitView = v.cockpitView;
                frame.m_fSteeringAngle = v.steering;
                graphics.FillBehaviourInputs(vehicle, frame);
                for (GCLib::GraphicComponentInterface* c : {static_cast<GCLib::GraphicComponentInterface*>(bike),
                                                            static_cast<GCLib::GraphicComponentInterface*>(cockpit)}) {
                    c->Update(0.0f, 0.04f, nullptr);
                    c->PostUpdate(0.0f, 0.04f, nullptr);
                }
                sync.threads.RunFrame();
                EXPECT_TRUE(AllHidden(body, v.cockpitView, carriers)) << "the bike's outside";
                EXPECT_TRUE(AllHidden(interior, !v.cockpitView)) << "the rider's view of his bike";
                if (!v.cockpitView) continue;
                const ZUN::GVector3 at = root->GetWorldPosition();
                EXPECT_FLOAT_EQ(at.x, 40.0f) << "placed at the bike";
                EXPECT_FLOAT_EQ(at.y, 2.0f);
                EXPECT_FLOAT_EQ(at.z, -7.0f);
                const ZUN::GMatrix& turned = bars->GetLocalMatrix();
                EXPECT_NEAR(turned.m[2][0], std::sin(v.steering), 1e-5f) << "the bars' forward turned right";
                EXPECT_NEAR(turned.m[2][2], std::cos(v.steering), 1e-5f);
                EXPECT_NEAR(turned.m[1][1], 1.0f, 1e-5f) << "about the upright";
            }
        }
        vehicle.SetGraphicComponent(nullptr);
        vehicle.SetCockpitGraphicComponent(nullptr);
        bike->Release();
        cockpit->Release();
        sync.threads.RunFrame();
    }
}

} // namespace samplecarviews
