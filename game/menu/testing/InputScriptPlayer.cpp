// Plays a script of player inputs on the open pages and a menu flow.
#include "game/menu/testing/InputScriptPlayer.h"

#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "fsm/State.h"
#include "fsm/ViewLayer.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/View.h"
#include "platform/engine/InputManager.h"

namespace FrontEnd {

Widgets::View* InputScriptPlayer::FindPageWith(const char* widget)
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = Layers::kLayerCount - 1; position >= 0; --position)
        if (Layers::ViewLayer* layer = layers->GetCurrent().Get(position))
            if (Widgets::View* page = layer->GetPage())
                if (page->FindWidget(widget)) return page;
    return nullptr;
}

std::string InputScriptPlayer::PressFocused(Widgets::View& page)
{
    CXR_ZFlashFile* movie = page.GetMovie();
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    CXR_ZPlacedObj* focus = navigation && navigation->IsEnabled() && !navigation->IsSuspended()
                                ? navigation->GetFocusObject()
                                : nullptr;
    auto* object = dynamic_cast<CXR_ZNavigationObj*>(focus);
    if (!object) return {};
    object->ChangeState(CXR_ZNavigationObj::kPressed);
    object->ChangeState(CXR_ZNavigationObj::kFocused);
    const char* name = focus->GetInstanceName();
    return name ? name : "";
}

std::string InputScriptPlayer::PressNamed(Widgets::View& page, int32_t code)
{
    CXR_ZFlashFile* movie = page.GetMovie();
    CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
    if (!navigation || !navigation->IsEnabled() || navigation->IsSuspended()) return {};
    if (!navigation->PressButtonOf(code, true)) return {};
    navigation->PressButtonOf(code, false);
    const char* name = navigation->GetButtonObjectName(code);
    return name ? name : "";
}

Widgets::View* InputScriptPlayer::TopPage()
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    // A layer without the focus (a nav bar over its page) takes no pad input.
    for (int32_t position = Layers::kLayerCount - 1; position >= 0; --position)
        if (Layers::ViewLayer* layer = layers->GetCurrent().Get(position))
            if (Widgets::View* page = layer->GetPage(); page && layer->GetRequest().focused) return page;
    return nullptr;
}

void InputScriptPlayer::SetSteps(std::vector<InputScriptStep> steps)
{
    m_aSteps = std::move(steps);
    m_iBegin = 0;
    m_iBeginFrame = 0;
    m_iWaiting = SIZE_MAX;
    m_bEnded = false;
}

const InputScriptStep* InputScriptPlayer::GetUnmetWait() const
{
    for (size_t index = m_iBegin; index < m_aSteps.size(); ++index)
        if (m_aSteps[index].kind == InputScriptStep::kWait) return &m_aSteps[index];
    return nullptr;
}

bool InputScriptPlayer::IsReached(const std::string& name, const MenuFSM* flow)
{
    const State* state = flow ? flow->GetCurrentState() : nullptr;
    if (!state || state->GetPhase() != State::kPhaseRunning) return false;
    const char* stateName = state->GetName();
    const char* flowName = flow->GetName();
    if (!(stateName && name == stateName) && !(flowName && name == flowName)) return false;
    // Looking makes no layer manager where there is none: then no page is open.
    if (!Layers::LayerManager::HasInstance()) return true;
    // A page still entering (or leaving) would miss an input told to it now.
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = 0; position < Layers::kLayerCount; ++position) {
        const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        if (layer && !layer->GetRequest().view.empty() && layer->GetLayerState() != Layers::ViewLayer::kShown)
            return false;
    }
    if (Widgets::View* page = TopPage()) {
        CXR_ZFlashFile* movie = page->GetMovie();
        CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
        if (navigation && navigation->IsEnabled() && navigation->IsSuspended()) return false;
    }
    return true;
}

void InputScriptPlayer::RunFrame(int32_t frame, MenuFSM* flow)
{
    if (m_bEnded) return;
    if (m_iWaiting != SIZE_MAX) {
        if (!IsReached(m_aSteps[m_iWaiting].target, flow)) return;
        m_aLog.push_back("at " + m_aSteps[m_iWaiting].target);
        m_iBegin = m_iWaiting + 1;
        m_iBeginFrame = frame;
        m_iWaiting = SIZE_MAX;
    }
    size_t end = m_iBegin;
    while (end < m_aSteps.size() && m_aSteps[end].kind != InputScriptStep::kWait) ++end;
    const int64_t since = int64_t(frame) - m_iBeginFrame;
    bool later = false;
    for (size_t index = m_iBegin; index < end && !m_bEnded; ++index) {
        const InputScriptStep& step = m_aSteps[index];
        if (step.frame == since)
            RunStep(step, flow);
        else if (step.frame > since)
            later = true;
    }
    // The next wait is looked at from the frame after the last step before it ran: that
    // step's input has not moved the flow yet.
    if (!later && !m_bEnded && end < m_aSteps.size()) m_iWaiting = end;
}

void InputScriptPlayer::RunStep(const InputScriptStep& step, MenuFSM* flow)
{
    switch (step.kind) {
    case InputScriptStep::kConfirm: {
        Widgets::View* page = FindPageWith(step.target.c_str());
        if (!page) {
            m_aLog.push_back("no " + step.target);
            return;
        }
        // What the movie's navigation reports when the focused button is pressed.
        CXR_ZTransitionSlot pressed;
        pressed.Set(step.target.c_str(), CXR_ZTransitionMng::kButtonKind, nullptr);
        page->OnTransition(pressed);
        m_aLog.push_back("confirm " + step.target);
        return;
    }
    case InputScriptStep::kPageEvent: {
        const size_t colon = step.target.find(':');
        const std::string widget = step.target.substr(0, colon);
        const std::string event = colon == std::string::npos ? std::string() : step.target.substr(colon + 1);
        Widgets::View* page = FindPageWith(widget.c_str());
        if (!page || event.empty()) {
            m_aLog.push_back("no " + step.target);
            return;
        }
        page->SendEventToController(event.c_str(), Widgets::View::ValuelessVariant());
        m_aLog.push_back("event " + event);
        return;
    }
    case InputScriptStep::kPadButton: {
        SInputMessage release;
        int32_t pad = 0, code = 0;
        Widgets::View* page = TopPage();
        if (!page || !InputScript::ParsePadButton(step.target, pad, code)) {
            m_aLog.push_back("no page for pad " + step.target);
            return;
        }
        release.pad = static_cast<decltype(release.pad)>(pad);
        release.code = static_cast<decltype(release.code)>(code);
        release.state = CXR_ZInputMng::kRelease;
        // A release the page lets through presses the focused object with ok, as the
        // movie's navigation does: its button sends its transition at its next frame.
        std::string pressed;
        if (page->OnInputRelease(release)) {
            if (code == CXR_ZInputMng::kButtonOk) pressed = PressFocused(*page);
            // Without a focused object to take it, the button presses the object of its name
            // (the page's "PCBTN_BACK" for back) through the movie's navigation.
            if (pressed.empty()) pressed = PressNamed(*page, code);
        }
        m_aLog.push_back("pad " + step.target + " on " + page->GetName().c_str() +
                         (pressed.empty() ? std::string() : " pressing " + pressed));
        return;
    }
    case InputScriptStep::kWait:
        return;
    case InputScriptStep::kEnd:
        m_bEnded = true;
        m_aLog.push_back("end");
        return;
    case InputScriptStep::kLabel:
        if (!flow) {
            m_aLog.push_back("no flow for " + step.target);
            return;
        }
        flow->FireLabel(step.target.c_str());
        m_aLog.push_back("label " + step.target);
        return;
    case InputScriptStep::kKey: {
        const size_t colon = step.target.rfind(':');
        ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
        if (!input || colon == std::string::npos) {
            m_aLog.push_back("no input device for key " + step.target);
            return;
        }
        input->SetKey(std::string_view(step.target).substr(0, colon), step.target.compare(colon + 1, std::string::npos, "down") == 0);
        m_aLog.push_back("key " + step.target);
        return;
    }
    case InputScriptStep::kChoice: {
        const size_t colon = step.target.find(':');
        const std::string what = step.target.substr(0, colon);
        const std::string key = colon == std::string::npos ? std::string() : step.target.substr(colon + 1);
        m_aLog.push_back(m_choiceHandler ? m_choiceHandler(what, key) : "no choices for " + step.target);
        return;
    }
    }
}

} // namespace FrontEnd
