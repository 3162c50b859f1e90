// One HUD frame of a 21-car stage with four ghosts: every controller of the single-stage and
// base views updated, and a split of the player's (the split-time strip and the standings
// each ranking the 21 participants). After the first frame a frame allocates nothing.
// The base overprint's frame adds the track map's and gauge's work and the map's draw.
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game/overprints/CurrentLapTimeController.h"
#include "game/overprints/DamageStatusController.h"
#include "game/overprints/DefaultSplitTimeBarDataProvider.h"
#include "game/overprints/DefaultStandingsDataProvider.h"
#include "game/overprints/GapWidget.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/ShortCircuitEffect.h"
#include "game/overprints/ZOGOTrackMap.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "libs/plixplayer/Rect.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Engine.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureManager.h"
#include "ui/render/VertexManager.h"
#include "game/overprints/GaugeControllers.h"
#include "game/overprints/PaceNoteController.h"
#include "game/overprints/PhantomVisibilityController.h"
#include "game/overprints/RewindOverprintController.h"
#include "game/overprints/SingleStageStandingsController.h"
#include "game/overprints/SplitTimeBarController.h"
#include "game/overprints/TimerController.h"
#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomsRegister.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/VData.h"
#include "libs/db/progression/GameStatsRegistry.h"

namespace {

// Measures the time and allocations of HUD frames over a real race object, in two benchmarks. The
// first steps a list of controllers and then raises a split event, which makes the split bar and
// standings work. The second steps the base view, the short-circuit effect, the track map and the
// gauge, and draws the map through a ring of three renderers. Both run warm-up frames before they
// start counting allocations. The race and the ghost register are reached through globals, so the
// fixture sets them up before its controllers and clears them when it goes.
class BenchRace : public CRace {
public:
    void StepVehicle(int index) override { CRace::StepVehicle(index); }
};

// The race, its ghosts and the widgets and controllers that show them. The constructor works in a
// fixed order: participants, race, vehicles' play components, activation, ghosts, player, and the
// controllers last, since they take pointers to what came before.
struct Hud {
    Hud()
    {
        for (int i = 0; i < kMaxRaceVehicles; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
            cfg->SetParticipantId(ParticipantId(ZUN::CObjectId(("P" + std::to_string(i)).c_str())));
            // Four partial times per car, 10 seconds apart, plus an offset of 0, 0.7 or 1.4
            // seconds. At index 1 car 0 has 20.0, car 1 has 20.7, car 2 has 21.4 and car 3 has
            // 20.0 again, so the ranking also meets ties.
            for (int k = 0; k < 4; ++k) cfg->Results.fPartialLapTime[k] = 10.0f * float(k + 1) + 0.1f * float((i * 7) % 21);
        }
        settings.NumVehicles = kMaxRaceVehicles;
        settings.NumLaps = 1;
        settings.NumRewind = 3;
        race.SetComponentsFile(nullptr);
        race.Init(&settings);
        CXR_BaseVehicleManager* manager = race.GetVehicleManager();
        // The vehicles exist only after Init, and they get their play components before Activate.
        // The components are members of this struct, so the vehicles merely borrow them.
        for (int i = 0; i < kMaxRaceVehicles; ++i) {
            plays[i].m_iVehicleIndex = i;
            manager->GetVehicle(i)->SetPlayComponent(&plays[i]);
        }
        race.Activate();
        for (int g = 0; g < 4; ++g) {
            ghosts[g].SetActive(true);
            // Ghosts 0 to 3 take the configurations of participants 1 to 4; the player is
            // participant 0 and has no ghost.
            ghosts[g].SetConfig(settings.Partecipant[size_t(g + 1)]);
            phantoms.Add(&ghosts[g]);
        }
        PhantomsRegister::SetCurrent(&phantoms);
        player = manager->GetVehicle(0);

        config.m_PaceNoteIcons = {{0, "ic_left"}};
        // The key L3 leads to index 0, which is the index of the icon ic_left above. The notes
        // below carry the letters L and 3, so they spell this key.
        config.m_PaceNoteKeyIndices = {{ZUN::CObjectId("L3"), 0}};
        CXR_PaceNoteIcon note;
        note.PaceNoteType[0] = 'L';
        note.PaceNoteType[1] = '3';
        // Twenty notes, at distances 50, 100 and so on up to 1000.
        for (int i = 1; i <= 20; ++i) {
            note.Distance = 50.0f * float(i);
            notes.PushBack(note);
        }

        // The game's statistics registry exists long before a race.
        dblib::GetGameStatsRegistry();
        // Last, because the controllers are given the player, the participants, the configuration
        // and the notes filled in above.
        Build();
    }
    // The body runs before the members are destroyed, so the globals stop pointing at the register
    // and the race while both still exist. Each benchmark call builds a new Hud and must not find
    // the old one's pointers.
    ~Hud()
    {
        controllers.clear();
        PhantomsRegister::SetCurrent(nullptr);
        CurrentRace = nullptr;
    }

    // Makes a controller, ties it to its widget and, if wanted, to the player, then files it
    // twice: as an update call in controllers and as an owner in owned. The returned pointer is
    // borrowed and valid as long as this Hud.
    template <typename C, typename W>
    C* Add(W* w, bool targeted)
    {
        auto c = std::make_unique<C>();
        c->SetWidget(w);
        // Checked at compile time, so controllers without a SetTarget can go through the same
        // template; for them the targeted argument has no effect.
        if constexpr (requires { c->SetTarget(player); })
            if (targeted) c->SetTarget(player);
        C* raw = c.get();
        controllers.push_back([raw](float dt) { raw->Update(dt); });
        // The shared pointer to void keeps the deleter of the real type, so one list can own
        // controllers of unrelated classes and still destroy each one properly. The raw pointer
        // had to be taken before this move.
        owned.push_back(std::shared_ptr<void>(std::move(c)));
        return raw;
    }

    // The order of the calls here is also the order in which Frame updates the controllers.
    void Build()
    {
        Add<TimerController>(&timerWidget, false)->Start(300, true, 5);
        Add<CurrentLapTimeController>(&lapWidget, true);
        Add<NeedleController>(&needleWidget, true);
        Add<SpeedController>(&speedWidget, true);
        Add<GearController>(&gearWidget, true);
        Add<AutodriveController>(&autodriveWidget, true);
        Add<AbsLightController>(&absWidget, true);
        Add<TcsLightController>(&tcsWidget, true);
        Add<EscLightController>(&escWidget, true);
        Add<WrongWayController>(&wrongWayWidget, true);
        Add<SemaphoreController>(&semaphoreWidget, false);
        bar = Add<SplitTimeBarController>(&barWidget, true);
        // Matches the four partial times that the constructor gives each car.
        bar->splitCount = 4;
        barProvider = std::make_unique<DefaultSplitTimeBarDataProvider>();
        bar->SetDataProvider(barProvider.get());
        bar->SetPerBarColours(true);
        standings = Add<SingleStageStandingsController>(&standingsWidget, true);
        standingsProvider = std::make_unique<DefaultStandingsDataProvider>();
        standingsProvider->SetParticipants(settings.Partecipant);
        standings->SetProvider(standingsProvider.get());
        standings->SetGapWidget(&gap);
        // Built by hand because its constructor needs the configuration, while Add can only make
        // controllers without arguments. The last two steps are the same as in Add.
        auto pace = std::make_unique<PaceNoteController>(&config);
        pace->SetWidget(&paceWidget);
        pace->SetTarget(player);
        pace->SetIcons(&notes);
        PaceNoteController* paceRaw = pace.get();
        controllers.push_back([paceRaw](float dt) { paceRaw->Update(dt); });
        owned.push_back(std::shared_ptr<void>(std::move(pace)));
        Add<PhantomVisibilityController>(&ghostWidget, false);
        Add<RewindOverprintController>(&rewindWidget, false);
        Add<DamageStatusController>(&damageWidget, true);
    }

    // Updates all controllers, then reports the split, so what the split changes is first picked
    // up by an update in the next frame. The same split is raised on each call, which keeps the
    // frames comparable.
    void Frame(float dt)
    {
        for (auto& update : controllers) update(dt);
        // The player passes split 1: the strip colours the sector and the standings show.
        RacePartialEvent split{race.GetVData(0), 1};
        // The event travels as an address of a local variable, so it is valid only until Notify
        // returns; a listener has to copy what it wants to keep.
        race.Notify(RaceEvent_PartialTime, uintptr_t(&split));
    }

    CAbsRaceSettings settings;
    BenchRace race;
    CXR_QelPlayComponent plays[kMaxRaceVehicles];
    PhantomObject ghosts[4];
    PhantomsRegister phantoms;
    CXR_BaseVehicle* player = nullptr;
    CXR_GameConfig config;
    ZUN::CGrowableArray<CXR_PaceNoteIcon> notes;

    Widgets::Time timerWidget{"TXT_timer"}, lapWidget{"TXT_lap"};
    Widgets::Racing::Needle needleWidget{"MOV_needle"};
    Widgets::Racing::Speed speedWidget{"TXT_speed"};
    Widgets::Racing::Gear gearWidget{"TXT_gear"};
    Widgets::Racing::Autodrive autodriveWidget{"MOV_autodrive"};
    Widgets::Image absWidget{"IMG_abs"}, tcsWidget{"IMG_tcs"}, escWidget{"IMG_esc"};
    Widgets::Racing::WrongWay wrongWayWidget{"MOV_wrongway"};
    Widgets::Racing::Semaphore semaphoreWidget{"MOV_semaphore"};
    Widgets::Racing::SplitTimeBar barWidget{"MOV_splitbar"};
    Widgets::Racing::Standings standingsWidget{"MOV_standings", 5};
    GapWidget gap{"TXT_your_pos", "MOV_time", "MOV_gap_green", "MOV_gap_red", "MOV_gap_yellow"};
    Widgets::Racing::PaceNote paceWidget{"MOV_arrows"};
    PhantomVisibilityWidget ghostWidget{"MOV_ghost"};
    Widgets::Racing::Rewind rewindWidget{"MOV_rewind"};
    DamageStatus damageWidget{"MOV_repair"};

    // Made once the race is current: they read its vehicle manager.
    std::unique_ptr<DefaultSplitTimeBarDataProvider> barProvider;
    std::unique_ptr<DefaultStandingsDataProvider> standingsProvider;
    SplitTimeBarController* bar = nullptr;
    SingleStageStandingsController* standings = nullptr;
    // These calls hold raw pointers to the objects in owned, so an entry must not be called once
    // its owner is gone.
    std::vector<std::function<void(float)>> controllers;
    // Declared last and so destroyed first: the controllers go while the widgets, providers,
    // player and race they point to are still there. A new member that a controller uses belongs
    // above this one.
    std::vector<std::shared_ptr<void>> owned;
};

void BM_HudFrameWithSplit(benchmark::State& state)
{
    // Made anew on each call of the benchmark, outside the timed loop and before the allocation
    // count is taken.
    Hud hud;
    hud.Frame(0.016f); // the first frame may size what it keeps
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) hud.Frame(0.016f);
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HudFrameWithSplit);

// Twenty-one other cars around the player, each a little further along.
struct FullField : CXR_ZOGOTrackMap::IDataProvider {
    // The answer is written to the caller's vector and returned as a reference to it, as in the
    // other getters here.
    ZUN::GVector3& GetPlayerPosition(ZUN::GVector3& out) override { return out = ZUN::GVector3{100.0f, 0.0f, 80.0f}; }
    // A unit vector: 0.36 + 0.64 = 1.
    ZUN::GVector3& GetPlayerDirection(ZUN::GVector3& out) override { return out = ZUN::GVector3{0.6f, 0.0f, -0.8f}; }
    // As many cars as the map has marker slots, so all of them are in use.
    int GetOpponentCount() override { return CXR_ZOGOTrackMap::kMarkerSlots; }
    ZUN::GVector3& GetOpponentPosition(ZUN::GVector3& out, int i) override
    {
        // Car 0 stands exactly on the player's position, car 10 at (130, 0, 60).
        return out = ZUN::GVector3{100.0f + 3.0f * float(i), 0.0f, 80.0f - 2.0f * float(i)};
    }
};

// A stage map set (its picture and the marker dot on one sheet) under a data root of its own,
// loaded into a texture manager; the root goes with it.
struct StageMapSet {
    StageMapSet()
    {
        std::random_device seed;
        // The random number keeps runs at the same time out of each other's folder, which the
        // destructor deletes whole.
        root = (std::filesystem::temp_directory_path() / ("overprints-bench-" + std::to_string(seed()))).string();
        std::filesystem::create_directories(root + "/GfxPak/Stage");
        // The sprite Stage takes the left 64 by 64 pixels of the sheet and MapDot the 8 by 8
        // square next to it. The rectangles must stay inside the 128 by 64 picture written below.
        std::ofstream(root + "/GfxPak/Stage.lib", std::ios::binary)
            << "TXT1\nNumTex\n1\nNumSpr\n2\n"
               "szSprite Stage\niTexNr 0\naiX 0 64\naiY 0 64\nbRot 0\nbSkinned 0\nEndStruct\n"
               "szSprite MapDot\niTexNr 0\naiX 64 72\naiY 0 8\nbRot 0\nbSkinned 0\nEndStruct\n";
        const std::vector<uint8_t> header = DdsHeader::Make(128, 64);
        // The pixels follow the header at four bytes each, 128 * 64 * 4 = 32768 bytes, all of one
        // value.
        std::ofstream(root + "/GfxPak/Stage/Stage00.dds", std::ios::binary)
            << std::string(header.begin(), header.end()) << std::string(size_t(128) * 64 * 4, '\x40');
        // The install root is global, so the old one is kept for the destructor. The new root and
        // the path under it must be set before the texture manager is made and the set is loaded.
        previousRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(root.c_str());
        UI::TextureManager::SetRootPath("GfxPak");
        textures = std::make_unique<UI::TextureManager>(nullptr, "Bench", nullptr);
    }
    // The textures are released first, while the root they were loaded from is still set and its
    // folder still exists; only then is the old root put back and the folder deleted.
    ~StageMapSet()
    {
        textures.reset();
        ZUN::SetInstallRoot(previousRoot.c_str());
        UI::TextureManager::SetRootPath("");
        // With an error code a failed delete is ignored instead of being thrown out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string root;
    std::string previousRoot;
    std::unique_ptr<UI::TextureManager> textures;
};

// The UI renderer's ring of three frames over their vertex pools.
struct RendererRing {
    RendererRing()
    {
        const uint32_t sizes[2] = {5000, 13000};
        // Each pool and the ring get the same two sizes, and the pools are ready before the ring
        // receives them.
        for (UI::VertexManager& vm : pools) vm.Initialize(&engine, "ui", sizes, 2, 1);
        ring.Initialize(&engine, "BenchRenderer", sizes, 2, 1, pools);
    }
    // Runs before the members are destroyed, so the ring lets go while its pools and engine are
    // still alive.
    ~RendererRing() { ring.Release(); }
    // Records one frame of `draw`, then moves the ring on as the engine's sync point does.
    template <typename Draw> void Frame(Draw&& draw)
    {
        // Chosen before AdvanceFrame moves the ring on, and held by reference so that the same
        // pool is begun and ended. The pool's frame encloses the ring's, so it is open for all
        // that the draw records.
        UI::VertexManager& pool = pools[ring.GetFillIndex()];
        pool.BeginFrame();
        ring.BeginFrame();
        draw(ring);
        ring.EndFrame();
        pool.EndFrame();
        ring.AdvanceFrame();
    }
    // Declared first and so destroyed last, as the pools and the ring are given its address.
    ZUN::CEngine engine{ZUN::SEngineParams()};
    UI::VertexManager pools[3];
    UI::MT_Renderer ring;
};

// The base overprint's frame while the electrics short-circuit: its controllers, the
// effect's step over the gauge's elements, the track map turned with 21 markers, the
// gauge's own controllers, and the map drawn into the UI renderer.
void BM_BaseOverprintFrame(benchmark::State& state)
{
    StageMapSet set;
    RendererRing renderer;
    // Supplies the race and the player's vehicle. Its own controllers are built too, but
    // Hud::Frame is not called here, so they add nothing to the measured time.
    Hud hud;
    GenericOverprintView base(nullptr);
    base.SetTarget(hud.player);
    CXR_ZVGOGaugeDynamicRPM gauge(nullptr);
    gauge.SetVehicle(hud.player);
    FullField field;
    CXR_ZOGOTrackMap map;
    map.LoadMapTexture(set.textures.get(), "Stage.lib");
    // Both sprites are needed for the measured draw, so a failed load ends the benchmark with an
    // error rather than timing a map without its picture or markers.
    if (!map.GetDraw().GetMapSprite() || !map.GetDraw().GetMarkerSprite()) {
        state.SkipWithError("the stage's map set did not load");
        return;
    }
    map.SetTrack(nullptr, CXR_ZOGOTrackMap::kPlayerColour);
    map.SetDataProvider(&field);
    map.SetScale(1.5f, 1.5f);
    const CXR_ZRect clip{0.0f, 0.0f, 200.0f, 200.0f};
    ShortCircuitEffect effect(ShortCircuitEffect::Settings{}, 1234u);
    effect.level = 0.7f;
    // One whole frame, shared by the warm-up and the timed loop. The gauge comes after the effect,
    // so it is updated with this frame's flicker, and the map is updated before it is drawn.
    auto frame = [&] {
        base.Update(0.016f);
        // The gauge is updated further down, so the effect starts from the needle value left by
        // the previous frame.
        effect.needles[0].value = gauge.GetRevNeedle().GetValue();
        effect.Step(0.016f);
        // The first fade drives the speed display: it is held while that fade flickers, and takes
        // its alpha after Step has moved it.
        gauge.SetHeld(CXR_ZVGOGaugeDynamicRPM::kHeldSpeed, effect.fades[0].state == ShortCircuitEffect::kFlickering);
        gauge.GetSpeed().SetAlpha(uint8_t(effect.fades[0].alpha));
        map.Update(&clip);
        gauge.Update(0.016f);
        // The ring calls this back inside its open frame; the map is captured by reference, which
        // is enough as the call is over before Frame returns.
        renderer.Frame([&map](UI::MT_Renderer& ring) { map.GetDraw().Draw(&ring, ZUN::GMatrix::IDENTITY); });
    };
    // The first frames may size what they keep (each of the ring's three renderers once).
    for (int i = 0; i < 3; ++i) frame();
    // Taken after all the setup and the three warm-up frames, so only the timed frames count.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) frame();
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // A plain value read once after the loop, not a rate like frames/s.
    state.counters["map draws"] = benchmark::Counter(double(map.GetDraw().GetDrawCount()));
    // The map gives up its texture while the set's texture manager, which loaded it, still exists.
    map.ReleaseMapTexture();
}
BENCHMARK(BM_BaseOverprintFrame);

} // namespace

BENCHMARK_MAIN();
