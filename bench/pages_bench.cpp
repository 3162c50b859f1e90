// Pages built from descriptor files, with the game's class rows: a page of 10 views (each on
// its own movie kept in memory), 20 plug-ins and 200 widgets built and destroyed (goal:
// 1,000 pages a second or more); a frame of that page (every view updated, a focus change
// and a frame label; goal: no allocation); a widget found by a path three deep (goal:
// 5 million a second or more); and 2,000 descriptors read from their files' binary images
// with their templates linked (goal: 50,000 descriptors a second or more).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"
#include "cmake/TestTempFolder.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/PlacedObjRef.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/ActionController.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/Widget.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "platform/engine/FilePaths.h"

namespace {

// View 0 is the root and the other nine hang from it, so a page holds 10 x 2 = 20 plug-ins and 10
// x 20 = 200 widgets. The checks in the benchmarks compare against these constants.
constexpr int kViews = 10;
constexpr int kPluginsPerView = 2;
// Also the number of objects placed in each movie: the widgets and the movie objects share the
// names W0 to W19.
constexpr int kWidgetsPerView = 20;
constexpr int kFiles = 20;
constexpr int kDescriptorsPerFile = 100;

// A movie of twenty named objects ("W0" ... "W19") over five frames.
void WriteMovie(const std::string& path)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    for (int i = 0; i < kWidgetsPerView; ++i) {
        MovieWriter::Place place;
        place.character = 1;
        // Depths run from 1 to 20, one per object, because a display list holds a single object at
        // a depth. The shared character 1 is fine, since one shape may be placed many times.
        place.depth = uint16_t(i + 1);
        place.name = "W" + std::to_string(i);
        w.PlaceObject2(place);
    }
    // All objects are placed before the first ShowFrame and none is removed, so the five frames
    // show the same twenty.
    for (int i = 0; i < 5; ++i) w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish(false);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// One view's properties and children; the nested views inside the root.
std::string ViewXml(int view, const std::string& inner)
{
    const std::string dir = QelTest::TempFolder();
    // The FlashFile value must stay the same string that PageSet builds for WriteMovie and
    // LoadInMemory; change the three together.
    std::string xml = "<View Type=\"View\" Name=\"V" + std::to_string(view) + "\"><Property Name=\"FlashFile\" Value=\"" +
                      dir + "View" + std::to_string(view) + ".mwf\"/><Property Name=\"LayerPosition\" Value=\"top\"/>";
    for (int p = 0; p < kPluginsPerView; ++p)
        xml += "<Plugin Type=\"Plugin\" Name=\"P" + std::to_string(p) + "\"><Property Name=\"SaveData\" Value=\"a,b\"/></Plugin>";
    static const char* kTypes[] = {"Widget", "Label", "Button", "ProgressBar"};
    // The type goes by w % 4, which gives five widgets of each type: W0, W4, W8, W12 and W16 are
    // plain Widgets, W1 is a Label, and so on.
    for (int w = 0; w < kWidgetsPerView; ++w)
        xml += std::string("<Widget Type=\"") + kTypes[w % 4] + "\" Name=\"W" + std::to_string(w) +
               "\"><Property Name=\"Visible\" Value=\"true\"/><Property Name=\"Color\" Value=\"1,0.5,0,1\"/></Widget>";
    return xml + inner + "</View>";
}

// Everything a page needs, prepared outside the timed loops. The factory is given the player's
// address, so the player is declared first: members are destroyed in reverse order and the factory
// goes before it. A page made from the set is deleted while the set still lives.
struct PageSet {
    CXR_ZPlayer player;
    Widgets::Descriptors::CPageFactory factory;
    PageSet()
    {
        ZUN::SetInstallRoot("/");
        const std::string dir = QelTest::TempFolder();
        std::string nested;
        for (int v = 0; v < kViews; ++v) {
            WriteMovie(dir + "View" + std::to_string(v) + ".mwf");
            player.LoadInMemory((dir + "View" + std::to_string(v) + ".mwf").c_str(), false);
            // V1 to V9 are joined as siblings directly under V0, not inside one another.
            // BM_PageFrame relies on this when it reaches every view with one loop over the root's
            // children.
            if (v > 0) nested += ViewXml(v, "");
        }
        WriteXmlWithImage(dir + "Page.xml", "<Pages>" + ViewXml(0, nested) + "</Pages>");
        Registration::RegisterPageCreators(factory);
        factory.SetPlayer(&player);
        factory.LoadDescriptorFile((dir + "Page.xml").c_str());
        // Linking works on loaded descriptors, so it follows the load.
        factory.LinkTemplates();
    }
};

void BM_BuildPage(benchmark::State& state)
{
    PageSet set;
    for (auto _ : state) {
        uint32_t views = 0;
        Widgets::View* page = set.factory.CreatePage("V0", true, {}, &views);
        // The two counts cover different things: views must be 10 for the whole tree, while
        // GetWidgetCount is held against 20, the root's own widgets, not the page's 200.
        if (!page || views != kViews || page->GetWidgetCount() != kWidgetsPerView) {
            state.SkipWithError("the page was not built whole");
            MemDeleteObject(page);
            break;
        }
        // Deleted inside the loop, so the measured time is that of building and destroying
        // together.
        MemDeleteObject(page);
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Each iteration makes 200 widgets, so the goal of 1,000 pages a second equals 200,000 widgets
    // a second here.
    state.counters["widgets/s"] =
        benchmark::Counter(double(state.iterations()) * kViews * kWidgetsPerView, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildPage)->Unit(benchmark::kMicrosecond);

// A controller that only counts what reaches it.
class CountingController : public Widgets::IActionController {
public:
    void SendEvent(const char*, const ZUN::GVariant&, const ZUN::CObjectId&) override { ++events; }
    // Both methods only raise a member, so the controller adds nothing to the allocations counted
    // for the frame.
    void Update(float) override { ++updates; }
    uint64_t events = 0;
    uint64_t updates = 0;
};

void BM_PageFrame(benchmark::State& state)
{
    PageSet set;
    Widgets::View* page = set.factory.CreatePage("V0", true);
    if (!page || page->GetChildViewCount() != kViews - 1) {
        state.SkipWithError("the page was not built whole");
        MemDeleteObject(page);
        return;
    }
    CountingController controller;
    page->SetController(&controller);
    const CXR_ZPlacedObjRef nowhere;
    // Taken after the page, the controller and the empty reference exist, so that only the frames
    // themselves are counted.
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        page->Update(1.0f / 60.0f);
        for (size_t i = 0; i < page->GetChildViewCount(); ++i) page->GetChildView(i)->Update(1.0f / 60.0f);
        page->OnFocusChanged(nowhere);
        page->OnFrameLabel("FRM_IDLE");
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Proof that the frames did their work: at least one update per iteration must have arrived.
    // More than one is accepted.
    if (controller.updates < uint64_t(state.iterations())) state.SkipWithError("the controller was not updated");
    // Detached before the page goes, so that destroying the page cannot call into the controller.
    page->SetController(nullptr);
    MemDeleteObject(page);
}
BENCHMARK(BM_PageFrame)->Unit(benchmark::kMicrosecond);

void BM_FindWidgetByPath(benchmark::State& state)
{
    PageSet set;
    Widgets::View* page = set.factory.CreatePage("V0", true);
    if (!page) {
        state.SkipWithError("the page was not built");
        return;
    }
    // The page's descriptors put widgets only directly in views, so a chain three deep is built by
    // hand and attached from the innermost outwards.
    Widgets::Widget* outer = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Outer");
    Widgets::Widget* middle = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Middle");
    Widgets::Widget* inner = Widgets::Descriptors::CreateWidgetObject<Widgets::Widget>("Inner");
    middle->AddChild(inner);
    outer->AddChild(middle);
    page->AddWidget(outer);
    for (auto _ : state) {
        Widgets::Widget* found = page->FindWidgetByPath("Outer/Middle/Inner");
        benchmark::DoNotOptimize(found);
        // Compares the pointer, not the name, so another widget called Inner would not pass.
        if (found != inner) {
            state.SkipWithError("the path did not lead to its widget");
            break;
        }
    }
    state.counters["finds/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    MemDeleteObject(page);
}
BENCHMARK(BM_FindWidgetByPath);

// The list's path: 20 files of 100 descriptors, a quarter of them from a template.
const std::string& WriteDescriptorFiles()
{
    // The benchmark function may be called several times while the library settles the iteration
    // count. The static makes the files once per process, and the returned reference stays valid
    // throughout.
    static const std::string list = [] {
        ZUN::SetInstallRoot("/");
        const std::string dir = QelTest::TempFolder();
        std::string listXml = "<DescriptorList>";
        for (int f = 0; f < kFiles; ++f) {
            std::string xml = "<Pages>";
            for (int d = 0; d < kDescriptorsPerFile; ++d) {
                const std::string name = "D" + std::to_string(f) + "_" + std::to_string(d);
                // Picks d = 3, 7, ... 99, which is 25 of each 100 and 500 of the 2,000. D3_7, for
                // example, takes D3_0 as its template, a Label written earlier in the same file.
                // The file number in the name keeps all names distinct.
                if (d % 4 == 3)
                    xml += "<Widget Template=\"D" + std::to_string(f) + "_0\" Name=\"" + name + "\"/>";
                else
                    xml += "<Widget Type=\"Label\" Name=\"" + name +
                           "\"><Property Name=\"Text\" Value=\"TEXT\"/><Property Name=\"Visible\" Value=\"true\"/></Widget>";
            }
            xml += "</Pages>";
            const std::string path = dir + "Descriptors" + std::to_string(f) + ".xml";
            WriteXmlWithImage(path, xml);
            listXml += "<Descriptor file=\"" + path + "\"/>";
        }
        WriteXmlWithImage(dir + "DescriptorList.xml", listXml + "</DescriptorList>");
        return dir + "DescriptorList.xml";
    }();
    return list;
}

void BM_LoadDescriptors(benchmark::State& state)
{
    const std::string& list = WriteDescriptorFiles();
    // No creators and no player are set: descriptors are read here, but no page is built from
    // them.
    Widgets::Descriptors::CPageFactory factory;
    for (auto _ : state) {
        // Starts each pass from an empty factory, so the count below speaks for this pass alone.
        // It must be exactly 20 x 100 = 2,000.
        factory.Clear();
        if (!factory.LoadDescriptorList(list.c_str()) ||
            factory.GetDescriptors().GetCount() != size_t(kFiles) * kDescriptorsPerFile) {
            state.SkipWithError("the descriptors were not read");
            break;
        }
    }
    // At 2,000 descriptors per iteration, the goal of 50,000 a second allows 40 ms for one.
    state.counters["descriptors/s"] = benchmark::Counter(double(kFiles) * kDescriptorsPerFile * double(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadDescriptors)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
