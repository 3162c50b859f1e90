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
// A long edit text laid out and recorded every frame: 2,048 glyphs (words, blanks and
// colour markers) into a semi-static renderer, then drawn as batches into a UI layer.
// Goal: at least 10 million glyphs a second, no allocation after the first frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/GfxSemistaticText.h"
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
#include "platform/render/Engine.h"
#include "platform/render/Texture.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

namespace {

// Goes into the depths as a 16-bit value of i + 1, so it must stay below 65,535. It also scales
// the reported rates, which are right only while ManySprites places exactly this many.
constexpr int kInstances = 1000;

// Writes the test movie in memory: shape 1 is a white 8 x 8 box, sprite 2 animates it over four
// frames, and the main timeline's single frame places sprite 2 kInstances times. A character has
// to be defined before a placement names it, hence shape, sprite, instances in that order.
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
    // These placements name no character and keep the default depth of the first one, so they move
    // the box already there instead of adding another. The box shifts to x = 4, 8 and 12 in frames
    // two to four.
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
        // A depth holds one object, so each instance gets its own, from 1 to 1000.
        s.depth = uint16_t(i + 1);
        s.character = 2;
        s.hasMatrix = true;
        // Forty columns 30 apart and rows 28 apart. The last instance, i = 999, lands in column 39
        // and row 24, at (1170, 672), so it stays on the 1280 x 720 stage even at its furthest
        // shift.
        s.matrix.tx = float(i % 40) * 30.0f;
        s.matrix.ty = float(i / 40) * 28.0f;
        w.PlaceObject2(s);
    }
    w.DoAction(MovieActions().Stop()); // the page waits; its sprites play on
    w.ShowFrame();
    return w.Finish(false);
}

// Times Update alone; Draw runs only in the warm-up. BM_SpriteFramesDrawn repeats the set-up with
// Draw in the loop, so the gap between the two results is the cost of drawing.
void BM_SpriteInstanceFrames(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManySprites();
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\Bench.mwf", bytes.data(), bytes.size(), true);
    if (!key) {
        state.SkipWithError(player.GetLastError().c_str());
        return;
    }
    // Matches the 30 frames a second given to the MovieWriter, so one Update advances each
    // timeline by one frame. A smaller step would leave some iterations with no frame to advance.
    const float frame = 1.0f / 30.0f;
    // The first frames place everything and fill the renderer's storage.
    for (int i = 0; i < 8; ++i) {
        player.Update(frame);
        player.Draw(frame);
    }
    // Read after eight warm-up frames, two turns of the four-frame sprite, so the rewind has also
    // run before allocations are counted.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        player.Update(frame);
        // Makes the compiler treat the player's memory as read here, so the writes of Update
        // cannot be dropped.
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
    // The bound is inclusive because the keyboard is the last device index, after the pads.
    for (int device = 0; device <= ZUN::CInputManager::kKeyboardDevice; ++device) {
        const bool keyboard = device == ZUN::CInputManager::kKeyboardDevice;
        maps += keyboard ? "map PLIX_MENU_SCRIPT keyboard\n" : "map PLIX_MENU_SCRIPT pad " + std::to_string(device) + "\n";
        // Each code gets its own input named after its number: code 5 is bound to button B5 on a
        // pad and to key K5 on the keyboard. The inputs held further down rely on these names.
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
        // B0 and B22 reach codes 0 and 22 through the maps built above, so both codes must stay
        // below kCodeCount.
        engine.SetButton(pad, "B0", true);
        engine.SetButton(pad, "B22", true);
    }
    engine.SetKey("K1", true);
    const float frame = 1.0f / 60.0f;
    input.Update(frame);
    // The first update must give one press for each held input: two on each pad and one on the
    // keyboard, so four pads give 2 * 4 + 1 = 9. Without this check a broken binding would go
    // unnoticed and the loop would time an idle manager.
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
    // Taken before the reporting, so that nothing the reporting does can influence the verdict.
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
    // Handles rays along one axis: with a non-zero d.x the ray counts as horizontal and d.y is
    // ignored. A ray from (30, 30) to the right meets the box at (120, 0) on its left edge, giving
    // the hit (120, 30). The hit may be null when only the answer matters.
    bool IntersectRayPlaced(const CXR_ZPlacedObj*, const ZUN::GVector2& o, const ZUN::GVector2& d,
                            ZUN::GVector2* hit) const override
    {
        const float l = m_x, t = m_y, r = m_x + kSize, b = m_y + kSize;
        if (d.x != 0.0f) {
            if (o.y < t || o.y > b) return false;
            const float edge = d.x > 0.0f ? l : r;
            // Rejects an edge behind the origin. A ray going right from a box's own centre is
            // tested against that box's left edge, which lies behind it, so a button does not find
            // itself.
            if ((edge - o.x) * d.x < 0.0f) return false;
            if (hit) hit->Set(edge, o.y);
            return true;
        }
        if (o.x < l || o.x > r) return false;
        // Y grows downwards, so a ray with positive d.y enters through the top edge.
        const float edge = d.y > 0.0f ? t : b;
        if ((edge - o.y) * d.y < 0.0f) return false;
        if (hit) hit->Set(o.x, edge);
        return true;
    }
    // The borders count as inside. As in the other queries, the position comes from the character
    // itself and the placed object is ignored.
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
    // Smaller than the 120 x 70 spacing used by BM_NavigationFrame, which leaves gaps of 60 and 10
    // between boxes, so no point lies in two buttons.
    static constexpr float kSize = 60.0f;
    float m_x, m_y;
};

// Counts its updates, so that the benchmark can check at the end that the view reached both
// plug-ins equally often.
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
    // The movie has two empty frames and serves only as a host; the buttons are added by hand
    // below.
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
    // The callback supplies the view while the movie is being opened, so the view and its plug-ins
    // have to be ready before this call.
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
        // Ten buttons a row: i = 57 goes to column 7 and row 5, at (840, 350). The character is
        // registered before SetCharacter refers to it by the same id, which runs from 1 to 100.
        movie->GetCharacterMng()->AddCharacter(new BoxButton(id, movie->GetCharacterMng(), float(i % 10) * 120.0f,
                                                             float(i / 10) * 70.0f));
        CXR_ZPlacedObj* o = movie->NewPlacedObject(true, uint16_t(i + 1), nullptr);
        o->SetCharacter(id);
        o->ApplyNameFlags(CXR_ZPlacedObjName::Parse(kName));
    }
    CXR_ZNavigationMng* nav = movie->GetNavigationMng();
    CXR_ZTransitionMng* transitions = movie->GetTransitionMng();
    CXR_ZInputMng& input = player.GetInputMng();
    // Lets the repeated right press go on from the tenth button to the first, so that the focus
    // keeps moving however many iterations run.
    nav->SetWrap(true);
    nav->Update();
    view->OnFrameLabel("FRM_NAV_EN");
    SInputMessage press;
    press.code = 3; // right, wrapping along the first row
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // The player's own Update is not called in this loop, so the queue is emptied by hand;
        // otherwise each iteration would add one more press to it.
        input.ClearMessages();
        input.QueueMessage(press);
        nav->Update();
        view->Update(1.0f / 30.0f);
        // Comes after the navigation's update, so the transition belongs to the button that has
        // just received the focus, and before Frame, which processes it.
        transitions->AddTransition("BTN_1", CXR_ZTransitionMng::kButtonKind, nav->GetFocusObject());
        transitions->Frame(1.0f / 30.0f);
        // Clears the lock before the next iteration, so that its press starts from an unlocked
        // navigation.
        nav->SetTransitionLock(false);
        benchmark::DoNotOptimize(nav->GetFocusObject());
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (first.frames != second.frames || first.frames == 0) state.SkipWithError("the plug-ins were not walked");
}
BENCHMARK(BM_NavigationFrame)->Unit(benchmark::kMicrosecond);

} // namespace

void BM_TextLayoutAndRecord(benchmark::State& state)
{
    // A font of every printable code, 8 x 12 texels each.
    auto* font = new CXR_ZFont("BenchFont", nullptr);
    auto* page = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    page->Create(1024, 1024, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
    font->SetPage(page);
    // Gives up the reference from creation only after the font has been handed the page; releasing
    // it earlier could destroy the texture.
    ZUN::ObjectRef::Release(page);
    std::string met;
    // One metrics line per code: left, top, right and bottom on a page of 64 cells a row. Code 65
    // is in column 1 and row 1 and gives "65 8 12 16 24 #". The last code, 247, is the 0xF7 used
    // as colour marker in the text.
    for (int c = 32; c < 248; ++c)
        met += std::to_string(c) + " " + std::to_string((c % 64) * 8) + " " + std::to_string((c / 64) * 12) + " " +
               std::to_string((c % 64) * 8 + 8) + " " + std::to_string((c / 64) * 12 + 12) + " #\r\n";
    font->ReadMetrics(reinterpret_cast<const uint8_t*>(met.data()), met.size());
    // This reference belongs to the function and is returned by the Release at the end; the one
    // taken before SetFont is for the field.
    font->IncreaseReference();
    CXR_ZEditText field(1, nullptr);
    font->IncreaseReference();
    field.SetFont(font);
    field.m_oBounds = {0, 0, 1200, 4000};
    field.SetColor(0xFFFFFFFFu, 0);
    field.SetColor(0xFFFF0000u, 1);
    std::u16string text;
    // Longer than 2,048 glyphs: the layout stops there.
    while (text.size() < 2400) text += u"\xF7Red\xF7Lap time 1:02.345  best  ";
    ZUN::CEngine engine{ZUN::SEngineParams()};
    static const uint32_t kPools[2] = {16000, 16000};
    UI::VertexManager vms[3];
    for (UI::VertexManager& vm : vms) vm.Initialize(&engine, "bench", kPools, 2, 1);
    UI::MT_Renderer layer;
    layer.Initialize(&engine, "BenchText", kPools, 2, 1, vms);
    CXR_ZGfxSemistaticText renderer;
    renderer.Init(&field);
    // One complete frame: the fill renderer's old commands go first, then its vertex manager is
    // opened before the layer, since the drawing in between needs both. They are closed in the
    // opposite order.
    auto frame = [&] {
        UI::Renderer* r = layer.GetRenderer(layer.GetFillIndex());
        r->ReleaseCommands();
        r->GetVertexManager()->BeginFrame();
        layer.BeginFrame();
        // Set again in each frame, so that the layout is part of the measured time along with the
        // recording.
        renderer.SetText(text.c_str(), CXR_ZGfxText::kVTop);
        renderer.Draw(&layer, ZUN::GMatrix::IDENTITY, false, CXR_ZColorTransform::Identity(), nullptr);
        layer.EndFrame();
        r->GetVertexManager()->EndFrame();
    };
    // Takes the first frame's allocations out of the count that starts below.
    frame();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(renderer.GetGlyphCount());
    }
    ReportAllocations(state, before);
    // The text never changes, so the glyph count of the last frame holds for each iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(renderer.GetGlyphCount()));
    state.counters["glyphs"] = double(renderer.GetGlyphCount());
    // The layer was initialised with the vertex managers, so it is released before them.
    layer.Release();
    for (UI::VertexManager& vm : vms) vm.Release();
    font->Release();
}
BENCHMARK(BM_TextLayoutAndRecord)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
