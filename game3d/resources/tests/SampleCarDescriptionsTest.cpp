// The sample installation's car types: for the test car every file a race car, its tyre
// textures, its crew, its cockpit and its composed textures name has a source in the
// sample, each type is built by its own work, and the composed textures build from the
// sample's layer descriptions and paint the chosen colours where their patterns lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/resources/ComposedTextureResource.h"
#include "game3d/resources/ParticipantRequests.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/ResourceTypeEntry.h"
#include "game3d/resources/ResourceWorks.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTexture.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Texture.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

std::string SampleRoot()
{
    // The test data path is cut at its last "/game3d/": "/src/game3d/data" gives
    // "/src/sample/installation/files/". If that part is not found, rfind answers npos and the
    // whole path is kept. The closing slash lets callers append a relative path directly.
    const std::string tests = QEL_TEST_DATA;
    return tests.substr(0, tests.rfind("/game3d/")) + "/sample/installation/files/";
}

// The source the installation build turns into the file the path names: a scene for a
// ".bin", a picture's description for a ".dds" or ".tga", the file itself otherwise.
bool HasSource(std::string path)
{
    // The descriptions write their paths with backslashes, which the file system here would take
    // as part of a name. The path is passed by value so that it can be changed.
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string root = SampleRoot();
    // The length test comes first because size() - 4 would wrap around for a shorter path. The
    // ending is replaced here: "Cars\A.bin" is looked up as "Cars/A.scene.xml".
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bin") == 0)
        return std::filesystem::exists(root + path.substr(0, path.size() - 4) + ".scene.xml");
    // Pictures keep their ending and get another behind it: "A.dds" becomes "A.dds.tex.txt". A
    // ".dds" and a ".tga" of the same name therefore need a description each.
    if (path.size() > 4 && (path.compare(path.size() - 4, 4, ".dds") == 0 || path.compare(path.size() - 4, 4, ".tga") == 0))
        return std::filesystem::exists(root + path + ".tex.txt");
    // This also accepts a folder, which the check of a stage's base path relies on.
    return std::filesystem::exists(root + path);
}

// Loads the resource list once per test and answers look-ups from its own vector. The pointers
// Find gives point into that vector, so the object has to outlive them and the vector must not
// grow after loading.
struct SampleTypes {
    std::vector<ResourceTypeEntry> types;
    SampleTypes()
    {
        // The XML manager's options are shared by the whole process, so they are saved and put
        // back around the load.
        const uint32_t saved = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        auto list = LoadResourceList((SampleRoot() + "Data/ResourceDescriptors.xml").c_str());
        GetXmlManager()->SetOptions(saved);
        // A list that fails to load leaves the vector empty and raises nothing here; the tests
        // that go through all types assert that it is not empty first.
        if (list)
            for (const ResourceMetadata& m : list->m_aResources) types.emplace_back(m);
    }
    const ResourceTypeEntry* Find(const CObjectId& type, const ResourceParams& request) const
    {
        // The first entry in the list's order wins. A type may have several entries with different
        // key values, so their order in the description file can decide the answer.
        for (const ResourceTypeEntry& t : types)
            if (t.typeId == type && HasAllKeyValues(t, request)) return &t;
        return nullptr;
    }
};

// Keys and values are added in the order given, which keeps the tables below readable as one
// request per row.
ResourceParams Request(std::initializer_list<std::pair<CObjectId, const char*>> values)
{
    ResourceParams request;
    for (const auto& [key, value] : values) request.AddParam(key, value);
    return request;
}

} // namespace

// Each row is a request as the game would make it. It is matched to a type, the type's files are
// selected, and each selected file is looked for in the sample.
TEST(SampleCarDescriptions, EveryFileOfTheTestCarHasItsSource)
{
    const SampleTypes sample;
    ASSERT_FALSE(sample.types.empty());
    const CObjectId kHandsId("HandsId");
    // A row gives the type, the request, the work that has to build it and the number of files.
    // The two link types and the texture pool select no files. The dirt texture expects an empty
    // work id, so its entry names no work.
    const struct {
        CObjectId type;
        ResourceParams request;
        uint64_t work;
        size_t files;
    } cases[] = {
        {Names::kCar, Request({{Names::kCarId, "TestCar"}, {Names::kCrewId, "Ann"}, {Names::kParticipantId, "0"}}),
         CreateRaceCarWork::kTypeId, 4},
        {Names::kTyreTexture, Request({{Names::kBrand, "D"}, {Names::kTerranType, "ASPH"}}),
         CreateTyreTextureWork::kTypeId, 1},
        {Names::kTyreTexture, Request({{Names::kBrand, "P"}, {Names::kTerranType, "ASPHW"}}),
         CreateTyreTextureWork::kTypeId, 1},
        {Names::kTyreTexture, Request({{Names::kBrand, "D"}, {Names::kTerranType, "SNOW"}}),
         CreateTyreTextureWork::kTypeId, 1},
        {Names::kCrewDriver, Request({{Names::kCrewId, "Ann"}, {Names::kParticipantId, "0"}}),
         CreateCrewIndividualWork::kTypeId, 5},
        {Names::kCrewCodriver, Request({{Names::kCrewId, "Ann"}, {Names::kParticipantId, "0"}}),
         CreateCrewIndividualWork::kTypeId, 5},
        {Names::kCockpit, Request({{Names::kCarId, "TestCar"}, {Names::kCockpitId, "Ann"}}),
         CreateCockpitWork::kTypeId, 4},
        {Names::kCockpit, Request({{Names::kCarId, "GFX_ZUN__Invalid"}, {Names::kCockpitId, "GFX_ZUN__Invalid"}}),
         CreateCockpitWork::kTypeId, 4},
        {Names::kHands, Request({{kHandsId, "Ann"}}), CreateHandsWork::kTypeId, 3},
        {Names::kRaceCar, ResourceParams(), LinkRaceCarAndCrewWork::kTypeId, 0},
        {Names::kCockpitAndHands, ResourceParams(), LinkCockpitAndHandsWork::kTypeId, 0},
        {Names::kDirtTexture, Request({{Names::kCarId, "TestCar"}, {Names::kDirtSet, "Standard"}, {Names::kTerranType, "GRAV"}}),
         CObjectId().Get64(), 4},
        {Names::kCustomTexturePool, ResourceParams(), CreateCustomTexturePoolWork::kTypeId, 0},
    };
    for (const auto& c : cases) {
        const ResourceTypeEntry* type = sample.Find(c.type, c.request);
        // The pointer is used right below, so a missing type ends the test here and later rows are
        // not tried.
        ASSERT_NE(type, nullptr) << c.type.Get64();
        EXPECT_EQ(type->workClassId.Get64(), c.work) << type->typeName.c_str();
        const std::vector<FileEntry> files = SelectFiles(*type, &c.request);
        // The count catches a file that dropped out of the selection; the check for sources alone
        // would pass on an empty list.
        EXPECT_EQ(files.size(), c.files) << type->typeName.c_str();
        for (const FileEntry& f : files) EXPECT_TRUE(HasSource(std::string(f.path))) << type->typeName.c_str() << ": " << f.path;
    }
}

// The car id holds separators and parent folders, so a path made from it would lead out of the
// car's folder. The selection has to refuse it.
TEST(SampleCarDescriptions, ARequestValueThatIsNotANameSelectsNoFile)
{
    const SampleTypes sample;
    const ResourceParams request =
        Request({{Names::kCarId, "..\\..\\Save"}, {Names::kCrewId, "Ann"}, {Names::kParticipantId, "0"}});
    const ResourceTypeEntry* car = sample.Find(Names::kCar, request);
    // The type is still found, so the empty list below comes from the selection and not from a
    // failed look-up.
    ASSERT_NE(car, nullptr);
    // The whole list is empty, although the crew and participant values in the same request are
    // ordinary names.
    EXPECT_TRUE(SelectFiles(*car, &request).empty());
}

TEST(SampleCarDescriptions, EveryComposedTextureTextWriterAndDescriptionFileOfTheTestCarHasItsSource)
{
    const SampleTypes sample;
    ASSERT_FALSE(sample.types.empty());
    // Written with backslashes, as the requests carry it; HasSource turns them before looking.
    const char* stage = "Data\\Tracks\\TestStage";
    // Detail, glass and mask appear twice, with and without a stage. Without the base path the
    // files that depend on it are left out: 8 become 4 for the detail, 3 become 2 for the glass
    // and 4 become 3 for the mask, while the work stays the same.
    const struct {
        CObjectId type;
        ResourceParams request;
        uint64_t work;
        size_t files;
    } cases[] = {
        {Names::kDetailData, Request({{Names::kCarId, "TestCar"}, {Names::kBasePath, stage}}),
         CreateTextureDetailWork::kTypeId, 8},
        {Names::kDetailData, Request({{Names::kCarId, "TestCar"}}), CreateTextureDetailWork::kTypeId, 4},
        {Names::kLiveryData,
         Request({{Names::kCarId, "TestCar"}, {Names::kLiveryId, "Stripes"}, {Names::kColor1, "FF0000"},
                  {Names::kColor2, "00FF00"}, {Names::kColor3, "000000"}}),
         CreateLiveryTextureWork::kTypeId, 2},
        {Names::kLiveryData,
         Request({{Names::kCarId, "TestCar"}, {Names::kLiveryId, "Chevron"}, {Names::kColor1, "FF0000"},
                  {Names::kColor2, "00FF00"}, {Names::kColor3, "0000FF"}}),
         CreateLiveryTextureWork::kTypeId, 2},
        {Names::kGlassData, Request({{Names::kCarId, "TestCar"}, {Names::kBasePath, stage}}),
         CreateGlassTextureWork::kTypeId, 3},
        {Names::kGlassData, Request({{Names::kCarId, "TestCar"}}), CreateGlassTextureWork::kTypeId, 2},
        {Names::kGlassMaskData, Request({{Names::kCarId, "TestCar"}, {Names::kBasePath, stage}}),
         CreateGlassMaskWork::kTypeId, 4},
        {Names::kGlassMaskData, Request({{Names::kCarId, "TestCar"}}), CreateGlassMaskWork::kTypeId, 3},
        {CObjectId("TextureWriter"), ResourceParams(), InitTextureWriterWork::kTypeId, 6},
        {CObjectId("GfxZunXmlFiles"), ResourceParams(), ImportGfxZunXmlFilesWork::kTypeId, 4},
    };
    // The same checks as for the car's own files: the type is found, built by the expected work,
    // selects the expected number of files, and each of them has a source.
    for (const auto& c : cases) {
        const ResourceTypeEntry* type = sample.Find(c.type, c.request);
        ASSERT_NE(type, nullptr) << c.type.Get64();
        EXPECT_EQ(type->workClassId.Get64(), c.work) << type->typeName.c_str();
        const std::vector<FileEntry> files = SelectFiles(*type, &c.request);
        EXPECT_EQ(files.size(), c.files) << type->typeName.c_str();
        for (const FileEntry& f : files) EXPECT_TRUE(HasSource(std::string(f.path))) << type->typeName.c_str() << ": " << f.path;
    }
}

// The stages the database names are raced on graphics the tracks list gives: each has its
// scene, and its own folder when it names one.
TEST(SampleCarDescriptions, EveryDatabaseStageHasItsGraphicsInTheTracksList)
{
    CTrackGfxZunMng tracks;
    std::string why;
    const uint32_t saved = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    // The result is kept in a variable because ASSERT_TRUE returns from the test at once; the
    // shared options have to be put back before that can happen.
    const bool loaded = tracks.LoadPackage((SampleRoot() + "Data/Tracks/Tracks.xml").c_str(), CObjectId("DEFAULT_CONTENT"), &why);
    GetXmlManager()->SetOptions(saved);
    ASSERT_TRUE(loaded) << why;
    // The message is checked apart from the result, so a load that succeeds but leaves text behind
    // also fails here.
    EXPECT_TRUE(why.empty()) << why;
    struct Stage {
        const char* key;
        const char* terrain;
    };
    // Each key is paired with the terrain its track has to carry, so a key that resolves to the
    // wrong track can show up even if that track's files exist.
    const Stage stages[] = {{"TRACK_TEST_UP", "ASPHD"}, {"TRACK_TEST_DOWN", "ASPHD"}, {"TRACK_TEST_SSS", "GRAV"}, {"SampleStage", "GRAV"}};
    for (const auto& [key, terrain] : stages) {
        // Adds the stage's key to the failures inside the loop, whose messages otherwise give just
        // the file.
        SCOPED_TRACE(key);
        const CTrackGfxZun* track = tracks.FindTrackGfx(CObjectId(key));
        ASSERT_NE(track, nullptr);
        EXPECT_TRUE(HasSource(track->m_szSceneFile.c_str())) << track->m_szSceneFile.c_str();
        // The base path is optional. When present it is a folder, which HasSource accepts as it
        // stands because it has none of the picture or scene endings.
        if (!track->m_szBasePath.empty()) EXPECT_TRUE(HasSource(track->m_szBasePath.c_str())) << track->m_szBasePath.c_str();
        EXPECT_EQ(track->m_terrainTypeId, CObjectId(terrain));
    }
}

namespace {

// Runs the real manager on the built sample files, so the composed textures come from the same
// descriptions and pictures as in the program. The XML options and the installation root are
// process-wide, so SetUp changes them and TearDown sets them again for the tests that follow.
class SampleComposedTextures : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        // The parse flag is added to the options already set, unlike in SampleTypes, which
        // replaces them for the length of one load.
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The sample's files as its build makes them: the pictures from their descriptions.
        ZUN::SetInstallRoot(QEL_SAMPLE_STAGE);
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        // The program's own loader: the layer pictures are read as the game reads them.
        graphics.Initialize(QEL_SAMPLE_STAGE "Data/ResourceDescriptors.xml", nullptr);
        // A fatal failure here skips the test body, so the tests can use the manager without
        // asking again; the message gives the reason.
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
    }
    // gtest calls this even when SetUp failed, so the shared settings do not leak into the next
    // test.
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The builders for detail, livery, glass and mask share one signature, so a member pointer
    // picks between them and the rest is written once.
    CComposedTexture* Build(Resource* (QEL_GraphicResourceManager::*builder)(const ZUN::CObjectId&,
                                                                               const ResourceParams&,
                                                                               const CrewLiveryInfo*),
                            const CObjectId& type, const ResourceParams& request, const CrewLiveryInfo* info)
    {
        Resource* r = (graphics.*builder)(graphics.MakeResourceId(type, &request, 0), request, info);
        // The cast gives null both for a failed build and for a resource of another kind, so
        // callers have a single case to check. The texture remains the resource's own, and the
        // tests do not release it.
        auto* composed = dynamic_cast<ComposedTextureResource*>(r);
        return composed ? composed->GetObject() : nullptr;
    }
    // The layer of that name: present, and whether it shows.
    static const CLayer2D* Layer(const CComposedTexture* t, const char* name)
    {
        for (size_t i = 0; i < t->GetLayerCount(); ++i)
            if (t->GetLayer(i)->m_name == name) return t->GetLayer(i);
        // Null means that no layer has the name, which differs from a layer that is present but
        // switched off. Callers that read a layer's fields have to be sure of it first.
        return nullptr;
    }

    QEL_GraphicResourceManager graphics;

private:
    // The options found before SetUp, kept so that TearDown can restore them.
    uint32_t m_options = 0;
};

} // namespace

// Builds the detail twice with the same crew info, once with a stage's base path and once without,
// so the difference between the two results comes from the stage alone.
TEST_F(SampleComposedTextures, TheTestCarsDetailShowsTheStagesPlatesOnlyOnAStageWithPlates)
{
    // These twelve names are the full set. The count and the look-up by name together make sure
    // that no layer was dropped for want of its picture and that no extra one came in.
    const char* layers[] = {"car_occlusion", "sponsormain", "sponsorsec", "rally_plate_bonnet", "rally_plate_roof",
                            "rally_plate_r_door", "rally_plate_l_door", "rally_plate_glass", "plate",
                            "platesticker", "numbercol01", "numbercol03"};
    // The plates on the bodywork. The one on the glass is kept apart and is checked for the plain
    // build by itself.
    const char* bodyPlates[] = {"rally_plate_bonnet", "rally_plate_roof", "rally_plate_r_door", "rally_plate_l_door"};
    CrewLiveryInfo info;
    info.m_iTeamFlag = 0; // a player's car: sponsors shown
    const CComposedTexture* onStage =
        Build(&QEL_GraphicResourceManager::CreateTextureDetail, Names::kDetailData,
              Request({{Names::kCarId, "TestCar"}, {Names::kBasePath, "Data\\Tracks\\TestStage"}}), &info);
    ASSERT_NE(onStage, nullptr) << graphics.GetLastFileError();
    // Asserted, because the checks below read fields of the layers by name and would meet a null
    // pointer if one were missing.
    ASSERT_EQ(onStage->GetLayerCount(), std::size(layers)) << "every layer's picture is in the sample";
    for (const char* name : layers) EXPECT_NE(Layer(onStage, name), nullptr) << name;
    for (const char* name : bodyPlates) EXPECT_TRUE(Layer(onStage, name)->m_bEnabled) << name;
    EXPECT_TRUE(Layer(onStage, "sponsormain")->m_bEnabled);
    EXPECT_TRUE(Layer(onStage, "sponsorsec")->m_bEnabled);

    const CComposedTexture* plain = Build(&QEL_GraphicResourceManager::CreateTextureDetail, Names::kDetailData,
                                          Request({{Names::kCarId, "TestCar"}}), &info);
    ASSERT_NE(plain, nullptr);
    // Without a stage the plate layers are still part of the composition and just switched off, so
    // Layer finds them and the flag can be read.
    for (const char* name : bodyPlates) EXPECT_FALSE(Layer(plain, name)->m_bEnabled) << name;
    EXPECT_FALSE(Layer(plain, "rally_plate_glass")->m_bEnabled);
    // The sponsors depend on the crew info and not on the stage, so they stay on.
    EXPECT_TRUE(Layer(plain, "sponsormain")->m_bEnabled);
}

// Checks where the builders put their inputs: the livery's colours in their layers, and the crew
// and plate layers in both glass and mask.
TEST_F(SampleComposedTextures, TheTestCarsLiveriesGlassAndMaskHaveTheLayersTheirBuildersUse)
{
    CrewLiveryInfo info;
    // Two colours are in use. The request still has a third value, since its colours are part of
    // the key that selects the type.
    info.m_iColorCount = 2;
    info.m_colors[0] = 0xFF112233u;
    info.m_colors[1] = 0xFF445566u;
    const CComposedTexture* stripes =
        Build(&QEL_GraphicResourceManager::CreateLiveryTexture, Names::kLiveryData,
              Request({{Names::kCarId, "TestCar"}, {Names::kLiveryId, "Stripes"}, {Names::kColor1, "112233"},
                       {Names::kColor2, "445566"}, {Names::kColor3, "000000"}}),
              &info);
    ASSERT_NE(stripes, nullptr);
    // The first colour goes to the paint layer and the second to the stripes, alpha included. The
    // base layer takes neither and stays white.
    EXPECT_EQ(Layer(stripes, "paint")->m_color.ToARGB(), 0xFF112233u);
    EXPECT_EQ(Layer(stripes, "stripes")->m_color.ToARGB(), 0xFF445566u);
    EXPECT_EQ(Layer(stripes, "base")->m_color.ToARGB(), 0xFFFFFFFFu);

    // The glass and its mask have to agree on these six layers, so both are searched with the same
    // list.
    const char* crewLayers[] = {"flagdriver", "flagcodriver", "rally_plate_glass", "numbercol02", "NameDriver",
                                "NameCodriver"};
    const ResourceParams glassRequest = Request({{Names::kCarId, "TestCar"}, {Names::kBasePath, "Data\\Tracks\\TestStage"}});
    // Null stands for no crew, for this build and the mask's. The layers must be there all the
    // same, with the names switched off.
    const CComposedTexture* glass =
        Build(&QEL_GraphicResourceManager::CreateGlassTexture, Names::kGlassData, glassRequest, nullptr);
    const CComposedTexture* mask =
        Build(&QEL_GraphicResourceManager::CreateGlassMask, Names::kGlassMaskData, glassRequest, nullptr);
    ASSERT_NE(glass, nullptr);
    ASSERT_NE(mask, nullptr);
    for (const char* name : crewLayers) {
        EXPECT_NE(Layer(glass, name), nullptr) << name;
        EXPECT_NE(Layer(mask, name), nullptr) << name;
    }
    EXPECT_TRUE(Layer(glass, "rally_plate_glass")->m_bEnabled) << "the stage's windscreen plate";
    EXPECT_FALSE(Layer(glass, "NameDriver")->m_bEnabled) << "no crew: no names";
    // Asserted before it is read, because this layer is not in the shared list above and has not
    // been looked for yet.
    ASSERT_NE(Layer(mask, "glass_base"), nullptr);
    EXPECT_TRUE(Layer(mask, "glass_base")->m_bEnabled);
    // No crew info was given, so this colour cannot have come from a crew: the mask sets the
    // plate's colour by itself.
    EXPECT_EQ(Layer(mask, "rally_plate_glass")->m_color.ToARGB(), 0xFF2E3192u);
}

namespace {

// A painted texel's colour as 0xAARRGGBB, from the level's bytes blue, green, red, alpha.
uint32_t PaintedAt(const ZUN::ITexture* t, uint32_t level, uint32_t x, uint32_t y)
{
    // Rows lie one after another without padding, four bytes to a texel, with the width of the
    // level asked for. At level 0 of a 64 wide texture, texel 2, 60 starts at (60 * 64 + 2) * 4 =
    // 15368. The cast makes the product size_t before it can overflow 32 bits.
    const uint8_t* p = t->GetLevelData(level) + (size_t(y) * t->GetLevelWidth(level) + x) * 4;
    return ZUN::GColor{p[0], p[1], p[2], p[3]}.ToARGB();
}

} // namespace

// Paints real pixels and reads single texels back, so it covers the whole way from the request
// through the layers to the finished mip levels.
TEST_F(SampleComposedTextures, TheTestCarsLiveriesPaintTheChosenColoursWhereTheirPatternsLie)
{
    // The player's three colours, none of them a key colour.
    const uint32_t first = 0xFF1E50C8u, second = 0xFFF0C814u, third = 0xFF14A03Cu;
    // The info carries the colours that are painted and the request carries the same three as
    // text; the two have to match for the result to make sense.
    CrewLiveryInfo info;
    info.m_iColorCount = 3;
    info.m_colors[0] = first;
    info.m_colors[1] = second;
    info.m_colors[2] = third;
    // A position in the 64 by 64 top level and the colour expected there.
    struct Texel {
        uint32_t x, y, colour;
    };
    // The points sit on the edges of the patterns. The stripe covers columns 28 to 35: both of
    // these are expected in the stripe's colour, while 27 and 36 just outside are expected in the
    // paint. A pattern shifted by one texel fails at one of them.
    const struct {
        const char* livery;
        int32_t colours;
        std::vector<Texel> texels;
    } cases[] = {
        // The paint everywhere but the V from the top corners (the second colour) and the
        // stripe down the middle over it (the third).
        {"Chevron", 3,
         {{2, 60, first}, {45, 50, first}, {32, 0, third}, {1, 5, second}, {62, 5, second}, {25, 30, second},
          {32, 30, third}, {28, 63, third}, {35, 10, third}, {36, 63, first}, {27, 5, first}}},
        // Two colours: the paint, the stripe down the middle.
        {"Stripes", 2, {{2, 60, first}, {10, 10, first}, {28, 5, second}, {35, 40, second}, {36, 40, first}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.livery);
        // The count follows the livery: Stripes uses two of the three colours, although the info
        // and the request still hold the third.
        info.m_iColorCount = c.colours;
        const CComposedTexture* livery =
            Build(&QEL_GraphicResourceManager::CreateLiveryTexture, Names::kLiveryData,
                  Request({{Names::kCarId, "TestCar"}, {Names::kLiveryId, c.livery}, {Names::kColor1, "1E50C8"},
                           {Names::kColor2, "F0C814"}, {Names::kColor3, "14A03C"}}),
                  &info);
        ASSERT_NE(livery, nullptr) << graphics.GetLastFileError();
        ZUN::ITexture* target = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        // 64 is 2 to the 6th, so the full chain has seven levels, 0 to 6, which is checked further
        // down. Create answers 1 when it succeeds.
        ASSERT_EQ(static_cast<ZUN::CTexture2D*>(target)->Create(64, 64, ZUN::CTexture2D::kFullChain, ZUN::kFormatColor,
                                                                0, 0, ZUN::kUsageTexture, 0, 0),
                  1);
        std::string why;
        // The reason is printed when painting fails, as the bare result would not say which layer
        // or target was at fault.
        ASSERT_TRUE(livery->PaintPixels(target, &why)) << why;
        for (const Texel& t : c.texels)
            EXPECT_EQ(PaintedAt(target, 0, t.x, t.y), t.colour) << std::hex << "at " << std::dec << t.x << ", " << t.y;
        // The finer levels average the one above: the paint in a corner, down to one texel.
        EXPECT_EQ(PaintedAt(target, 1, 1, 30), first);
        EXPECT_EQ(target->GetLevels(), 7u);
        // Level 6 is a single texel of four bytes, so index 3 is its alpha, the last in the order
        // blue, green, red, alpha.
        const uint8_t* last = target->GetLevelData(6);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last[3], 255) << "the painting is opaque";
        // Each round makes a target of its own, so nothing from the first livery can be left in
        // the second one's picture.
        ZUN::ObjectRef::Release(target);
    }
    // A target that keeps no colour pixels is refused with the reason.
    const CComposedTexture* stripes = Build(&QEL_GraphicResourceManager::CreateLiveryTexture, Names::kLiveryData,
                                            Request({{Names::kCarId, "TestCar"}, {Names::kLiveryId, "Stripes"},
                                                     {Names::kColor1, "1E50C8"}, {Names::kColor2, "F0C814"},
                                                     {Names::kColor3, "14A03C"}}),
                                            &info);
    ASSERT_NE(stripes, nullptr);
    ZUN::ITexture* grey = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    // The grey format is the point of this target: it is created successfully, so the refusal
    // below is about its format and not about a missing texture.
    ASSERT_EQ(static_cast<ZUN::CTexture2D*>(grey)->Create(8, 8, 1, ZUN::kFormatL8, 0, 0, ZUN::kUsageTexture, 0, 0), 1);
    std::string why;
    EXPECT_FALSE(stripes->PaintPixels(grey, &why));
    EXPECT_EQ(why, "Composed texture: the target keeps no 8-bit colour pixels");
    // A null target is refused in the same way, with a false answer and no crash.
    EXPECT_FALSE(stripes->PaintPixels(nullptr, &why));
    ZUN::ObjectRef::Release(grey);
}

// Goes the career's way: the livery comes as a key from the player's customization, the imported
// descriptions turn it into a name, and the request built from it has to lead to the same painted
// pattern as above.
TEST_F(SampleComposedTextures, ACareerLiveryKeyWithThePlayersColoursPaintsTheCarsLivery)
{
    // The sample's graphic descriptions name the career's liveries.
    ASSERT_NE(graphics.ImportGfxZunXmlFiles(CObjectId("GfxZunXmlFiles"), ResourceParams()), nullptr);
    VehicleCustomization custom;
    // This is the career's key and not the name the livery files go by; BuildLiveryParams
    // translates it to "Chevron", as checked below.
    custom.m_crewLivery.m_liveryId = CObjectId("LIVERY_CHEVRON");
    custom.m_crewLivery.m_iColorCount = 3;
    custom.m_crewLivery.m_colors[0] = 0xFFC81E1Eu;
    custom.m_crewLivery.m_colors[1] = 0xFFFFFFFFu;
    custom.m_crewLivery.m_colors[2] = 0xFF202020u;
    ResourceParams request;
    // Needs the descriptions imported above, since they hold the link between the key and the
    // livery's name.
    ASSERT_TRUE(BuildLiveryParams(CObjectId("CAR_ARDENA_A1"), custom, request));
    EXPECT_EQ(request.GetParam(Names::kLiveryId).c_str(), std::string("Chevron"));
    // Colours go into the request as six hex digits without the alpha: 0xFFFFFFFF becomes
    // "FFFFFF".
    EXPECT_EQ(request.GetParam(Names::kColor2).c_str(), std::string("FFFFFF"));
    // The same livery data serves twice, as the source of the request and as the colours for the
    // builder, so the two cannot differ.
    const CComposedTexture* livery =
        Build(&QEL_GraphicResourceManager::CreateLiveryTexture, Names::kLiveryData, request, &custom.m_crewLivery);
    ASSERT_NE(livery, nullptr) << graphics.GetLastFileError();
    ZUN::ITexture* target = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    // One level is enough, because just the top level is read back.
    ASSERT_EQ(static_cast<ZUN::CTexture2D*>(target)->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0), 1);
    std::string why;
    ASSERT_TRUE(livery->PaintPixels(target, &why)) << why;
    // The three points lie in the parts the livery test marks out for Chevron: 2, 60 in the paint,
    // 1, 5 in the V, and 32, 50 in the stripe, which covers columns 28 to 35.
    EXPECT_EQ(PaintedAt(target, 0, 2, 60), 0xFFC81E1Eu) << "the paint";
    EXPECT_EQ(PaintedAt(target, 0, 1, 5), 0xFFFFFFFFu) << "the chevron";
    EXPECT_EQ(PaintedAt(target, 0, 32, 50), 0xFF202020u) << "the stripe";
    ZUN::ObjectRef::Release(target);

    // A livery the descriptions do not name builds no request.
    custom.m_crewLivery.m_liveryId = CObjectId("LIVERY_UNKNOWN");
    // A fresh request, so that nothing from the successful build above can play a part in the
    // refusal.
    ResourceParams none;
    EXPECT_FALSE(BuildLiveryParams(CObjectId("CAR_ARDENA_A1"), custom, none));
}
