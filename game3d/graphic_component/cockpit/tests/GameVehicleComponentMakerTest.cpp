// The vehicle graphics' maker for the car and cockpit builders: the race car seats its crew
// on the dummies it is given, the in-car view takes its glass, wiper behaviour and wiper
// sweeps, and the program's resource manager has the maker once the library is loaded.
#include <gtest/gtest.h>

#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/cockpit/GameVehicleComponentMaker.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/genericlib/Memory.h"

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
    auto* vehicle = dynamic_cast<GameGraphicVehicle*>(maker.MakeVehicle(nullptr, nullptr, nullptr, seats));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->m_SeatObjectId, CObjectId("SEAT"));
    EXPECT_EQ(vehicle->m_DriverDummyId, CObjectId("Left"));
    EXPECT_EQ(vehicle->m_CodriverDummyId, CObjectId("Right"));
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
    maker.SetCockpitWiper(view, 1, 75.0f, 2.5f);
    EXPECT_EQ(view->GetWiperSweep(1).angle, 75.0f);
    EXPECT_EQ(view->GetWiperSweep(1).speed, 2.5f);
    EXPECT_NE(view->GetWiperSweep(0).angle, 75.0f) << "only the wiper named";
    // Another component is left alone.
    auto* vehicle = maker.MakeVehicle(nullptr, nullptr, nullptr, {});
    maker.SetCockpitWiper(vehicle, 0, 1.0f, 1.0f);
    EXPECT_TRUE(maker.GetTextItemSizes(vehicle).empty());
    MemDeleteObject(vehicle);
    MemDeleteObject(view);
}
