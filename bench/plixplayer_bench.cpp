// A menu page's animation load: 1,000 looping sprite instances on one stage, each showing
// the next frame of its own timeline every movie frame (a placement moved, a frame end; a
// rewind after the fourth). Goal: at least 2 million instance frames a second, and no
// allocation once the first frame has placed everything (the objects come from the
// player's pools).
// The UI input manager's frame over all seven UI pads, every menu action bound on the four
// pads and the keyboard, some held and repeating. Goal: at least 500,000 updates a second,
// no allocation.
// A page's input frame: 100 buttons, a direction press searched across all of them, the
// focus moved, the plug-in view told, a transition registered and handed back. Goal: at
// least 20,000 frames a second, no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/PlacedObjName.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {

constexpr int kInstances = 1000;

std::vector<uint8_t> ManySprites()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 8, 8, 0xFFFFFFFFu);
    w.BeginSprite(2);
    MovieWriter::Place p;
    p.character = 1;
    p.hasMatrix = true;
    w.PlaceObject2(p);
    w.ShowFrame();
    for (int i = 1; i < 4; ++i) {
        MovieWriter::Place move;
        move.hasMatrix = true;
        move.matrix.tx = float(i * 4);
        w.PlaceObject2(move);
        w.ShowFrame();
    }
    w.EndSprite();
    for (int i = 0; i < kInstances; ++i) {
        MovieWriter::Place s;
        s.depth = uint16_t(i + 1);
        s.character = 2;
        s.hasMatrix = true;
        s.matrix.tx = float(i % 40) * 30.0f;
        s.matrix.ty = float(i / 40) * 28.0f;
        w.PlaceObject2(s);
    }
    w.DoAction(MovieActions().Stop()); // the page waits; its sprites play on
    w.ShowFrame();
    return w.Finish(false);
}

void BM_SpriteInstanceFrames(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManySprites();
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\Bench.mwf", bytes.data(), bytes.size(), true);
    if (!key) {
        state.SkipWithError(player.GetLastError().c_str());
        return;
    }
    const float frame = 1.0f / 30.0f;
    // The first frames place everything and fill the renderer's storage.
    for (int i = 0; i < 8; ++i) {
        player.Update(frame);
        player.Draw(frame);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        player.Update(frame);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * kInstances);
    state.counters["instance frames/s"] =
        benchmark::Counter(double(state.iterations()) * kInstances, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteInstanceFrames)->Unit(benchmark::kMicrosecond);

void BM_SpriteFramesDrawn(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManySprites();
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\Bench.mwf", bytes.data(), bytes.size(), true);
    if (!key) {
        state.SkipWithError(player.GetLastError().c_str());
        return;
    }
    const float frame = 1.0f / 30.0f;
    for (int i = 0; i < 8; ++i) {
        player.Update(frame);
        player.Draw(frame);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        player.Update(frame);
        player.Draw(frame);
    }
    ReportAllocations(state, before);
    state.counters["instance frames/s"] =
        benchmark::Counter(double(state.iterations()) * kInstances, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpriteFramesDrawn)->Unit(benchmark::kMicrosecond);

void BM_InputManagerUpdate(benchmark::State& state)
{
    ZUN::CInputManager engine;
    std::string maps;
    for (int device = 0; device <= ZUN::CInputManager::kKeyboardDevice; ++device) {
        const bool keyboard = device == ZUN::CInputManager::kKeyboardDevice;
        maps += keyboard ? "map PLIX_MENU_SCRIPT keyboard\n" : "map PLIX_MENU_SCRIPT pad " + std::to_string(device) + "\n";
        for (int code = 0; code < CXR_ZInputMng::kCodeCount; ++code)
            maps += std::string(CXR_ZInputMng::GetCodeName(code)) + (keyboard ? " key K" : " button B") +
                    std::to_string(code) + "\n";
    }
    std::string error;
    if (!engine.LoadActionMaps(maps, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int pad = 0; pad < ZUN::CInputManager::kPadCount; ++pad) engine.SetPadConnected(pad, true);
    CXR_ZInputMng input;
    input.SetOwner(nullptr, &engine);
    // Held after binding: a direction and confirm on every pad, so that every frame reads,
    // repeats and filters.
    for (int pad = 0; pad < ZUN::CInputManager::kPadCount; ++pad) {
        engine.SetButton(pad, "B0", true);
        engine.SetButton(pad, "B22", true);
    }
    engine.SetKey("K1", true);
    const float frame = 1.0f / 60.0f;
    input.Update(frame);
    if (input.GetMessageCount() != 2 * ZUN::CInputManager::kPadCount + 1) {
        state.SkipWithError("the held inputs did not press");
        return;
    }
    const uint64_t before = AllocationsSoFar();
    uint64_t messages = 0;
    for (auto _ : state) {
        input.Update(frame);
        messages += input.GetMessageCount();
        benchmark::ClobberMemory();
    }
    const bool allocated = AllocationsSoFar() != before;
    ReportAllocations(state, before);
    if (allocated) state.SkipWithError("an input update allocated");
    state.counters["messages/update"] = benchmark::Counter(double(messages) / double(state.iterations()));
    state.counters["updates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InputManagerUpdate)->Unit(benchmark::kNanosecond);
// A button's shape: a box answering the navigation's ray, point and centre queries.
class BoxButton : public CXR_ZCharacter {
public:
    BoxButton(uint16_t id, CXR_ZCharacterMng* m, float x, float y) : CXR_ZCharacter(id, m), m_x(x), m_y(y) {}
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    bool IntersectRayPlaced(const CXR_ZPlacedObj*, const ZUN::GVector2& o, const ZUN::GVector2& d,
                            ZUN::GVector2* hit) const override
    {
        const float l = m_x, t = m_y, r = m_x + kSize, b = m_y + kSize;
        if (d.x != 0.0f) {
            if (o.y < t || o.y > b) return false;
            const float edge = d.x > 0.0f ? l : r;
            if ((edge - o.x) * d.x < 0.0f) return false;
            if (hit) hit->Set(edge, o.y);
            return true;
        }
        if (o.x < l || o.x > r) return false;
        const float edge = d.y > 0.0f ? t : b;
        if ((edge - o.y) * d.y < 0.0f) return false;
        if (hit) hit->Set(o.x, edge);
        return true;
    }
    bool HitTestPlaced(const CXR_ZPlacedObj*, const ZUN::GVector2& p) const override
    {
        return p.x >= m_x && p.x <= m_x + kSize && p.y >= m_y && p.y <= m_y + kSize;
    }
    bool GetMiddlePointPlaced(const CXR_ZPlacedObj*, ZUN::GVector2* out) const override
    {
        out->Set(m_x + kSize * 0.5f, m_y + kSize * 0.5f);
        return true;
    }

private:
    static constexpr float kSize = 60.0f;
    float m_x, m_y;
};

class Counting : public CXR_ZPlugin {
public:
    uint64_t frames = 0;
    void Update(float) override { ++frames; }
    int32_t OnTransition(CXR_ZTransitionSlot&) override { return 1; }
};

class HandingBack : public CXR_ZPluginView {
public:
    bool OnTransitionTarget(CXR_ZTransitionSlot&) override { return true; }
};

void BM_NavigationFrame(benchmark::State& state)
{
    constexpr int kButtons = 100;
    const std::vector<uint8_t> bytes = [] {
        MovieWriter w(1280, 720, 30.0f);
        w.ShowFrame();
        w.ShowFrame();
        return w.Finish(false);
    }();
    CXR_ZPlayer player;
    auto* view = new HandingBack;
    Counting first, second;
    view->AddPlugin(&first);
    view->AddPlugin(&second);
    const int32_t key = player.OpenMovieImage("Menu\\Buttons.mwf", bytes.data(), bytes.size(), true,
                                              [view](CXR_ZFlashFile*, const char*) { return view; });
    CXR_ZFlashFile* movie = key ? player.FindMovie(key) : nullptr;
    if (!movie) {
        state.SkipWithError(player.GetLastError().c_str());
        return;
    }
    static const char* const kName = "Button";
    for (int i = 0; i < kButtons; ++i) {
        const uint16_t id = uint16_t(i + 1);
        movie->GetCharacterMng()->AddCharacter(new BoxButton(id, movie->GetCharacterMng(), float(i % 10) * 120.0f,
                                                             float(i / 10) * 70.0f));
        CXR_ZPlacedObj* o = movie->NewPlacedObject(true, uint16_t(i + 1), nullptr);
        o->SetCharacter(id);
        o->ApplyNameFlags(CXR_ZPlacedObjName::Parse(kName));
    }
    CXR_ZNavigationMng* nav = movie->GetNavigationMng();
    CXR_ZTransitionMng* transitions = movie->GetTransitionMng();
    CXR_ZInputMng& input = player.GetInputMng();
    nav->SetWrap(true);
    nav->Update();
    view->OnFrameLabel("FRM_NAV_EN");
    SInputMessage press;
    press.code = 3; // right, wrapping along the first row
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        input.ClearMessages();
        input.QueueMessage(press);
        nav->Update();
        view->Update(1.0f / 30.0f);
        transitions->AddTransition("BTN_1", CXR_ZTransitionMng::kButtonKind, nav->GetFocusObject());
        transitions->Frame(1.0f / 30.0f);
        nav->SetTransitionLock(false);
        benchmark::DoNotOptimize(nav->GetFocusObject());
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (first.frames != second.frames || first.frames == 0) state.SkipWithError("the plug-ins were not walked");
}
BENCHMARK(BM_NavigationFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
