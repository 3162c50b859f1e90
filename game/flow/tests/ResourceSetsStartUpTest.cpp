// The start-up's resource step on the built sample installation: the resource types and
// sets read, the drivers' and cars' descriptions read before any race asks for its cars,
// and the 3D resources' race factory building its races with the program's managers.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/modules/StartReport.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/SetManager.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelVehicleXmlParser.h"
#include "libs/iolib/FileLayer.h"
#include "platform/engine/FilePaths.h"

namespace {

class ResourceStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedSource = GetGlobalFileSource();
        StartReport::Get().Clear();
    }
    void TearDown() override
    {
        UnmountInstallationArchives();
        SetGlobalFileSource(m_savedSource);
        ZUN::SetInstallRoot("/");
    }

private:
    int m_savedSource = 0;
};

} // namespace

TEST_F(ResourceStartUp, TheDescriptionsAreReadAndTheRaceFactoryGetsTheProgramsManagers)
{
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_ROOT));
    ASSERT_TRUE(MountInstallationArchives("mixfiles.lst"));
    CInitPhaseMacroController startUp;
    RaceConstruction::RaceFactory& factory = startUp.GetResources3d().GetRaceFactory();
    ASSERT_EQ(factory.GetGraphics(), nullptr) << "no managers before the start-up has read them";
    startUp.InitializeResourceSets(nullptr);

    StartReport::Step step;
    ASSERT_TRUE(StartReport::Get().Find("resource descriptions", step));
    EXPECT_EQ(step.state, StartReport::State::kDone) << step.note;
    ASSERT_TRUE(StartReport::Get().Find("resource sets", step));
    EXPECT_EQ(step.state, StartReport::State::kDone) << step.note;
    ASSERT_TRUE(StartReport::Get().Find("graphic descriptions", step));
    EXPECT_EQ(step.state, StartReport::State::kDone) << step.note;
    EXPECT_NE(step.note.find("drivers: Data\\Cars\\Pilots.xml"), std::string::npos) << step.note;
    EXPECT_NE(step.note.find("cars: Data\\Cars\\Vehicles.xml"), std::string::npos) << step.note;

    // What the races' requests name crews and cars from.
    const GfxEntityList::Entity* driver = QelPilotXmlParser::GetInstance()->Find(ZUN::CObjectId("AI_Driver_1"));
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->name, "SampleCrew");
    EXPECT_EQ(QelPilotXmlParser::GetInstance()->GetDefaultName(ZUN::CObjectId("DEFAULT")), "SampleCrew");
    const GfxEntityList::Entity* car = QelVehicleXmlParser::GetInstance()->Find(ZUN::CObjectId("TestCar"));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, "TestCar");

    EXPECT_EQ(factory.GetGraphics(), &ResourceManagement::QEL_GraphicResourceManager::GetInstance());
    EXPECT_EQ(factory.GetSets(), ResourceManagement::SetManager::GetInstance());
}
