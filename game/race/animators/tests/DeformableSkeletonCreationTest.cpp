// Which vehicles get a skeleton: those whose catalogue entry names a skeleton file that
// loads. The sample test car names its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/race/animators/DeformableSkeleton.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace {

using PhysicsAnimators::DeformableSkeleton;
using PhysicsAnimators::DeformableSkeletonFile;
namespace fs = std::filesystem;

// A catalogue of three cars in a folder of this run: one without a skeleton, one with a
// good file, one with a file that is not a skeleton.
struct Catalogue {
    // Everything the catalogue needs is written to disk first and loaded last. The outcome goes
    // into the loaded member because a gtest fatal assertion cannot be used in a constructor, so
    // the test has to assert it before relying on any car.
    Catalogue()
    {
        ZUN::IFileSystem::MountDefaultFileSystem();
        folder = fs::path(QelTest::TempFolder()) / "skeleton_catalogue";
        fs::create_directories(folder);
        DeformableSkeletonFile file;
        file.points = {{-0.5f, 0.75f, 1.0f, 1.0f, 0.1f}, {0.5f, 0.75f, 1.0f, 1.0f, 0.1f}};
        file.links = {{0, 1}};
        // The good file comes from the class's own Serialize, so it follows the format without a
        // binary fixture that would have to be kept in step.
        const std::vector<uint8_t> bytes = file.Serialize();
        std::ofstream(folder / "Good.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 std::streamsize(bytes.size()));
        // The text does not begin with the file's magic number, so the loader gives the reason
        // that the Broken row looks for.
        std::ofstream(folder / "Bad.bin", std::ios::binary) << "not a skeleton";
        const std::string f = folder.string();
        // The stream is a temporary that closes at the end of this statement, so the whole
        // catalogue is on disk before LoadVehicleProperties opens it.
        std::ofstream(folder / "Vehicles.xml")
            << "<VehiclePropertiesCollection>\n"
               "  <vehicle numWheels=\"4\"><physics id=\"Plain\"/></vehicle>\n"
               "  <vehicle numWheels=\"4\" deformableSkeletonFile=\"" << f << "/Good.bin\"><physics id=\"Dented\"/></vehicle>\n"
               "  <vehicle numWheels=\"4\" deformableSkeletonFile=\"" << f << "/Bad.bin\"><physics id=\"Broken\"/></vehicle>\n"
               "</VehiclePropertiesCollection>\n";
        // The XML manager is shared by the whole process. Its options are saved here for the
        // destructor, and the parse option is added to those already set.
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        loaded = Physics::LoadVehicleProperties((folder / "Vehicles.xml").string().c_str());
    }
    // Undoes the process-wide changes, the filled catalogue and the XML options, as well as the
    // folder, so that later tests in the same run do not see these cars.
    ~Catalogue()
    {
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        GetXmlManager()->SetOptions(options);
        fs::remove_all(folder);
    }
    fs::path folder;
    uint32_t options = 0;
    bool loaded = false;
};

TEST(DeformableSkeletonCreation, OnlyAVehicleNamingALoadableFileGetsOne)
{
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.loaded);
    DeformableSkeleton::Properties properties;
    properties.ID = ZUN::CObjectId("DeformableSkeleton");
    properties.DamageFactor = 1.0f;
    const struct {
        const char* car;
        bool made;
        // An empty string means that no refusal may be recorded. Plain and Broken both get no
        // element, but only Broken has a reason, since a car that names no file is not an error.
        const char* refusal;
    } cases[] = {{"Plain", false, ""}, {"Dented", true, ""}, {"Broken", false, "magic"}};
    for (const auto& c : cases) {
        Physics::Vehicle vehicle{ZUN::CObjectId(c.car)};
        // Both offsets are non-zero and of opposite sign, so a wrong sign shows: y is 0.75 - 0.25
        // = 0.5 and z is 1.0 - (-0.5) = 1.5.
        vehicle.m_vCM = {0.0f, 0.25f, -0.5f};
        Physics::VehicleElement* element = properties.CreateElement(vehicle);
        EXPECT_EQ(element != nullptr, c.made) << c.car;
        // The last refusal is static, not kept per vehicle, so it is read right after this row's
        // own CreateElement.
        const std::string& refusal = DeformableSkeleton::Properties::GetLastRefusal();
        if (*c.refusal) EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.car << ": " << refusal;
        else EXPECT_TRUE(refusal.empty()) << c.car << ": " << refusal;
        if (!element) continue;
        auto* skeleton = dynamic_cast<DeformableSkeleton*>(element);
        ASSERT_NE(skeleton, nullptr);
        // The centre of mass is the body frame's origin.
        EXPECT_FLOAT_EQ(skeleton->GetRestPoints()[0].y, 0.5f);
        EXPECT_FLOAT_EQ(skeleton->GetRestPoints()[0].z, 1.5f);
        EXPECT_EQ(skeleton->GetVehicle(), &vehicle);
        EXPECT_EQ(skeleton->GetId(), properties.ID.Get64());
        // The element is released here, while the vehicle it points to is still alive; the vehicle
        // goes at the end of the loop body.
        MemDeleteObject(element);
    }
}

TEST(DeformableSkeletonCreation, TheSampleTestCarNamesItsSkeleton)
{
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    const bool loaded = Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
    // The options and the install root are put back before the first assertion, because a failed
    // ASSERT leaves the test at once.
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot("/");
    ASSERT_TRUE(loaded);
    const Physics::VehicleProperties* car =
        Physics::VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestCar"));
    ASSERT_NE(car, nullptr);
    // The name is copied because car points into the catalogue, which the next line empties.
    const std::string name = car->deformableSkeletonFile.c_str();
    Physics::VehiclePropertiesCatalog::GetInstance().Clear();
    EXPECT_TRUE(Physics::VehiclePropertiesCatalog::IsDataRelativeFileName(name.c_str())) << name;
    // The game reads the file the sample build makes from its text source beside it.
    ASSERT_GE(name.size(), 4u);
    // Swaps a four-character extension for the source's ending, so Car.bin becomes
    // Car.skeleton.csv. The length check above keeps the unsigned subtraction from wrapping.
    const fs::path source = fs::path(QEL_SAMPLE_FILES) / (name.substr(0, name.size() - 4) + ".skeleton.csv");
    EXPECT_TRUE(fs::exists(source)) << source;
}

} // namespace
