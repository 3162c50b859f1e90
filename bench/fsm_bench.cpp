// The menu flows as the game reads them at start-up: a list of 60 flow files of 20 states
// each, read from their binary images, templates resolved (goal: 3,000 files a second or
// more); a label moving a built flow from one state to the next and back; a frame of a
// state showing ten pages (15 shared data views committed, a dialog polled, a message to
// every page: no allocation, goal 100,000 frames a second or more) and a change between two
// such states that keeps all ten pages (goal: 20,000 changes a second or more).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"
#include "cmake/TestTempFolder.h"
#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "fsm/ViewController.h"
#include "fsm/ViewLayer.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/Player.h"
#include "libs/widget/Model.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/WrappedProperty.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr int kFlows = 60;
constexpr int kStates = 20;

// The list's path; the files are written once with their images.
const std::string& WriteFlows()
{
    // The static initialiser runs on the first call only; both benchmarks that use the list share
    // the files it wrote.
    static const std::string list = [] {
        ZUN::SetInstallRoot("/");
        const std::string dir = QelTest::TempFolder();
        std::string listXml = "<FSMDescriptorList>";
        // This file holds a lone state and no flow. It serves as the template named Page, which
        // the flows refer to from another file.
        std::string shared = "<Flows><State Type=\"DefaultState\" Name=\"Page\">"
                             "<Property Name=\"Transition\" Value=\"BACK_TO_MENU,S0\"/></State></Flows>";
        WriteXmlWithImage(dir + "Shared.xml", shared);
        listXml += "<Descriptor file=\"" + dir + "Shared.xml\"/>";
        for (int f = 0; f < kFlows; ++f) {
            std::string xml = "<Flows><FSM Type=\"MenuFSM\" Name=\"Flow" + std::to_string(f) +
                              "\"><Property Name=\"EntryPoint\" Value=\"S0\"/>"
                              "<Property Name=\"ExitTransition\" Value=\"EXIT_DONE\"/>";
            for (int s = 0; s < kStates; ++s) {
                // State 0 leads to S1 and so on; state 19 has no successor and leads to EXIT_DONE,
                // the name the flow gives as its ExitTransition.
                const std::string next = s + 1 < kStates ? "S" + std::to_string(s + 1) : "EXIT_DONE";
                // States 3, 7, 11, 15 and 19 name the template instead of a type. That is 5 states
                // in 20, or 300 template references to resolve over the 60 flows.
                xml += "<State " + std::string(s % 4 == 3 ? "Template=\"Page\"" : "Type=\"DefaultState\"") +
                       " Name=\"S" + std::to_string(s) + "\"><Property Name=\"Transition\" Value=\"NEXT," + next +
                       "\"/><Property Name=\"Transition\" Value=\"SKIP,IsOn," + next +
                       "\"/><Property Name=\"Tag\" Value=\"Page" + std::to_string(s) + "\"/></State>";
            }
            xml += "<Label Name=\"ProfileChangeLabel\" StateName=\"S0\"/></FSM></Flows>";
            const std::string name = dir + "Flow" + std::to_string(f) + ".xml";
            WriteXmlWithImage(name, xml);
            listXml += "<Descriptor file=\"" + name + "\"/>";
        }
        listXml += "</FSMDescriptorList>";
        WriteXmlWithImage(dir + "List.xml", listXml);
        return dir + "List.xml";
    }();
    return list;
}

// Times reading alone: no state creators are registered, because no flow is built from the
// descriptors here.
void BM_LoadDescriptorList(benchmark::State& state)
{
    const std::string& list = WriteFlows();
    CFSMFactory factory;
    for (auto _ : state) {
        // The same factory is used throughout, so the descriptors of the previous iteration must
        // go first for the count below to stand for this load.
        factory.ClearDescriptors();
        // The count must be exactly 60. The shared file adds nothing to it, since it declares a
        // state and no FSM.
        if (!factory.LoadDescriptorList(list.c_str()) || factory.GetFSMCount() != kFlows) {
            state.SkipWithError("the flows were not read");
            break;
        }
    }
    // The list and the shared templates' file count as files read too.
    state.counters["files/s"] = benchmark::Counter(double(kFlows + 2) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadDescriptorList)->Unit(benchmark::kMillisecond);

void BM_LabelThereAndBack(benchmark::State& state)
{
    const std::string& list = WriteFlows();
    CFSMFactory factory;
    // Unlike the loading benchmark, this one creates a flow, so the factory needs the state
    // creators before CreateFSM is called.
    Registration::RegisterStateCreators(factory);
    factory.LoadDescriptorList(list.c_str());
    MenuFSM* flow = factory.CreateFSM("Flow0", nullptr, nullptr);
    if (!flow) {
        state.SkipWithError("no flow");
        return;
    }
    flow->Start("");
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        flow->FireLabel("NEXT");
        // The updates that follow a label belong to the measured time, so the figure covers
        // carrying the change through and not just the call to FireLabel.
        for (int i = 0; i < 3; ++i) flow->Update(1.0f / 30.0f);
        flow->FireLabel("BACK");
        for (int i = 0; i < 3; ++i) flow->Update(1.0f / 30.0f);
    }
    ReportAllocations(state, before);
    // The caller owns the created flow, and it is deleted while the factory that made it still
    // exists.
    MemDeleteObject(flow);
}
BENCHMARK(BM_LabelThereAndBack);

// ---- pages on layers ----

constexpr int kLayers = 10;
constexpr int kDataViews = 15;

// Counts the messages it receives and does nothing else with them, so the frame benchmark measures
// delivery and can check afterwards that it took place.
class BenchController : public ViewController {
public:
    // The name matches the third field of the View properties written by TenLayers, and the id of
    // this descriptor is the key under which the creator is registered. The three must stay in
    // step.
    static constexpr ZUN::TypeDescriptor kType{"BenchController", &ViewController::kType};
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void OnLayerMessage(const LayerMessage&) override { ++messages; }
    uint64_t messages = 0;
};

// A data view with a single integer. The constructor registers the address of its own member,
// which ties the property to this object's place in memory.
class BenchDataView : public Widgets::DataView::IModel {
public:
    BenchDataView() { RegisterProperty("Value", &value); }
    Widgets::DataView::WrappedProperty<int32_t> value;
};

// Ten pages on a stopping movie, two layered states showing all of them, and 15 shared
// data views; the flow runs once the pages are shown.
class TenLayers {
public:
    // Writes the movie, page and flow files, loads them, connects the shared layer manager to this
    // object's factories and then runs the flow until its first state is up. Failures are not
    // reported here: callers must check Ready before using the object.
    TenLayers()
    {
        ZUN::SetInstallRoot("/");
        const std::string dir = QelTest::TempFolder();
        MovieWriter w(1280, 720, 30.0f);
        w.ShowFrame();
        // The label and the Stop come after the first ShowFrame, so they belong to the second
        // frame, where the movie halts.
        w.FrameLabel("FRM_NAV_EN");
        w.DoAction(MovieActions().Stop());
        w.ShowFrame();
        const std::vector<uint8_t> movie = w.Finish(false);
        const std::string moviePath = dir + "BenchPage.mwf";
        if (FILE* f = std::fopen(moviePath.c_str(), "wb")) {
            std::fwrite(movie.data(), 1, movie.size(), f);
            std::fclose(f);
        }
        std::string pagesXml = "<Pages>";
        std::string one, two;
        for (int i = 0; i < kLayers; ++i) {
            const std::string page = "Page" + std::to_string(i);
            pagesXml += "<View Type=\"View\" Name=\"" + page + "\"><Property Name=\"FlashFile\" Value=\"" +
                        moviePath + "\"/></View>";
            // For layer 3 this gives "3,Page3,BenchController": layer, page, controller.
            const std::string view = "<Property Name=\"View\" Value=\"" + std::to_string(i) + "," + page +
                                     ",BenchController\"/>";
            // Both states receive the same text. Since layer, page and controller agree for all
            // ten entries, a change between the states has nothing to replace, which
            // BM_ChangeKeepingTenLayers relies on.
            one += view;
            two += view;
        }
        pagesXml += "</Pages>";
        const std::string flowXml =
            "<F><FSM Type=\"MenuFSM\" Name=\"Layers\"><Property Name=\"EntryPoint\" Value=\"One\"/>"
            "<State Type=\"LayeredViewState\" Name=\"One\">" + one +
            "<Property Name=\"Transition\" Value=\"SWAP,Two\"/></State>"
            "<State Type=\"LayeredViewState\" Name=\"Two\">" + two +
            "<Property Name=\"Transition\" Value=\"SWAP,One\"/></State></FSM></F>";
        // The options belong to the shared XML manager, so they are saved here and put back once
        // both files are loaded.
        const uint32_t options = GetXmlManager()->GetOptions();
        // The two files below are written as plain text with no binary image beside them, so the
        // manager has to be told to parse XML.
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        Write(dir + "BenchPages.xml", pagesXml);
        Write(dir + "BenchFlow.xml", flowXml);
        Registration::RegisterPageCreators(pages);
        // The page factory gets its creators and the movie player before any descriptor is loaded,
        // and links templates only when the descriptors are there.
        pages.SetPlayer(&player);
        pages.LoadDescriptorFile((dir + "BenchPages.xml").c_str());
        pages.LinkTemplates();
        Registration::RegisterStateCreators(flows);
        // Registers the controller under its type id, so that the name in the View properties can
        // be turned into an object.
        flows.RegisterControllerCreator(&CreateControllerObject<BenchController>, BenchController::kType.GetId());
        flows.LoadDescriptorFile((dir + "BenchFlow.xml").c_str());
        flows.ResolveTemplates();
        GetXmlManager()->SetOptions(options);
        for (int i = 0; i < kDataViews; ++i)
            pages.RegisterDataViewFactory([]() -> Widgets::DataView::IModel* { return MemNew<BenchDataView>(); },
                                          ZUN::CObjectId(std::string_view("BenchDataView" + std::to_string(i))));
        layers = Layers::LayerManager::GetInstance();
        // The layer manager is one shared instance, and an earlier benchmark may have used it, so
        // it starts from a reset.
        layers->Reset();
        // The manager takes data views from the page factory and controllers from the flow
        // factory. Both links are made before the first data view is requested and before the flow
        // starts showing layers.
        layers->ServeDataViews(pages);
        layers->SetControllerFactory(&flows);
        for (int i = 0; i < kDataViews; ++i)
            views[i] = static_cast<BenchDataView*>(
                layers->GetOrCreateDataView(ZUN::CObjectId(std::string_view("BenchDataView" + std::to_string(i)))));
        flow = flows.CreateFSM("Layers", nullptr, nullptr);
        // With no flow, the object stays half built: flow remains null, so Running and Ready
        // return false and the benchmark is skipped.
        if (!flow) return;
        // The manager observes the machine before Start, so that entering the first state does not
        // go unnoticed.
        layers->ObserveMachine(flow);
        flow->Start("");
        // Allows at most 30 steps, one second of game time, and ends early once the state runs.
        // The player is stepped as well, because the pages' movies have to advance to the frame
        // where they stop.
        for (int frame = 0; frame < 30 && !Running(); ++frame) {
            flow->Update(kStep);
            layers->UpdateDataViews(kStep);
            player.Update(kStep);
        }
    }
    // The flow is deleted first, while the layers and factories it works with still exist. The
    // layer manager outlives this object, so its pointer to the flow factory is cleared and the
    // fifteen data views are removed before the members are destroyed.
    ~TenLayers()
    {
        MemDeleteObject(flow);
        layers->Reset();
        layers->SetControllerFactory(nullptr);
        for (int i = 0; i < kDataViews; ++i)
            layers->RemoveDataView(ZUN::CObjectId(std::string_view("BenchDataView" + std::to_string(i))));
    }
    // A state in its running phase is not enough: a pending state means that a change has been
    // asked for and not yet carried out.
    bool Running() const
    {
        const State* s = flow ? flow->GetCurrentState() : nullptr;
        return s && s->GetPhase() == State::kPhaseRunning && !flow->GetPendingState();
    }
    // Goes further than Running: the ten layers must each have a page and a controller, and all
    // the data views must exist. The benchmarks dereference these without further checks.
    bool Ready() const
    {
        if (!Running()) return false;
        for (int i = 0; i < kLayers; ++i) {
            const Layers::ViewLayer* layer = layers->GetCurrent().Get(i);
            if (!layer || !layer->GetPage() || !layer->GetController()) return false;
        }
        for (BenchDataView* view : views)
            if (!view) return false;
        return true;
    }
    static void Write(const std::string& path, const std::string& text)
    {
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }

    // Matches the movie's 30 frames a second, so one step corresponds to one movie frame.
    static constexpr float kStep = 1.0f / 30.0f;
    // The player is declared before the page factory that points to it. Members are destroyed in
    // reverse order, so the player goes last of the three.
    CXR_ZPlayer player;
    Widgets::Descriptors::CPageFactory pages;
    CFSMFactory flows;
    Layers::LayerManager* layers = nullptr;
    MenuFSM* flow = nullptr;
    BenchDataView* views[kDataViews] = {};
};

void BM_TenLayerFrame(benchmark::State& state)
{
    TenLayers ten;
    if (!ten.Ready()) {
        state.SkipWithError("the ten pages were not shown");
        return;
    }
    // The cast holds because the flow file names BenchController for every layer, and Ready has
    // confirmed that layer 0 has a controller.
    auto* sender = static_cast<BenchController*>(ten.layers->GetCurrent().Get(0)->GetController());
    const ZUN::CObjectId message("TICK");
    const uint64_t before = AllocationsSoFar();
    int32_t tick = 0;
    for (auto _ : state) {
        ++tick;
        // The tick differs from the last frame's, so the fifteen views really have a changed value
        // to commit; setting the same number again could leave nothing to do.
        for (BenchDataView* view : ten.views) view->value.Set(tick);
        ten.flow->Update(TenLayers::kStep);
        sender->NotifyListeners(message, nullptr, "tick", LayerMessage::kBroadcast);
        ten.layers->UpdateDataViews(TenLayers::kStep);
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Its page's name differs from its class: the sender hears its own broadcast too.
    if (sender->messages != uint64_t(state.iterations())) state.SkipWithError("the broadcast was not delivered");
}
BENCHMARK(BM_TenLayerFrame);

void BM_ChangeKeepingTenLayers(benchmark::State& state)
{
    TenLayers ten;
    if (!ten.Ready()) {
        state.SkipWithError("the ten pages were not shown");
        return;
    }
    // The page's address is kept as its identity, to be compared with the page on layer 0 after
    // all the changes.
    Widgets::View* first = ten.layers->GetCurrent().Get(0)->GetPage();
    for (auto _ : state) {
        // One label is enough for both directions, as SWAP leads from One to Two and from Two to
        // One.
        ten.flow->FireLabel("SWAP");
        int frames = 0;
        // The body runs before the test, so at least one update follows the label before Running
        // is asked. The counter ends the wait after 20 updates, so a change that never completes
        // cannot hang the benchmark.
        do {
            ten.flow->Update(TenLayers::kStep);
            ten.layers->UpdateDataViews(TenLayers::kStep);
        } while (!ten.Running() && ++frames < 20);
    }
    state.counters["changes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Ready catches a last change that did not complete, and the address comparison catches one
    // that built the page anew.
    if (!ten.Ready() || ten.layers->GetCurrent().Get(0)->GetPage() != first)
        state.SkipWithError("the pages were not kept");
}
BENCHMARK(BM_ChangeKeepingTenLayers);

} // namespace

BENCHMARK_MAIN();
