// The game manager's imports: the track scene built once per id, the dressing lists the
// request's files name (a missing label skips only its reader), and the render-texture
// pool found by its alias.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/dressing/LiveryDefinitions.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "libs/db/QelPilotXmlParser.h"
#include "libs/db/QelTeamXmlParser.h"
#include "libs/db/QelTyreXmlParser.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/Object.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"

using namespace ResourceManagement;
using ZUN::CObjectId;

namespace {

// Counts the scenes it is asked to read and makes an empty file world for each.
class CountingLoader : public ResourcesManager::FileLoader {
public:
    // The flag and the error string are ignored and no file is opened, so any path succeeds. A
    // test can therefore name a scene that does not exist on disk and still get a world back.
    ZUN::CWorld* LoadWorldArchive(const char* path, bool, std::string*) override
    {
        ++loads;
        // Copied into a string, so the check made after the call does not depend on how long the
        // caller's path buffer lives.
        last = path;
        // One reference for the caller, as every loader gives.
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        // The reference is added before the pointer is handed out, because the caller takes it as
        // its own to release. Without it, that release would be one too many.
        ZUN::ObjectRef::AddRef(world);
        return world;
    }
    int loads = 0;
    std::string last;
};

// Each test gets a new fixture object with its own folder, loader and manager. The XML options,
// the install root and the dressing lists outlive the fixture, so TearDown has to put them back.
class Imports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the parse flag is added, so TearDown restores the exact value, whether or
        // not the flag was already set.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // The count is raised before use, so the first fixture gets "imports-1/" and the next
        // "imports-2/". The trailing slash matters, since Write simply joins a file name to this
        // root.
        m_root = QelTest::TempFolder() + "imports-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(m_root);
        ZUN::SetInstallRoot(m_root.c_str());
        // Tyres and teams deliberately share ImportTyres.xml, and no label names a sponsors file.
        // The dressing test relies on both.
        Write("Types.xml", "<Resources>"
                           "<Resource Type=\"Track\" Params=\"TrackId\" CommandId=\"0x724A5AC13AB6759C\">"
                           "<File Label=\"TrackBin\" Path=\"Data\\Tracks\\[TrackId].bin\"/></Resource>"
                           "<Resource Type=\"GfxZunXmlFiles\">"
                           "<File Label=\"GfxZunLiveriesXml\" Path=\"ImportLiveries.xml\"/>"
                           "<File Label=\"GfxZunTracksXml\" Path=\"ImportTracks.xml\"/>"
                           "<File Label=\"GfxZunPilotsXml\" Path=\"ImportPilots.xml\"/>"
                           "<File Label=\"GfxZunTyresXml\" Path=\"ImportTyres.xml\"/>"
                           "<File Label=\"GfxZunTeamXml\" Path=\"ImportTyres.xml\"/></Resource>"
                           "<Resource Type=\"CustomTexturePool\"/></Resources>");
        graphics.GetResourcesManager().Initialize(nullptr, 64);
        graphics.GetResourcesManager().SetFileLoader(&loader);
        graphics.Initialize("Types.xml", nullptr);
        // A fatal failure here makes gtest skip the test body, so no test runs on a
        // half-initialised manager. TearDown still runs.
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
    }
    void TearDown() override
    {
        // The manager was given a plain address, so it is cleared while the loader still exists.
        graphics.GetResourcesManager().SetFileLoader(nullptr);
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
        // The dressing lists are the process's: what an import read into them goes with the
        // test, so that the next import (a repeated run's too) starts from none.
        CTrackGfxZunMng::GetInstance()->UnloadPackage(CObjectId("DEFAULT_CONTENT"));
        QelPilotXmlParser::GetInstance()->Clear();
        QelTyreXmlParser::GetInstance()->Clear();
        QelTeamXmlParser::GetInstance()->Clear();
        LiveryDefinitions::GetInstance()->Clear();
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // next call can read it. Writing the same name again replaces the old text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_root + name) << text; }

    // Declared before the manager and therefore destroyed after it.
    CountingLoader loader;
    QEL_GraphicResourceManager graphics;

private:
    // Static because gtest makes a new fixture object per test; an ordinary member would start at
    // zero each time and every test would share one folder.
    static inline int s_count = 0;
    std::string m_root;
    uint32_t m_options = 0;
};

} // namespace

TEST_F(Imports, ASecondCreateTrackLoadsNothing)
{
    ResourceParams request;
    // The key matches the type's Params entry, and its value fills the bracketed part of the path:
    // "[TrackId].bin" becomes "Forest.bin".
    request.AddParam(CObjectId("TrackId"), "Forest");
    const CObjectId id = graphics.MakeResourceId(CObjectId("Track"), &request, 0);
    Resource* track = graphics.CreateTrack(id, request);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(loader.loads, 1);
    EXPECT_EQ(loader.last, "Data\\Tracks\\Forest.bin");
    EXPECT_EQ(track->GetClassId(), Names::kWorldResource);
    EXPECT_NE(static_cast<WorldResource*>(track)->GetObject(), nullptr);
    // Fatal, because the next line indexes the first file.
    ASSERT_EQ(track->GetFileCount(), 1u);
    EXPECT_TRUE(track->GetFileAt(0).transfer);

    // Taken after the first build, so an unchanged count shows that the second call registered
    // nothing.
    const size_t registered = graphics.GetResourceCount();
    EXPECT_EQ(graphics.CreateTrack(id, request), track);
    EXPECT_EQ(loader.loads, 1) << "the registered world is answered";
    EXPECT_EQ(graphics.GetResourceCount(), registered) << "nothing built again";

    // This request carries Colour but not the TrackId that the Track type declares, so the answer
    // is null instead of a world with an unfilled path.
    ResourceParams other;
    other.AddParam(CObjectId("Colour"), "red");
    EXPECT_EQ(graphics.CreateTrack(CObjectId("NoTrack"), other), nullptr) << "a request the type does not fit";
}

TEST_F(Imports, DressingListsAreReadOnlyWhereALabelNamesThemAndTheCompositeIsRegistered)
{
    // One file for both the tyres and the teams: each reader takes its own kind.
    Write("ImportTyres.xml", "<D><Entities><Tyre key=\"ImportedTyre\" id=\"BrandI\"/>"
                             "<Team key=\"ImportedTeam\" id=\"TeamI\"/></Entities></D>");
    // The "[id]" in the element text is replaced by the livery's own id attribute, so id "r" gives
    // "r.dds".
    Write("ImportLiveries.xml", "<Liveries><Livery key=\"ImportedRed\" id=\"r\"><QELTextureFileName>[id].dds"
                                "</QELTextureFileName></Livery></Liveries>");
    // No track list file: its reader refuses, the others read.
    const size_t liveriesBefore = LiveryDefinitions::GetInstance()->GetCount();
    Resource* imported = graphics.ImportGfxZunXmlFiles(CObjectId("GfxZunXmlFiles"), ResourceParams());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(LiveryDefinitions::GetInstance()->GetCount(), liveriesBefore + 1);
    const CLiveryGfxZun* red = LiveryDefinitions::GetInstance()->FindById(CObjectId("ImportedRed").Get64());
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_szTextureFileName, "r.dds");
    // Held as a copy of the first import's report; the last check asks the manager again after the
    // later import.
    const std::string report = graphics.GetDressingReport();
    EXPECT_NE(report.find("liveries: ImportLiveries.xml"), std::string::npos) << report;
    EXPECT_NE(report.find("tracks: ImportTracks.xml"), std::string::npos) << report;
    EXPECT_NE(report.find("drivers: ImportPilots.xml: cannot open"), std::string::npos)
        << "a drivers' file that is not there, with its reason: " << report;
    EXPECT_EQ(report.find("sponsors"), std::string::npos) << "no label, no reader: " << report;
    ASSERT_NE(QelTyreXmlParser::GetInstance()->Find(CObjectId("ImportedTyre")), nullptr) << report;
    EXPECT_EQ(QelTyreXmlParser::GetInstance()->Find(CObjectId("ImportedTyre"))->name, "BrandI");
    EXPECT_NE(QelTeamXmlParser::GetInstance()->Find(CObjectId("ImportedTeam")), nullptr) << report;
    EXPECT_EQ(QelTyreXmlParser::GetInstance()->Find(CObjectId("ImportedTeam")), nullptr);
    // The newline right after the file name shows that no reason follows it. A refused file reads
    // like the drivers' line above, with ": cannot open" after the name.
    EXPECT_NE(report.find("tyres: ImportTyres.xml\n"), std::string::npos) << report;
    EXPECT_NE(report.find("teams: ImportTyres.xml\n"), std::string::npos) << report;

    // The track file exists from here on, yet the import under the same id returns the registered
    // composite without reading it, so ImportedForest stays unknown. Only the import under the new
    // id "Again" picks it up.
    Write("ImportTracks.xml", "<Tracks><Track key=\"ImportedForest\" id=\"f\"/></Tracks>");
    EXPECT_EQ(graphics.ImportGfxZunXmlFiles(CObjectId("GfxZunXmlFiles"), ResourceParams()), imported)
        << "imported once per id";
    EXPECT_EQ(CTrackGfxZunMng::GetInstance()->FindTrackGfx(CObjectId("ImportedForest")), nullptr);
    Write("ImportPilots.xml", "<Pilots><Entities><Pilot key=\"ImportedDriver\" id=\"ImportedCrew\"/></Entities></Pilots>");
    EXPECT_NE(graphics.ImportGfxZunXmlFiles(CObjectId("Again"), ResourceParams()), nullptr);
    EXPECT_NE(CTrackGfxZunMng::GetInstance()->FindTrackGfx(CObjectId("ImportedForest")), nullptr);
    const GfxEntityList::Entity* driver = QelPilotXmlParser::GetInstance()->Find(CObjectId("ImportedDriver"));
    ASSERT_NE(driver, nullptr) << "the drivers' file is read into the drivers' list the requests name crews from";
    EXPECT_EQ(driver->name, "ImportedCrew");
    EXPECT_NE(graphics.GetDressingReport().find("drivers: ImportPilots.xml\n"), std::string::npos);
}

namespace {

// Texture creations the device still grants; the next one is refused.
std::atomic<int> s_texturesGranted{0};

// The size arguments are ignored; only the number of calls counts. fetch_sub returns the value
// before the subtraction, so with 2 granted the calls see 2, 1 and 0: two pass and the third is
// refused. Later calls see negative values and are refused too.
bool GrantCountedTextures(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return s_texturesGranted.fetch_sub(1) > 0;
}

} // namespace

TEST_F(Imports, APoolWhoseTexturesCannotAllBeMadeIsCancelledAndLeavesNothing)
{
    // The pool makes five textures up front; the device refuses each of them in turn,
    // first to last.
    for (int granted = 0; granted < 5; ++granted) {
        SCOPED_TRACE(granted);
        // Set afresh on each pass, since the previous one may have left the counter below zero.
        s_texturesGranted = granted;
        ZUN::ITexture::SetCreateFilter(&GrantCountedTextures);
        const size_t before = graphics.GetResourceCount();
        EXPECT_EQ(graphics.CreateCustomTexturePool(CObjectId("Pool1")), nullptr);
        // Removed straight after the attempt, so the filter cannot refuse textures in the final
        // build or in later tests.
        ZUN::ITexture::SetCreateFilter(nullptr);
        EXPECT_FALSE(graphics.IsPending(CObjectId("Pool1"))) << "the id is free for the next try";
        EXPECT_EQ(graphics.GetResourceCount(), before);
        EXPECT_EQ(graphics.FindResource({CObjectId("Pool1"), -1}), nullptr);
        // Held to the end of the loop body, so it is released before the next pass creates a pool.
        ScopedCriticalSection guard(graphics.GetLock());
        EXPECT_TRUE(graphics.FindResourceIdByAlias({CObjectId("CustomTexturePool"), -1}).id.IsEmpty())
            << "the alias names no pool";
    }
    // With the device granting again, the same id builds.
    Resource* pool = graphics.CreateCustomTexturePool(CObjectId("Pool1"));
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(static_cast<CustomTexturePoolResource*>(pool)->IsInitialised());
}

TEST_F(Imports, TheTexturePoolIsFoundByItsAlias)
{
    Resource* pool = graphics.CreateCustomTexturePool(CObjectId("Pool1"));
    ASSERT_NE(pool, nullptr);
    // The dynamic cast proves the type first, which makes the static casts below valid.
    ASSERT_NE(dynamic_cast<CustomTexturePoolResource*>(pool), nullptr);
    EXPECT_TRUE(static_cast<CustomTexturePoolResource*>(pool)->IsInitialised());
    {
        // The inner block releases the lock before the pool is requested again.
        ScopedCriticalSection guard(graphics.GetLock());
        EXPECT_EQ(graphics.FindResourceIdByAlias({CObjectId("CustomTexturePool"), -1}).id, CObjectId("Pool1"));
    }
    EXPECT_EQ(graphics.CreateCustomTexturePool(CObjectId("Pool1")), pool);
    EXPECT_FALSE(graphics.IsPending(CObjectId("Pool1")));
}
