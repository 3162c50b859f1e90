/*
 * Checks how descriptions of resources turn into resource sets and file lists. Small texts are
 * parsed first: multiplicities, type paths and comma lists. Their results then feed set entries,
 * which merge and multiply, and type entries, which fill placeholders in file paths from a
 * request. The later tests load XML from the test data and the sample installation and follow the
 * dependencies between sets. Loading depends on an option of the shared XML manager, so the tests
 * switch it on and put the old value back.
 */
#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceNames.h"
#include "game3d/resources/ResourceSet.h"
#include "game3d/resources/ResourceTextParsers.h"
#include "game3d/resources/ResourceTypeEntry.h"
#include "game3d/resources/SetManager.h"
#include "cmake/TestTempFolder.h"

#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DataRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Builds an expected path from plain names, one id for each, to compare with what the parsers
// return.
TypePath Path(std::initializer_list<const char*> names)
{
    TypePath p;
    for (const char* n : names) p.emplace_back(n);
    return p;
}

// Goes through the metadata record, as an entry read from a file does, so the multiplicity text is
// parsed on the way.
ResourceInSet SetEntry(const char* type, const char* multiplicity)
{
    ResourceInSetMetadata m;
    m.m_szType = type;
    m.m_szMultiplicity = multiplicity;
    return ResourceInSet(m);
}

// The sample installation's resource sets, read as the program reads them.
MetadataRecordPtr<SetMetadata> LoadSampleSets()
{
    const std::string tests = QEL_TEST_DATA;
    // The sample lies beside the module's folder, so the path is cut at the last "/game3d/":
    // "/src/game3d/tests" would give "/src" and then "/sample/installation/files/Data/".
    const std::string data = tests.substr(0, tests.rfind("/game3d/")) + "/sample/installation/files/Data/";
    // The options belong to the shared XML manager. They are put back before the result is
    // returned, so a failed load does not leave them changed either.
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    auto sets = LoadSetData((data + "ResourceSetQEL.xml").c_str());
    GetXmlManager()->SetOptions(savedOptions);
    return sets;
}

} // namespace

TEST(ResourceDescriptions, MultiplicityTexts)
{
    struct Case {
        const char* text;
        uint32_t minimum, maximum;
    };
    // A text that cannot be read as a whole gives 1..1 and not a partial result: a reversed range
    // ("3..1"), a missing bound ("..3") and 4294967296, one more than 32 bits hold. The exception
    // is "2..*9", where whatever follows the star is ignored.
    const Case cases[] = {
        {"", 1, 1},       {"3", 3, 3},           {"0..2", 0, 2},         {"*", 0, kUnbounded},
        {"2..*", 2, kUnbounded}, {"2..*9", 2, kUnbounded}, {"2*", 1, 1}, {"..3", 1, 1},
        {"1.2", 1, 1},    {"3..1", 1, 1},        {"x", 1, 1},            {"1..2..3", 1, 1},
        {"4294967295", 4294967295u, 4294967295u}, {"4294967296", 1, 1},  {"0..99999999999", 1, 1},
        {"12..40", 12, 40},
    };
    for (const Case& c : cases) {
        Multiplicity m = ParseMultiplicity(c.text);
        EXPECT_EQ(m.minimum, c.minimum) << '"' << c.text << '"';
        EXPECT_EQ(m.maximum, c.maximum) << '"' << c.text << '"';
    }
}

TEST(ResourceDescriptions, TypePathsAndListsWithBlankTokens)
{
    EXPECT_EQ(ParseTypePath("Car::Wheel"), Path({"Car", "Wheel"}));
    EXPECT_EQ(ParseTypePath("Car"), Path({"Car"}));
    // Colons separate whether single or double, and those at either end add no empty element.
    EXPECT_EQ(ParseTypePath("::Car::"), Path({"Car"}));
    EXPECT_EQ(ParseTypePath("Car:Wheel"), Path({"Car", "Wheel"}));
    EXPECT_TRUE(ParseTypePath("").empty());
    EXPECT_EQ(ParseTypePath("::"), TypePath{CObjectId()}) << "only separators: one empty token";

    // A blank between commas keeps its place as an empty id when the flag is false, while two
    // commas in a row give no element. With the flag true the blank is dropped too.
    EXPECT_EQ(ParseCommaList("CarId, ,CrewId", false), Path({"CarId", "", "CrewId"}));
    EXPECT_EQ(ParseCommaList("CarId,,CrewId", false), Path({"CarId", "CrewId"}));
    EXPECT_EQ(ParseCommaList(" CarId ", false), Path({"CarId"}));
    EXPECT_EQ(ParseCommaList("MenuBase, ,Garage", true), Path({"MenuBase", "Garage"}));
    EXPECT_TRUE(ParseCommaList(",,", true).empty());
}

TEST(ResourceDescriptions, EntriesMergeByPathAndOrderShortPathsFirst)
{
    ResourceSet set;
    // The longer path is added first on purpose, so that the order checked further down cannot be
    // the order of insertion.
    set.AddEntry(SetEntry("Car::Wheel", "4"));
    set.AddEntry(SetEntry("Car", "1..1"));
    set.AddEntry(SetEntry("Track", ""));
    // A second entry for the same path widens the first: the larger minimum and the larger maximum
    // win, so 1..1 and 0..4 give 1..4. Adding 2..* then gives 2 and no upper bound.
    set.AddEntry(SetEntry("Car", "0..4"));
    ASSERT_EQ(set.GetEntries().size(), 3u);
    const ResourceInSet* car = set.FindExact(Path({"Car"}));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->minimum, 1u);
    EXPECT_EQ(car->maximum, 4u);
    set.AddEntry(SetEntry("Car", "2..*"));
    car = set.FindExact(Path({"Car"}));
    EXPECT_EQ(car->minimum, 2u);
    EXPECT_EQ(car->maximum, kUnbounded);
    EXPECT_EQ(set.GetEntries().rbegin()->path.size(), 2u) << "one-element paths come first";

    ResourceSet zero;
    // Zero stays zero through a merge and is not taken for a missing or unlimited maximum.
    zero.AddEntry(SetEntry("Car", "0..0"));
    zero.AddEntry(SetEntry("Car", "0..0"));
    EXPECT_EQ(zero.FindExact(Path({"Car"}))->maximum, 0u);

    // The lookup by type goes by the last element of a path, so "Wheel" finds "Car::Wheel".
    EXPECT_EQ(set.FindByType(CObjectId("Wheel"))->path.size(), 2u);
    EXPECT_EQ(set.FindByType(CObjectId("Cockpit")), nullptr);
    // Both "Car" and "Car::Wheel" begin this path; the longer one is chosen although nothing is
    // listed for "Nut".
    EXPECT_EQ(set.FindLongestPrefix(Path({"Car", "Wheel", "Nut"}))->path.size(), 2u);
    EXPECT_EQ(set.FindLongestPrefix(Path({"Cockpit"})), nullptr);
}

TEST(ResourceDescriptions, MultiplicityMultipliesAlongThePath)
{
    ResourceSet withWheel;
    withWheel.AddEntry(SetEntry("Car", "2..2"));
    withWheel.AddEntry(SetEntry("Car::Wheel", "4..4"));
    // Two cars with four wheels each: the counts along the path are multiplied, 2 x 4 = 8.
    EXPECT_EQ(withWheel.GetMultiplicity(Path({"Car", "Wheel"})), std::make_pair(8u, 8u));

    ResourceSet carOnly;
    carOnly.AddEntry(SetEntry("Car", "2..2"));
    // No entry exists for the wheel, so the car's count stands in for that step as well: 2 x 2 =
    // 4.
    EXPECT_EQ(carOnly.GetMultiplicity(Path({"Car", "Wheel"})), std::make_pair(4u, 4u));
    EXPECT_EQ(carOnly.GetMultiplicity(TypePath{}), std::make_pair(0u, 0u));

    ResourceSet unbounded;
    unbounded.AddEntry(SetEntry("Car", "1..*"));
    unbounded.AddEntry(SetEntry("Car::Wheel", "4..4"));
    // The minimum is 1 x 4 = 4. An unbounded step keeps the whole path unbounded; its marker is
    // not multiplied like a number.
    EXPECT_EQ(unbounded.GetMultiplicity(Path({"Car", "Wheel"})), std::make_pair(4u, kUnbounded));

    ResourceSet merged;
    merged.MergeFrom(withWheel);
    // Source and target are the same set here, so the merge has to cope with reading the entries
    // it is adding to. The set still has its two entries afterwards.
    merged.MergeFrom(merged);
    EXPECT_EQ(merged.GetEntries().size(), 2u);
}

// CompletePath replaces each "[Name]" with the request's value of that name. It fails when a value
// is missing, a bracket is not closed, a value holds characters it may not hold, or the finished
// path is too long.
TEST(ResourceDescriptions, CompletedPaths)
{
    ResourceParams request;
    request.AddParam(CObjectId("CarId"), "C20");
    request.AddParam(CObjectId("Sponsor"), "..\\..\\etc");
    request.AddParam(CObjectId("Plate"), "AB/12");
    request.AddParam(CObjectId("Name"), "a:b");
    request.AddParam(CObjectId("Ctrl"), "a\tb");
    // The value is itself a placeholder. It is put in as it stands and not replaced a second time,
    // so the result keeps "[CarId]".
    request.AddParam(CObjectId("Bracket"), "[CarId]");
    // This parameter may hold folders, while the slash in "Plate" is refused. "BasePath" fails
    // since its two steps up lead out of "Data".
    request.AddParam(CObjectId("TrackPathAndFileName"), "Tracks\\TestStage\\TestStage");
    request.AddParam(CObjectId("BasePath"), "..\\..\\outside");
    // Makes the path too long after replacement: 5 for "Data\", 250, then 8 for "\C20.scn" give
    // 263 characters, although the text with its placeholders is short.
    request.AddParam(CObjectId("Long"), std::string(250, 'x'));
    struct Case {
        const char* path;
        const char* completed; // null: left out
    };
    const Case cases[] = {
        {"Cars\\[CarId]\\Body_[CarId].scn", "Cars\\C20\\Body_C20.scn"},
        {"Data\\Fixed.scn", "Data\\Fixed.scn"},
        {"Cars\\[CrewId]\\Crew.scn", nullptr},
        {"Cars\\[CarId\\Body.scn", nullptr},
        {"Sponsors\\[Sponsor].tga", nullptr},
        {"Plates\\[Plate].tga", nullptr},
        {"Names\\[Name].tga", nullptr},
        {"Names\\[Ctrl].tga", nullptr},
        {"Cars\\[Bracket].scn", "Cars\\[CarId].scn"},
        {"Data\\[TrackPathAndFileName].scn", "Data\\Tracks\\TestStage\\TestStage.scn"},
        {"Data\\[BasePath]\\x.bin", nullptr},
        {"Data\\[Long]\\[CarId].scn", nullptr},
    };
    for (const Case& c : cases) {
        // A copy, because the path is completed in place.
        std::string path = c.path;
        bool ok = CompletePath(path, &request);
        EXPECT_EQ(ok, c.completed != nullptr) << c.path;
        // The text is compared after a success only; what a refused path holds is not tested.
        if (ok && c.completed) EXPECT_EQ(path, c.completed) << c.path;
    }
    std::string plain = "Data\\Fixed.scn";
    // A path without placeholders needs no request, so null is accepted here and refused for the
    // next one.
    EXPECT_TRUE(CompletePath(plain, nullptr));
    std::string needsRequest = "Cars\\[CarId].scn";
    EXPECT_FALSE(CompletePath(needsRequest, nullptr));
    std::string tooLong(260, 'a');
    EXPECT_FALSE(CompletePath(tooLong, nullptr)) << "refused, not cut";
}

TEST(ResourceDescriptions, TypeEntriesSelectTheirFilesByRequest)
{
    ResourceMetadata m;
    m.m_szType = "Car";
    m.m_szParams = "CarId, ,CrewId";
    m.m_oCommandId = CObjectId("CreateCar");
    // The two flags say whether the file is a texture and whether its lights are kept, in that
    // order, as the checks on "Tex" and on the first selected file show.
    m.m_aFiles.PushBack({CObjectId("Body"), "Cars\\[CarId]\\Body.scn", false, true});
    m.m_aFiles.PushBack({CObjectId("Crew"), "Crews\\[CrewId].scn", false, false});
    m.m_aFiles.PushBack({CObjectId("Tex"), "Cars\\[CarId]\\Tex.dds", true, false});
    m.m_aComponents.PushBack({CObjectId("Wheel")});
    ResourceTypeEntry entry(m);
    EXPECT_TRUE(entry.typeId.EqualsName("Car"));
    EXPECT_EQ(entry.typeName.view(), "Car");
    ASSERT_EQ(entry.keyParamIds.size(), 3u);
    EXPECT_TRUE(entry.keyParamIds[1].IsEmpty());
    EXPECT_TRUE(HasComponentType(entry, CObjectId("Wheel")));
    EXPECT_FALSE(HasComponentType(entry, CObjectId("Car")));
    EXPECT_TRUE(FindFileDescriptor(entry.files, CObjectId("Tex")).isTexture);
    // A label that is not found gives a descriptor with an empty path, so callers test the path.
    EXPECT_TRUE(FindFileDescriptor(entry.files, CObjectId("None")).path.empty());

    ResourceParams request;
    request.AddParam(CObjectId("CarId"), "C20");
    std::vector<FileEntry> files = SelectFiles(entry, &request);
    // The request has no "CrewId", so the crew's file is left out while the other two keep their
    // order. A file that cannot be completed does not fail the selection.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "Cars\\C20\\Body.scn");
    EXPECT_TRUE(files[0].keepLights);
    EXPECT_EQ(files[1].path, "Cars\\C20\\Tex.dds");
    EXPECT_FALSE(HasAllKeyValues(entry, request));

    ResourceMetadata two;
    two.m_szParams = "CarId,CrewId";
    ResourceTypeEntry twoKeys(two);
    // A key with an empty value counts as missing. Giving the same key a text afterwards completes
    // the request.
    request.AddParam(CObjectId("CrewId"), "");
    EXPECT_FALSE(HasAllKeyValues(twoKeys, request));
    request.AddParam(CObjectId("CrewId"), "999");
    EXPECT_TRUE(HasAllKeyValues(twoKeys, request));
}

TEST(ResourceDescriptions, DataRoots)
{
    // What counts is the depth along the path: "a\..\b" goes down one and up one and stays inside,
    // while "a\..\..\x" ends above the root. Paths from a root or a drive are refused outright.
    const std::pair<const char*, bool> cases[] = {
        {"Data\\x.bin", true}, {"a\\..\\b", true}, {"..\\x", false}, {"a\\..\\..\\x", false},
        {"\\etc\\passwd", false}, {"/etc/passwd", false}, {"C:\\x", false}, {".\\x", true},
    };
    for (const auto& [path, inside] : cases) EXPECT_EQ(IsInsideDataRoot(path), inside) << path;
}

TEST(ResourceDescriptions, FilesLoadIntoRecords)
{
    const std::string dir = QEL_TEST_DATA;
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    // Record pointers are checked before use, because a file that is missing or damaged gives
    // null, as the end of this test shows.
    auto list = LoadResourceList((dir + "/ResourceDescriptors.xml").c_str());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_aResources.Count(), 2u);
    const ResourceMetadata& track = list->m_aResources[0];
    EXPECT_EQ(track.m_szType, "Track");
    ASSERT_EQ(track.m_aFiles.Count(), 2u);
    EXPECT_TRUE(track.m_aFiles[0].m_oLabel.EqualsName("ScnFile0"));
    EXPECT_TRUE(track.m_aFiles[1].m_bIsTexture);
    ASSERT_EQ(track.m_aComponents.Count(), 1u);
    EXPECT_TRUE(track.m_aComponents[0].m_oType.EqualsName("Shaders"));
    EXPECT_TRUE(list->m_aResources[1].m_oCommandId.IsEmpty());

    auto sets = LoadSetData((dir + "/ResourceSetQEL.xml").c_str());
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(sets->m_aSets.Count(), 1u);
    // The set is built from the loaded record; the multiplicities below are those of its own
    // entries, with no dependency merged in.
    ResourceSet race(sets->m_aSets[0]);
    EXPECT_TRUE(race.GetId().EqualsName("Race"));
    ASSERT_EQ(race.GetDependencyCount(), 1u);
    EXPECT_TRUE(race.GetDependency(0).EqualsName("Shaders"));
    EXPECT_EQ(race.GetMultiplicity(Path({"Track"})), std::make_pair(1u, 1u));
    // No minimum but a limit: a race may hold from none to eight cars.
    EXPECT_EQ(race.GetMultiplicity(Path({"Car"})), std::make_pair(0u, 8u));
    EXPECT_TRUE(race.FindExact(Path({"Car"}))->removeBehaviour.EqualsName("Cache"));
    ASSERT_EQ(sets->m_aSets[0].m_aSets.Count(), 1u) << "nested sets stay with their parent's record";
    ASSERT_EQ(sets->m_aOperations.Count(), 1u);
    EXPECT_TRUE(sets->m_aOperations[0].m_oOperator.EqualsName("Union"));

    EXPECT_EQ(LoadResourceList((dir + "/Missing.xml").c_str()), nullptr);
    EXPECT_EQ(LoadResourceList((dir + "/Damaged.xml").c_str()), nullptr);
    EXPECT_EQ(LoadSetData((dir + "/Damaged.xml").c_str()), nullptr);
    GetXmlManager()->SetOptions(savedOptions);
}

TEST(ResourceDescriptions, TheSampleInstallationDescribesTheTestStage)
{
    const std::string tests = QEL_TEST_DATA;
    const std::string data = tests.substr(0, tests.rfind("/game3d/")) + "/sample/installation/files/Data/";
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    auto list = LoadResourceList((data + "ResourceDescriptors.xml").c_str());
    auto sets = LoadSetData((data + "ResourceSetQEL.xml").c_str());
    // Put back right after the two loads and before the first assertion, which would leave the
    // test early.
    GetXmlManager()->SetOptions(savedOptions);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(sets, nullptr);

    const ResourceTypeEntry* track = nullptr;
    std::vector<ResourceTypeEntry> types;
    // The vector is filled completely before a pointer into it is taken in the next loop, since
    // growing it could move the entries.
    for (const ResourceMetadata& m : list->m_aResources) types.emplace_back(m);
    for (const ResourceTypeEntry& t : types)
        if (t.typeId.EqualsName("Track")) track = &t;
    ASSERT_NE(track, nullptr);
    ResourceParams request;
    request.AddParam(CObjectId("TrackPathAndFileName"), "Data\\Tracks\\TestStage\\TestStage.bin");
    EXPECT_TRUE(HasAllKeyValues(*track, request));
    // The first file's path comes from the request's track name, while the sky and the colour
    // tables have fixed paths.
    std::vector<FileEntry> files = SelectFiles(*track, &request);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].path, "Data\\Tracks\\TestStage\\TestStage.bin");
    // The sky every stage is raced under and photo mode's colour tables: world archives of
    // their own.
    EXPECT_TRUE(files[1].label.EqualsName("Sky"));
    EXPECT_EQ(files[1].path, "Data\\Sky\\Sky.bin");
    EXPECT_FALSE(files[1].isTexture);
    EXPECT_TRUE(files[2].label.EqualsName("PhotoGrades"));
    EXPECT_EQ(files[2].path, "Data\\Cameras\\PhotoGrades.bin");
    EXPECT_FALSE(files[2].isTexture);

    // Last, the super special stage's and the academy challenge's sets, each as a stage's.
    ASSERT_EQ(sets->m_aSets.Count(), 8u);
    // These are positions in the file, so a set put in before them shifts the indices used here
    // and below.
    for (size_t i : {6u, 7u})
        EXPECT_EQ(ResourceSet(sets->m_aSets[i]).GetMultiplicity(Path({"RaceCar"})), std::make_pair(0u, 21u));
    ResourceSet race(sets->m_aSets[1]);
    EXPECT_TRUE(race.GetDependency(0).EqualsName("Menu"));
    EXPECT_EQ(race.GetMultiplicity(Path({"Car"})), std::make_pair(0u, 8u));
    // The menus' 3D world the start-up asks for, of its own type.
    ResourceSet game(sets->m_aSets[4]);
    EXPECT_TRUE(sets->m_aSets[4].m_oId.EqualsName("Game"));
    EXPECT_EQ(game.GetMultiplicity(Path({"MenuWorld"})), std::make_pair(1u, 1u));
    // With no request, only files whose paths have no placeholder can be selected, so a result
    // that is not empty means the menu world has a fixed file.
    bool menuWorldType = false;
    for (const ResourceTypeEntry& t : types)
        if (t.typeId.EqualsName("MenuWorld")) menuWorldType = !SelectFiles(t, nullptr).empty();
    EXPECT_TRUE(menuWorldType) << "the menu world's scene file is described";
}

TEST(ResourceDescriptions, TheSampleStageSetKeepsWhatThePreLoadingMadeAndAsksForTheRacesCars)
{
    auto sets = LoadSampleSets();
    ASSERT_NE(sets, nullptr);
    const ResourceSetMetadata* preLoading = nullptr;
    const ResourceSetMetadata* stage = nullptr;
    // Looked up by id, so the order of the sets in the file does not matter here.
    for (const ResourceSetMetadata& m : sets->m_aSets) {
        if (m.m_oId.EqualsName("PreLoading")) preLoading = &m;
        if (m.m_oId.EqualsName("SingleStage")) stage = &m;
    }
    ASSERT_NE(preLoading, nullptr);
    ASSERT_NE(stage, nullptr);
    ResourceSet before(*preLoading);
    ResourceSet race(*stage);
    // Both dependencies are checked by position, because the order in which they are listed is
    // part of what the stage's set must keep.
    ASSERT_EQ(race.GetDependencyCount(), 2u);
    EXPECT_TRUE(race.GetDependency(0).EqualsName("PreLoading"));
    EXPECT_TRUE(race.GetDependency(1).EqualsName("Menu"));
    // What the resource-set manager does with a dependency: its entries join the set.
    race.MergeFrom(before);
    const struct {
        const char* type;
        uint32_t minimum, maximum;
    } cases[] = {
        // Made once, whatever the field: a default request asks for each.
        {"CustomTexturePool", 1, 1}, {"TextureWriter", 1, 1}, {"GfxZunXmlFiles", 1, 1},
        // One of each for every car of the largest field.
        {"Car", 0, 21}, {"CarTextures", 0, 21}, {"DetailData", 0, 21}, {"GlassData", 0, 21},
        {"RaceCar", 0, 21}, {"DirtTexture", 0, 21}, {"Track", 1, 1}, {"CockpitAndHands", 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(race.GetMultiplicity(Path({c.type})), std::make_pair(c.minimum, c.maximum)) << c.type;
        // These four have to come from the stage's own set. The pre-loading's set is the source of
        // the merge, not its target, so it can still be asked for what it held by itself.
        if (std::string(c.type) == "Track" || std::string(c.type) == "RaceCar" || std::string(c.type) == "DirtTexture" ||
            std::string(c.type) == "CockpitAndHands")
            EXPECT_EQ(before.FindByType(CObjectId(c.type)), nullptr) << c.type << " waits for the stage's set";
    }
    // A car built for the pre-loading is the one its race car names: kept, not rebuilt.
    EXPECT_TRUE(race.FindExact(Path({"Car"}))->removeBehaviour.EqualsName("Cache"));
}

// The pre-loading asks for the set of the race's game mode: an online single-stage match's
// race ("OnlineQuickrace") is built from the same resources as a rally's stage.
TEST(ResourceDescriptions, TheOnlineSingleStageHasTheStagesSet)
{
    auto sets = LoadSampleSets();
    ASSERT_NE(sets, nullptr);
    const ResourceSetMetadata* stage = nullptr;
    const ResourceSetMetadata* online = nullptr;
    for (const ResourceSetMetadata& m : sets->m_aSets) {
        if (m.m_oId.EqualsName("SingleStage")) stage = &m;
        if (m.m_oId.EqualsName("OnlineQuickrace")) online = &m;
    }
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(online, nullptr) << "no set for the online single stage's game mode";
    // Neither set has its dependencies merged in, so the comparison is between what the two
    // descriptions list themselves.
    ResourceSet a(*stage), b(*online);
    ASSERT_EQ(b.GetDependencyCount(), 2u);
    EXPECT_TRUE(b.GetDependency(0).EqualsName("PreLoading"));
    EXPECT_TRUE(b.GetDependency(1).EqualsName("Menu"));
    for (const char* type : {"Track", "RaceCar", "CockpitAndHands", "DirtTexture", "PhantomCar", "Checkpoint",
                             "ChallengeSign"}) {
        EXPECT_EQ(b.GetMultiplicity(Path({type})), a.GetMultiplicity(Path({type}))) << type;
        // Equal counts do not show that the type is listed, since they could also agree when both
        // sets lack it. This asks for the entry and guards the access below.
        ASSERT_NE(b.FindExact(Path({type})), nullptr) << type;
        EXPECT_TRUE(b.FindExact(Path({type}))->removeBehaviour.IsEqual(a.FindExact(Path({type}))->removeBehaviour))
            << type;
    }
}

TEST(ResourceDescriptions, NamedConstantsAreTheHashesOfTheirNames)
{
    // Fails at compile time if the hash cannot be computed there, so the constants can be used
    // before any start-up code has run.
    static_assert(ResourceManagement::Names::kCache.High() != 0, "computed before the program runs");
    EXPECT_TRUE(ResourceManagement::Names::kCarTextures.EqualsName("CarTextures"));
    EXPECT_TRUE(ResourceManagement::Names::kParticleTypePath.EqualsName("ParticleTypePath"));
    EXPECT_FALSE(ResourceManagement::Names::kCar.IsEqual(ResourceManagement::Names::kRaceCar));
}

// Every set the sample builds on the menus holds their world and shaders, so a race's request
// of such a set releases neither; its build warns of nothing.
TEST(ResourceDescriptions, EverySampleSetBuiltOnTheMenusHoldsTheirWorldAndShaders)
{
    const std::string tests = QEL_TEST_DATA;
    const std::string data = tests.substr(0, tests.rfind("/game3d/")) + "/sample/installation/files/Data/";
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    SetManager sets;
    // Unlike LoadSetData, this also builds the sets: their dependencies are taken in, and the
    // warnings of that build are read below.
    const bool read = sets.Initialize((data + "ResourceSetQEL.xml").c_str(), nullptr);
    GetXmlManager()->SetOptions(savedOptions);
    ASSERT_TRUE(read) << sets.GetInitializeError();
    // Reports each warning as a failure of its own and goes on, so one run lists them together.
    for (const std::string& warning : sets.GetBuildWarnings()) ADD_FAILURE() << warning;
    const char* const onTheMenus[] = {"Menu", "Race", "PreLoading", "SingleStage", "Game", "OnlineQuickrace"};
    for (const char* name : onTheMenus) {
        const ResourceSet* set = sets.FindSet(CObjectId(name));
        ASSERT_NE(set, nullptr) << name;
        // An exact path lookup on the built set, so it does not matter whether the entry is its
        // own or came from a dependency.
        EXPECT_NE(set->FindExact(Path({"MenuWorld"})), nullptr) << name;
        EXPECT_NE(set->FindExact(Path({"Shaders"})), nullptr) << name;
    }
}

// The sets take their dependencies in one pass in table order: a set that takes one not yet
// built on its own dependencies misses what those hold, and the build says so, naming both,
// unless the set names them itself.
TEST(ResourceDescriptions, ASetTakingADependencyBeforeItTookItsOwnIsWarnedOf)
{
    // The table is ordered by id, not by name, so the names do not show which sets come before
    // "Mid". Several takers make it likely that both sides occur.
    const char* const takers[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
    std::string xml = "<SetData>\n  <ResourceSet Id=\"Base\"><Resource Type=\"Shaders\"/></ResourceSet>\n"
                      "  <ResourceSet Id=\"Mid\" DenpendsOn=\"Base\"><Resource Type=\"Car\"/></ResourceSet>\n"
                      "  <ResourceSet Id=\"Both\" DenpendsOn=\"Mid, Base\"><Resource Type=\"Track\"/></ResourceSet>\n";
    for (const char* t : takers)
        xml += std::string("  <ResourceSet Id=\"") + t + "\" DenpendsOn=\"Mid\"><Resource Type=\"Track\"/></ResourceSet>\n";
    xml += "</SetData>\n";
    const std::string file = QelTest::TempFolder() + "OnePassSets.xml";
    {
        // The inner block closes the stream, so the text is written out before the set manager
        // opens the file.
        std::ofstream out(file);
        out << xml;
    }
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    SetManager sets;
    const bool read = sets.Initialize(file.c_str(), nullptr);
    GetXmlManager()->SetOptions(savedOptions);
    ASSERT_TRUE(read) << sets.GetInitializeError();
    // A set no description names as a dependency goes by its id.
    const auto warned = [&](const char* set) {
        char hex[24];
        // Sixteen digits with leading zeros, to match the id as the warning writes it.
        std::snprintf(hex, sizeof hex, "0x%016llX", static_cast<unsigned long long>(CObjectId(set).Get64()));
        const std::string text = std::string("resource set ") + hex + " takes \"Mid\" before that has taken \"Base\"";
        for (const std::string& w : sets.GetBuildWarnings())
            if (w.rfind(text, 0) == 0) return true;
        return false;
    };
    size_t expected = 0;
    for (const char* t : takers) {
        // A taker with a smaller id is built before "Mid" has taken "Base". The expectation is
        // computed from the ids, so it holds wherever the names fall.
        const bool before = CObjectId(t) < CObjectId("Mid");
        const ResourceSet* set = sets.FindSet(CObjectId(t));
        ASSERT_NE(set, nullptr) << t;
        // Taken before "Mid" took "Base": the shaders are missing, and the build says so.
        EXPECT_EQ(set->FindExact(Path({"Shaders"})) == nullptr, before) << t;
        EXPECT_EQ(warned(t), before) << t;
        expected += before ? 1 : 0;
    }
    EXPECT_NE(sets.FindSet(CObjectId("Both"))->FindExact(Path({"Shaders"})), nullptr);
    EXPECT_FALSE(warned("Both")) << "a set naming the dependency's own is complete";
    // The count has to match exactly, so a warning about any other set, or a second one about the
    // same taker, would show here.
    EXPECT_EQ(sets.GetBuildWarnings().size(), expected);
}
