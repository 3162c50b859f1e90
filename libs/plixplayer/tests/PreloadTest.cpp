// Texture library sets and the preloader: nested sets in order, the nesting bound, packages,
// preload contexts with their platforms, instances and kinds, idempotent preloading.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "libs/genericlib/MetadataObjectList.h"
#include "libs/genericlib/MetadataPath.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/iolib/RamDrive.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/DdsHeader.h"
#include "ui/render/TextureManager.h"

namespace {

// Texture library sets that record the libraries they load and unload.
class RecordingSets : public TextureLibrarySets {
public:
    // Names in call order, repeats included, so the tests can check both the sequence and the
    // number of visits.
    std::vector<std::string> loaded, unloaded;

protected:
    // The manager is ignored here and in UnloadLibrary, which is what lets the tests pass nullptr
    // to LoadSet and UnloadSet.
    void LoadLibrary(UI::TextureManager*, const std::string& name) override { loaded.push_back(name); }
    void UnloadLibrary(UI::TextureManager*, const std::string& name) override { unloaded.push_back(name); }
};

// Switches the shared XML manager to parsing XML text for one scope and puts the former options
// back afterwards. It must be a named local declared before the first LoadPackage; an unnamed
// temporary would restore the options at once.
struct XmlText {
    uint32_t saved;
    XmlText() : saved(GetXmlManager()->GetOptions()) { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~XmlText() { GetXmlManager()->SetOptions(saved); }
};

// Tag names vary in case on purpose of the lookup: textureLib and texturelibraryset count like the
// others. Set A refers to B before B is defined, and holds a TextureLib without a key and an
// unknown element, neither of which yields a library. Self contains a reference to itself.
const char* const kSets = R"(<TextureLibrarySets>
  <!-- a comment -->
  <TextureLibrarySet key="A">
    <TextureLib key="L1.lib"/>
    <TextureLibrarySet key="B"/>
    <textureLib key="L2.lib"/>
    <TextureLib/>
    <Other key="X.lib"/>
  </TextureLibrarySet>
  <texturelibraryset key="B"><TextureLib key="L3.lib"/></texturelibraryset>
  <TextureLibrarySet key="Self"><TextureLib key="S.lib"/><TextureLibrarySet key="Self"/></TextureLibrarySet>
</TextureLibrarySets>)";

TEST(TextureLibrarySets, NestedSetsLoadAfterTheSetsOwnLibraries)
{
    XmlText xml;
    TextTest::DataRoot root("sets");
    root.Write("Data/UI/TextureLibrarySets.xml", kSets);
    RecordingSets sets;
    ZUN::TString error;
    ASSERT_TRUE(sets.LoadPackage("Data\\UI\\TextureLibrarySets.xml", DB::DefaultContentId, &error));
    EXPECT_TRUE(sets.LoadSet(nullptr, ZUN::CObjectId("A")));
    // B stands between L1 and L2 in the file, yet its L3 comes last: a set's own libraries are
    // handled first, then the nested sets.
    EXPECT_EQ(sets.loaded, (std::vector<std::string>{"L1.lib", "L2.lib", "L3.lib"}));
    EXPECT_TRUE(sets.UnloadSet(nullptr, ZUN::CObjectId("A")));
    // Unloading walks in the same order as loading, not in reverse.
    EXPECT_EQ(sets.unloaded, (std::vector<std::string>{"L1.lib", "L2.lib", "L3.lib"}));
    EXPECT_FALSE(sets.LoadSet(nullptr, ZUN::CObjectId("Nowhere")));
}

TEST(TextureLibrarySets, ASetListingItselfStopsAtFiftyLevels)
{
    XmlText xml;
    TextTest::DataRoot root("self");
    root.Write("Sets.xml", kSets);
    RecordingSets sets;
    ASSERT_TRUE(sets.LoadPackage("Sets.xml", DB::DefaultContentId, nullptr));
    EXPECT_TRUE(sets.LoadSet(nullptr, ZUN::CObjectId("Self")));
    // Every level records S.lib once before it descends, so 50 levels give 50 entries. Repeats are
    // not merged, and reaching the bound still counts as success.
    EXPECT_EQ(sets.loaded.size(), 50u);
    EXPECT_TRUE(sets.UnloadSet(nullptr, ZUN::CObjectId("Self")));
    EXPECT_EQ(sets.unloaded.size(), 50u);
    EXPECT_TRUE(sets.LoadSet(nullptr, ZUN::CObjectId("B"))) << "the counter is back to 0";
}

TEST(TextureLibrarySets, ASetListingItselfTwiceStopsAfterItsVisitBound)
{
    XmlText xml;
    TextTest::DataRoot root("twice");
    // With two references to itself the set doubles at each level: 1, 2, 4 and so on. A limit of
    // 50 levels alone would allow 2^50 - 1 visits, so the total number of visits needs a bound
    // too.
    root.Write("Sets.xml", R"(<S><TextureLibrarySet key="T"><TextureLib key="T.lib"/>)"
                           R"(<TextureLibrarySet key="T"/><TextureLibrarySet key="T"/></TextureLibrarySet></S>)");
    RecordingSets sets;
    ASSERT_TRUE(sets.LoadPackage("Sets.xml", DB::DefaultContentId, nullptr));
    EXPECT_TRUE(sets.LoadSet(nullptr, ZUN::CObjectId("T")));
    // Each visit loads T.lib once, so the number of loads equals the number of visits.
    EXPECT_EQ(sets.loaded.size(), size_t(TextureLibrarySets::kMaxVisits));
    sets.loaded.clear();
    EXPECT_TRUE(sets.LoadSet(nullptr, ZUN::CObjectId("T"))) << "each outside call has its own bound";
    EXPECT_EQ(sets.loaded.size(), size_t(TextureLibrarySets::kMaxVisits));
}

TEST(TextureLibrarySets, TwoPackagesBothContributeAndRemovingOneKeepsTheOther)
{
    XmlText xml;
    TextTest::DataRoot root("packages");
    root.Write("One.xml", R"(<S><TextureLibrarySet key="A"><TextureLib key="One.lib"/></TextureLibrarySet></S>)");
    root.Write("Two.xml", R"(<S><TextureLibrarySet key="A"><TextureLib key="Two.lib"/></TextureLibrarySet></S>)");
    root.Write("Empty.xml", R"(<S/>)");
    RecordingSets sets;
    ASSERT_TRUE(sets.LoadPackage("One.xml", ZUN::CObjectId("P1"), nullptr));
    ASSERT_TRUE(sets.LoadPackage("Two.xml", ZUN::CObjectId("P2"), nullptr));
    // P2 already holds Two.xml. The result is left unchecked; what counts is that the set still
    // yields two libraries below.
    sets.LoadPackage("Empty.xml", ZUN::CObjectId("P2"), nullptr);
    // Both packages define A, and one LoadSet gathers the libraries of both.
    sets.LoadSet(nullptr, ZUN::CObjectId("A"));
    EXPECT_EQ(sets.loaded.size(), 2u) << "an empty file does not replace a package";
    sets.UnloadPackage(ZUN::CObjectId("P1"));
    sets.loaded.clear();
    sets.LoadSet(nullptr, ZUN::CObjectId("A"));
    EXPECT_EQ(sets.loaded, (std::vector<std::string>{"Two.lib"}));
}

TEST(TextureLibrarySets, PublishedUnderTheirNameForMenusToBrowseByMemberNames)
{
    XmlText xml;
    TextTest::DataRoot root("published");
    root.Write("One.xml", kSets);
    root.Write("Two.xml", R"(<S><TextureLibrarySet key="C"><TextureLib key="C.lib"/></TextureLibrarySet></S>)");
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // Kept as a bare address for the comparison after the sets are destroyed; it must not be
    // dereferenced then.
    void* published = nullptr;
    {
        RecordingSets sets;
        // Converted to the base class before it becomes void*, because the registry holds the
        // address of the TextureLibrarySets part and a void* comparison makes no adjustment
        // between classes.
        published = static_cast<TextureLibrarySets*>(&sets);
        const ZUN::RegistryBinding* b = registry->Find("Ostra.TextureLibrarySets");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pObject, static_cast<void*>(static_cast<TextureLibrarySets*>(&sets)));
        ASSERT_TRUE(sets.LoadPackage("One.xml", ZUN::CObjectId("P1"), nullptr));
        ASSERT_TRUE(sets.LoadPackage("Two.xml", ZUN::CObjectId("P2"), nullptr));

        MetadataObjectList found;
        MetadataPath packages;
        ASSERT_TRUE(packages.ParseRegistered("Ostra.TextureLibrarySets/LibrarySets"));
        ASSERT_TRUE(packages.Evaluate(found));
        // The same list serves all three paths. The counts 2, 4 and 5 do not add up over the
        // calls, so Evaluate replaces the earlier contents.
        EXPECT_EQ(found.GetCount(), 2u);
        MetadataPath lists;
        ASSERT_TRUE(lists.ParseRegistered("Ostra.TextureLibrarySets/LibrarySets/Set"));
        ASSERT_TRUE(lists.Evaluate(found));
        EXPECT_EQ(found.GetCount(), 4u) << "A, B and Self in the first package, C in the second";
        MetadataPath names;
        ASSERT_TRUE(names.ParseRegistered("Ostra.TextureLibrarySets/LibrarySets/Set/TextureList"));
        ASSERT_TRUE(names.Evaluate(found));
        // L1 and L2 from A, L3 from B, S from Self and C from the second package. References to
        // nested sets are not members of TextureList, so they add nothing here.
        ASSERT_EQ(found.GetCount(), 5u);
        std::vector<std::string> libraries;
        // The list hands out untyped pointers; the cast is valid because this path ends at the
        // library names, which are TString objects.
        for (size_t i = 0; i < found.GetCount(); ++i) libraries.push_back(*static_cast<ZUN::TString*>(found.GetObject(i)));
        // Sorted so that the check does not depend on the order in which the path visits the sets.
        std::sort(libraries.begin(), libraries.end());
        EXPECT_EQ(libraries, (std::vector<std::string>{"C.lib", "L1.lib", "L2.lib", "L3.lib", "S.lib"}));
    }
    // The name may be unbound or bound to another object by now; only the old address is ruled
    // out.
    const ZUN::RegistryBinding* after = registry->Find("Ostra.TextureLibrarySets");
    EXPECT_TRUE(after == nullptr || after->pObject != published) << "the destroyed sets are no longer published";
}

const char* const kPreload = R"(<PreloadFiles>
  <PreloadContext key="Menu">
    <File Value="Menu\Common.bin"/>
    <File Value="Menu\Console.bin" OnlyInPlatforms="X360"/>
    <File Value="Menu\Pc.bin" OnlyInPlatforms="X360 PC"/>
    <File Value="Menu\Empty.bin" OnlyInPlatforms=""/>
    <File Value="..\Outside.bin"/>
    <Page Value="Menu\Main" Instances="3"/>
    <Page Value="Menu\None" Instances="0"/>
    <Texture Value="Menu\Icons"/>
    <Texture Value="Menu\Pic" Direct="true"/>
    <TextureSet Value="Logos"/>
  </PreloadContext>
  <PreloadContext><File Value="Menu\Dropped.bin"/></PreloadContext>
</PreloadFiles>)";

TEST(Preloader, ContextsKeepTheirPlatformsInstancesAndKinds)
{
    XmlText xml;
    TextTest::DataRoot root("preload");
    root.Write("Data/PreloadFiles.xml", kPreload);
    // Reports are shared by all preloaders, so earlier ones are cleared to make the count of one
    // below meaningful.
    CXR_ZPlixPreloader::ClearReports();
    CXR_ZPlixPreloader preloader;
    ASSERT_TRUE(preloader.LoadPackage("Data\\PreloadFiles.xml", DB::DefaultContentId, nullptr));
    const auto* c = preloader.FindContext(DB::DefaultContentId, ZUN::CObjectId("Menu"));
    ASSERT_NE(c, nullptr);
    // Of the five files listed, Common, Pc and Empty stay. Console names only X360 and is dropped,
    // and the path that climbs out with .. is refused.
    ASSERT_EQ(c->files.GetCount(), 3u);
    EXPECT_EQ(c->files[1].name, "Menu\\Pc.bin");
    EXPECT_EQ(c->files[2].name, "Menu\\Empty.bin");
    // Only the refused path is reported; the file left out for its platform is skipped silently.
    ASSERT_EQ(CXR_ZPlixPreloader::GetReports().size(), 1u);
    EXPECT_NE(CXR_ZPlixPreloader::GetReports()[0].find("..\\Outside.bin"), std::string::npos);
    // Instances are stored as separate entries: Main with 3 gives three, None with 0 gives none.
    EXPECT_EQ(c->pages.GetCount(), 3u);
    EXPECT_EQ(c->pages[0].type, CXR_ZPlixPreloader::kFilesNoRes);
    ASSERT_EQ(c->textures.GetCount(), 3u);
    // The extension is added by kind: a plain Texture becomes a .lib library, one with
    // Direct="true" a .dds file. Entries keep the order of the XML, so the indices below follow
    // it.
    EXPECT_EQ(c->textures[0].name, "Menu\\Icons.lib");
    EXPECT_EQ(c->textures[0].kind, CXR_ZPlixPreloader::kTextureLibrary);
    EXPECT_EQ(c->textures[1].name, "Menu\\Pic.dds");
    EXPECT_EQ(c->textures[1].kind, CXR_ZPlixPreloader::kDirectTexture);
    EXPECT_EQ(c->textures[2].kind, CXR_ZPlixPreloader::kTextureSet);
}

TEST(Preloader, PageFilesCountTheirInstancesInTheRamDriveAndASecondPreloadLoadsNothing)
{
    XmlText xml;
    TextTest::DataRoot root("pages");
    root.Write("Data/PreloadFiles.xml", kPreload);
    // The files that belong to the page, plus the one plain file. Their content is irrelevant,
    // since only presence and reference counts in the drive are checked.
    for (const char* f : {"Menu/Main.mwf", "Text/Menu/Main.ztd", "Menu/Main.lib", "Menu/Main.bin", "Menu/Common.bin"})
        root.Write(f, "x");
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();
    CXR_ZPlayer player;
    // The binding is static and the player is a local, so it has to be cleared before the test
    // returns.
    CXR_ZPlixPreloader::Bind(&player, drive);
    {
        // The inner block ends the preloader's life while the player and the drive are still
        // bound, so its destructor can give back what it holds.
        CXR_ZPlixPreloader preloader;
        ASSERT_TRUE(preloader.LoadPackage("Data\\PreloadFiles.xml", DB::DefaultContentId, nullptr));
        const ZUN::CObjectId menu("Menu");
        preloader.PreloadPages(menu);
        ASSERT_NE(drive->Find("Menu\\Main.mwf"), nullptr);
        // One reference per instance: the page is listed with Instances="3".
        EXPECT_EQ(drive->Find("Menu\\Main.mwf")->m_refCount, 3);
        EXPECT_NE(drive->Find("Text\\Menu\\Main.ztd"), nullptr);
        preloader.PreloadPages(menu);
        EXPECT_EQ(drive->Find("Menu\\Main.mwf")->m_refCount, 3) << "a second preload loads nothing";
        preloader.PreloadFiles(menu);
        preloader.PreloadFiles(menu);
        // Unlike pages, files take a reference at every preload, so two preloads need two unloads
        // before the file leaves the drive.
        EXPECT_EQ(drive->Find("Menu\\Common.bin")->m_refCount, 2) << "files count their uses";
        preloader.UnloadFiles(menu);
        preloader.UnloadFiles(menu);
        EXPECT_EQ(drive->Find("Menu\\Common.bin"), nullptr);
        // A single call gives back all three instances.
        preloader.UnloadPages(menu);
        EXPECT_EQ(drive->Find("Menu\\Main.mwf"), nullptr);
        // Loaded again and left that way, so that the destructor has something to unload at the
        // end of the block.
        preloader.PreloadPages(menu);
    }
    EXPECT_EQ(drive->Find("Menu\\Main.mwf"), nullptr) << "the preloader unloads what it holds when it goes";
    CXR_ZPlixPreloader::Bind(nullptr, nullptr);
}

TEST(Preloader, TexturesGoThroughThePlayersManager)
{
    XmlText xml;
    TextTest::DataRoot root("textures");
    // A static setting, put back to an empty path at the end so that later tests are not affected.
    UI::TextureManager::SetRootPath("GfxPak");
    root.Write("Data/PreloadFiles.xml", kPreload);
    // A header for 8 by 8 texels; at four bytes each, the next line appends 256 bytes of texel
    // data.
    std::vector<uint8_t> dds = DdsHeader::Make(8, 8);
    dds.resize(dds.size() + 8 * 8 * 4, 0x40); // its texels: a texture file is read whole
    root.Write("GfxPak/Menu/Pic.dds", dds);
    CXR_ZPlayer player;
    // No drive is bound, as this test preloads textures only.
    CXR_ZPlixPreloader::Bind(&player, nullptr);
    CXR_ZPlixPreloader preloader;
    ASSERT_TRUE(preloader.LoadPackage("Data\\PreloadFiles.xml", DB::DefaultContentId, nullptr));
    const ZUN::CObjectId menu("Menu"), pic("Menu\\Pic.dds");
    preloader.PreloadTextures(menu);
    preloader.PreloadTextures(menu);
    UI::TextureEntry* e = nullptr;
    ASSERT_TRUE(player.GetTextureManager().FindTexture(pic, &e));
    // Two preloads leave one reference, so the second call found the entry already loaded and
    // skipped it.
    EXPECT_EQ(e->GetReferenceCount(), 1) << "preloaded once";
    const auto* c = preloader.FindContext(DB::DefaultContentId, menu);
    // Menu\Icons.lib was not written to the data root. Its entry stays unloaded, so a later
    // preload tries it again.
    EXPECT_FALSE(c->textures[0].loaded) << "a library that is not there stays to be retried";
    preloader.UnloadTextures(menu);
    EXPECT_FALSE(player.GetTextureManager().IsLoaded(pic));
    // Cleared after UnloadTextures, which needs the bound player to reach the texture manager.
    CXR_ZPlixPreloader::Bind(nullptr, nullptr);
    UI::TextureManager::SetRootPath("");
}

} // namespace
