// The menu flows as the game reads them at start-up: a list of 60 flow files of 20 states
// each, read from their binary images, templates resolved (goal: 3,000 files a second or
// more); and a label moving a built flow from one state to the next and back.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"
#include "cmake/TestTempFolder.h"
#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "game/registration/PageCreatorRows.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr int kFlows = 60;
constexpr int kStates = 20;

// The list's path; the files are written once with their images.
const std::string& WriteFlows()
{
    static const std::string list = [] {
        ZUN::SetInstallRoot("/");
        const std::string dir = QelTest::TempFolder();
        std::string listXml = "<FSMDescriptorList>";
        std::string shared = "<Flows><State Type=\"DefaultState\" Name=\"Page\">"
                             "<Property Name=\"Transition\" Value=\"BACK_TO_MENU,S0\"/></State></Flows>";
        WriteXmlWithImage(dir + "Shared.xml", shared);
        listXml += "<Descriptor file=\"" + dir + "Shared.xml\"/>";
        for (int f = 0; f < kFlows; ++f) {
            std::string xml = "<Flows><FSM Type=\"MenuFSM\" Name=\"Flow" + std::to_string(f) +
                              "\"><Property Name=\"EntryPoint\" Value=\"S0\"/>"
                              "<Property Name=\"ExitTransition\" Value=\"EXIT_DONE\"/>";
            for (int s = 0; s < kStates; ++s) {
                const std::string next = s + 1 < kStates ? "S" + std::to_string(s + 1) : "EXIT_DONE";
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

void BM_LoadDescriptorList(benchmark::State& state)
{
    const std::string& list = WriteFlows();
    CFSMFactory factory;
    for (auto _ : state) {
        factory.ClearDescriptors();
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
        for (int i = 0; i < 3; ++i) flow->Update(1.0f / 30.0f);
        flow->FireLabel("BACK");
        for (int i = 0; i < 3; ++i) flow->Update(1.0f / 30.0f);
    }
    ReportAllocations(state, before);
    MemDeleteObject(flow);
}
BENCHMARK(BM_LabelThereAndBack);

} // namespace

BENCHMARK_MAIN();
