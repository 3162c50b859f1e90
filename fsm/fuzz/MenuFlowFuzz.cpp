// Fuzz entry: any bytes as a menu flow file. Read through the file layer, its templates
// resolved, every flow it describes built, started with the layer manager following it,
// fired at with every label its states name (and "BACK", "MOVIEEND", the global jumps) and
// run for a few frames, then deleted and the layer manager set back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "fsm/FSMFactory.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

CFSMFactory& Factory()
{
    static CFSMFactory* s_factory = [] {
        ZUN::SetInstallRoot("/");
        CFSMFactory* factory = CFSMFactory::GetInstance();
        Registration::RegisterStateCreators(*factory);
        return factory;
    }();
    return *s_factory;
}

// One frame of the game's order: the flow, then the layer manager's data views and closing.
void Frame(MenuFSM& flow, Layers::LayerManager* layers)
{
    flow.Update(1.0f / 30.0f);
    if (layers) layers->UpdateDataViews(1.0f / 30.0f);
}

void Drive(MenuFSM& flow, const std::vector<std::string>& labels)
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    if (layers) {
        layers->Reset();
        layers->ObserveMachine(&flow);
    }
    flow.Start("");
    for (const std::string& label : labels) {
        flow.FireLabel(label.c_str());
        flow.FireLabel(FSMLabel(std::string_view(label)));
        for (int frame = 0; frame < 4; ++frame) Frame(flow, layers);
    }
    flow.RequestBack();
    for (int frame = 0; frame < 4; ++frame) Frame(flow, layers);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFSMFactory& factory = Factory();
    factory.ClearDescriptors();
    factory.ClearReports();

    const std::string path = QelTest::TempFolder() + "Flow.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    factory.LoadDescriptorFile(path.c_str());
    GetXmlManager()->SetOptions(options);
    factory.ResolveTemplates();

    DescriptorSet& set = factory.GetDescriptors();
    for (size_t i = 0; i < set.GetCount(); ++i) {
        const Descriptor* descriptor = set.GetAt(i);
        MenuFSM* flow = factory.CreateFSMFromDescriptor(*descriptor, nullptr, nullptr);
        if (!flow) continue;
        std::vector<std::string> labels{"BACK", "MOVIEEND", "PROCEED", "BACK"};
        for (size_t c = 0; c < descriptor->GetChildCount(); ++c) {
            const Descriptor* child = descriptor->GetChild(c);
            labels.push_back(child->GetName());
            if (const State* state = flow->FindState(child->GetName()))
                for (const State::Transition& t : state->GetTransitions()) labels.emplace_back(t.label.view());
        }
        if (labels.size() > 64) labels.resize(64);
        Drive(*flow, labels);
        MemDeleteObject(flow);
        if (Layers::LayerManager* layers = Layers::LayerManager::GetInstance()) layers->Reset();
    }
    return 0;
}
