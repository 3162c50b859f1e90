// The race's 3D overprint: its owner first, the render entries its managers point at opened
// and closed around their update while active, the race published to both managers at the
// start, its two page lists loaded when its world is ready and their pages drawn each frame
// on the device, and everything let go with the race.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RaceTestSupport.h"
#include "libs/gamelib/Overprint3DContainer.h"
#include "libs/gamelib/tests/EngineWorldTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/FileLayer.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/RenderDevice.h"
#include "ui/page/PageBehaviour.h"
#include "ui/page/ResourceCache.h"
#include "ui/page/ResourceDictionary.h"

namespace {

// Both helper types below write here through a plain pointer, so a test declares its log before
// the container or race: locals are destroyed in reverse order, and an owner still sets
// `ownerDeleted` from its destructor.
struct Log {
    std::vector<const char*> calls;
    bool ownerDeleted = false;
};

struct LoggingOwner : Overprint3DContainer::Owner {
    explicit LoggingOwner(Log* log) : log(log) {}
    ~LoggingOwner() override { log->ownerDeleted = true; }
    void Update(float) override { log->calls.push_back("owner"); }
    Log* log;
};

// Notes whether the entry it watches is open while its page is updated.
struct EntryWatcher : UI::PageBehaviour {
    // The page carrying this behaviour sits in the very container it watches, so the back pointer
    // is good whenever the page is updated. `entry` need not be the one its own manager points at.
    EntryWatcher(Log* log, const Overprint3DContainer* container, int entry) : log(log), container(container), entry(entry)
    {
    }
    // Runs from within the container's own update, the one moment at which an entry can be seen
    // open: by the time `Update` returns to the test it is closed again.
    void Update(float) override { log->calls.push_back(container->GetRenderEntry(entry)->IsOpen() ? "open" : "closed"); }
    Log* log;
    const Overprint3DContainer* container;
    int entry;
};

// The watcher sits on a page of manager 0 but looks at entry 2, which only manager 1 points at.
// Seeing it open therefore shows that the entries of both managers are opened before manager 0
// updates its pages, not each one just around its own manager.
TEST(Overprint3D, WhileActiveOnlyTheEntriesTheManagersPointAtAreSteppedAroundTheirUpdate)
{
    Log log;
    Overprint3DContainer c;
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(c.GetOwner(), nullptr);
    // Valid managers are 0 and 1, valid entries 0 to 2. The first index past the end answers null
    // in both cases.
    EXPECT_EQ(c.GetPageManager(2), nullptr);
    EXPECT_EQ(c.GetRenderEntry(3), nullptr);
    c.SetOwner(std::make_unique<LoggingOwner>(&log));
    auto* page = MemNew<UI::Page>();
    page->AddBehaviour(MemNew<EntryWatcher>(&log, &c, 2));
    c.GetPageManager(0)->AddPage(page);
    // Manager 1 holds no page at all, yet its index still picks entry 2, so the choice of entry
    // follows the index and not the page count.
    c.GetPageManager(1)->SetCurrentPageIndex(2);

    // While inactive the owner and the pages are still updated, in that order; only opening and
    // closing the entries is left out, hence "closed" and three counts of zero.
    c.Update(0.02f);
    EXPECT_EQ(log.calls, (std::vector<const char*>{"owner", "closed"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.GetRenderEntry(i)->GetBegunCount(), 0u) << "inactive: " << i;

    // Emptied so that the next comparison sees the calls of the active frame alone. The entries'
    // counts are not reset, but the inactive frame added nothing to them.
    log.calls.clear();
    c.SetActive(true);
    c.Update(0.02f);
    EXPECT_EQ(log.calls, (std::vector<const char*>{"owner", "open"}));
    // Entry 1 stays at 0 because neither manager points at it. Equal begun and ended counts, with
    // the entry closed, show that each opening was matched by one closing.
    const uint32_t expected[] = {1, 0, 1}; // manager 0 at page 0, manager 1 at page 2
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.GetRenderEntry(i)->GetBegunCount(), expected[i]) << i;
        EXPECT_EQ(c.GetRenderEntry(i)->GetEndedCount(), expected[i]) << i;
        EXPECT_FALSE(c.GetRenderEntry(i)->IsOpen()) << i;
    }
    // Replacing the owner deletes the former one at once, while the container lives on.
    c.SetOwner(nullptr);
    EXPECT_TRUE(log.ownerDeleted);
}

// The race lives in an inner block so that the log can be read after its destruction, which is
// what has to delete the owner.
TEST(Overprint3D, TheRaceUpdatesItEachFramePublishesItselfAtTheStartAndDeletesItsOwner)
{
    Log log;
    CAbsRaceSettings settings; // outlives the race
    RaceTest::FillSettings(settings, 2);
    {
        RaceTest::TestRace race;
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        Overprint3DContainer& c = race.GetOverprint3D();
        c.SetOwner(std::make_unique<LoggingOwner>(&log));
        // Values are found by the hash of their name. Before the start neither manager knows
        // "Race", so the hit further down can only come from `Start`.
        for (int m = 0; m < 2; ++m) EXPECT_EQ(c.GetPageManager(m)->FindValue(ZUN::Hash64("Race")), nullptr);
        race.Start(0);
        for (int m = 0; m < 2; ++m) {
            int32_t kind = 0;
            // Compared as `CAbsRace*` because a base part may lie at another address than the
            // whole object; whoever reads the value has to treat it as that type too.
            EXPECT_EQ(c.GetPageManager(m)->FindValue(ZUN::Hash64("Race"), &kind), static_cast<CAbsRace*>(&race)) << m;
            EXPECT_EQ(kind, UI::PageManger::kValueObject);
        }
        race.Update(0, 0.02f, 0.02f);
        // The log has been filling since `SetOwner`, so a count of one also says that `Start` does
        // not update the owner.
        EXPECT_EQ(log.calls.size(), 1u);
        EXPECT_FALSE(log.ownerDeleted);
    }
    EXPECT_TRUE(log.ownerDeleted);
}

// Files of the RAM drive for the length of a test.
struct Documents {
    // Keeps the pointer to the name, not a copy, so names must outlive this object, as literals
    // do. A failed assertion leaves only this function, not the test, and the name is then not
    // listed for removal.
    void Put(const char* name, const std::string& text)
    {
        ASSERT_TRUE(PutXmlDocument(name, reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        names.push_back(name);
    }
    // The RAM drive is shared by the whole process, so a file left behind would answer reads in
    // later tests.
    ~Documents()
    {
        for (const char* n : names) CXR_RamDrive::GetInstance()->RemoveFile(n);
    }
    std::vector<const char*> names;
};

class Overprint3DRace : public ::testing::Test, protected GameWorldTest::EngineWorld<> {
protected:
    void SetUp() override { ASSERT_TRUE(OpenWorld(true)); }
    // The world closes first, then the cache is emptied. The cache is one shared instance, and
    // fonts left in it would upset the use counts of the next test.
    void TearDown() override
    {
        CloseWorld();
        UI::ResourceCache::Instance().Clear();
    }
    // One frame of the race and its engine: the primitive count of each draw the device
    // recorded, in order.
    std::vector<uint32_t> RaceFrame(CRace& race)
    {
        // The race has to step before the engine's frame, since the step records the overprint's
        // draws and the frame plays them back.
        race.Update(0, 0.02f, 0.02f);
        Frame();
        std::vector<uint32_t> draws;
        for (const ZUN::RenderEvent& e : engine.GetRenderDevice()->GetEvents())
            if (e.kind == ZUN::RenderEventKind::kDraw) draws.push_back(e.value);
        return draws;
    }
};

TEST_F(Overprint3DRace, BothPageListsComeInWhenTheWorldIsReadyAndTheirPagesAreDrawnEachFrame)
{
    Documents files;
    files.Put("Ovl/List.xml", "<PageList><Entries PageFileName=\"Ovl/Label.xml\" ResourceFile=\"Ovl/Res.xml\"/></PageList>");
    // Only the middle entry can be kept: the first page has an unreadable `Visible`, the third
    // names a resource file that does not exist. As the last two share one page file, a count of
    // one shows that the entry is dropped for its resources and not for its page.
    files.Put("Ovl/ListNoZ.xml", "<PageList><Entries PageFileName=\"Ovl/Broken.xml\"/><Entries PageFileName=\"Ovl/Over.xml\"/>"
                                 "<Entries PageFileName=\"Ovl/Over.xml\" ResourceFile=\"Ovl/Missing.xml\"/></PageList>");
    files.Put("Ovl/Label.xml", "<Page Size=\"0,0,0\"><Widget ClassID=\"TextWidget\" Font=\"Label\" Text=\"AB\"/></Page>");
    // Three glyphs at two triangles each make the 6 in the draws expected below; the two glyphs of
    // "AB" make the 4.
    files.Put("Ovl/Over.xml", "<Page Size=\"0,0,0\"><Widget ClassID=\"TextWidget\" Font=\"Label\" Text=\"ABA\"/></Page>");
    files.Put("Ovl/Broken.xml", "<Page Visible=\"maybe\"/>");
    files.Put("Ovl/Res.xml", "<ResourceDictionary><Font FileName=\"Label\"/></ResourceDictionary>");
    CXR_ZFont* font = TextTest::MemoryFont(u"AB", 10, 10, 0.0f, "Label");
    UI::ResourceCache::Instance().AddFont("Label", font);
    // Gives up the creator's reference. The use registered by `AddFont` keeps the font alive from
    // here on.
    font->Release();

    CAbsRaceSettings settings; // outlives the race
    RaceTest::FillSettings(settings, 2);
    settings.m_szOverprintList = "Ovl/List.xml";
    settings.m_szOverprintListNoZBuffer = "Ovl/ListNoZ.xml";
    {
        RaceTest::TestRace race;
        ASSERT_TRUE(race.Init(&settings));
        Overprint3DContainer& c = race.GetOverprint3D();
        race.SetGameWorld(world);
        // The world is already set at this point, but the lists are read in `PrepareWorld`, so
        // there are no pages yet.
        EXPECT_TRUE(RaceFrame(race).empty()) << "nothing before the world is ready";
        EXPECT_EQ(c.GetPageManager(0)->GetPageCount(), 0u);

        race.PrepareWorld();
        EXPECT_TRUE(c.IsSetUp());
        EXPECT_EQ(world->GetOverprint3D(), &c);
        EXPECT_TRUE(c.IsActive());
        ASSERT_EQ(c.GetPageManager(0)->GetPageCount(), 1u);
        EXPECT_NE(c.GetPageManager(0)->GetDictionary(0), nullptr);
        ASSERT_EQ(c.GetPageManager(1)->GetPageCount(), 1u) << "the readable page of the second list";
        // The entry names no resource file, so its page has no dictionary. Its text is still
        // drawn, with the "Label" font already in the cache.
        EXPECT_EQ(c.GetPageManager(1)->GetDictionary(0), nullptr);
        const std::string& report = race.GetLoadReport();
        EXPECT_NE(report.find("Ovl/Broken.xml"), std::string::npos) << report;
        EXPECT_NE(report.find("Ovl/Missing.xml"), std::string::npos) << report;

        // The world plays back after its scene the frame the race recorded before the frame's
        // synchronisation: two triangles a glyph, one draw a page (its glyphs share the
        // font's texture), the scene-depth list first.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(RaceFrame(race), (std::vector<uint32_t>{4, 6})) << "frame " << frame;
        // Hiding the one page of the second list takes away the 6 and leaves the first list's draw
        // as it was.
        c.GetPageManager(1)->GetPage(0)->Visible = 0;
        EXPECT_EQ(RaceFrame(race), (std::vector<uint32_t>{4}));
        // Two and not three: the page without a dictionary draws with the font but counts as no
        // user of it.
        EXPECT_EQ(UI::ResourceCache::Instance().GetFontUsers("Label"), 2u) << "the test's own use and the page's";
    }
    // The world outlives the race, so the race must clear this pointer on its way out or the world
    // would go on pointing at a destroyed container.
    EXPECT_EQ(world->GetOverprint3D(), nullptr) << "the race took its overprint back";
    EXPECT_EQ(UI::ResourceCache::Instance().GetFontUsers("Label"), 1u) << "the race's page gave its use back";
    // Drops the test's own use, the last one, after which the cache has to be empty.
    UI::ResourceCache::Instance().UnloadFont("Label");
    EXPECT_EQ(UI::ResourceCache::Instance().GetFontCount(), 0u);
}

// All three entries name the same page, so only their resource files can decide which one is kept.
TEST_F(Overprint3DRace, APageWhoseResourcesCannotAllBeLoadedIsLeftOutAndGivesBackWhatItTook)
{
    Documents files;
    files.Put("Ovl/List.xml", "<PageList><Entries PageFileName=\"Ovl/Label.xml\" ResourceFile=\"Ovl/Res.xml\"/>"
                              "<Entries PageFileName=\"Ovl/Label.xml\" ResourceFile=\"Ovl/Partial.xml\"/>"
                              "<Entries PageFileName=\"Ovl/Label.xml\" ResourceFile=\"Ovl/Sets.xml\"/></PageList>");
    files.Put("Ovl/Label.xml", "<Page Size=\"0,0,0\"><Widget ClassID=\"TextWidget\" Font=\"Label\" Text=\"AB\"/></Page>");
    files.Put("Ovl/Res.xml", "<ResourceDictionary><Font FileName=\"Label\"/></ResourceDictionary>");
    // Its first font comes in, its second has no files.
    files.Put("Ovl/Partial.xml", "<ResourceDictionary><Font FileName=\"Label\"/><Font FileName=\"NoSuchFont\"/>"
                                 "</ResourceDictionary>");
    // Its font comes in, its texture set has no texture manager to go into.
    files.Put("Ovl/Sets.xml", "<ResourceDictionary><Font FileName=\"Label\"/><Texture FileName=\"Ovl/Signs.lib\"/>"
                              "</ResourceDictionary>");
    CXR_ZFont* font = TextTest::MemoryFont(u"AB", 10, 10, 0.0f, "Label");
    UI::ResourceCache::Instance().AddFont("Label", font);
    font->Release();

    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 1);
    settings.m_szOverprintList = "Ovl/List.xml";
    settings.m_szOverprintListNoZBuffer = "";
    {
        RaceTest::TestRace race;
        ASSERT_TRUE(race.Init(&settings));
        race.SetGameWorld(world);
        race.PrepareWorld();
        EXPECT_EQ(race.GetOverprint3D().GetPageManager(0)->GetPageCount(), 1u) << "only the page with all it needs";
        const std::string& report = race.GetLoadReport();
        // The report has to name both the resource file and the item in it that failed.
        for (const char* why : {"Ovl/Partial.xml", "NoSuchFont", "Ovl/Sets.xml", "Ovl/Signs.lib"})
            EXPECT_NE(report.find(why), std::string::npos) << why << ": " << report;
        // Each page left out had taken "Label" before its second resource failed. Without the
        // give-back the count would be 4 here.
        EXPECT_EQ(UI::ResourceCache::Instance().GetFontUsers("Label"), 2u)
            << "the test's and the kept page's: the pages left out gave back the font they had taken";
        EXPECT_EQ(UI::ResourceCache::Instance().GetFontUsers("NoSuchFont"), 0u);
    }
    EXPECT_EQ(UI::ResourceCache::Instance().GetFontUsers("Label"), 1u);
}

// A race stepped without drawing (its world on no engine, as the tools step races) has no
// labels to draw: its overprint stays unset and its load report tells of no problem.
TEST(Overprint3DRaceWithoutEngine, TheOverprintStaysUnsetAndNothingIsReported)
{
    Documents files;
    files.Put("Ovl/List.xml", "<PageList/>");
    auto* world = static_cast<ZUN::CGameWorld*>(
        ZUN::TRegistry<ZUN::CWorld, uint32_t>::GetInstance()->Create(ZUN::CGameWorld::kClassId));
    ASSERT_NE(world, nullptr);
    // The test holds its own reference, so the world is still there after the race has gone; the
    // release at the end pairs with this.
    ZUN::ObjectRef::AddRef(world);
    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 1);
    settings.m_szOverprintList = "Ovl/List.xml";
    settings.m_szOverprintListNoZBuffer = "";
    {
        RaceTest::TestRace race;
        ASSERT_TRUE(race.Init(&settings));
        race.SetGameWorld(world);
        race.PrepareWorld();
        EXPECT_FALSE(race.GetOverprint3D().IsSetUp());
        EXPECT_FALSE(race.GetOverprint3D().IsActive());
        EXPECT_EQ(world->GetOverprint3D(), nullptr);
        EXPECT_EQ(race.GetLoadReport(), "") << "no problem to report";
    }
    // Comes after the race's block, so the race lets go of a world that has not been shut down
    // yet.
    world->Shutdown();
    ZUN::ObjectRef::Release(world);
}

// The race on the built sample installation (its archives, the files as the game reads them)
// reads both of its page lists.
TEST_F(Overprint3DRace, TheSampleInstallationsPageListsComeInWithoutAnError)
{
    // Its members note the root and the file source when it is built, before the test changes
    // either. Declared ahead of the race, it is destroyed after it, so the archives stay mounted
    // for as long as the race exists.
    struct Installation {
        const std::string root = ZUN::GetInstallRoot();
        const int source = GetGlobalFileSource();
        ~Installation()
        {
            // The sample's archives answer later tests' reads of the same names otherwise.
            UnmountInstallationArchives();
            SetGlobalFileSource(source);
            ZUN::SetInstallRoot(root.c_str());
        }
    } restore;
    CAbsRaceSettings settings; // the game's own list names
    RaceTest::FillSettings(settings, 1);
    ASSERT_STREQ(settings.m_szOverprintList, "Data\\Overprint3d\\OverprintList.xml");
    RaceTest::TestRace race;
    ASSERT_TRUE(race.Init(&settings));
    race.SetGameWorld(world);
    ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_ROOT));
    ASSERT_TRUE(MountInstallationArchives("mixfiles.lst")) << "the sample installation is built (sample_installation)";
    // Has to follow the mounting, as this is the step that reads the lists.
    race.PrepareWorld();
    EXPECT_TRUE(race.GetOverprint3D().IsSetUp());
    const std::string& report = race.GetLoadReport();
    // The search is case-sensitive, hence both spellings. Problems that have nothing to do with
    // the overprint may stand in the report without failing the test.
    EXPECT_EQ(report.find("Overprint"), std::string::npos) << report;
    EXPECT_EQ(report.find("overprint"), std::string::npos) << report;
}

// The missing list is the first of the two, so the page in manager 1 shows that the failure does
// not end the loading early.
TEST_F(Overprint3DRace, AListThatCannotBeReadIsReportedAndTheOtherStillComesIn)
{
    Documents files;
    files.Put("Ovl/List.xml", "<PageList><Entries PageFileName=\"Ovl/Label.xml\"/></PageList>");
    files.Put("Ovl/Label.xml", "<Page><Widget ClassID=\"TextWidget\" Text=\"AB\"/></Page>");
    CAbsRaceSettings settings;
    RaceTest::FillSettings(settings, 1);
    settings.m_szOverprintList = "Ovl/Absent.xml";
    settings.m_szOverprintListNoZBuffer = "Ovl/List.xml";
    RaceTest::TestRace race;
    ASSERT_TRUE(race.Init(&settings));
    race.SetGameWorld(world);
    race.PrepareWorld();
    EXPECT_NE(race.GetLoadReport().find("Ovl/Absent.xml"), std::string::npos) << race.GetLoadReport();
    EXPECT_EQ(race.GetOverprint3D().GetPageManager(0)->GetPageCount(), 0u);
    EXPECT_EQ(race.GetOverprint3D().GetPageManager(1)->GetPageCount(), 1u);
}

TEST(Overprint3D, EveryDestroyedRaceMovesTheEndedRaceCountOn)
{
    // The count covers the whole process, including races of earlier tests, so only the difference
    // can be checked.
    const uint32_t before = CAbsRace::GetEndedRaceCount();
    { RaceTest::TestRace race; }
    // The race was neither initialised nor started: destruction alone moves the count.
    EXPECT_EQ(CAbsRace::GetEndedRaceCount(), before + 1);
}

} // namespace
