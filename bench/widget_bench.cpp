// A menu page's data commits: a data view of 1,000 properties of which a controller changes
// 100 between commits, with 100 observers (half of them on changed properties; the other
// changes climb to the page model). Goal: at least 5 million property visits a second (each
// commit visits every property once to clear its notice flag, and the changed ones once
// more), and no allocation.
//
// A page of 200 scrolling labels and 50 race clocks updated frame after frame (the clocks
// ticking every frame). Goal: at least 20,000 frames a second, no allocation per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/View.h"
#include "libs/widget/Label.h"
#include "libs/widget/Time.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace {

constexpr int kProperties = 1000;
constexpr int kChangedEvery = 10;  // 100 changed
constexpr int kObservedEvery = 10; // 100 observers: every other changed one, and as many unchanged

class CountingObserver : public IDataRequester {
public:
    uint64_t notices = 0;
    bool OnModelChanged(Widgets::DataView::IModel*) override
    {
        ++notices;
        return false;
    }
};

void BM_CommitChanges(benchmark::State& state)
{
    using Widgets::DataView::IModel;
    using Widgets::DataView::WrappedProperty;
    IModel page;
    std::vector<std::unique_ptr<WrappedProperty<int32_t>>> properties;
    std::vector<std::unique_ptr<CountingObserver>> observers;
    for (int i = 0; i < kProperties; ++i) {
        properties.push_back(std::make_unique<WrappedProperty<int32_t>>());
        page.RegisterProperty("P" + std::to_string(i), properties.back().get());
        const bool observed = i % (2 * kObservedEvery) == 0 || i % (2 * kObservedEvery) == 5;
        if (observed) {
            observers.push_back(std::make_unique<CountingObserver>());
            properties.back()->AddObserver(observers.back().get());
        }
    }
    int32_t value = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < kProperties; i += kChangedEvery) properties[size_t(i)]->Set(value);
        page.CommitChanges();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    uint64_t notices = 0;
    for (const auto& o : observers) notices += o->notices;
    state.counters["observers"] = double(observers.size());
    state.counters["notices/commit"] = double(notices) / double(state.iterations());
    state.counters["property visits/s"] =
        benchmark::Counter(double(state.iterations()) * kProperties, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CommitChanges)->Unit(benchmark::kMicrosecond);

constexpr int kWidgetLabels = 200;
constexpr int kClocks = 50;

// 200 edit texts "TXT_000" ... and 50 clips "Clock_00" ... holding "TXT_time".
std::vector<uint8_t> WidgetPage()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineEditText(1, 0, 0, 200, 20, "NoSuchFont", 200, 0xFFFFFFFFu, "TITLE");
    w.BeginSprite(2);
    MovieWriter::Place inner;
    inner.character = 1;
    inner.name = "TXT_time";
    w.PlaceObject2(inner);
    w.ShowFrame();
    w.EndSprite();
    char name[16];
    for (int i = 0; i < kWidgetLabels + kClocks; ++i) {
        MovieWriter::Place p;
        p.depth = uint16_t(i + 1);
        p.character = i < kWidgetLabels ? 1 : 2;
        if (i < kWidgetLabels) std::snprintf(name, sizeof name, "TXT_%03d", i);
        else std::snprintf(name, sizeof name, "Clock_%02d", i - kWidgetLabels);
        p.name = name;
        w.PlaceObject2(p);
    }
    w.ShowFrame();
    w.ShowFrame();
    return w.Finish(false);
}

class PageView : public CXR_ZView {
public:
    std::vector<CXR_ZCallbackInterface*> roots;
    void Release() override { delete this; }
    bool OnObjectEvent(CXR_ZPlacedObj* o) override
    {
        for (CXR_ZCallbackInterface* r : roots)
            if (r->Attach(o) || r->Offer(o)) return true;
        return false;
    }
};

void BM_BasicWidgetPage(benchmark::State& state)
{
    std::vector<std::unique_ptr<Widgets::Label>> labels;
    std::vector<std::unique_ptr<Widgets::Time>> clocks;
    auto* view = new PageView;
    char name[16];
    for (int i = 0; i < kWidgetLabels; ++i) {
        std::snprintf(name, sizeof name, "TXT_%03d", i);
        labels.push_back(std::make_unique<Widgets::Label>(name));
        labels.back()->SetTimeBeforeScrolling(0.0f);
        labels.back()->SetScrollingSpeed(i % 2 ? 2.0f : -2.0f);
        labels.back()->SetForceScrolling(true);
        view->roots.push_back(labels.back().get());
    }
    for (int i = 0; i < kClocks; ++i) {
        std::snprintf(name, sizeof name, "Clock_%02d", i);
        clocks.push_back(std::make_unique<Widgets::Time>(name));
        view->roots.push_back(clocks.back().get());
    }
    CXR_ZPlayer player;
    const std::vector<uint8_t> bytes = WidgetPage();
    const int32_t key = player.OpenMovieImage("Menu\\WidgetBench.mwf", bytes.data(), bytes.size(), true,
                                              [view](CXR_ZFlashFile*, const char*) { return view; });
    if (!key) {
        delete view;
        state.SkipWithError("the page did not open");
        return;
    }
    constexpr float kFrame = 1.0f / 60.0f;
    float clock = 0.0f;
    // Warm up: every clock shows every part once, every label has scrolled.
    for (int i = 0; i < 120; ++i) {
        player.Update(kFrame);
        clock += kFrame;
        for (auto& c : clocks) c->SetTime(clock);
    }
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        player.Update(kFrame);
        clock += kFrame;
        if (clock > 3000.0f) clock = 0.0f;
        for (auto& c : clocks) c->SetTime(clock);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    size_t bound = 0;
    for (auto& l : labels) bound += l->IsBound();
    for (auto& c : clocks) bound += c->GetTimeLabel().IsBound();
    state.counters["bound widgets"] = double(bound);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BasicWidgetPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
