// The race's skid hand-over in its world: made only with a world, waiting for the world's
// activation, then called by the engine every frame; emptied when installed again and
// taken back when the graphics leave the world. The local player's car lays its tyre marks
// through it in trails of its own.
#include <gtest/gtest.h>

#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/vehicle/ParticlesBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/gamelib/graphics/SyncSkidManager.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Object.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/WorldManager.h"

namespace {

class RaceSkidManager : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    void SetUp() override { ASSERT_TRUE(OpenWorld()); }
    void TearDown() override { CloseWorld(); }
    size_t EngineSyncs() { return engine.GetThreadManager()->GetSyncCount(); }
};

TEST_F(RaceSkidManager, OnlyAWorldGetsOneAndItRunsEveryFrameOnceTheWorldIsActive)
{
    CXR_GraphicsManager graphics;
    graphics.InstallSkidManager();
    EXPECT_EQ(graphics.GetSkidManager(), nullptr) << "no world, no hand-over";

    graphics.SetWorld(world);
    const size_t waiting = world->GetPendingThreadSyncCount();
    graphics.InstallSkidManager();
    ZUN::ZUN_SyncSkidManager* skids = graphics.GetSkidManager();
    ASSERT_NE(skids, nullptr);
    EXPECT_EQ(skids->GetOrder(), 3u);
    EXPECT_EQ(world->GetPendingThreadSyncCount(), waiting + 1) << "waits for the world's activation";
    Frame();
    EXPECT_EQ(skids->GetSyncCount(), 0u) << "not called before the activation";

    // Installed again (the transfer step run once more), the same one is emptied.
    SkidEntry wheel;
    skids->AddEntry(&wheel);
    graphics.InstallSkidManager();
    EXPECT_EQ(graphics.GetSkidManager(), skids);
    EXPECT_EQ(skids->GetEntryCount(), 0u);
    EXPECT_EQ(world->GetPendingThreadSyncCount(), waiting + 1) << "not handed over twice";

    const size_t running = EngineSyncs();
    world->ActivateForRace();
    EXPECT_GT(EngineSyncs(), running) << "the engine has it now";
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(skids->GetSyncCount(), 3u) << "one synchronisation a frame";

    // Leaving the world takes it back: the engine no longer calls it.
    const size_t withSkids = EngineSyncs();
    graphics.SetWorld(nullptr);
    EXPECT_EQ(graphics.GetSkidManager(), nullptr);
    Frame();
    EXPECT_EQ(EngineSyncs(), withSkids - 1);
}

TEST_F(RaceSkidManager, TheGraphicsEndTakesItOutOfTheWorld)
{
    world->ActivateForRace();
    Frame(); // what finishes at its first frame is gone
    const size_t before = EngineSyncs();
    {
        CXR_GraphicsManager graphics;
        graphics.SetWorld(world);
        graphics.InstallSkidManager();
        ASSERT_NE(graphics.GetSkidManager(), nullptr);
        EXPECT_EQ(EngineSyncs(), before + 1) << "an active world hands it to the engine at once";
        Frame();
        EXPECT_EQ(graphics.GetSkidManager()->GetSyncCount(), 1u);
    }
    Frame();
    EXPECT_EQ(EngineSyncs(), before) << "its wheels' trails are gone with the graphics";
}

// The car items of a test: the behaviours it gives them.
class CarItems : public GCLib::GraphicComponentInterface {
public:
    size_t GetBehaviourCount() const override { return behaviours.size(); }
    GCLib::GraphicBehaviourInterface* GetBehaviourAt(size_t i) const override { return behaviours[i]; }
    std::vector<GCLib::GraphicBehaviourInterface*> behaviours;
};

// Four wheels on tarmac, a metre further on at each frame, slipping while `g_slip` says so.
int g_travelled = 0;
float g_slip = 1.0f;
void OnTarmac(const CXR_BaseVehicle&, VehicleParticleSet::Frame* frame)
{
    *frame = VehicleParticleSet::Frame{};
    frame->speed = 20.0f;
    frame->wheelCount = 4;
    for (int i = 0; i < 4; ++i) {
        VehicleParticleSet::WheelState& w = frame->wheels[i];
        w.onGround = true;
        w.slip = g_slip;
        w.pos = ZUN::GVector3{i % 2 ? 0.8f : -0.8f, 0.3f, float(g_travelled) + (i < 2 ? 1.2f : -1.2f)};
        w.contactNoBump = ZUN::GVector3{w.pos.x, 0.0f, w.pos.z};
        w.materialId = ZUN::CObjectId::HashOf("TARMAC");
    }
}

TEST_F(RaceSkidManager, TheLocalPlayersCarLaysItsSlipInTrailsOfItsOwnThroughTheHandOver)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    const uint64_t tarmac = ZUN::CObjectId::HashOf("TARMAC"), gravel = ZUN::CObjectId::HashOf("GRAVEL");
    // The cars and their behaviours outlive the graphics that bind them.
    CXR_BaseVehicle player{"NoComponentsForGraphicsTests.xml"}, opponent{"NoComponentsForGraphicsTests.xml"};
    player.LocalHuman = true;
    GCLib::ParticlesBehaviour mine, theirs;
    CXR_GraphicsManager graphics;
    std::string why;
    ASSERT_TRUE(graphics.LoadFurrows(CXR_GraphicsManager::kFurrowsFile, {tarmac, gravel}, &why)) << why;
    ASSERT_EQ(graphics.GetFurrows().size(), 2u) << "tarmac takes skid marks, gravel furrows";
    EXPECT_FALSE(graphics.LoadFurrows("data\\NoSuchFurrows.xml", {tarmac}, &why));
    EXPECT_NE(why.find("NoSuchFurrows.xml"), std::string::npos) << why;
    ASSERT_TRUE(graphics.LoadFurrows(CXR_GraphicsManager::kFurrowsFile, {tarmac, gravel}, &why)) << why;
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");

    graphics.SetWorld(world);
    graphics.InstallSkidManager();
    ZUN::ZUN_SyncSkidManager* skids = graphics.GetSkidManager();
    ASSERT_NE(skids, nullptr);
    world->ActivateForRace();

    mine.SetFrameReader(&OnTarmac);
    theirs.SetFrameReader(&OnTarmac);
    CarItems playerItems, opponentItems;
    playerItems.behaviours = {&mine};
    opponentItems.behaviours = {&theirs};
    CXR_GraphicsManager::SVehicleBinding binding;
    graphics.BindVehicleItems(&playerItems, &player, binding);
    graphics.BindVehicleItems(&opponentItems, &opponent, binding);
    EXPECT_EQ(graphics.FindSkidTrails(&opponent), nullptr) << "only the local player's car lays marks";
    const VehicleSkidTrails* trails = graphics.FindSkidTrails(&player);
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->GetTrailCount(), 8u) << "one trail per wheel for each kind of mark";
    EXPECT_EQ(skids->GetEntryCount(), 8u);
    EXPECT_EQ(trails->FindTrail(tarmac, 0)->GetCapacity(), VehicleSkidTrails::kSegments);

    // Each frame: the car's marks, the graphics' frame, then the engine's frame.
    auto drive = [&](int frames) {
        for (int f = 0; f < frames; ++f, ++g_travelled) {
            VehicleParticleSet::Frame frame;
            OnTarmac(player, &frame);
            mine.GetParticleSet()->Update(0, 0.1f, true, frame);
            graphics.Update(0.1f, 0.1f);
            Frame();
        }
    };
    auto written = [&](uint64_t material, int wheel) {
        const SkidTrail* t = trails->FindTrail(material, wheel);
        return t->GetCount(0) + t->GetCount(1) + (t->IsWrapped(0) || t->IsWrapped(1) ? 1000u : 0u);
    };
    g_travelled = 0;
    g_slip = 1.0f;
    drive(5);
    for (int wheel = 0; wheel < 4; ++wheel) {
        // A segment is written twice into the hidden buffer: once as the last, once as the new.
        EXPECT_EQ(written(tarmac, wheel), 10u) << "one segment a frame while the wheel slips, wheel " << wheel;
        EXPECT_EQ(written(gravel, wheel), 0u) << "no furrow on tarmac, wheel " << wheel;
    }
    EXPECT_GT(trails->FindTrail(tarmac, 0)->GetBoundsRadius(), 1.0f) << "the trail's bounds grow with the marks";

    // The slip ends: the mark ends with the next segments, then nothing more is laid.
    g_slip = 0.0f;
    drive(20);
    const uint32_t ended = written(tarmac, 0);
    drive(5);
    EXPECT_EQ(written(tarmac, 0), ended);
    EXPECT_FALSE(trails->FindEntry(tarmac, 0)->IsMarking());

    // A restart empties the trails at the next synchronisation point.
    mine.GetParticleSet()->ClearMarks();
    drive(1);
    EXPECT_EQ(written(tarmac, 0), 0u);

    // The graphics leaving the world take the trails out of the hand-over first.
    graphics.SetWorld(nullptr);
    EXPECT_EQ(graphics.FindSkidTrails(&player), nullptr);
    Frame();
}

} // namespace
