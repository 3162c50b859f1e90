// The sample installation's car types: for the test car every file a race car, its tyre
// textures, its crew and its cockpit name has a source in the sample, and each type is
// built by its own work.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/ResourceTypeEntry.h"
#include "game3d/resources/ResourceWorks.h"
#include "libs/xmllib/XmlMng.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

std::string SampleRoot()
{
    const std::string tests = QEL_TEST_DATA;
    return tests.substr(0, tests.rfind("/game3d/")) + "/sample/installation/files/";
}

// The source the installation build turns into the file the path names: a scene for a
// ".bin", the file itself otherwise.
bool HasSource(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string root = SampleRoot();
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bin") == 0)
        return std::filesystem::exists(root + path.substr(0, path.size() - 4) + ".scene.xml");
    return std::filesystem::exists(root + path);
}

struct SampleTypes {
    std::vector<ResourceTypeEntry> types;
    SampleTypes()
    {
        const uint32_t saved = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        auto list = LoadResourceList((SampleRoot() + "Data/ResourceDescriptors.xml").c_str());
        GetXmlManager()->SetOptions(saved);
        if (list)
            for (const ResourceMetadata& m : list->m_aResources) types.emplace_back(m);
    }
    const ResourceTypeEntry* Find(const CObjectId& type, const ResourceParams& request) const
    {
        for (const ResourceTypeEntry& t : types)
            if (t.typeId == type && HasAllKeyValues(t, request)) return &t;
        return nullptr;
    }
};

ResourceParams Request(std::initializer_list<std::pair<CObjectId, const char*>> values)
{
    ResourceParams request;
    for (const auto& [key, value] : values) request.AddParam(key, value);
    return request;
}

} // namespace

TEST(SampleCarDescriptions, EveryFileOfTheTestCarHasItsSource)
{
    const SampleTypes sample;
    ASSERT_FALSE(sample.types.empty());
    const CObjectId kHandsId("HandsId");
    const struct {
        CObjectId type;
        ResourceParams request;
        uint64_t work;
        size_t files;
    } cases[] = {
        {Names::kCar, Request({{Names::kCarId, "TestCar"}, {Names::kCrewId, "Ann"}}), CreateRaceCarWork::kTypeId, 4},
        {Names::kTyreTexture, Request({{Names::kBrand, "D"}, {Names::kTerranType, "ASPH"}}),
         CreateTyreTextureWork::kTypeId, 1},
        {Names::kTyreTexture, Request({{Names::kBrand, "P"}, {Names::kTerranType, "ASPHW"}}),
         CreateTyreTextureWork::kTypeId, 1},
        {Names::kTyreTexture, Request({{Names::kBrand, "D"}, {Names::kTerranType, "SNOW"}}),
         CreateTyreTextureWork::kTypeId, 1},
        {Names::kCrewDriver, Request({{Names::kCrewId, "Ann"}, {Names::kParticipantId, "0"}}),
         CreateCrewIndividualWork::kTypeId, 4},
        {Names::kCrewCodriver, Request({{Names::kCrewId, "Ann"}, {Names::kParticipantId, "0"}}),
         CreateCrewIndividualWork::kTypeId, 4},
        {Names::kCockpit, Request({{Names::kCarId, "TestCar"}, {Names::kCockpitId, "Ann"}}),
         CreateCockpitWork::kTypeId, 3},
        {Names::kCockpit, Request({{Names::kCarId, "GFX_ZUN__Invalid"}, {Names::kCockpitId, "GFX_ZUN__Invalid"}}),
         CreateCockpitWork::kTypeId, 3},
        {Names::kHands, Request({{kHandsId, "Ann"}}), CreateHandsWork::kTypeId, 3},
        {Names::kRaceCar, ResourceParams(), LinkRaceCarAndCrewWork::kTypeId, 0},
        {Names::kCockpitAndHands, ResourceParams(), LinkCockpitAndHandsWork::kTypeId, 0},
    };
    for (const auto& c : cases) {
        const ResourceTypeEntry* type = sample.Find(c.type, c.request);
        ASSERT_NE(type, nullptr) << c.type.Get64();
        EXPECT_EQ(type->workClassId.Get64(), c.work) << type->typeName.c_str();
        const std::vector<FileEntry> files = SelectFiles(*type, &c.request);
        EXPECT_EQ(files.size(), c.files) << type->typeName.c_str();
        for (const FileEntry& f : files) EXPECT_TRUE(HasSource(std::string(f.path))) << type->typeName.c_str() << ": " << f.path;
    }
}

TEST(SampleCarDescriptions, ARequestValueThatIsNotANameSelectsNoFile)
{
    const SampleTypes sample;
    const ResourceParams request = Request({{Names::kCarId, "..\\..\\Save"}, {Names::kCrewId, "Ann"}});
    const ResourceTypeEntry* car = sample.Find(Names::kCar, request);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(SelectFiles(*car, &request).empty());
}
