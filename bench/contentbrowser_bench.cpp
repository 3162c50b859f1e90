// The content browser's per-frame costs: moving a sliding window over a long list must
// not touch the heap (galleries and menu bars move it whenever the cursor moves).
#include "bench/BenchSupport.h"

#include <cstdint>
#include <vector>

#include "libs/contentbrowser/BrowserResults.h"
#include "libs/contentbrowser/BrowserSession.h"
#include "libs/contentbrowser/ContentBrowser.h"
#include "libs/contentbrowser/ContentCategory.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/ContentSource.h"
#include "libs/contentbrowser/CountAndCreateOperation.h"
#include "libs/contentbrowser/EnumerationOperation.h"
#include "libs/contentbrowser/IBrowserUser.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/xmllib/XmlMng.h"
#include "ui/render/IBrowserContentManagement.h"

namespace {

constexpr int32_t kItems = 1000;
constexpr int32_t kMoves = 10000;

// Sums the runs so the calls cannot be optimised away.
struct CountingListener : UI::IBrowserContentManagement {
    int64_t loaded = 0;
    int64_t released = 0;
    void LoadItems(int32_t, int32_t count) override { loaded += count; }
    void ReleaseItems(int32_t, int32_t count) override { released += count; }
};

// Cursor steps one by one with the odd jump across the list, as a player scrolls.
std::vector<int32_t> MakeMoves()
{
    std::vector<int32_t> moves(kMoves);
    uint32_t state = 12345u;
    int32_t at = 0;
    for (int32_t& m : moves) {
        state = state * 1664525u + 1013904223u;
        if ((state >> 24) < 16) at = int32_t((state >> 8) % kItems);
        else at = (at + ((state >> 16) & 1 ? 1 : kItems - 1)) % kItems;
        m = at;
    }
    return moves;
}

void RunMoves(benchmark::State& state, bool circular)
{
    const std::vector<int32_t> moves = MakeMoves();
    CountingListener listener;
    SlidingWindow window;
    window.InitWithListener(&listener);
    window.SetGeometry(6, 2, 4, 4);
    window.SetWrap(circular);
    window.SetLoadVisibleFirst(true);
    window.SetItemCount(uint32_t(kItems));
    // One pass measured on its own: the framework's own bookkeeping stays out of it.
    const uint64_t passBefore = AllocationsSoFar();
    for (int32_t index : moves) window.MoveTo(index, false);
    const uint64_t passAllocations = AllocationsSoFar() - passBefore;

    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (int32_t index : moves) window.MoveTo(index, false);
        benchmark::DoNotOptimize(listener.loaded);
    }
    ReportAllocations(state, before);
    state.counters["pass allocs"] = double(passAllocations);
    state.SetItemsProcessed(int64_t(state.iterations()) * kMoves);
    if (passAllocations != 0) state.SkipWithError("a move allocated");
}

// An item whose preview is a flag.
struct FlagItem : ContentItem {
    bool loaded = false;
    using ContentItem::ContentItem;
    bool IsLoaded() const override { return loaded; }
    bool HasPreview() const override { return loaded; }
    int32_t GetKind() const override { return 1; }
    void Unload() override { loaded = false; }
};

// Answers every operation at once: a count makes kSessionItems items, a listing loads them.
struct InstantSource : ContentSource {
    static constexpr ZUN::TypeDescriptor kType{"InstantSource", nullptr};
    static constexpr int32_t kSessionItems = 500;
    using ContentSource::ContentSource;
    void CountAndCreate(const ZUN::CObjectId&, CountAndCreateOperation* op) override
    {
        for (int32_t i = 0; i < kSessionItems; ++i) op->AddItem(i, std::make_unique<FlagItem>("Item"));
        op->Finish(BrowserResults::kProceed);
    }
    void Enumerate(const ZUN::CObjectId&, const IndexedItems& items, EnumerationOperation* op) override
    {
        for (size_t i = 0; i < items.size(); ++i) {
            static_cast<FlagItem*>(items[i].second)->loaded = true;
            op->ItemLoaded(int32_t(i));
        }
        op->Finish(BrowserResults::kProceed);
    }
    void Load(const ZUN::CObjectId&, ContentItem*, LoadingOperation*) override {}
    void Delete(const ZUN::CObjectId&, ContentItem*, DeleteOperation*) override {}
    std::unique_ptr<ContentCategory> CreateCategory() override { return std::make_unique<ContentCategory>(); }
};

struct QuietUser : IBrowserUser {
    int64_t finished = 0;
    void OnOperationFinished(uint64_t, const ZUN::CObjectId&) override { ++finished; }
};

// A page's frame over a session of 500 items once the previews around the cursor are in:
// the browser's update and the cursor moving among the items on screen.
void BM_SessionFrame(benchmark::State& state)
{
    QuietUser user;
    ContentBrowser browser;
    browser.RegisterSourceCreator(InstantSource::kType.GetId(), [](IContentCreator* creator, ZUN::CEngine* engine) {
        return std::make_unique<InstantSource>(creator, engine);
    });
    browser.RegisterContentCreator(ZUN::CObjectId("FlagItem"), [](std::string_view name) { return std::make_unique<FlagItem>(name); });
    browser.LoadConfiguration(nullptr, "NoSuchContentBrowser.xml");
    const char text[] = "<R><ContentSource key=\"InstantSource\"><Category key=\"Items\" content=\"FlagItem\"><PoolConfig>"
                        "<WindowSize>6</WindowSize><StepSize>6</StepSize><BackwardBuffer>6</BackwardBuffer>"
                        "<ForwardBuffer>6</ForwardBuffer></PoolConfig></Category></ContentSource></R>";
    CXR_XmlDoc* doc = GetXmlManager()->Open("BenchContentBrowser.xml", true);
    if (!doc || !GetXmlManager()->ParseText(doc, text, sizeof(text) - 1) || !doc->GetRootElement()) {
        state.SkipWithError("configuration");
        GetXmlManager()->Close(doc);
        return;
    }
    browser.ReadConfiguration(*doc->GetRootElement());
    GetXmlManager()->Close(doc);
    browser.OpenSession(&user, ZUN::CObjectId("Items"), nullptr);
    BrowserSession* session = browser.FindSession(&user);
    SlidingWindow* window = browser.GetWindow(&user);
    if (!session || !window) {
        state.SkipWithError("no session");
        return;
    }
    browser.Update(0.f); // the count
    window->SetItemCount(uint32_t(session->GetItemCount()));
    window->MoveTo(240, true);
    for (int i = 0; i < 4; ++i) browser.Update(0.f); // the previews around item 240
    int32_t cursor = 0;
    const int32_t first = window->GetLower() + window->GetBackwardBuffer();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        window->MoveTo(first + cursor, false);
        cursor = (cursor + 1) % window->GetWindowSize();
        browser.Update(1.f / 60.f);
    }
    ReportAllocations(state, before);
    state.counters["items"] = double(session->GetItemCount());
}

void BM_SlidingWindowMoves(benchmark::State& state) { RunMoves(state, false); }
void BM_SlidingWindowMovesCircular(benchmark::State& state) { RunMoves(state, true); }

} // namespace

BENCHMARK(BM_SlidingWindowMoves);
BENCHMARK(BM_SlidingWindowMovesCircular);
BENCHMARK(BM_SessionFrame);
BENCHMARK_MAIN();
