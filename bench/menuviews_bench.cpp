// The lookups a page view makes each time it is shown or its data arrives, on a page of
// 200 widgets three deep under 10 plug-ins: a widget found by name inside a widget, a
// plug-in found by name inside the view, and a value read by path from the page data.
// Goal: no allocation, 2 million lookups a second or more.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/View.h"
#include "libs/widget/Widget.h"

namespace MenuViewsBench {

struct PageData {
    int32_t m_iCurrentStyle = 3;
    ZUN_METADATA_DECLARE(PageData);
};
ZUN_METADATA_DEFINE(PageData, "MenuViewsBench::PageData")
{
    c.Member("CurrentStyle", &PageData::m_iCurrentStyle);
}

constexpr int kPlugins = 10;
constexpr int kGroups = 4;
// 10 panels x (1 + 4 groups x (1 + 4 leaves)) = 210 widgets.
constexpr int kLeaves = 5;

// One panel widget per plug-in, with groups of leaves below it: three levels of widgets.
struct Page {
    Widgets::View view{nullptr, "BenchPage", nullptr};
    Widgets::Widget root{"Root"};
    int widgets = 0;
    Page()
    {
        for (int p = 0; p < kPlugins; ++p) {
            const std::string plugin = "PLG_" + std::to_string(p);
            auto* outer = MemNew<Widgets::Plugin>(plugin.c_str(), &view);
            outer->AddPlugin(MemNew<Widgets::Plugin>((plugin + "_inner").c_str(), &view));
            view.AddPlugin(outer);
            auto* panel = MemNew<Widgets::Widget>(("MOV_panel" + std::to_string(p)).c_str());
            ++widgets;
            for (int g = 0; g < kGroups; ++g) {
                auto* group = MemNew<Widgets::Widget>(("GRP_" + std::to_string(p) + "_" + std::to_string(g)).c_str());
                ++widgets;
                for (int l = 0; l < kLeaves - 1; ++l, ++widgets)
                    group->AddChild(MemNew<Widgets::Widget>(
                        ("BTN_" + std::to_string(p) + "_" + std::to_string(g) + "_" + std::to_string(l)).c_str()));
                panel->AddChild(group);
            }
            root.AddChild(panel);
        }
    }
};

} // namespace MenuViewsBench

using namespace MenuViewsBench;

namespace {

void BM_MenuLookups(benchmark::State& state)
{
    Page page;
    PageData data;
    ZUN::CXR_MetadataRegistryContext context;
    context.InsertObject("Controller", &data);
    FrontEnd::RegistryPathReader read(&context);
    const char* deepest = "BTN_9_3_3"; // in the last panel's last group
    const char* nestedPlugin = "PLG_9_inner";
    if (!page.root.FindChild(deepest) || !page.view.FindPlugin(nestedPlugin) ||
        read.ResolveRegistryPathInt("Controller/CurrentStyle") != 3) {
        state.SkipWithError("the page was not built whole");
        return;
    }
    const uint64_t before = AllocationsSoFar();
    int64_t found = 0;
    for (auto _ : state) {
        found += page.root.FindChild(deepest) != nullptr;
        found += page.view.FindPlugin(nestedPlugin) != nullptr;
        found += read.ResolveRegistryPathInt("Controller/CurrentStyle");
        benchmark::DoNotOptimize(found);
    }
    ReportAllocations(state, before);
    state.counters["widgets"] = double(page.widgets);
    state.counters["lookups/s"] = benchmark::Counter(double(state.iterations()) * 3, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MenuLookups);

} // namespace
BENCHMARK_MAIN();
