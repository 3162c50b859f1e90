#pragma once
// What every driving test in the shipped configuration sets up before its race: the surfaces
// the sample cars drive on, the stage's ground built from its mesh text and the Bullet world the
// cars' chassis live in. Failures are fatal to the caller's SetUp (it checks HasFatalFailure()).
#include <gtest/gtest.h>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsMemoryPool.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/physics/BumpGeneratorTable.h"

namespace RaceTest {

inline void SetUpDrivingWorld(const std::string& meshText, CXR_AdjMap& ground)
{
    CollisionLib::MaterialsCatalog* materials = CollisionLib::MaterialsCatalog::GetInstance();
    // The shipped materials first, when the catalogue is still empty and the files are
    // found: the catalogue reads its file only while empty, so a catalogue holding only the
    // names below would refuse the shipped groups to whoever loads the game data later in
    // this process.
    if (materials->GetMaterials().Empty()) materials->LoadMaterials("Data/Materials.xml");
    for (const char* name : {"TARMAC", "GRASS", "GRAVEL", "MUD", "SNOW"})
        if (!materials->FindMaterial(ZUN::CObjectId(name))) materials->AddMaterial(ZUN::CObjectId(name));
    CollisionLib::AdjMapBuilder mesh;
    ZUN::TString error;
    ASSERT_TRUE(mesh.ParseText(meshText, error)) << error;
    ZUN::CGrowableArray<uint8_t> bytes;
    ASSERT_TRUE(mesh.Build(bytes, error)) << error;
    ASSERT_EQ(ground.LoadFromMemory(bytes.Data(), bytes.Count()), 0) << ground.GetLoadError();

    using Pool = Physics::PhysicsMemoryPool;
    const Pool::SetupResult pool = SetupBulletMemory(0);
    ASSERT_TRUE(pool == Pool::SetupResult::Ready || pool == Pool::SetupResult::AlreadySet);
    Physics::WorldFactory* worlds = Physics::WorldFactory::GetInstance();
    worlds->SetBuilder(MemNew<Physics::BulletWorld::Builder>());
    Physics::SetUpVehicleWorldData(worlds->GetData());
    ASSERT_FALSE(worlds->LoadData());
}

// The markers of a track built around the sample stage's ground in a test's own folder:
// three grid places near the start and one finish line.
inline constexpr const char kStageMarkers[] = R"(<Markers>
  <Section ID="StartingGrid">
    <Point Position="-2,0,30" Direction="0,0,2"/>
    <Point Position="2,0,26" Direction="0,0,1"/>
    <Point Position="-2,0,22" Direction="0,0,1"/>
  </Section>
  <Section ID="FinishLines"><Point Position="0,3.8,190" Direction="0,0,1"/></Section>
</Markers>
)";

#ifdef QEL_SAMPLE_FILES
// A source file of the sample's test stage ("TestStage.adj.mesh", "TestStage.buf.csv"), whole;
// empty when missing.
inline std::string ReadStageSource(const char* name)
{
    std::ifstream in(std::string(QEL_SAMPLE_FILES) + "/Data/Tracks/TestStage/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

// Every participant drives the sample's "TestCar" with the aids the game turns on by default:
// automatic gearbox, anti-lock brakes, stability control and full traction control.
inline void DriveTestCarsWithAids(CAbsRaceSettings& settings)
{
    for (CVehicleCfg* p : settings.Partecipant) {
        p->Vehicle = ZUN::CObjectId("TestCar");
        Physics::RealismSettings& aids = p->RealismSettings;
        aids.bAutoTransmission = true;
        aids.bAntilockBrakingSystem = true;
        aids.bElectronicStabilityControl = true;
        aids.eTractionControl = Physics::EXR_TRACTION_CTRL_FULL;
    }
}

} // namespace RaceTest
