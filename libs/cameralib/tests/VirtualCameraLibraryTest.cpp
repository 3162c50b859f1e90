/*
 * Checks how after-effect settings get from XML into a frame: the schema types the values,
 * VirtualCameraLibrary reads entries and links them to parents, AfxTimeline places samples along a
 * track, and CXR_Camera applies the result to a CameraContext. Most tests follow one order: set
 * the weather, track folder or spline, call LoadFile, then ComputeAll, and only then read an
 * entry's afx block, since inherited values arrive there. ResolveAfx is the exception and fills a
 * caller's block without that step. XmlFilesOnDisk has to be alive while files are loaded.
 */
#include <gtest/gtest.h>

#include "XmlFilesOnDisk.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/cameralib/afx/AfterEffectsSchema.h"
#include "libs/cameralib/afx/AfxTimeline.h"
#include "libs/cameralib/core/Camera.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace cameralib;
using Block = RenderLib::CXR_AfterEffectsConfig;

namespace {

// The two literals are joined at compile time, so QEL_TEST_DATA has to be a string literal here.
const std::string kCameraAfxFolder = QEL_TEST_DATA "/afx";


// A straight track along +z, one sample a metre, 100 m long.
struct StraightAfxTrack {
    CXR_SampledSpline spline;
    StraightAfxTrack()
    {
        // 101 samples for 100 m, because both ends are included: sample 20 lies at z = 20 with 80
        // m left to the end.
        CXR_SplineInfo samples[101];
        for (int i = 0; i <= 100; ++i) {
            samples[i].m_vPosition = {0.0f, 0.0f, float(i)};
            samples[i].m_fDistanceToEnd = 100.0f - float(i);
        }
        spline.Assign(samples, 101, 100.0f, false);
    }
};

// A target whose distance along the track is set by hand. Clearing hasFollower gives a target that
// exists but follows no spline, a different case from having no target.
struct FollowedTarget : CXR_BaseTarget {
    curvelib::AbstractCurveFollower<ZUN::GVector3> follower;
    bool hasFollower = true;
    const curvelib::AbstractCurveFollower<ZUN::GVector3>* GetSplineFollower() const override
    {
        return hasFollower ? &follower : nullptr;
    }
};

} // namespace

TEST(AfterEffectsSchema, TwelveSectionsWithTheirKeysInOrder)
{
    const AfterEffectsSchema& schema = AfterEffectsSchema::Get();
    const char* const names[] = {"BloomParams", "CLUT", "Luminance", "Haze",     "Dof",  "MotionBlur",
                                 "Drops",       "Dirt", "Flare",     "AfxMixer", "Ssao", "Vignetting"};
    // Flare has 15 fixed keys and then 4 for each of 32 flares, 15 + 4 * 32 = 143. Its last key
    // therefore has index 142, which the AddFlare32_Color case below relies on, and
    // AddFlare1_TxtName opens the first group at 15.
    const size_t keyCounts[] = {15, 20, 4, 13, 4, 7, 28, 12, 15 + 4 * 32, 1, 13, 9};
    ASSERT_EQ(schema.GetSectionCount(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_STREQ(schema.GetSection(i).GetName(), names[i]);
        EXPECT_EQ(schema.GetSection(i).GetKeyCount(), keyCounts[i]) << names[i];
        // The index found by name is the position used by GetSection, so the order of the sections
        // is part of what callers rely on.
        EXPECT_EQ(schema.FindSection(names[i]), int(i));
    }
    // Names are compared with their case, and an unknown name gives -1.
    EXPECT_EQ(schema.FindSection("clut"), -1);
    EXPECT_EQ(schema.FindSection("Rain"), -1);

    struct KeyCase {
        const char* section;
        const char* key;
        int index;
        uint32_t type;
    };
    const KeyCase keys[] = {
        {"CLUT", "CLUTEnable", 0, kAfxBool},           {"CLUT", "WhiteBalance", 2, kAfxColour},
        {"CLUT", "CLUTTexture", 5, kAfxText},          {"CLUT", "DesatNoLight", 19, kAfxReal},
        {"Drops", "TextureCount", 11, kAfxInt},        {"Flare", "NumFlare", 14, kAfxInt},
        {"Flare", "AddFlare1_TxtName", 15, kAfxText},  {"Flare", "AddFlare32_Color", 142, kAfxColour},
        {"AfxMixer", "EffectActive", 0, kAfxBool},     {"MotionBlur", "TargetModeSpeed", 5, kAfxBool},
        {"Vignetting", "Extent", 8, kAfxReal},         {"CLUT", "Nothing", -1, kAfxEmpty},
    };
    for (const KeyCase& k : keys) {
        // A result of -1 would turn into a huge index in this cast, so the table may name just
        // sections that exist.
        const AfxSchemaSection& s = schema.GetSection(size_t(schema.FindSection(k.section)));
        EXPECT_EQ(s.FindKey(k.key), k.index) << k.key;
        // The "Nothing" case ends here, as there is no key at -1 whose type could be read.
        if (k.index >= 0) {
            EXPECT_EQ(s.GetKey(size_t(k.index)).value.type, k.type) << k.key;
        }
    }
}

TEST(AfterEffectsSchema, ValueTextsReadByType)
{
    struct Case {
        const char* text;
        uint32_t type;
        bool ok;
        ZUN::GColor colour;
    };
    // The first three numbers land in the colour in reverse order: "255,128,0" becomes {0, 128,
    // 255, 0}. Numbers are clamped to 0..255, so -20 gives 0 and 300 gives 255, and a missing
    // fourth number is 0. A text without numbers still succeeds, with zeros throughout.
    const Case colours[] = {
        {"255,128,0", kAfxColour, true, ZUN::GColor{0, 128, 255, 0}},
        {"-20,300,7,255", kAfxColour, true, ZUN::GColor{7, 255, 0, 255}},
        {"junk", kAfxColour, true, ZUN::GColor{0, 0, 0, 0}},
    };
    for (const Case& c : colours) {
        AfxValue v;
        EXPECT_EQ(v.Parse(c.text, c.type), c.ok) << c.text;
        EXPECT_EQ(v.colour, c.colour) << c.text;
        EXPECT_EQ(v.type, uint32_t(kAfxColour));
    }
    // One value is parsed again and again, so its type follows the latest successful call.
    AfxValue v;
    ASSERT_TRUE(v.Parse("1.5,2", kAfxVector3));
    EXPECT_EQ(v.v[0], 1.5f);
    EXPECT_EQ(v.v[1], 2.0f);
    // The component missing from the text reads as 0.
    EXPECT_EQ(v.v[2], 0.0f);
    ASSERT_TRUE(v.Parse("TRUE", kAfxBool));
    EXPECT_TRUE(v.b);
    ASSERT_TRUE(v.Parse("0.25", kAfxReal));
    EXPECT_EQ(v.f, 0.25f);
    // Unlike a colour, a real number that cannot be read is a failure, and the value from before
    // stays in place.
    EXPECT_FALSE(v.Parse("x", kAfxReal));
    EXPECT_EQ(v.f, 0.25f);
    ASSERT_TRUE(v.Parse("lut", kAfxText));
    EXPECT_EQ(v.text, "lut");
}

TEST(VirtualCameraLibrary, ReadsAFileWithInheritanceFiltersAndListedFiles)
{
    camtest::XmlFilesOnDisk disk;
    VirtualCameraLibrary lib;
    // The lower-case name still selects Sunny, so the entry for rainy weather is dropped while the
    // file is read.
    lib.SetWeather("sunny");
    ASSERT_TRUE(lib.LoadFile("Flow.xml", kCameraAfxFolder.c_str()));
    EXPECT_FALSE(lib.LoadFile("Missing.xml", kCameraAfxFolder.c_str()));
    // Has to come after the loads: the blocks checked below get their inherited values and those
    // from listed files here.
    lib.ComputeAll();

    EXPECT_EQ(lib.Find("RainyOnly"), nullptr);
    VirtualCamera* base = lib.Find("Base");
    VirtualCamera* nested = lib.Find("Nested");
    VirtualCamera* early = lib.Find("Early");
    VirtualCamera* late = lib.Find("Late");
    VirtualCamera* chase = lib.Find("Chase");
    VirtualCamera* selfish = lib.Find("Selfish");
    ASSERT_TRUE(base && nested && early && late && chase && selfish);
    // Lookup by entry name is case-sensitive, unlike the weather name above.
    EXPECT_EQ(lib.Find("base"), nullptr);

    EXPECT_TRUE(base->defaultForExtern);
    EXPECT_EQ(base->weather, 1);
    EXPECT_EQ(base->displayColor, (ZUN::GColor{255, 20, 10, 255}));
    EXPECT_EQ(base->afx.m_Bloom.m_CLUT.m_fExposure, 1.5f);
    EXPECT_EQ(base->afx.m_Bloom.m_CLUT.m_CLUTTexture, "base_lut");
    EXPECT_TRUE(base->afx.m_MotionBlur.m_bActive);
    EXPECT_EQ(base->afx.m_MotionBlur.m_fStrength, 0.3f);

    // A nested element inherits from its enclosing one: what it does not set comes from the
    // chain, beyond the root from the defaults; a later key wins; an empty name clears nothing.
    EXPECT_EQ(nested->parent, base);
    EXPECT_EQ(nested->afx.m_Bloom.m_CLUT.m_fGamma, 2.5f);
    EXPECT_EQ(nested->afx.m_Bloom.m_CLUT.m_fExposure, 1.5f);
    EXPECT_EQ(nested->afx.m_Bloom.m_CLUT.m_fContrast, 0.9f);
    EXPECT_EQ(nested->afx.m_Bloom.m_CLUT.m_CLUTTexture, "base_lut");
    EXPECT_EQ(nested->afx.m_Bloom.m_CLUT.m_fDesat, 0.1f);
    EXPECT_TRUE(std::isinf(nested->afx.m_Bloom.m_CLUT.m_fExposureNoLight));

    // A parent defined later in the file is found once the file is read.
    EXPECT_EQ(early->parent, late);
    // A parent passes on grading but not its context: Early keeps 3 although Late has 1.
    EXPECT_EQ(early->context, 3);
    EXPECT_EQ(late->context, 1);
    EXPECT_EQ(early->afx.m_Bloom.m_CLUT.m_fDesat, 0.7f);
    EXPECT_EQ(early->afx.m_Bloom.m_CLUT.m_WhiteBalance, (ZUN::GColor{0, 128, 255, 0}));

    // Values listed in another file reach the entry they name.
    EXPECT_EQ(chase->fileName, "Extra.xml");
    EXPECT_EQ(lib.GetFileCount(), 1u);
    // The file is already listed from the load, and the comparison ignores case, so nothing is
    // added.
    EXPECT_FALSE(lib.AddFile("EXTRA.xml"));
    EXPECT_EQ(chase->afx.m_Bloom.m_CLUT.m_fExposure, 3.0f);
    EXPECT_EQ(chase->afx.m_Bloom.m_CLUT.m_CLUTTexture, "chase_lut");
    // The values from the extra file stay with Chase; Base still has the exposure it had before.
    EXPECT_EQ(base->afx.m_Bloom.m_CLUT.m_fExposure, 1.5f);

    // Its own parent: not even its own values count.
    EXPECT_EQ(selfish->parent, selfish);
    // 1.0 is the default exposure. An entry that is its own parent ends no chain, so it gets the
    // defaults.
    EXPECT_EQ(selfish->afx.m_Bloom.m_CLUT.m_fExposure, 1.0f);

    // Two entries naming the same look-up texture give one id.
    lib.CollectResources();
    ASSERT_EQ(lib.GetCollected().Count(), 2u);
    // An index below the count means the id was found. The order of the two ids is left open.
    EXPECT_TRUE(lib.GetCollected().IndexOf(ZUN::CObjectId("base_lut")) < 2u);
    EXPECT_TRUE(lib.GetCollected().IndexOf(ZUN::CObjectId("chase_lut")) < 2u);
}

TEST(VirtualCameraLibrary, AFlowFileSaysWhyItOrAFileItListsWasNotRead)
{
    camtest::XmlFilesOnDisk disk;
    const std::string folder = QelTest::TempFolder() + "Flows";
    std::filesystem::create_directories(folder + "/Sub");
    // The stream is a temporary, so each file is closed and complete once the call returns. It
    // creates no folders, which is why Sub is made beforehand.
    auto write = [&folder](const char* name, const char* text) { std::ofstream(folder + "/" + name) << text; };
    // The text breaks off inside the Name attribute, so it cannot be parsed as XML.
    write("Broken.afl", "<AfxFlow><VirtualCamera Name=");
    write("Sub/Fine.xml", "<Afx><AfxParams VirtualCamera=\"Fine\"><CLUT><Exposure>2</Exposure></CLUT></AfxParams></Afx>");
    // Seven entries: five names lead out of the folder, one names a file that does not exist and
    // the last is good. "Deep" goes down one level and up two, so it ends outside although it
    // starts inside. The raw string keeps the backslashes as they are written.
    write("Lists.afl", R"xml(<AfxFlow>
  <VirtualCamera Name="Climbs" FileName="..\Outside.xml"/>
  <VirtualCamera Name="Drive" FileName="C:\Outside.xml"/>
  <VirtualCamera Name="Rooted" FileName="\Outside.xml"/>
  <VirtualCamera Name="TrackClimbs" FileName="[Track]\..\Outside.xml"/>
  <VirtualCamera Name="Deep" FileName="Sub\..\..\Outside.xml"/>
  <VirtualCamera Name="Gone" FileName="Gone.xml"/>
  <VirtualCamera Name="Fine" FileName="Sub\Fine.xml"/>
</AfxFlow>)xml");
    write("Clean.afl", "<AfxFlow><VirtualCamera Name=\"Menu\"/></AfxFlow>");

    struct Case {
        const char* file;
        const char* reasonHas;
    };
    const Case refused[] = {{"", "no after-effect file named"}, {"Missing.afl", "Missing"}, {"Broken.afl", "Broken.afl"}};
    for (const Case& c : refused) {
        // A new library for each case, so the single fault counted below belongs to this file.
        VirtualCameraLibrary lib;
        EXPECT_FALSE(lib.LoadFile(c.file, folder.c_str())) << c.file;
        EXPECT_NE(lib.GetLoadError().find(c.reasonHas), std::string::npos) << c.file << ": " << lib.GetLoadError();
        EXPECT_EQ(lib.GetLoadFaultCount(), 1u);
        EXPECT_EQ(lib.GetCount(), 0u);
    }

    // Names leading out of the data folder are never listed; a listed file that is not
    // there is a fault too; the rest of the file is read.
    VirtualCameraLibrary lib;
    ASSERT_TRUE(lib.LoadFile("Lists.afl", folder.c_str())) << lib.GetLoadError();
    // A refused FileName does not remove its entry: all seven are kept, and just the listing of
    // the file is dropped.
    EXPECT_EQ(lib.GetCount(), 7u);
    // Gone.xml and Sub\Fine.xml. A name inside the folder is listed before it is known whether the
    // file can be read.
    EXPECT_EQ(lib.GetFileCount(), 2u);
    // Five names that leave the folder plus the missing Gone.xml.
    EXPECT_EQ(lib.GetLoadFaultCount(), 6u);
    // The message kept is that of the first fault in file order, from "Climbs"; the later ones
    // just raise the count.
    EXPECT_EQ(lib.GetLoadError(), "..\\Outside.xml: leaves the data folder");
    lib.ComputeAll();
    ASSERT_NE(lib.Find("Fine"), nullptr);
    EXPECT_EQ(lib.Find("Fine")->afx.m_Bloom.m_CLUT.m_fExposure, 2.0f);

    // A later file starts with no fault of its own.
    VirtualCameraLibrary clean;
    ASSERT_TRUE(clean.LoadFile("Clean.afl", folder.c_str()));
    EXPECT_EQ(clean.GetLoadError(), "");
    EXPECT_EQ(clean.GetLoadFaultCount(), 0u);
    // This failure records a fault in the same library, so the load after it shows that the count
    // starts again from zero.
    EXPECT_FALSE(clean.LoadFile("Missing.afl", folder.c_str()));
    ASSERT_TRUE(clean.LoadFile("Clean.afl", folder.c_str()));
    EXPECT_EQ(clean.GetLoadFaultCount(), 0u);
}

TEST(VirtualCameraLibrary, WeatherFilterKeepsEveryWeatherWhenTheLibraryHasNone)
{
    camtest::XmlFilesOnDisk disk;
    struct Case {
        const char* weather;
        int filter;
        bool rainyKept;
    };
    // The rainy entry is dropped in one case, when the filter is on and the library has a
    // different weather. No weather, a filter of 0 or a matching weather keeps it.
    const Case cases[] = {{"Sunny", 1, false}, {nullptr, 1, true}, {"Sunny", 0, true}, {"Rainy", 1, true}};
    for (const Case& c : cases) {
        VirtualCameraLibrary lib;
        // Without a name the call is left out, so the weather stays at its initial 0. An unknown
        // name would not do, as that selects Sunny.
        if (c.weather) lib.SetWeather(c.weather);
        lib.SetWeatherFilter(c.filter);
        ASSERT_TRUE(lib.LoadFile("Flow.xml", kCameraAfxFolder.c_str()));
        EXPECT_EQ(lib.Find("RainyOnly") != nullptr, c.rainyKept) << (c.weather ? c.weather : "none") << c.filter;
    }
}

TEST(VirtualCameraLibrary, WeatherNamesAndPaths)
{
    struct WeatherCase {
        const char* name;
        int weather;
        const char* prefix;
    };
    // SetWeather ignores case and takes "Any" and unknown names as Sunny, so after a call the
    // weather is one of 1 to 4.
    const WeatherCase weathers[] = {{"Sunny", 1, "Sunny"}, {"WET", 2, "Wet"},   {"cloudy", 3, "Cloudy"},
                                    {"Rainy", 4, "Rainy"}, {"Any", 1, "Sunny"}, {"Snow", 1, "Sunny"}};
    for (const WeatherCase& w : weathers) {
        VirtualCameraLibrary lib;
        EXPECT_EQ(lib.GetWeather(), 0);
        lib.SetWeather(w.name);
        EXPECT_EQ(lib.GetWeather(), w.weather) << w.name;
        EXPECT_STREQ(lib.GetWeatherName(), w.prefix);
    }
    // The static lookup is stricter than SetWeather: the case has to match, and a name it does not
    // know gives 0 instead of Sunny.
    EXPECT_EQ(VirtualCameraLibrary::WeatherFromName("Cloudy"), 3);
    EXPECT_EQ(VirtualCameraLibrary::WeatherFromName("cloudy"), 0);
    EXPECT_EQ(VirtualCameraLibrary::ContextFromName("Warm up"), 1);
    EXPECT_EQ(VirtualCameraLibrary::ContextFromName("Highlight"), 2);
    // Context names are matched with their case too, so this gives 0 and not the 3 that Replay
    // entries carry.
    EXPECT_EQ(VirtualCameraLibrary::ContextFromName("replay"), 0);

    struct PathCase {
        const char* folder;
        const char* name;
        const char* path;
    };
    // Folder and name are joined by exactly one backslash, whether neither, one or both of them
    // bring it. An empty or null folder returns the name unchanged, with no leading backslash.
    const PathCase paths[] = {{"", "a\\b.xml", "a\\b.xml"},    {nullptr, "b", "b"},           {"f", "n", "f\\n"},
                              {"f\\", "\\n", "f\\n"},        {"f\\", "n", "f\\n"},          {"f", "\\n", "f\\n"}};
    for (const PathCase& p : paths) EXPECT_EQ(VirtualCameraLibrary::JoinPath(p.folder, p.name), p.path);
}

TEST(VirtualCameraLibrary, TrackFolderStandsForTheTrackMark)
{
    camtest::XmlFilesOnDisk disk;
    {
        VirtualCameraLibrary lib;
        // The folder is empty because the name already holds the whole path.
        ASSERT_TRUE(lib.LoadFile((kCameraAfxFolder + "/TrackFlow.xml").c_str(), ""));
        lib.ComputeAll();
        // Without a track folder the marked file contributes nothing, yet the load succeeds, so
        // Chase is left with the default of 1.0.
        EXPECT_EQ(lib.Find("Chase")->afx.m_Bloom.m_CLUT.m_fExposure, 1.0f);
    }
    VirtualCameraLibrary lib;
    // The folder may end in a backslash; it has to be set before the load.
    lib.SetTrackFolder((kCameraAfxFolder + "\\").c_str());
    ASSERT_TRUE(lib.LoadFile((kCameraAfxFolder + "/TrackFlow.xml").c_str(), ""));
    lib.ComputeAll();
    EXPECT_EQ(lib.Find("Chase")->afx.m_Bloom.m_CLUT.m_fExposure, 3.0f);
}

TEST(VirtualCameraLibrary, ResolveAfxPrefersTheWeatherName)
{
    camtest::XmlFilesOnDisk disk;
    VirtualCameraLibrary lib;
    lib.SetWeather("Sunny");
    ASSERT_TRUE(lib.LoadFile("Flow.xml", kCameraAfxFolder.c_str()));
    Block block;
    ASSERT_TRUE(lib.ResolveAfx("Chase", block));
    // In Sunny weather the block comes from the entry made for that weather, which has its own
    // luminosity and an exposure of 1.5.
    EXPECT_EQ(block.m_Bloom.m_CLUT.m_fLuminosity, 0.25f);
    EXPECT_EQ(block.m_Bloom.m_CLUT.m_fExposure, 1.5f);
    // The weather is read at each ResolveAfx call, so no reload is needed. There is no Wet entry
    // for Chase, and the plain one with exposure 3 is used.
    lib.SetWeather("Wet");
    Block other;
    ASSERT_TRUE(lib.ResolveAfx("Chase", other));
    EXPECT_EQ(other.m_Bloom.m_CLUT.m_fExposure, 3.0f);
    EXPECT_EQ(other.m_Bloom.m_CLUT.m_fLuminosity, 0.0f);

    Block untouched;
    // 5 is a marker that differs from the default 1, so a failed call that reset the block would
    // show up below.
    untouched.m_Bloom.m_CLUT.m_fExposure = 5.0f;
    EXPECT_FALSE(lib.ResolveAfx("", untouched));
    EXPECT_FALSE(lib.ResolveAfx(nullptr, untouched));
    EXPECT_FALSE(lib.ResolveAfx("Nobody", untouched));
    // Far longer than a usual name, to check that building the weather name from it ends in a
    // plain "not found".
    const std::string longName(2000, 'x');
    EXPECT_FALSE(lib.ResolveAfx(longName.c_str(), untouched));
    EXPECT_EQ(untouched.m_Bloom.m_CLUT.m_fExposure, 5.0f);
}

TEST(VirtualCameraLibrary, DefaultsForACameraCoverEveryWeatherAndContext)
{
    camtest::XmlFilesOnDisk disk;
    VirtualCameraLibrary lib;
    lib.SetWeather("Sunny");
    ASSERT_TRUE(lib.LoadFile("Flow.xml", kCameraAfxFolder.c_str()));
    VirtualCamera* base = lib.Find("Base");
    EXPECT_EQ(lib.FindDefault(), base);
    // Counted after the load, so the difference is just what CreateDefaultsFor adds.
    const size_t before = lib.GetCount();
    lib.CreateDefaultsFor("Cam7");
    // Four weathers times four contexts, where the plain entry such as "Cam7 Sunny" counts as one
    // of the contexts: 4 * 4 = 16.
    ASSERT_EQ(lib.GetCount(), before + 16);
    VirtualCamera* sunny = lib.Find("Cam7 Sunny");
    VirtualCamera* rainyReplay = lib.Find("Cam7 Rainy Replay");
    ASSERT_TRUE(sunny && rainyReplay);
    EXPECT_EQ(sunny->parent, base);
    EXPECT_EQ(sunny->ownerCamera, "Cam7");
    // Entries with a context hang below the plain entry of their weather, which hangs below the
    // default: "Cam7 Rainy Replay", "Cam7 Rainy", "Base".
    EXPECT_EQ(rainyReplay->parent, lib.Find("Cam7 Rainy"));
    EXPECT_EQ(rainyReplay->weather, 4);
    EXPECT_EQ(rainyReplay->context, 3);
    // Linking again must give the same parents, so that generated entries survive a later pass
    // over the whole library.
    lib.ResolveParents();
    EXPECT_EQ(rainyReplay->parent, lib.Find("Cam7 Rainy"));
    EXPECT_EQ(lib.Find("Cam7 Rainy")->parent, base);
    lib.ComputeAll();
    // Inherited over two steps, through "Cam7 Wet" from Base.
    EXPECT_EQ(lib.Find("Cam7 Wet Highlight")->afx.m_Bloom.m_CLUT.m_fExposure, 1.5f);

    lib.SetWeather("Wet");
    // Base belongs to weather 1, so a library set to Wet has no default to offer.
    EXPECT_EQ(lib.FindDefault(), nullptr);
}

TEST(VirtualCameraLibrary, EntriesKeepTheirAddressAsTheListGrows)
{
    VirtualCameraLibrary lib;
    VirtualCamera& first = lib.AppendEntry();
    // rfind with position 0 tests for a prefix: it gives 0 only when the name starts with this
    // text.
    EXPECT_EQ(first.name.rfind("Unnamed Params ", 0), 0u);
    VirtualCamera* firstAddress = &first;
    // Enough additions to make a contiguous array of entries move. Parents and the results of Find
    // are plain pointers to entries, so they would dangle if an entry changed its address.
    for (int i = 0; i < 200; ++i) lib.AppendEntry();
    EXPECT_EQ(&lib.GetEntry(0), firstAddress);
    EXPECT_NE(lib.GetEntry(1).name, first.name);
}

TEST(AfxTimeline, SamplesArePlacedOnTheTrackAndSorted)
{
    camtest::XmlFilesOnDisk disk;
    StraightAfxTrack track;
    VirtualCameraLibrary lib;
    // Set before the load, since the samples already have their keys when LoadFile returns.
    lib.SetTrackSpline(&track.spline);
    ASSERT_TRUE(lib.LoadFile("Timeline.xml", kCameraAfxFolder.c_str()));
    VirtualCamera* owner = lib.Find("Track");
    VirtualCamera* child = lib.Find("TrackChild");
    ASSERT_TRUE(owner && child && owner->timeline);
    // The child owns no timeline and finds the one of its parent, so a null timeline member does
    // not mean that there is none.
    EXPECT_EQ(child->timeline, nullptr);
    EXPECT_EQ(child->FindTimeline(), owner->timeline);

    // The third sample lies 25 m off the track: it and every later one stay unplaced.
    const AfxTimeline& t = *owner->timeline;
    ASSERT_EQ(t.GetSampleCount(), 4u);
    EXPECT_EQ(t.GetKeyedCount(), 2);
    EXPECT_EQ(t.GetSample(0).key, 20.0f);
    EXPECT_EQ(t.GetSample(0).fadeLength, 10.0f);
    EXPECT_EQ(t.GetSample(0).afx.m_Bloom.m_CLUT.m_CLUTTexture, "dawn");
    EXPECT_EQ(t.GetSample(1).key, 60.0f);
    EXPECT_EQ(t.GetSample(1).fadeLength, 5.0f);
    EXPECT_TRUE(t.GetSample(1).forward);
    // -1 marks a sample without a place on the track. Such samples come after the placed ones, so
    // the first GetKeyedCount() entries are the usable ones.
    EXPECT_EQ(t.GetSample(2).key, -1.0f);
    EXPECT_EQ(t.GetSample(3).key, -1.0f);
    // A sample's block is the defaults with its own grading only.
    EXPECT_EQ(t.GetSample(1).afx.m_Bloom.m_CLUT.m_fExposure, 3.0f);
    EXPECT_EQ(t.GetSample(1).afx.m_Bloom.m_CLUT.m_fContrast, 1.1f);

    lib.ComputeAll();
    lib.CollectResources();
    EXPECT_EQ(lib.GetCollected().Count(), 1u);
}

TEST(AfxTimeline, EvaluationFadesAlongTheTrack)
{
    camtest::XmlFilesOnDisk disk;
    StraightAfxTrack track;
    VirtualCameraLibrary lib;
    lib.SetTrackSpline(&track.spline);
    ASSERT_TRUE(lib.LoadFile("Timeline.xml", kCameraAfxFolder.c_str()));
    struct Case {
        const char* camera;
        float x;
        bool yields;
        float exposure;
    };
    // The first sample has key 20 and a fade of 10, so it starts at 10: at 15 it is half in, from
    // the default 1 to 2, giving 1.5. The next one has key 60 and a fade of 5: at 57.5 it is
    // half-way from 2 to 3, giving 2.5. At 75 the backward sample is half faded from 6 to 1,
    // giving 3.5.
    const Case cases[] = {
        {"Track", 5.0f, false, 1.0f},      // before the fade-in of the first sample
        {"Track", 15.0f, true, 1.5f},      // half-way through it
        {"Track", 40.0f, true, 2.0f},      // between samples, before the next one's fade
        {"Track", 57.5f, true, 2.5f},      // half-way into the next one
        {"Track", 70.0f, true, 3.0f},      // past the last, which faces the way the track runs
        {"Backwards", 50.0f, true, 6.0f},  // both face back: the later sample holds
        {"Backwards", 35.0f, true, 5.0f},  // fading into the earlier one
        {"Backwards", 75.0f, true, 3.5f},  // past the last, fading out
        {"Backwards", 85.0f, true, 1.0f},  // faded out entirely
    };
    for (const Case& c : cases) {
        // A new block each time: where nothing is yielded, the expected 1.0 is the default left in
        // it.
        Block out;
        EXPECT_EQ(lib.Find(c.camera)->EvaluateTimeline(c.x, out), c.yields) << c.camera << " " << c.x;
        EXPECT_FLOAT_EQ(out.m_Bloom.m_CLUT.m_fExposure, c.exposure) << c.camera << " " << c.x;
    }
    // Without a spline nothing is placed and nothing is yielded.
    VirtualCameraLibrary loose;
    ASSERT_TRUE(loose.LoadFile("Timeline.xml", kCameraAfxFolder.c_str()));
    Block out;
    EXPECT_FALSE(loose.Find("Track")->EvaluateTimeline(40.0f, out));
}

TEST(Camera, TimelineGradesTheFrameByTheTargetsTrackDistance)
{
    camtest::XmlFilesOnDisk disk;
    StraightAfxTrack track;
    VirtualCameraLibrary lib;
    lib.SetTrackSpline(&track.spline);
    ASSERT_TRUE(lib.LoadFile("Timeline.xml", kCameraAfxFolder.c_str()));
    // Needed before binding: the bound block supplies the frame's values wherever the timeline
    // does not.
    lib.ComputeAll();

    CXR_Camera::SXR_Params params;
    // The child is named on purpose. It has no timeline of its own, so the binding has to go up to
    // its parent "Track".
    std::strcpy(params.m_szAfxVirtualCameraName, "TrackChild");
    CXR_Camera camera;
    // The name to look up is in the parameters, so they are set before the binding.
    camera.SetParams(&params);
    camera.BindVirtualCameras(lib);
    ASSERT_EQ(camera.GetBoundTimeline(), lib.Find("Track"));

    FollowedTarget target;
    struct Case {
        bool withTarget;
        bool hasFollower;
        float distance;
        float exposure;
    };
    // 1.25 is the exposure of the bound block. In the second case it replaces the 1.0 that
    // EvaluateTimeline leaves when it yields nothing.
    const Case cases[] = {
        {true, true, 57.5f, 2.5f},  // the timeline's grading at the target's distance
        {true, true, 5.0f, 1.25f},  // no sample reaches: the bound block's grading
        {true, false, 57.5f, 1.25f}, // a target that follows no spline: skipped
        {false, true, 57.5f, 1.25f}, // no target
    };
    for (const Case& c : cases) {
        CameraContext context;
        target.hasFollower = c.hasFollower;
        target.follower.m_fDistance = c.distance;
        context.target = c.withTarget ? &target : nullptr;
        // Differs from the 0.1 expected below, so the check proves that Update wrote the bound
        // block over it.
        context.afx.m_MotionBlur.m_fStrength = 0.7f;
        camera.Update(context);
        EXPECT_FLOAT_EQ(context.afx.m_Bloom.m_CLUT.m_fExposure, c.exposure) << c.distance << c.hasFollower;
        // Only the grading comes from the timeline: the rest is the bound block.
        EXPECT_EQ(context.afx.m_MotionBlur.m_fStrength, 0.1f);
    }
}
