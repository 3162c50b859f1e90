// The application object's start-up choices: the high-detail mark and the texture detail
// from the launcher's record, quit requests during an online session, the account texts the
// launcher stores complemented, and which start-up steps run.
#include "game/flow/program/App.h"
#include "game/race/animators/ClothProperties.h"
#include "game/flow/director/GDController.h"
#include "game/flow/program/Launcher.h"
#include "game/flow/program/OnlineSessionState.h"
#include "libs/onlinelib/OnlineManager.h"
#include "game/flow/program/TMX09App.h"
#include "platform/render/Archive.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/widget/View.h"
#include "libs/widget/PageFactory.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "libs/db/progression/GameObserverRegistry.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/iolib/RamDrive.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/Text.h"
#include "libs/plixplayer/Z2dManager.h"
#include "ui/render/MT_Renderer.h"
#include "libs/plixplayer/Font.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/plixplayer/PlixPreloader.h"
#include "libs/plixplayer/RGBTechniqueSkinManager.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "ui/render/TextureManager.h"
#include "platform/engine/Hash.h"
#include "game/components/MotionKitSession.h"
#include "platform/motionkit/MotionKit.h"
#include "game/flow/program/DownloadableContentLoader.h"
#include "cmake/TestTempFolder.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/FilePaths.h"
#include <fstream>

namespace {

// Brings whole application objects up on the fixture's engine and checks what start-up leaves
// behind, in the object and in process-wide state. The launcher's choices are planted in
// FakeLauncher's statics before StartApp runs, and the results are read afterwards from the
// application, the start report and the singletons it publishes. Because that state outlives a
// single test, the tests reset marks and recordings first, and several look again once the
// application's scope has closed. The account-text and downloadable-content tests further down
// need no application and call their code directly.
class AppStart : public StartedProgram {
protected:
    // A fresh application object started on the engine.
    void StartApp(ZUN::CTMX09App& app)
    {
        // The engine is handed over before the bind. The tests read start-up's results as soon as
        // these two calls return, so whatever should influence start-up must be set before
        // StartApp.
        app.SetEngine(m_engine);
        app.BindToEngine(nullptr, nullptr);
    }
    // Gives each case the same starting record. The record is static, so a switch turned off by
    // one case would stay off in the next if this did not run first.
    static void AllSwitchesOn(LauncherSettings& r)
    {
        r.fog = r.depthOfField = r.wetEffects = r.bloom = r.dynamicShadows = r.particles = r.motionBlur = 1;
        r.hiResTextures = 1;
    }
};

// Each failing row differs from the passing first row in one respect, so a failure names the
// condition that broke.
TEST_F(AppStart, TheHighDetailMarkNeedsTheFullPicture)
{
    struct Case {
        const char* name;
        int width, height, quality;
        // Null means the record stays as AllSwitchesOn left it. The lambdas in the table capture
        // nothing, which is what lets them convert to this plain function pointer.
        void (*adjust)(LauncherSettings&);
        uint8_t mark;
    };
    // The first row stands exactly on the size limits: 1280 x 720 earns the mark, while 1279 or
    // 719 loses it. For quality, 0 fails while 2 and 4 pass. The last row turns off two switches
    // at once and still expects 1.
    const Case cases[] = {
        {"1280 x 720, quality 2, every switch", 1280, 720, 2, nullptr, 1},
        {"1279 wide", 1279, 720, 2, nullptr, 0},
        {"719 high", 1280, 719, 2, nullptr, 0},
        {"quality 0", 1280, 720, 0, nullptr, 0},
        {"fog off", 1280, 720, 2, [](LauncherSettings& r) { r.fog = 0; }, 0},
        {"depth of field off", 1280, 720, 2, [](LauncherSettings& r) { r.depthOfField = 0; }, 0},
        {"bloom off", 1280, 720, 2, [](LauncherSettings& r) { r.bloom = 0; }, 0},
        {"shadows off", 1280, 720, 2, [](LauncherSettings& r) { r.dynamicShadows = 0; }, 0},
        {"motion blur off", 1280, 720, 2, [](LauncherSettings& r) { r.motionBlur = 0; }, 0},
        {"high-resolution textures off", 1280, 720, 2, [](LauncherSettings& r) { r.hiResTextures = 0; }, 0},
        {"particles and wet effects are not looked at", 1920, 1080, 4,
         [](LauncherSettings& r) { r.particles = r.wetEffects = 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeLauncher::haveRecord = true;
        AllSwitchesOn(FakeLauncher::record);
        // Runs after the switches are set, since the other order would overwrite the case's
        // change.
        if (c.adjust) c.adjust(FakeLauncher::record);
        FakeLauncher::width = c.width;
        FakeLauncher::height = c.height;
        FakeLauncher::quality = c.quality;
        // 7 is neither expected value, so a start that never writes the mark fails the comparison
        // instead of passing on the last case's result.
        HighDetailMark = 7;
        // The skip setting is static to the archive class. The case with high-resolution textures
        // off leaves it at 512, and the case after it expects 0, so it is cleared before each
        // start.
        ZUN::CDX9Archive::SkipTexture2dFirstMipmapLevel(0);
        // Declared inside the loop, so each case starts its own application and ends it before the
        // next one begins.
        ZUN::CTMX09App app;
        StartApp(app);
        EXPECT_EQ(HighDetailMark, c.mark);
        // The first mip level of large textures is skipped only with high-resolution textures off.
        EXPECT_EQ(ZUN::CDX9Archive::GetSkippedMipmapSize(), FakeLauncher::record.hiResTextures ? 0u : 512u);
    }
    // Without the launcher's record the mark keeps its value and nothing is skipped.
    FakeLauncher::haveRecord = false;
    // The fake still holds the last case's 1920 x 1080 at quality 4, which earned a mark of 1. A
    // mark still at 7 therefore shows that those values were not used without the record.
    HighDetailMark = 7;
    ZUN::CDX9Archive::SkipTexture2dFirstMipmapLevel(0);
    ZUN::CTMX09App app;
    StartApp(app);
    EXPECT_EQ(HighDetailMark, 7);
    EXPECT_EQ(ZUN::CDX9Archive::GetSkippedMipmapSize(), 0u);
}

// Follows one page from its factory to its end: the movie is opened on the application's player
// and closed again when the view is deleted.
TEST_F(AppStart, ThePageFactoryBuildsTheSamplePageOnTheUIPlayer)
{
    ZUN::CTMX09App app;
    StartApp(app);
    auto* factory = Widgets::Descriptors::CPageFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(app.GetPlayer(), nullptr);
    EXPECT_EQ(factory->GetPlayer(), app.GetPlayer());
    EXPECT_EQ(factory->GetDescriptorFileName(), "Data\\UI\\DescriptorList.xml");
    ASSERT_NE(factory->FindPage(ZUN::CObjectId("Sample")), nullptr);
    // The count is compared with this starting value because start-up may have opened movies of
    // its own.
    const size_t open = app.GetPlayer()->GetMovieCount();
    Widgets::View* page = factory->CreatePage("Sample", true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(app.GetPlayer()->GetMovieCount(), open + 1);
    EXPECT_TRUE(app.GetPlayer()->GetTextureManager().IsSetLoaded(ZUN::CObjectId("Sample.lib")))
        << "the page's texture library was loaded by its view";
    // The caller owns the page that CreatePage returns. Deleting it must close its movie, which
    // brings the count back to where it started.
    MemDeleteObject(page);
    EXPECT_EQ(app.GetPlayer()->GetMovieCount(), open);
}

// The sample page's title is a static text: once the page has played in, it draws where its
// frames bring it (80, 20), "Sample menu" laid out 40 high from the corner of its bounds.
TEST_F(AppStart, TheSamplePagesTitleDrawsWhereThePageBringsIt)
{
    ZUN::CTMX09App app;
    StartApp(app);
    auto* factory = Widgets::Descriptors::CPageFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    CXR_ZPlayer* player = app.GetPlayer();
    ASSERT_NE(player, nullptr);
    Widgets::View* page = factory->CreatePage("Sample", true);
    ASSERT_NE(page, nullptr);
    CXR_ZFlashFile* movie = nullptr;
    // The movie is found by its file name among those open on the player, so the test does not
    // depend on its position in the list.
    for (size_t i = 0; i < player->GetMovieCount(); ++i)
        if (std::string(player->GetMovieAt(i)->GetFileName()) == "Menu\\Sample.mwf") movie = player->GetMovieAt(i);
    ASSERT_NE(movie, nullptr);
    // Ten steps of 1/30 s play a third of a second, enough for the page's opening frames to bring
    // the title to its place before it is drawn.
    for (int frame = 0; frame < 10; ++frame) player->Update(1.0f / 30.0f);
    // The cast checks the kind as well as the presence: a character 3 that is not a text gives
    // null and stops the test.
    auto* title = dynamic_cast<CXR_ZText*>(movie->GetCharacterMng()->GetCharacter(3));
    ASSERT_NE(title, nullptr) << "the title is character 3 of the sample's page";
    // Drawing fills the layers' records, which the loop below reads, so it has to come after the
    // frames have been played.
    player->Draw(0.0f);
    // The player draws each movie on the layer of its render section.
    std::vector<std::pair<float, float>> at;
    CXR_Z2dManager* layers = player->Get2dManager();
    ASSERT_NE(layers, nullptr);
    // Searches every layer, because the test does not presume which one the movie's render section
    // chose. Elements 4 and 5 of the matrix are the title's x and y offset.
    for (size_t i = 0; i < layers->GetLayerCount(); ++i)
        for (const UI::MT_Renderer::Record& r : layers->GetLayerAt(i)->GetRecords())
            if (r.call == UI::MT_Renderer::kCharacter && r.kind == CXR_ZCharacter::kText && r.id == 3)
                at.emplace_back(r.matrix[4], r.matrix[5]);
    // Comparing the whole list also pins the number of draws: a title drawn twice, or not at all,
    // fails as surely as one in the wrong place.
    EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{80.0f, 20.0f}}));
    const std::vector<CXR_ZGlyph>* glyphs = title->GetRecordGlyphs(0);
    ASSERT_NE(glyphs, nullptr);
    // Six letters, one blank and four letters make 11. This is an ASSERT because front() below
    // must not be called on an empty list.
    ASSERT_EQ(glyphs->size(), 11u) << "\"Sample menu\", its blank included";
    // Glyph positions are relative to the text's own corner, so the first one is at 0, 0 although
    // the title is drawn at 80, 20.
    EXPECT_NEAR(glyphs->front().m_vPosition.x, 0.0f, 0.01f);
    EXPECT_NEAR(glyphs->front().m_vPosition.y, 0.0f, 0.01f);
    for (const CXR_ZGlyph& g : *glyphs) EXPECT_NEAR(g.m_vSize.y, 40.0f, 0.01f) << "code " << g.m_uiCode;
    MemDeleteObject(page);
}

// The online manager is the process's: an application ends the one it made, so that the next
// application starts the online service afresh, and leaves one that was there before it.
TEST_F(AppStart, AnApplicationEndsTheOnlineManagerItMadeAndLeavesOneMadeBeforeIt)
{
    // Precondition for the first half: with a manager left over from elsewhere, the application
    // would not be the one to make it.
    ASSERT_EQ(ONLINE::CXR_OnlineManager::GetInstance(), nullptr);
    {
        ZUN::CTMX09App app;
        StartApp(app);
        EXPECT_NE(ONLINE::CXR_OnlineManager::GetInstance(), nullptr);
    }
    EXPECT_EQ(ONLINE::CXR_OnlineManager::GetInstance(), nullptr) << "made by the application";
    // Made before the application starts, so ownership stays with the test.
    ONLINE::CXR_OnlineManager* const before = ONLINE::CreateOnlineManager();
    ASSERT_NE(before, nullptr);
    {
        ZUN::CTMX09App app;
        StartApp(app);
        EXPECT_EQ(ONLINE::CXR_OnlineManager::GetInstance(), before);
    }
    EXPECT_EQ(ONLINE::CXR_OnlineManager::GetInstance(), before) << "made before the application";
    // The application left this manager alone, so the test ends it. Otherwise it would still be
    // there for the next test that expects none.
    ONLINE::DestroyOnlineManager();
}

// Checks the start report by step name first, then looks at the objects those steps should have
// left, and last loads the game data.
TEST_F(AppStart, StartUpRunsItsStepsAndNamesThoseNotInTheProgramYet)
{
    ZUN::CTMX09App app;
    StartApp(app);
    const StartReport& report = StartReport::Get();
    for (const char* done : {"main thread", "render targets", "audio manager", "game director", "input configurations",
                             "input presentations", "race configurations", "loading manager", "input settings",
                             "movie player", "navigation input configurations", "colour dictionary", "UI skin",
                             "texture library sets", "menu preloads", "save system", "online service",
                             "online manager", "content browser", "UI renderer", "UI sounds", "menu world",
                             "map world", "UI fonts", "pointer icon", "UI texts manager"}) {
        // A step that was never reported stops the test here, before its state and note are read
        // through a null pointer.
        const StartReport::Step* step = report.Find(done);
        ASSERT_NE(step, nullptr) << done;
        EXPECT_EQ(step->state, StartReport::State::kDone) << done << ": " << step->note;
    }
    EXPECT_TRUE(app.IsInitialized());
    EXPECT_NE(app.GetDirector(), nullptr);
    EXPECT_TRUE(app.GetDirector()->IsInitialized());
    // The online manager makes the game's session and tells the quit check its state.
    ONLINE::CXR_OnlineManager* online = ONLINE::CXR_OnlineManager::GetInstance();
    ASSERT_NE(online, nullptr);
    EXPECT_TRUE(ONLINE::CXR_OnlineManager::HasSessionFactory());
    // A state set on the manager must come out of the quit check's own query, which shows that
    // start-up connected the two. It is set back to 0 afterwards.
    online->SetState(5);
    EXPECT_EQ(GetOnlineSessionState(), 5);
    online->SetState(0);
    ASSERT_NE(app.GetPlayer(), nullptr) << "the UI's movie player";
    EXPECT_EQ(&CXR_ZFSMMenuTransitionBehaviour::GetGlobal(), app.GetPlayer()->GetTransitionBehaviour());
    EXPECT_EQ(app.GetPlayer(), CXR_ZPlayer::GetInstance());
    // The sample's two screens and thirteen colours (one made from another by "Template"; the
    // track map's player, the wheel graph's curve and the damage indicator's five levels among
    // them), and the skin's green named "SKIN" too, the player's skin manager.
    EXPECT_EQ(2u, app.GetPlayer()->GetNavigationConfig().GetCount());
    // Thirteen colours plus the "SKIN" entry make 14.
    EXPECT_EQ(14u, app.GetPlayer()->GetColorsDictionary().GetCount());
    const auto* skin = dynamic_cast<const RGBTechniqueSkinManager*>(app.GetPlayer()->GetSkinManager());
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->IsSkinValid());
    EXPECT_TRUE(skin->GetSkinName() == ZUN::CObjectId("QEL_GREEN"));
    // "SKIN" is a second name for the skin's colour, not a colour of its own. Both lookups and the
    // skin manager must therefore give the same value.
    uint32_t green = 0, named = 0;
    ASSERT_TRUE(app.GetPlayer()->GetColorsDictionary().Find(ZUN::CObjectId("QEL_GREEN"), &green));
    ASSERT_TRUE(app.GetPlayer()->GetColorsDictionary().Find(ZUN::CObjectId("SKIN"), &named));
    EXPECT_EQ(named, green);
    EXPECT_EQ(skin->GetSkinColour(), green);
    // Movies' textures load on the worker through the player's loader, relative names from
    // the graphics folder; the sample's sets are published for the menus.
    ASSERT_NE(app.GetPlayer()->GetAsyncLoader(), nullptr);
    EXPECT_EQ(app.GetPlayer()->GetTextureManager().GetLoader(), app.GetPlayer()->GetAsyncLoader());
    EXPECT_EQ(UI::TextureManager::MakeFullPath("Menu\\Pic.dds"), "GfxPak\\Menu\\Pic.dds");
    const ZUN::RegistryBinding* sets = GetGlobalMetadataRegistry()->Find("Ostra.TextureLibrarySets");
    ASSERT_NE(sets, nullptr);
    // The registry holds the object as an untyped pointer, so the singleton is cast to void* and
    // compared by address.
    EXPECT_EQ(sets->pObject, static_cast<void*>(TextureLibrarySets::GetInstance()));
    const TextureLibrarySet* sample = TextureLibrarySets::GetInstance()->LibrarySets.Get(DB::DefaultContentId);
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(sample->Set.Contains(ZUN::CObjectId("SampleMenu")));
    EXPECT_TRUE(sample->Set.Contains(ZUN::CObjectId("SampleLogos")));
    EXPECT_FLOAT_EQ(app.GetStandaloneStep(), 0.04f);
    // The game data the start-up work loads.
    EXPECT_TRUE(app.LoadGameData());
    // Unlike the start-up loop above, a step missing from the report is passed over here; one that
    // is present must be done.
    for (const char* done : {"materials", "terrains, material physics and tyres", "race schedule",
                             "vehicle properties", "set-up box settings", "upgrade settings", "opponents",
                             "computer drivers", "force feedback", "rumble", "rumble effects", "cloth settings"})
        if (const StartReport::Step* step = report.Find(done)) {
            EXPECT_EQ(step->state, StartReport::State::kDone) << done << ": " << step->note;
        }
    // The tapes, nets and wires between the stages' poles.
    ASSERT_NE(PhysicsAnimators::GetClothDictionary(), nullptr);
    EXPECT_EQ(PhysicsAnimators::GetClothDictionary()->Cloth.Count(), 3u);
}

TEST_F(AppStart, TheApplicationKeepsTheMotionSeatKitOpenWhileItLives)
{
    // The recording is process-wide. Clearing it first makes the count of three registrations
    // below this application's alone.
    MotionKit::ClearRecording();
    {
        ZUN::CTMX09App app;
        StartApp(app);
        EXPECT_NE(app.GetMotionKitSession(), nullptr);
        EXPECT_TRUE(MotionKitSession::IsOpen());
        EXPECT_TRUE(MotionKit::GetRecording().open);
        EXPECT_EQ(MotionKit::GetRecording().registrations.size(), 3u);
        const StartReport::Step* step = StartReport::Get().Find("motion-seat kit");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->state, StartReport::State::kDone);
    }
    EXPECT_FALSE(MotionKitSession::IsOpen());
    EXPECT_FALSE(MotionKit::GetRecording().open) << "the application's end closes the kit";
    {
        // A kit opened already is left to its owner.
        MotionKitSession outer;
        // Declared after the outer session, so the application ends first and the kit is open for
        // its whole life. It must then hold no session of its own.
        ZUN::CTMX09App app;
        StartApp(app);
        EXPECT_EQ(app.GetMotionKitSession(), nullptr);
    }
    MotionKit::ClearRecording();
}

TEST_F(AppStart, TheMenuPreloadListIsReadAndShutdownLeavesNothingLoaded)
{
    const ZUN::CObjectId context("SampleMenu");
    // The preloader and the RAM drive are fetched before the application exists and read again
    // after it has gone, because the last checks are about what it leaves in them.
    CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance();
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();
    {
        ZUN::CTMX09App app;
        StartApp(app);
        const StartReport::Step* step = StartReport::Get().Find("menu preloads");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->state, StartReport::State::kDone) << step->note;
        const CXR_ZPlixPreloader::Context* sample = preloader->FindContext(DB::DefaultContentId, context);
        ASSERT_NE(sample, nullptr) << "the sample's list was read";
        EXPECT_EQ(sample->pages.GetCount(), 1u);
        EXPECT_EQ(sample->textures.GetCount(), 2u) << "the set and the PC texture, not the console one";
        // Loaded on the app's player and the RAM drive.
        preloader->PreloadPages(context);
        preloader->PreloadTextures(context);
        // Preloading has a separate effect for each half: the page's movie file lands on the RAM
        // drive, and the textures arrive in this application's texture manager.
        EXPECT_TRUE(drive->HasFile("Menu\\Sample.mwf"));
        UI::TextureEntry* back = nullptr;
        EXPECT_TRUE(app.GetPlayer()->GetTextureManager().FindTexture(ZUN::CObjectId("NavBack"), &back));
    }
    EXPECT_EQ(preloader->FindContext(DB::DefaultContentId, context), nullptr) << "the package outlived the app";
    EXPECT_FALSE(drive->HasFile("Menu\\Sample.mwf"));
}

TEST_F(AppStart, AViewLoadsTheTexturesItsPropertiesNameOnThePlayersTextureManager)
{
    ZUN::CTMX09App app;
    StartApp(app);
    UI::TextureManager& textures = app.GetPlayer()->GetTextureManager();
    const ZUN::CObjectId file("Sample\\Sample00.dds"), library("Sample.lib");
    // Start-up must not have loaded this file already, or the later checks could not credit the
    // view with loading it.
    ASSERT_FALSE(textures.IsLoaded(file));
    {
        Widgets::View view(nullptr, "Textured", nullptr);
        // The player comes before the names, since its texture manager does the loading. The view
        // without a player at the end shows names being kept with nothing loaded.
        view.SetPlayer(app.GetPlayer());
        view.AddTexture("Sample\\Sample00.dds");
        view.AddTexture("sample\\SAMPLE00.DDS"); // the same name: added and loaded once
        EXPECT_TRUE(textures.IsLoaded(file));
        UI::TextureEntry* entry = nullptr;
        ASSERT_TRUE(textures.FindTexture(file, &entry));
        // Two spellings of one name leave a single reference, so names are matched without regard
        // to letter case.
        EXPECT_EQ(entry->GetReferenceCount(), 1);
        view.AddTexture("Missing.dds");
        // Sample00 counts once and Missing.dds once, which makes 2.
        EXPECT_EQ(view.GetTextures().size(), 2u);
        view.AddTextureLibrary("Sample.lib");
        EXPECT_TRUE(textures.IsSetLoaded(library));
        EXPECT_TRUE(textures.IsLoaded(ZUN::CObjectId("NavBack")));
    }
    EXPECT_FALSE(textures.IsLoaded(file)) << "the view's reference on the file went with it";
    EXPECT_TRUE(textures.IsSetLoaded(library)) << "libraries stay with the manager";
    // The library outlives the view, so it is unloaded by hand. This also clears the way for the
    // set below, whose check would otherwise pass on the library already loaded.
    EXPECT_TRUE(textures.UnloadTexture(library));
    EXPECT_FALSE(textures.IsLoaded(ZUN::CObjectId("NavBack")));
    // A set by name loads its libraries.
    Widgets::View view(nullptr, "Sets", nullptr);
    view.SetPlayer(app.GetPlayer());
    view.AddTextureLibrarySet("SampleMenu");
    EXPECT_TRUE(textures.IsSetLoaded(library));
    // Without a player the names are only kept.
    Widgets::View bare(nullptr, "Bare", nullptr);
    bare.AddTexture("Sample\\Sample00.dds");
    EXPECT_EQ(bare.GetTextures().size(), 1u);
    EXPECT_FALSE(textures.IsLoaded(file));
}

TEST_F(AppStart, AQuitRequestDuringAnOnlineSessionNeedsTheDirectorsQuitFlag)
{
    ZUN::CTMX09App app;
    StartApp(app);
    // Static so that the lambda can read it without a capture, and so that it still exists if the
    // source is called after this test has returned.
    static int32_t s_session;
    // Must follow StartApp, which points the source at the online manager and would replace this
    // one.
    SetOnlineSessionStateSource([] { return s_session; });
    const int32_t exitValue = 3;
    s_session = 5;
    EXPECT_FALSE(app.RequestQuit(&exitValue));
    EXPECT_FALSE(app.IsQuitRequested());
    // The exit value is kept all the same.
    EXPECT_EQ(app.GetExitValue(), 3);
    // The session state is still 5, so the flag alone turns the refusal into an acceptance. The
    // null exit value is accepted too.
    app.GetDirector()->SetQuit();
    EXPECT_TRUE(app.RequestQuit(nullptr));
    EXPECT_TRUE(app.IsQuitRequested());

    // A second application is needed because the first already has its quit requested and its
    // director's flag set. This one must accept on the session state alone.
    ZUN::CTMX09App other;
    StartApp(other);
    // Start-up points the state at the online manager; the test keeps its own.
    SetOnlineSessionStateSource([] { return s_session; });
    // States 0 and 14 let a quit through without the director's flag, where 5 held it back.
    for (int32_t state : {0, 14}) {
        s_session = state;
        EXPECT_TRUE(other.RequestQuit(nullptr)) << state;
    }
}

namespace {
// A game observer that adds up the frame time it was given.
struct FrameCounter : dblib::GameObserver {
    // Shared by all instances, so a tick that reached the inactive observer would show up in the
    // same totals.
    static inline int s_frames = 0;
    static inline float s_time = 0.0f;
    void Update(float frameTime) override
    {
        ++s_frames;
        s_time += frameTime;
    }
};
} // namespace

TEST_F(AppStart, EachFrameTicksTheActiveGameObserversWithItsStep)
{
    ZUN::CTMX09App app;
    StartApp(app);
    dblib::GameObserverRegistry* observers = dblib::GetGameObserverRegistry();
    const uint64_t id = ZUN::Hash64("TestFrameCounter");
    // The registry makes observers through this creator, so the test registers one under its own
    // id before asking for two.
    observers->RegisterCreator(id, []() -> dblib::GameObserver* { return MemNew<FrameCounter>(); });
    dblib::GameObserver* active = observers->Create(id);
    dblib::GameObserver* idle = observers->Create(id);
    ASSERT_TRUE(active && idle);
    // Only this one is switched on; the other stays as created, which must mean it is not ticked.
    active->SetActive(true);
    FrameCounter::s_frames = 0;
    FrameCounter::s_time = 0.0f;
    app.UpdateManagers(0.05f, 0.05f);
    // The two arguments differ here to show which one observers receive: the second gives 0.05 +
    // 0.05 = 0.1, while the first would have given 0.15.
    app.UpdateManagers(0.10f, 0.05f);
    // The registry is process-wide, so both observers are taken out before the test ends.
    observers->Remove(active);
    observers->Remove(idle);
    EXPECT_EQ(FrameCounter::s_frames, 2) << "once a frame, and not the inactive one";
    EXPECT_FLOAT_EQ(FrameCounter::s_time, 0.1f);
}

TEST(AccountField, StoredTextsComeBackCutToTheirField)
{
    // Builds a field as the launcher stores it, with every byte complemented: 'D' is 0x44 and is
    // stored as 0xBB. The filler 0xFF is the complement of zero, so it decodes to the terminator
    // after the text.
    const auto stored = [](const std::string& text) {
        std::vector<uint8_t> field(CXR_App::kStoredAccountBytes, 0xFF);
        // The inner cast keeps a negative char from being sign-extended. The complement is
        // computed as an int, and the outer cast cuts it back to one byte.
        for (size_t i = 0; i < text.size() && i < field.size(); ++i) field[i] = uint8_t(~uint8_t(text[i]));
        return field;
    };
    char out[64];
    std::vector<uint8_t> nick = stored("Driver");
    CXR_App::DecodeAccountField(out, 30, nick.data());
    EXPECT_STREQ(out, "Driver");
    // 51 bytes of text into a field of 30: 29 characters and the terminator.
    const std::string longText(51, 'x');
    std::vector<uint8_t> full = stored(longText);
    // Fills the whole buffer so that a write past the 30-byte field can be seen. out[30] is the
    // first byte beyond it and must keep its 'z'.
    std::memset(out, 'z', sizeof out);
    CXR_App::DecodeAccountField(out, 30, full.data());
    EXPECT_EQ(std::string(out), std::string(29, 'x'));
    EXPECT_EQ(out[30], 'z');
    // A field that was never set.
    std::vector<uint8_t> none(CXR_App::kStoredAccountBytes, 0);
    // Old contents show that an unset field is still written to: the output must be emptied, not
    // left alone.
    std::strcpy(out, "left over");
    CXR_App::DecodeAccountField(out, 30, none.data());
    EXPECT_STREQ(out, "");
}

} // namespace

// Downloadable content's resources into the game: dictionaries by their type in any letter
// case, a dictionary that cannot be loaded failing its package, unknown types passed over.

namespace {

// A downloadable-content dictionary image in the test's folder; the name to load it by.
std::string WriteDlcDictionary(const std::string& title, const std::string& source)
{
    // Compiles the source text into a dictionary image. The checks are EXPECT because ASSERT can
    // only be used in functions returning void.
    TextDictionaryBuilder builder;
    std::vector<uint8_t> image;
    EXPECT_TRUE(builder.ParseSource(source, nullptr));
    EXPECT_TRUE(builder.Build(&image, nullptr));
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the loader opens it.
    std::ofstream(QelTest::TempFolder() + title + ".ztd", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    // The resource is named with .xml although the file written is .ztd, so the loader has to map
    // one extension to the other.
    return title + ".xml";
}

} // namespace

TEST(DownloadableContentLoader, DictionariesInAnyLetterCaseAndFailuresReported)
{
    // Copied before the change so that it can be put back at the end; the install root is shared
    // by the whole process.
    const std::string root = ZUN::GetInstallRoot();
    ASSERT_TRUE(ZUN::SetInstallRoot(QelTest::TempFolder().c_str()));
    TextDictionarySet texts;
    DownloadableContentLoader loader(&texts);
    const ZUN::CObjectId package("PACKA");
    struct Case {
        const char* type;
        const char* title;
    };
    // Each spelling of the type gets its own title, so a text found for one case cannot have come
    // from another.
    for (const Case& c : {Case{"TextDictionary", "DlcTextsA"}, Case{"textdictionary", "DlcTextsB"}, Case{"TEXTDICTIONARY", "DlcTextsC"}}) {
        SCOPED_TRACE(c.type);
        const std::string name = WriteDlcDictionary(c.title, std::string(c.title) + "_LINE = added\n");
        EXPECT_TRUE(loader.LoadResource(package, c.type, name.c_str()));
        // The text is looked up by the title with "_LINE" added, as written in the source. After
        // the unload the same lookup must give an empty text.
        EXPECT_EQ(std::u16string_view(texts.GetString(ZUN::CObjectId(std::string(c.title) + "_LINE"), 0)), u"added");
        loader.UnloadResource(package, c.type, name.c_str());
        EXPECT_EQ(std::u16string_view(texts.GetString(ZUN::CObjectId(std::string(c.title) + "_LINE"), 0)), u"")
            << "taken out again";
    }
    std::ofstream(QelTest::TempFolder() + "DlcDamaged.ztd", std::ios::binary) << "not a dictionary";
    EXPECT_FALSE(loader.LoadResource(package, "TextDictionary", "DlcDamaged.xml"))
        << "a dictionary that cannot be loaded fails the package";
    EXPECT_TRUE(loader.LoadResource(package, "NoSuchList", "Anything.xml")) << "a type naming no list is passed over";
    // An empty saved root is put back as null rather than as an empty path.
    ZUN::SetInstallRoot(root.empty() ? nullptr : root.c_str());
}

// The UI start-up's second half on the sample: the movies draw through the 2D manager, the
// two named worlds and the ten fonts are there, and the texts manager is published while the
// application lives.
TEST_F(AppStart, TheUserInterfaceStartsWithItsWorldsFontsAndTexts)
{
    {
        ZUN::CTMX09App app;
        StartApp(app);
        CXR_ZPlayer* player = app.GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_NE(player->Get2dManager(), nullptr);
        EXPECT_NE(player->FindNamedObject(ZUN::CObjectId("MenuWorld")), nullptr);
        EXPECT_NE(player->FindNamedObject(ZUN::CObjectId("GPSWorld")), nullptr);
        for (const char* name : CXR_App::kUIFonts) {
            // Find hands out a reference that the caller must give back, hence the Release at the
            // end of each round.
            CXR_ZFont* font = player->GetFontMng().Find(ZUN::CObjectId(name));
            ASSERT_NE(font, nullptr) << name;
            EXPECT_TRUE(font->IsLoaded()) << name;
            EXPECT_GT(font->GetGlyphCount(), 10u) << name;
            font->Release();
        }
        EXPECT_EQ(player->GetInputMng().GetMouse().GetIcon(), 0);
        ASSERT_NE(app.GetTextsManager(), nullptr);
        // The global accessor and the application must name the same object. After the scope
        // closes the accessor must give null, so that it never points at a destroyed manager.
        EXPECT_EQ(GetPlixTextsManager(), app.GetTextsManager());
        const char16_t* text = GetPlixTextsManager()->GetText("CUSTOM_PRESET", 0);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text), u"My set-up");
    }
    EXPECT_EQ(GetPlixTextsManager(), nullptr) << "the texts manager goes with its application";
}
