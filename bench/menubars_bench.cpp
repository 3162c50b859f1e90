// A scrolling dynamic menu bar stepping through a 200-row list read from the page data:
// each step moves the focus (the rows filled again under row 4), refreshes the bar, shows
// or hides the nav bar's confirm button and moves the picture window onto the next item.
// Goal: at least 100,000 steps a second, and no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/DynamicMenuBar.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_DefaultObjectSetModel.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/ValueFormatters.h"
#include "libs/widget/View.h"

namespace MenuBarBench {

constexpr int kItems = 200;

struct Entry {
    TextLib::TextEntry m_Name;
    char m_szPicture[32] = {};
    int32_t m_iState = 0;
    ZUN_METADATA_DECLARE(Entry);
};
struct Board {
    ZUN::CGrowableArray<Entry> m_aEntry;
    ZUN_METADATA_DECLARE(Board);
};
ZUN_METADATA_DEFINE(Entry, "MenuBarBench::Entry")
{
    c.Member("Name", &Entry::m_Name);
    c.Member("Picture", &Entry::m_szPicture);
    c.Member("State", &Entry::m_iState);
}
ZUN_METADATA_DEFINE(Board, "MenuBarBench::Board")
{
    c.Member("Entry", &Board::m_aEntry);
}

std::vector<uint8_t> PageMovie()
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    w.ShowFrame();
    w.ShowFrame();
    return w.Finish(false);
}

// The page, its nav bar and the scrolling bar over the model, stepped once round the list
// so that every row and the picture window have held every item; null when the movies
// could not be opened.
struct Page {
    CXR_ZPlayer player;
    std::vector<uint8_t> bytes = PageMovie();
    Widgets::View* view = nullptr;
    Widgets::DynamicMenuBar* bar = nullptr;

    bool Open(PTK_ListModel* model, const MetadataQuery* pictures)
    {
        const int32_t key = player.OpenMovieImage("Menu\\Bench.mwf", bytes.data(), bytes.size(), true);
        CXR_ZFlashFile* movie = player.FindMovie(key);
        const int32_t navKey = player.OpenMovieImage("Menu\\BenchNav.mwf", bytes.data(), bytes.size(), false);
        CXR_ZFlashFile* navMovie = player.FindMovie(navKey);
        if (!movie || !navMovie) return false;
        view = Widgets::Descriptors::CreateViewObject<Widgets::View>(movie, "BenchPage", nullptr);
        view->SetPlayer(&player);
        movie->SetView(view, 0);
        auto* nav = Widgets::Descriptors::CreateViewObject<Widgets::View>(navMovie, "NavBarView", view);
        navMovie->SetView(nav, 0);
        view->AddChildView(nav);
        auto* navBar = Widgets::Descriptors::CreatePluginObject<Widgets::Plugin>("NavBar", nav);
        navBar->AddWidget(Widgets::Descriptors::CreateWidgetObject<Widgets::Button>("PCBTN_confirm"));
        nav->AddPlugin(navBar);
        bar = static_cast<Widgets::DynamicMenuBar*>(
            Widgets::Descriptors::CreatePluginObject<Widgets::DynamicMenuBar>("MenuBar", view));
        bar->SetNumTableTexts(1);
        bar->SetScrolling(true);
        bar->SetCircularNavigation(true);
        bar->SetWindowedImageLoading(true);
        bar->SetWindowedImageLoadingSize(3);
        Widgets::DynamicColumnEntry picture;
        picture.path.Assign(std::string_view("Picture"));
        bar->SetImageColumns({picture});
        view->AddPlugin(bar);
        view->OnShow();
        bar->SetModel(model);
        if (pictures) bar->SetImageSourceQuery(*pictures);
        for (int i = 0; i < kItems; ++i) {
            bar->SelectItem(i);
            bar->Refresh();
        }
        return true;
    }
    ~Page() { MemDeleteObject(view); }
};

// One step: the next item focused, the bar refreshed.
void Step(benchmark::State& state, Widgets::DynamicMenuBar& bar)
{
    int32_t item = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        item = item + 1 == kItems ? 0 : item + 1;
        bar.SelectItem(item);
        bar.Refresh();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The rows read through the query model's column kinds ("TextEntry", "State").
void BM_DynamicMenuBarStep(benchmark::State& state)
{
    Widgets::RegisterDefaultValueFormatters();
    Board board;
    char name[32];
    for (int i = 0; i < kItems; ++i) {
        Entry* e = board.m_aEntry.EmplaceBack();
        std::snprintf(name, sizeof name, "STAGE_%03d", i);
        e->m_Name = TextLib::TextEntry(name, uint16_t(i % 4));
        std::snprintf(e->m_szPicture, sizeof e->m_szPicture, "Stages/stage_%03d.png", i);
        // Every seventh item locked: the confirm button comes and goes.
        e->m_iState = i % 7 == 0 ? 4 : 0;
    }
    ZUN::CXR_MetadataRegistryContext registry;
    registry.InsertObject("Board", &board);
    MetadataQuery rows(&registry);
    if (!MetadataQuery(&registry).Select("Board/Entry", rows) || rows.GetCount() != kItems) {
        state.SkipWithError("the rows were not selected");
        return;
    }
    Widgets::DynamicMetadataModel model;
    model.AddTextColumnByName(0, "Name");
    model.SetStateQuery("State", ZUN::CObjectId("State"));
    model.SetQueryResult(rows);
    Page page;
    if (!page.Open(&model, &rows)) {
        state.SkipWithError("the movies were not opened");
        return;
    }
    Step(state, *page.bar);
}
BENCHMARK(BM_DynamicMenuBarStep)->Unit(benchmark::kMicrosecond);

// The same bar over a list that holds its texts: the bar's own share of a step.
void BM_DynamicMenuBarStepOverHeldTexts(benchmark::State& state)
{
    PTK_DefaultObjectSetModel model;
    char name[32];
    for (int i = 0; i < kItems; ++i) {
        std::snprintf(name, sizeof name, "STAGE_%03d", i);
        model.SetRowText(i, TextLib::TextEntry(name, uint16_t(i % 4)));
    }
    Page page;
    if (!page.Open(&model, nullptr)) {
        state.SkipWithError("the movies were not opened");
        return;
    }
    Step(state, *page.bar);
}
BENCHMARK(BM_DynamicMenuBarStepOverHeldTexts)->Unit(benchmark::kMicrosecond);

} // namespace MenuBarBench

BENCHMARK_MAIN();
