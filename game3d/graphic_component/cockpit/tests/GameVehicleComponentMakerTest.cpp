// The vehicle graphics' maker for the car and cockpit builders: the race car seats its crew
// on the dummies it is given, the in-car view takes its glass, wiper behaviour and wiper
// sweeps, and the program's resource manager has the maker once the library is loaded.
#include <gtest/gtest.h>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/cockpit/GameVehicleComponentMaker.h"
#include "game3d/graphic_component/vehicle/GraphicComponentDriverName.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/GfxFont.h"
#include "platform/render/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

#include <memory>

using ZUN::CObjectId;

TEST(GameVehicleComponentMaker, TheProgramsResourceManagerHasTheMaker)
{
    EXPECT_EQ(ResourceManagement::QEL_GraphicResourceManager::GetInstance().GetVehicleComponentMaker(),
              &GameVehicleComponentMaker::GetInstance());
}

TEST(GameVehicleComponentMaker, TheRaceCarSeatsItsCrewOnTheGivenDummies)
{
    GameVehicleComponentMaker& maker = GameVehicleComponentMaker::GetInstance();
    const ResourceManagement::VehicleComponentMaker::CrewSeats seats{CObjectId("SEAT"), CObjectId("Left"),
                                                                     CObjectId("Right")};
    // Null parts are accepted here, so the test sees just the ids taken from the CrewSeats. The
    // cast gives null for another component type, and the ASSERT then stops before the members are
    // read.
    auto* vehicle = dynamic_cast<GameGraphicVehicle*>(maker.MakeVehicle(nullptr, nullptr, nullptr, seats));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->m_SeatObjectId, CObjectId("SEAT"));
    EXPECT_EQ(vehicle->m_DriverDummyId, CObjectId("Left"));
    EXPECT_EQ(vehicle->m_CodriverDummyId, CObjectId("Right"));
    // The maker hands its components over to the caller, so the test frees what it asked for.
    MemDeleteObject(vehicle);
}

TEST(GameVehicleComponentMaker, TheInCarViewTakesItsGlassAndWipers)
{
    GameVehicleComponentMaker& maker = GameVehicleComponentMaker::GetInstance();
    const ResourceManagement::VehicleComponentMaker::CockpitParts parts{CObjectId("Glass_F"), CObjectId("GLASS_FL"),
                                                                        CObjectId("WiperBehaviour")};
    auto* view = dynamic_cast<GameCockpitGraphicComponent*>(maker.MakeCockpit(nullptr, nullptr, parts));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSideGlassTag(), CObjectId("GLASS_FL"));
    // The index picks one sweep: wiper 1 reads back 75 and 2.5, and wiper 0 must not pick up the
    // 75.
    maker.SetCockpitWiper(view, 1, 75.0f, 2.5f);
    EXPECT_EQ(view->GetWiperSweep(1).angle, 75.0f);
    EXPECT_EQ(view->GetWiperSweep(1).speed, 2.5f);
    EXPECT_NE(view->GetWiperSweep(0).angle, 75.0f) << "only the wiper named";
    // Another component is left alone.
    auto* vehicle = maker.MakeVehicle(nullptr, nullptr, nullptr, {});
    // A race car can be passed where the in-car view is expected, so the maker has to tell them
    // apart before it touches wiper data. The text sizes of a component without name plates
    // likewise come back empty.
    maker.SetCockpitWiper(vehicle, 0, 1.0f, 1.0f);
    EXPECT_TRUE(maker.GetTextItemSizes(vehicle).empty());
    MemDeleteObject(vehicle);
    MemDeleteObject(view);
}

TEST(GameVehicleComponentMaker, TheNameDisplaysNameAndLevelPlatesAreMadeReadyForTheirTexts)
{
    const auto slot = ZUN::Graphics::ParamSemantic::FromId(GCLib::GraphicComponentDriverName::kNameTextureSlot);
    // Declared before the plates and the font so that it is destroyed after them; the font is
    // built on its render device.
    auto engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
    GCLib::GraphicComponentDriverName plates;
    // Each plate of the icon scene shows its text over a texture of its own size; a third
    // object is no plate the race writes.
    const struct {
        // Objects are added as level, then name, while the entries are expected as name, then
        // level, so the entry order does not come from the order of adding. The badge has the same
        // kind of textured mesh and gets no entry, so the object's name decides.
        const char* name;
        uint32_t width, height;
    } objects[] = {{"level", 64, 16}, {"name", 256, 32}, {"badge", 32, 32}};
    for (const auto& o : objects) {
        ZUN::TRef<ZUN::CTexture2D> source(new ZUN::CTexture2D());
        ASSERT_TRUE(source->Create(o.width, o.height, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
        ZUN::TRef<ZUN::Material> material(new ZUN::Material());
        material->AddResourceSlot(slot);
        // The texture goes into the component's own name slot, so the set-up can find the plate's
        // size through its material.
        material->SetResource(slot, source.Get());
        ZUN::TRef<ZUN::CObject3d> plate(new ZUN::CObject3d());
        plate->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material.Get())).Get());
        plates.AddObject3d(plate.Get(), o.name);
    }
    ZUN::TRef<CGfxFont> font(new CGfxFont(engine->GetRenderDevice(), "Fonts", "Plates"));

    GameVehicleComponentMaker& maker = GameVehicleComponentMaker::GetInstance();
    // The 2 is meant for the name plate; the level plate's value stays 0 although both are set up
    // by this one call.
    maker.SetUpDriverName(&plates, engine.get(), font.Get(), 2, 0xFF54DB40u);
    // Stops the test here if an entry is missing, because the pointers fetched next are read
    // without a null check.
    ASSERT_EQ(plates.GetNameEntryCount(), 2u) << "one entry for each plate the race writes";
    const GCLib::DriverNameEntry* name = plates.GetNameEntry(0);
    const GCLib::DriverNameEntry* level = plates.GetNameEntry(1);
    EXPECT_EQ(name->id, CObjectId("name"));
    EXPECT_EQ(level->id, CObjectId("level"));
    EXPECT_EQ(name->value, 2) << "the value reached the name plate";
    EXPECT_EQ(level->value, 0);
    for (const GCLib::DriverNameEntry* entry : {name, level}) {
        EXPECT_EQ(entry->writer.GetFont(), font.Get());
        ASSERT_NE(entry->nameTexture, nullptr) << "a texture to write into";
    }
    EXPECT_EQ(name->nameTexture->GetWidth(), 256u);
    EXPECT_EQ(level->nameTexture->GetWidth(), 64u);
    // Width and height in entry order: name first, then level.
    const std::vector<std::pair<uint32_t, uint32_t>> sizes{{256u, 32u}, {64u, 16u}};
    EXPECT_EQ(maker.GetTextItemSizes(&plates), sizes) << "the name pool's textures follow the plates";

    // The texts the race gives the plates are written with the engine the set-up was given.
    plates.SetNameText(CObjectId("name").Get64(), u"M. Lind");
    // The write is still under way when this call returns, so both the entry's writer and the
    // component report it as pending. Entry 0 is the name plate, whose id the text was set under.
    plates.WriteNameTexture(nullptr, 0);
    EXPECT_TRUE(plates.GetNameEntry(0)->writer.IsPending());
    EXPECT_TRUE(plates.IsNameTexturePending());
}
