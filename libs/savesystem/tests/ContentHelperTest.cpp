// Downloadable-content packages: found under their folder, checked against their own
// description, mounted as a drive, archives listed, resources fed in one by one, and every
// failure reported per package with nothing left behind.
#include "libs/savesystem/PCContentHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixWriter.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/savesystem/IDLCLoader.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "platform/engine/FilePaths.h"

namespace {

// Writes down every resource it is given; refuses the types it is told to.
struct RecordingLoader : IDLCLoader {
    std::vector<std::string> calls;
    std::vector<std::string> refuse;
    // Notes the call before deciding, so a refused load is in the list too, and the test of a
    // refused resource expects it there.
    bool LoadResource(const ZUN::CObjectId&, const char* type, const char* file) override
    {
        calls.push_back(std::string("load ") + type + " " + file);
        for (const std::string& r : refuse)
            if (r == type) return false;
        return true;
    }
    void UnloadResource(const ZUN::CObjectId&, const char* type, const char* file) override
    {
        calls.push_back(std::string("unload ") + type + " " + file);
    }
};

struct Results : ContentHelper::ILoadResult {
    std::vector<ContentHelper::LoadResult> results;
    // Copies each result in the order reported, one per package folder, which is what lets the
    // tests index them.
    void OnPackageResult(const ContentHelper::LoadResult& result) override { results.push_back(result); }
};

// One package folder's files; each can be changed by a case.
struct PackageFiles {
    // Data.mix has a Size that matches its four bytes below. MIXFILES.LST has none and the package
    // still loads, so a size may be left out.
    std::string id = R"(<DLC><ID key="PACKA"/><PackageFileInfo><File Name="Data.mix" Size="4"/><File Name="MIXFILES.LST"/>)"
                     R"(</PackageFileInfo></DLC>)";
    // Ends its line with carriage return and line feed, while the archived package further down
    // uses a line feed alone; both must be read.
    std::string mixfiles = "Data.mix\r\n";
    std::string config = R"(<Config><Resource Type="TextDictionary" File="Content\Texts.xml"/>)"
                         R"(<Resource Type="Cars" File="Content\Cars.xml"/></Config>)";
    std::map<std::string, std::string> files = {{"Data.mix", "MIX!"}};
};

// Makes the folders first, because opening an ofstream does not. Binary mode keeps line ends and
// sizes as given, and the temporary stream closes at the end of the statement, so the file is
// complete before a scan looks at it.
void Write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// An empty text leaves its file out altogether, which is how a case takes away the description,
// the archive list or the configuration.
void WritePackage(const std::string& folder, const PackageFiles& p)
{
    if (!p.id.empty()) Write(folder + "/DLC_ID.TML", p.id);
    if (!p.mixfiles.empty()) Write(folder + "/MIXFILES.LST", p.mixfiles);
    if (!p.config.empty()) Write(folder + "/Content/DLC_CONFIG.XML", p.config);
    for (const auto& [name, bytes] : p.files) Write(folder + "/" + name, bytes);
}

// Narrows each unit to a char, which is right for the ASCII folder names used here. It stops at
// the zero, so it relies on the field being terminated even when a name was cut.
std::string Folder16(const ContentHelper::LoadResult& r)
{
    std::string s;
    for (const char16_t* c = r.folder; *c; ++c) s += char(*c);
    return s;
}

// The DLC folder is named here and made by WritePackage, so a test that writes no package runs
// with the folder missing. The helper goes on calling the loader after BeginLoading, in LoadAll
// and UnloadAll; as a fixture member the loader outlives a helper held by a test.
struct Packages : ::testing::Test {
    std::string root = SaveSystemTest::FreshFolder("dlc") + "/DLC";
    RecordingLoader loader;
    Results results;

    // Loads every package folder with a fresh helper and keeps the helper for the checks.
    std::unique_ptr<PCContentHelper> LoadAll()
    {
        // The root is read at the time of the call, so a test may point it elsewhere first.
        // BeginLoading has to come before LoadAll, which refuses to run until loading mode is on.
        auto helper = std::make_unique<PCContentHelper>(root);
        EXPECT_TRUE(helper->BeginLoading(&loader));
        EXPECT_TRUE(helper->LoadAll(&results));
        return helper;
    }
};

} // namespace

// A missing folder counts as no packages and not as an error: the scan gives 0 and LoadAll
// succeeds without reporting a result.
TEST_F(Packages, WithoutADlcFolderThereIsNothingToLoad)
{
    PCContentHelper helper(root);
    EXPECT_EQ(helper.ScanFolders(), 0);
    EXPECT_FALSE(helper.LoadAll(&results)) << "loading mode is off";
    EXPECT_TRUE(helper.BeginLoading(&loader));
    EXPECT_FALSE(helper.BeginLoading(&loader)) << "turned on once";
    EXPECT_TRUE(helper.LoadAll(&results));
    EXPECT_TRUE(results.results.empty());
}

TEST_F(Packages, AGoodPackageIsMountedAndItsResourcesFedInOrder)
{
    WritePackage(root + "/First", PackageFiles{});
    auto helper = LoadAll();
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_EQ(results.results[0].flags, ContentHelper::kLoaded);
    EXPECT_EQ(Folder16(results.results[0]), "First");
    EXPECT_EQ(results.results[0].package, ZUN::CObjectId("PACKA"));
    EXPECT_TRUE(helper->HasContent(ZUN::CObjectId("PACKA")));
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"load TextDictionary PACKA:\\Content\\Texts.xml",
                                                      "load Cars PACKA:\\Content\\Cars.xml"}));
    // The list says Data.mix and the lookup asks for DATA.MIX, so the match must not depend on
    // case. A negative index means no usable archive.
    EXPECT_GE(CMixerRTLib::FindValidLib("PACKA:\\DATA.MIX"), 0) << "its archive may be used";
    std::string native;
    EXPECT_TRUE(ZUN::ResolveGamePath("PACKA:\\MIXFILES.LST", native));

    // Drops the two loads, so the two calls counted next are the unloads.
    loader.calls.clear();
    helper->UnloadAll();
    EXPECT_FALSE(helper->HasContent(ZUN::CObjectId("PACKA")));
    EXPECT_EQ(loader.calls.size(), 2u) << "both resources taken out";
    EXPECT_LT(CMixerRTLib::FindValidLib("PACKA:\\DATA.MIX"), 0);
    EXPECT_FALSE(ZUN::ResolveGamePath("PACKA:\\MIXFILES.LST", native)) << "the drive is gone";

    WritePackage(root + "/Second", PackageFiles{});
    // Both folders carry the key PACKA and still count as two: a scan counts folders and leaves a
    // clash of keys to loading.
    EXPECT_EQ(helper->ScanFolders(), 2) << "the next scan lists the folders again";
}

// Both packages are well formed and differ only in their folder. The second gets a flag of its own
// instead of kFailed, and turning it away must not unmount the drive that the first holds under
// the same key.
TEST_F(Packages, ARepeatedKeyIsReportedAndNotMounted)
{
    WritePackage(root + "/A", PackageFiles{});
    WritePackage(root + "/B", PackageFiles{});
    auto helper = LoadAll();
    ASSERT_EQ(results.results.size(), 2u);
    EXPECT_EQ(results.results[0].flags, ContentHelper::kLoaded);
    EXPECT_EQ(results.results[1].flags, ContentHelper::kAlreadyInstalled);
    std::string native;
    ASSERT_TRUE(ZUN::ResolveGamePath("PACKA:\\MIXFILES.LST", native));
    EXPECT_NE(native.find("/A/"), std::string::npos) << "the drive still leads to the first package";
    EXPECT_EQ(helper->GetInstalled().size(), 1u);
}

TEST_F(Packages, EachFaultOfAPackageFailsItAndLeavesNothingBehind)
{
    struct Case {
        const char* name;
        void (*change)(PackageFiles&);
    };
    // Each case starts from the package that loads and changes what its name says, so the failure
    // can be put down to that change. The lambdas capture nothing, which lets them convert to the
    // plain function pointer in Case.
    const Case cases[] = {
        {"no description", [](PackageFiles& p) { p.id.clear(); }},
        {"description not XML", [](PackageFiles& p) { p.id = "<DLC><ID key="; }},
        {"no key", [](PackageFiles& p) { p.id = R"(<DLC><ID/><PackageFileInfo><File Name="Data.mix"/></PackageFileInfo></DLC>)"; }},
        {"no files listed", [](PackageFiles& p) { p.id = R"(<DLC><ID key="PACKA"/><PackageFileInfo/></DLC>)"; }},
        {"an archive the list does not name",
         [](PackageFiles& p) {
             // The extra file is there on disk, so the fault is the mismatch between the two
             // lists. Its capital extension must still be taken for an archive. MIXFILES.LST is
             // likewise described but not listed, and that is no fault, because the comparison
             // concerns archives.
             p.id = R"(<DLC><ID key="PACKA"/><PackageFileInfo><File Name="Data.mix"/><File Name="Extra.MIX"/></PackageFileInfo></DLC>)";
             p.files["Extra.MIX"] = "x";
         }},
        {"an archive the description does not name",
         [](PackageFiles& p) {
             // The same mismatch the other way round: More.mix exists and is listed, but the
             // description knows only Data.mix.
             p.mixfiles = "Data.mix\nMore.mix\n";
             p.files["More.mix"] = "y";
         }},
        {"a file of the wrong size", [](PackageFiles& p) { p.files["Data.mix"] = "MIX!!"; }},
        {"a listed file missing", [](PackageFiles& p) { p.files.clear(); }},
        {"no archives", [](PackageFiles& p) { p.mixfiles.clear(); }},
        {"no resource list", [](PackageFiles& p) { p.config.clear(); }},
        {"a key naming a drive", [](PackageFiles& p) { p.id.replace(p.id.find("PACKA"), 5, "C:"); }},
        {"a key with a slash", [](PackageFiles& p) { p.id.replace(p.id.find("PACKA"), 5, "A/B"); }},
        {"a key with two dots", [](PackageFiles& p) { p.id.replace(p.id.find("PACKA"), 5, ".."); }},
        {"a key with a backslash", [](PackageFiles& p) { p.id.replace(p.id.find("PACKA"), 5, "A\\B"); }},
        {"a described file outside",
         [](PackageFiles& p) { p.id = R"(<DLC><ID key="PACKA"/><PackageFileInfo><File Name="..\..\secret"/></PackageFileInfo></DLC>)"; }},
        {"an archive outside", [](PackageFiles& p) { p.mixfiles = "..\\Data.mix\n"; }},
        {"an archive on a drive", [](PackageFiles& p) { p.mixfiles = "C:\\Data.mix\n"; }},
        {"a resource outside",
         [](PackageFiles& p) { p.config = R"(<Config><Resource Type="Cars" File="/etc/passwd"/></Config>)"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps packages of earlier cases out of the scan; LoadAll builds
        // its helper from it.
        root = SaveSystemTest::FreshFolder("dlcfault") + "/DLC";
        PackageFiles files;
        c.change(files);
        WritePackage(root + "/Broken", files);
        // The fixture lives through the whole loop, so what earlier cases recorded has to be
        // dropped.
        results.results.clear();
        loader.calls.clear();
        auto helper = LoadAll();
        ASSERT_EQ(results.results.size(), 1u);
        EXPECT_EQ(results.results[0].flags, ContentHelper::kFailed);
        EXPECT_TRUE(helper->GetInstalled().empty());
        // Looking for the prefix at position 0 keeps "unload" from matching. No load may appear,
        // so each fault, a bad resource path included, has to be found before the first resource
        // is fed in.
        for (const std::string& call : loader.calls) EXPECT_EQ(call.rfind("load ", 0), std::string::npos) << call;
        std::string native;
        EXPECT_FALSE(ZUN::ResolveGamePath("PACKA:\\MIXFILES.LST", native)) << "unmounted";
        EXPECT_LT(CMixerRTLib::FindValidLib("PACKA:\\DATA.MIX"), 0);
    }
}

// The texts are accepted and the cars refused. Unloading runs in the order of loading and includes
// the refused resource, so a loader must put up with an unload for something it did not take.
TEST_F(Packages, AResourceThatFailsToLoadFailsItsPackage)
{
    WritePackage(root + "/First", PackageFiles{});
    loader.refuse = {"Cars"};
    auto helper = LoadAll();
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_EQ(results.results[0].flags, ContentHelper::kFailed);
    EXPECT_FALSE(helper->HasContent(ZUN::CObjectId("PACKA")));
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"load TextDictionary PACKA:\\Content\\Texts.xml",
                                                      "load Cars PACKA:\\Content\\Cars.xml",
                                                      "unload TextDictionary PACKA:\\Content\\Texts.xml",
                                                      "unload Cars PACKA:\\Content\\Cars.xml"}))
        << "what was fed in is taken out again";
}

// The name of 80 letters is cut to kFolderLength in the result alone; the files are still found
// under the full name, so the package loads.
TEST_F(Packages, FolderNamesAreKeptAsListedToTheResultsRoom)
{
    const std::string longName(80, 'F');
    WritePackage(root + "/" + longName, PackageFiles{});
    auto helper = LoadAll();
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_EQ(Folder16(results.results[0]), longName.substr(0, ContentHelper::kFolderLength));
    EXPECT_EQ(results.results[0].flags, ContentHelper::kLoaded);
}

// The game reads its files from its archives only; a package's description, archive list
// and listed files still come from its folder, and its configuration and resources from the
// archive it lists.
TEST_F(Packages, WithTheGameOnItsArchivesThePackageIsReadFromItsFolderThenItsArchive)
{
    const std::string config = R"(<Config><Resource Type="Cars" File="Content\Cars.xml"/></Config>)";
    CMixWriter writer;
    ASSERT_TRUE(writer.AddFile("Content\\DLC_CONFIG.XML", std::vector<uint8_t>(config.begin(), config.end()), false));
    const std::vector<uint8_t> archive = writer.Build();
    ASSERT_FALSE(archive.empty());
    PackageFiles files;
    // Without a Size here the archive may come out at whatever length the writer gives it.
    files.id = R"(<DLC><ID key="PACKM"/><PackageFileInfo><File Name="Content.mix"/></PackageFileInfo></DLC>)";
    files.mixfiles = "Content.mix\n";
    files.config.clear(); // only in the archive
    // The string is built from a range, so zero bytes inside the archive are kept.
    files.files = {{"Content.mix", std::string(archive.begin(), archive.end())}};
    WritePackage(root + "/Archived", files);

    const int source = GetGlobalFileSource();
    // The source is a global setting. It is put back straight after loading and before the
    // assertions, since a failed ASSERT leaves the test at once and would hand the archive setting
    // on to later tests.
    SetGlobalFileSource(kFileSourceArchives);
    auto helper = LoadAll();
    SetGlobalFileSource(source);
    ASSERT_EQ(results.results.size(), 1u);
    EXPECT_EQ(results.results[0].flags, ContentHelper::kLoaded);
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"load Cars PACKM:\\Content\\Cars.xml"}));
    helper->UnloadAll();
}
