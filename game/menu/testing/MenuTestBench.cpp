// The menu test bench.
#include "game/menu/testing/MenuTestBench.h"

#include <algorithm>
#include <cstdio>

#include "cmake/TestTempFolder.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "fsm/State.h"
#include "fsm/ViewLayer.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "game/menu/views/RegistryPathReader.h"
#include "game/registration/FrontEndCreatorRows.h"
#include "game/registration/PageCreatorRows.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieWriter.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/View.h"
#include "libs/xmllib/XmlMng.h"

namespace FrontEnd {

namespace {

// The fixture files are XML text; the game reads the same rules from their images.
class ParseXml {
public:
    // Saves the shared XML manager's whole option word and replaces it, so nothing set earlier
    // stays on during the read; the destructor puts the saved word back on every way out of the
    // scope.
    ParseXml() : m_saved(GetXmlManager()->GetOptions()) { GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml); }
    ~ParseXml() { GetXmlManager()->SetOptions(m_saved); }

private:
    uint32_t m_saved;
};

// Depth-first walk: the loop takes the siblings and the recursion their children, so an object's
// children are listed right under it. Objects at level 64 are still written, but not what they
// hold.
void DumpObjects(const CXR_ZPlacedObj* first, int32_t level, std::string& o_text)
{
    for (const CXR_ZPlacedObj* object = first; object; object = object->GetNext()) {
        o_text.append(size_t(2 * level), ' ');
        o_text += std::to_string(object->GetDepth()) + " ";
        const char* name = object->GetInstanceName();
        // A null name and an empty one both fall back to the character id, so an unnamed object of
        // character 5 reads "#5".
        o_text += name && *name ? std::string(name) : "#" + std::to_string(object->GetCharacterId());
        if (!object->IsVisible()) o_text += " hidden";
        o_text += "\n";
        // A bound on nesting keeps a looped tree from running away.
        if (level < 64) DumpObjects(object->GetFirstChild(), level + 1, o_text);
    }
}

} // namespace

// Answers true by itself without asking the base class, unlike OnEvent.
bool RecordingMacroController::OnLabel(const FSMLabel& label)
{
    m_aCalls.push_back(std::string("label ") + label.c_str());
    return true;
}

// The call is noted before the base class decides, so an event is kept whatever the answer; the
// result and o_label are the base's own.
bool RecordingMacroController::OnEvent(const FSMLabel& event, FSMLabel& o_label)
{
    m_aCalls.push_back(std::string("event ") + event.c_str());
    return CMacroController::OnEvent(event, o_label);
}

MenuTestBench::MenuTestBench(std::string filePrefix)
    : m_szPrefix(std::move(filePrefix)), m_pFlows(std::make_unique<CFSMFactory>()), m_player(&m_input)
{
    Registration::RegisterStateCreators(*m_pFlows);
    Registration::RegisterControllerCreators(*m_pFlows);
    // As in the game: a movie at its end closes, and "MOVIEEND" goes to the flow.
    m_player.SetTransitionBehaviour(&CXR_ZFSMMenuTransitionBehaviour::GetGlobal());
    m_pages.SetPlayer(&m_player);
    Registration::RegisterPageCreators(m_pages);
    m_pLayers = Layers::LayerManager::GetInstance();
    // The layer manager is one shared instance, so whatever an earlier bench left in it is dropped
    // before this bench's pages are served. For the same reason two benches must not be alive at
    // once: each sets the shared pointers, and the destructor of either clears them.
    m_pLayers->Reset();
    m_pLayers->ServeDataViews(m_pages);
    // The controllers reach the global data views (the nav bar's) through the game's page
    // factory, as in the game, where it is the one serving the pages.
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(m_pLayers);
    m_pLayers->SetControllerFactory(m_pFlows.get());
}

MenuTestBench::~MenuTestBench()
{
    // The link listens to a publisher that belongs to the flow, so it is let go before the flow is
    // deleted. Both happen in the body, while the owner and the factories the flow was made with
    // still exist.
    m_flowLink.Detach();
    MemDeleteObject(m_pFlow);
    m_pFlow = nullptr;
    m_pLayers->Reset();
    // The shared objects outlive the bench, while m_pFlows is destroyed with the members after
    // this body; the pointer must not stay behind.
    m_pLayers->SetControllerFactory(nullptr);
    Widgets::Descriptors::CPageFactory::GetInstance()->SetDataViewSource(nullptr);
}

// With the default counts the movie has six frames: three of entry, the fourth labelled
// "FRM_NAV_EN" where it stops, the fifth labelled "FRM_NAV_EXIT" and the sixth ending the exit.
// Counts below one are raised to one.
std::vector<uint8_t> MenuTestBench::PageMovie(const char* objectName, int32_t entryFrames, int32_t exitFrames,
                                              bool backdrop, std::string* error)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFF0000FFu);
    MovieWriter::Place object;
    object.character = 1;
    // The text may stand anywhere in the name. The button, character 3, uses shape 1 as its face
    // and is then placed instead of the bare shape, so the shape has to be defined first.
    if (objectName && std::string_view(objectName).find("BTN_") != std::string_view::npos) {
        MovieWriter::ButtonRecord face;
        face.character = 1;
        w.DefineButton(3, {face}, MovieActions());
        object.character = 3;
    }
    object.name = objectName ? objectName : "";
    w.PlaceObject2(object);
    if (backdrop) {
        MovieWriter::Place under;
        under.depth = 2;
        under.character = 1;
        w.PlaceObject2(under);
    }
    // A label is found one frame after the frame end before it: at least one entry frame.
    for (int32_t frame = 0; frame < std::max(entryFrames, 1); ++frame) w.ShowFrame();
    // Label and action belong to the frame that the next ShowFrame closes, so both come before it.
    w.FrameLabel("FRM_NAV_EN");
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.FrameLabel("FRM_NAV_EXIT");
    w.DoAction(MovieActions().Play());
    for (int32_t frame = 0; frame < std::max(exitFrames, 1); ++frame) w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // Asked only after Finish, so a failure in any step above is caught; `error` is left untouched
    // on success.
    if (w.Failed()) {
        if (error) *error = w.GetError();
        return {};
    }
    return bytes;
}

// Both texts go in as they are, so they must already be fit for a quoted XML attribute.
std::string MenuTestBench::Prop(const char* name, const std::string& value)
{
    return std::string("<Property Name=\"") + name + "\" Value=\"" + value + "\"/>";
}

// The prefix is joined straight to the name: "bench_" and "Pages.xml" give "bench_Pages.xml".
// Writing the same name again replaces the file, and empty bytes leave an empty one. The path is
// returned whether or not the file could be opened.
std::string MenuTestBench::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::string path = QelTest::TempFolder() + m_szPrefix + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

std::string MenuTestBench::WriteFile(const std::string& name, const std::string& text) const
{
    return WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

bool MenuTestBench::LoadActionMaps(const std::string& text, std::string* error)
{
    // A refused text returns here, before the pads are bound again.
    if (!m_input.LoadActionMaps(text, error)) return false;
    // The menus' pads read the actions by address: bound again to the new maps.
    m_player.GetInputMng().BindAllPads();
    return true;
}

bool MenuTestBench::LoadPages(const std::string& xml)
{
    ParseXml parse;
    const bool read = m_pages.LoadDescriptorFile(WriteFile("Pages.xml", xml).c_str());
    // Linking stands first in the condition so that it runs even after a failed read; the other
    // way round, && would skip it.
    return m_pages.LinkTemplates() && read;
}

bool MenuTestBench::LoadFlow(const std::string& xml)
{
    ParseXml parse;
    const bool read = m_pFlows->LoadDescriptorFile(WriteFile("Flow.xml", xml).c_str());
    return m_pFlows->ResolveTemplates() && read;
}

bool MenuTestBench::Start(const char* flowName, const char* state)
{
    // Order matters when a flow already runs: unhook from its publisher, delete it, then make the
    // new one. If none can be made, m_pFlow is null, which Frame and the getters allow for.
    m_flowLink.Detach();
    MemDeleteObject(m_pFlow);
    m_pFlow = m_pFlows->CreateFSM(flowName, &m_owner, nullptr);
    if (!m_pFlow) return false;
    // The layer manager and the bench both listen before Start, so the events of the very first
    // state are not missed.
    m_pLayers->ObserveMachine(m_pFlow);
    m_flowLink.SetPublisher(&m_pFlow->GetPublisher());
    m_pFlow->Start(state ? state : "");
    return true;
}

bool MenuTestBench::SetScriptText(const std::string& text)
{
    m_aScriptErrors.clear();
    std::vector<ScriptStep> steps;
    // Parsed into a local list, so the script being played is replaced only once the whole text is
    // accepted.
    if (!InputScript::Parse(text, steps, m_aScriptErrors)) return false;
    m_script.SetSteps(std::move(steps));
    return true;
}

bool MenuTestBench::LoadScript(const std::string& path)
{
    m_aScriptErrors.clear();
    std::vector<ScriptStep> steps;
    if (!InputScript::Load(path, steps, m_aScriptErrors)) return false;
    m_script.SetSteps(std::move(steps));
    return true;
}

void MenuTestBench::Frame()
{
    // The script gets the frame number before it is raised, so the first frame is 0, and its
    // inputs act on the flow ahead of this frame's update. Without a flow the layers and the
    // player still advance.
    m_script.RunFrame(m_iFrame, m_pFlow);
    if (m_pFlow) m_pFlow->Update(kFrame);
    m_pLayers->UpdateDataViews(kFrame);
    m_player.Update(kFrame);
    ++m_iFrame;
}

void MenuTestBench::Play(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i) Frame();
}

// The state is looked at before each frame, so one already running gives 0 and plays nothing. It
// is not looked at again after the last frame: `limit` means it was not seen running in time. With
// no flow, all the frames are played.
int32_t MenuTestBench::RunUntilRunning(int32_t limit)
{
    for (int32_t frame = 0; frame < limit; ++frame) {
        const State* s = m_pFlow ? m_pFlow->GetCurrentState() : nullptr;
        if (s && s->GetPhase() == State::kPhaseRunning && !m_pFlow->GetPendingState()) return frame;
        Frame();
    }
    return limit;
}

std::string MenuTestBench::DumpStage() const
{
    std::string text;
    for (size_t index = 0; index < m_player.GetMovieCount(); ++index) {
        const CXR_ZFlashFile* movie = m_player.GetMovieAt(index);
        if (!movie) continue;
        const std::string file = movie->GetFileName();
        // Only the part after the last slash of either kind is kept, so the dump does not depend
        // on the temporary folder; the bench's file prefix stays in the name.
        const size_t slash = file.find_last_of("/\\");
        text += "movie " + (slash == std::string::npos ? file : file.substr(slash + 1)) + "\n";
        if (const CXR_ZDisplayList* stage = movie->GetDisplayList()) DumpObjects(stage->GetFirstObject(), 1, text);
    }
    return text;
}

std::string MenuTestBench::GetStateName() const
{
    const State* s = m_pFlow ? m_pFlow->GetCurrentState() : nullptr;
    return s ? s->GetName() : "";
}

Widgets::View* MenuTestBench::PageAt(int32_t position) const
{
    Layers::ViewLayer* layer = m_pLayers->GetCurrent().Get(position);
    return layer ? layer->GetPage() : nullptr;
}

ViewController* MenuTestBench::ControllerAt(int32_t position) const
{
    Layers::ViewLayer* layer = m_pLayers->GetCurrent().Get(position);
    return layer ? layer->GetController() : nullptr;
}

int32_t MenuTestBench::ReadInt(int32_t position, const char* path) const
{
    Layers::ViewLayer* layer = m_pLayers->GetCurrent().Get(position);
    // A missing layer or registry reads as 0, the same as a real zero, so a check that expects 0
    // does not prove the page is open.
    if (!layer || !layer->GetRegistry()) return 0;
    RegistryPathReader read(layer->GetRegistry());
    return read.ResolveRegistryPathInt(path);
}

// This and the handlers below add to one list in the order the flow calls them, so a test can
// check the sequence across kinds. The tags are dropped, and the names must not be null, as they
// are joined as C strings.
void MenuTestBench::OnStateChanged(const char* from, const char* to, const FSMTagArray&, const FSMTagArray&)
{
    m_aFlowEvents.push_back(std::string("changed ") + from + ">" + to);
}

void MenuTestBench::OnStateEntered(const char* state, const FSMTagArray&)
{
    m_aFlowEvents.push_back(std::string("entered ") + state);
}

void MenuTestBench::OnStateReturned(const char* from, const char* to, const FSMTagArray&, const FSMTagArray&)
{
    m_aFlowEvents.push_back(std::string("returned ") + from + ">" + to);
}

void MenuTestBench::OnTransitionStarted(const char* current, const char* target, const FSMTagArray&,
                                        const FSMTagArray&)
{
    m_aFlowEvents.push_back(std::string("started ") + current + ">" + target);
}

void MenuTestBench::OnStateExiting(const char* state, const FSMTagArray&)
{
    m_aFlowEvents.push_back(std::string("exiting ") + state);
}

// Going back has its own words, "back A>B" here and "returned A>B" in OnStateReturned, which keeps
// it apart from "started" and "changed" in the list.
void MenuTestBench::OnBackStarted(const char* current, const char* target, const FSMTagArray&, const FSMTagArray&)
{
    m_aFlowEvents.push_back(std::string("back ") + current + ">" + target);
}

} // namespace FrontEnd
