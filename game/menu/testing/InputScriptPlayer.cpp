// Plays a script of player inputs on the open pages and a menu flow.
#include "game/menu/testing/InputScriptPlayer.h"

#include "fsm/FlowLabelLog.h"
#include "fsm/LayerManager.h"
#include "fsm/MenuFSM.h"
#include "fsm/State.h"
#include "fsm/ViewLayer.h"
#include "game/dialogs/DialogManager.h"
#include "game/menu/views/PictureGalleryView.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/widget/DialogSlot.h"
#include "libs/widget/Plugin.h"
#include "libs/widget/View.h"
#include "platform/engine/InputManager.h"
#include "platform/engine/InvitationSource.h"
#include "platform/engine/SignInSource.h"
#include "platform/engine/LocalFiles.h"
#include "platform/engine/Threads.h"

namespace FrontEnd {

Widgets::View* InputScriptPlayer::FindPageWith(const char* widget)
{
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = Layers::kLayerCount - 1; position >= 0; --position)
        if (Layers::ViewLayer* layer = layers->GetCurrent().Get(position))
            if (Widgets::View* page = layer->GetPage()) {
                if (page->FindWidget(widget)) return page;
                // A page's plug-ins' widgets too: the nav bar's buttons are its plug-in's.
                for (size_t i = 0; i < page->GetPluginCount(); ++i)
                    if (Widgets::Plugin* plugin = page->GetPlugin(i); plugin && plugin->FindChildByName(widget))
                        return page;
            }
    return nullptr;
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

void InputScriptPlayer::AddViewMovies(const Widgets::View& view, std::vector<CXR_ZFlashFile*>& movies)
{
    if (CXR_ZFlashFile* movie = view.GetMovie()) movies.push_back(movie);
    // A page's own views (the lobby's players over its menu bar) have their own movies and
    // their own navigation.
    for (size_t i = 0; i < view.GetChildViewCount(); ++i)
        if (const Widgets::View* child = view.GetChildView(i)) AddViewMovies(*child, movies);
}

bool InputScriptPlayer::PressByName(CXR_ZNavigationMng& navigation, const std::string& name)
{
    for (int32_t code = 0; code < kNamedButtonCodes; ++code) {
        const char* pressed = navigation.GetButtonObjectName(code);
        if (!pressed || !PlixName::EqualNoCase(pressed, name.c_str())) continue;
        if (!navigation.PressButtonOf(code, true)) continue;
        navigation.PressButtonOf(code, false);
        return true;
    }
    return false;
}

std::string InputScriptPlayer::ConfirmButton(const std::string& name)
{
    // The shown dialogs first (they are over the pages), then the pages from the top layer.
    std::vector<CXR_ZFlashFile*> movies;
    if (DialogManager* dialogs = DialogManager::GetInstance()) movies = dialogs->GetShownMovies();
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    for (int32_t position = Layers::kLayerCount - 1; position >= 0; --position) {
        Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
        Widgets::View* page = layer ? layer->GetPage() : nullptr;
        if (page) AddViewMovies(*page, movies);
    }
    // A name may stand on several buttons (the two panels of a dialog): the first that can
    // be pressed is; otherwise the first one's refusal is told.
    std::string refused;
    for (CXR_ZFlashFile* movie : movies) {
        CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
        if (!navigation) continue;
        for (CXR_ZNavigationObj* object = navigation->GetFirstObject(); object; object = object->GetNextNavigation()) {
            if (!PlixName::EqualNoCase(object->GetInstanceName(), name.c_str())) continue;
            if (!object->IsEffectivelyVisible()) {
                if (refused.empty()) refused = name + " not shown";
                continue;
            }
            if (!navigation->IsEnabled() || navigation->IsSuspended()) {
                if (refused.empty()) refused = name + " not focusable";
                continue;
            }
            if (!object->IsNavigable()) {
                // A button never focused that a pad button presses by its name (a page's
                // confirm and back, shown on the nav bar): pressed as that pad button does.
                if (PressByName(*navigation, name)) return "";
                if (refused.empty()) refused = name + " not focusable";
                continue;
            }
            navigation->SetFocus(object);
            // A focus lock keeps the focus where it is: the button cannot take it.
            if (navigation->GetFocusObject() != object) {
                if (refused.empty()) refused = name + " not focusable";
                continue;
            }
            // Pressed and let go: the button reports its click at its next frame.
            object->ChangeState(CXR_ZNavigationObj::kPressed);
            object->ChangeState(CXR_ZNavigationObj::kFocused);
            return "";
        }
    }
    return refused.empty() ? "no " + name : refused;
}

void InputScriptPlayer::SetSteps(std::vector<InputScriptStep> steps)
{
    m_aSteps = std::move(steps);
    m_iBegin = 0;
    m_iBeginFrame = 0;
    m_iWaiting = SIZE_MAX;
    m_bEnded = false;
    m_bGivenUp = false;
}

void InputScriptPlayer::GiveUp()
{
    const InputScriptStep* wait = GetUnmetWait();
    if (m_bEnded || !wait) return;
    m_bEnded = true;
    m_bGivenUp = true;
    m_aLog.push_back("gave up waiting for " + WaitedName(wait->target));
}

const InputScriptStep* InputScriptPlayer::GetUnmetWait() const
{
    for (size_t index = m_iBegin; index < m_aSteps.size(); ++index)
        if (m_aSteps[index].kind == InputScriptStep::kWait) return &m_aSteps[index];
    return nullptr;
}

bool InputScriptPlayer::IsDialogReached(std::string_view dialog)
{
    // Shown, not answered yet, and past its entry ("FRM_NAV_EN" starts its clock): a press
    // told before would reach the page beneath it.
    DialogManager* dialogs = DialogManager::GetInstance();
    const PlixMovieSlot* slot = dialogs ? dialogs->FindShownDialog(ZUN::CObjectId(dialog)) : nullptr;
    const Widgets::DialogViewBase* view = slot ? DialogSlot::GetDialogView(*slot) : nullptr;
    return view && !view->HasResponded() && view->GetElapsedMilliseconds() > 0;
}

namespace {
InputScriptPlayer::CarDistanceSource g_carDistance = nullptr;
}

void InputScriptPlayer::SetCarDistanceSource(CarDistanceSource source) { g_carDistance = source; }

namespace {
InputScriptPlayer::CarAirborneSource g_carAirborne = nullptr;
// The race's clock adds its steps in floats: a time in the air met within this of the one
// waited for is met (far below a step).
constexpr float kCarAirborneSlackSeconds = 1e-4f;
} // namespace

void InputScriptPlayer::SetCarAirborneSource(CarAirborneSource source) { g_carAirborne = source; }

namespace {
InputScriptPlayer::OnlineBusySource g_onlineBusy = nullptr;
// Since when (the game's clock) the online service has been idle, as the wait looks; unset
// while it is not.
bool g_onlineIdle = false;
uint32_t g_onlineIdleSince = 0;
InputScriptPlayer::SavesBusySource g_savesBusy = nullptr;
InputScriptPlayer::OnlinePlayersSource g_onlinePlayers = nullptr;

// The whole number after `prefix` in a wait's name (the parser took only digits there).
int32_t CountAfter(std::string_view name, std::string_view prefix)
{
    int32_t count = 0;
    for (char c : name.substr(prefix.size())) count = count * 10 + (c - '0');
    return count;
}
} // namespace

void InputScriptPlayer::SetOnlinePlayersSource(OnlinePlayersSource source) { g_onlinePlayers = source; }

void InputScriptPlayer::SetOnlineBusySource(OnlineBusySource source)
{
    g_onlineBusy = source;
    g_onlineIdle = false;
}


void InputScriptPlayer::SetSavesBusySource(SavesBusySource source) { g_savesBusy = source; }

bool InputScriptPlayer::IsReached(const std::string& name, const MenuFSM* flow)
{
    if (name == kOnlineIdleWait) {
        // No source: no online layer, so nothing is ever asked of it.
        const bool busy = g_onlineBusy && g_onlineBusy();
        const uint32_t now = ZUN::GetTickCount();
        if (busy || !g_onlineIdle) {
            g_onlineIdle = !busy;
            g_onlineIdleSince = now;
            return false;
        }
        if (now - g_onlineIdleSince < kOnlineIdleMilliseconds) return false;
        g_onlineIdle = false;
        return true;
    }
    if (std::string_view(name).starts_with(kOnlinePlayersWaitPrefix) ||
        std::string_view(name).starts_with(kOnlineReadyWaitPrefix)) {
        int32_t listed = 0, ready = 0;
        if (!g_onlinePlayers || !g_onlinePlayers(listed, ready)) return false;
        if (std::string_view(name).starts_with(kOnlinePlayersWaitPrefix))
            return listed == CountAfter(name, kOnlinePlayersWaitPrefix);
        const int32_t wanted = CountAfter(name, kOnlineReadyWaitPrefix);
        return listed == wanted && ready == wanted;
    }
    if (float seconds = 0.0f; InputScript::ParseAirborneSeconds(name, seconds)) {
        const float inAir = g_carAirborne ? g_carAirborne() : -1.0f;
        return inAir >= 0.0f && inAir + kCarAirborneSlackSeconds >= seconds;
    }
    if (std::string_view(name).starts_with(kCarWaitPrefix)) {
        float metres = 0.0f;
        for (char c : std::string_view(name).substr(std::string_view(kCarWaitPrefix).size()))
            metres = metres * 10.0f + float(c - '0');
        const float run = g_carDistance ? g_carDistance() : -1.0f;
        return run >= 0.0f && run >= metres;
    }
    if (name == kSavesIdleWait) return g_savesBusy && !g_savesBusy();
    if (std::string_view(name).starts_with(kFileWaitPrefix)) {
        const std::string path = name.substr(std::string_view(kFileWaitPrefix).size());
        return !path.empty() && ZUN::LocalPathExists(path);
    }
    if (std::string_view(name).starts_with(kDialogWaitPrefix))
        return IsDialogReached(std::string_view(name).substr(std::string_view(kDialogWaitPrefix).size()));
    const State* state = flow ? flow->GetCurrentState() : nullptr;
    if (!state || state->GetPhase() != State::kPhaseRunning) return false;
    // A state that takes no input (a save or a load running) would lose a press told now.
    if (!state->TakesInput()) return false;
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
        // An answered dialog still leaving has the input: a press told now would reach it.
        const CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
        if (CXR_ZFlashFile* focus = player ? player->GetFocusMovie() : nullptr; focus && focus != movie) {
            bool asking = false;
            if (const DialogManager* dialogs = DialogManager::GetInstance()) asking = dialogs->IsShownDialogMovie(focus);
            bool onPage = false;
            for (int32_t position = 0; position < Layers::kLayerCount && !onPage; ++position) {
                const Layers::ViewLayer* layer = layers->GetCurrent().Get(position);
                const Widgets::View* other = layer ? layer->GetPage() : nullptr;
                onPage = other && other->GetMovie() == focus;
            }
            if (!asking && !onPage) return false;
        }
        CXR_ZNavigationMng* navigation = movie ? movie->GetNavigationMng() : nullptr;
        if (navigation && navigation->IsEnabled() && navigation->IsSuspended()) return false;
        // The picture gallery locks its input while its photos are listed or loaded (on the
        // content browser's thread): a press told then is dropped, as a person's would be.
        if (page->GetTypeDescriptor() == &PictureGalleryView::kType && static_cast<PictureGalleryView*>(page)->IsInputLocked())
            return false;
    }
    return true;
}

std::string InputScriptPlayer::WaitedName(const std::string& target)
{
    const std::string_view maybe = kMaybeWaitPrefix;
    return std::string_view(target).starts_with(maybe) ? target.substr(maybe.size()) : target;
}

size_t InputScriptPlayer::MetWait(size_t waiting, const MenuFSM* flow) const
{
    const std::string& target = m_aSteps[waiting].target;
    if (std::string_view(target).starts_with(kSecondsWaitPrefix))
        return PerformanceClock::WallMicroseconds() - m_iWaitingSince >= uint64_t(m_aSteps[waiting].count) * 1000000u
                   ? waiting
                   : SIZE_MAX;
    if (IsReached(WaitedName(target), flow)) return waiting;
    if (!std::string_view(target).starts_with(kMaybeWaitPrefix)) return SIZE_MAX;
    // Not reached (yet): the next plain wait met first passes it over.
    size_t next = waiting + 1;
    while (next < m_aSteps.size() && m_aSteps[next].kind != InputScriptStep::kWait) ++next;
    if (next == m_aSteps.size() || std::string_view(m_aSteps[next].target).starts_with(kMaybeWaitPrefix))
        return SIZE_MAX;
    return IsReached(m_aSteps[next].target, flow) ? next : SIZE_MAX;
}

void InputScriptPlayer::ReleaseHeld(int32_t frame)
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    for (size_t index = 0; index < m_aHeld.size();) {
        const HeldControl& held = m_aHeld[index];
        if (held.frame > frame) {
            ++index;
            continue;
        }
        if (input) {
            if (held.kind == ZUN::CInputManager::BoundControl::kKey)
                input->SetKey(held.name, false);
            else if (held.kind == ZUN::CInputManager::BoundControl::kButton)
                input->SetButton(held.device, held.name, false);
            else
                input->SetAxis(held.device, held.name, 0.0f);
        }
        m_aHeld.erase(m_aHeld.begin() + ptrdiff_t(index));
    }
}

void InputScriptPlayer::PressPad(const InputScriptStep& step, int32_t frame)
{
    ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
    if (!input) {
        m_aLog.push_back("no input device for pad " + step.target);
        return;
    }
    // A pad a script uses is plugged in, as a person's would be.
    if (step.device < ZUN::CInputManager::kPadCount && !input->IsDeviceConnected(ZUN::kInputDevicePad, step.device))
        input->SetPadConnected(step.device, true);
    ZUN::CInputManager::BoundControl control;
    if (!input->FindBoundControl(CXR_ZInputMng::kActionMapName, CXR_ZInputMng::GetCodeHash(step.code), step.device,
                                 control)) {
        m_aLog.push_back("no binding for pad " + step.target);
        return;
    }
    if (control.kind == ZUN::CInputManager::BoundControl::kKey)
        input->SetKey(control.name, true);
    else if (control.kind == ZUN::CInputManager::BoundControl::kButton)
        input->SetButton(step.device, control.name, true);
    else
        input->SetAxis(step.device, control.name, float(control.sign));
    m_aHeld.push_back({frame + m_iHold, step.device, int32_t(control.kind), control.name, control.sign});
    m_aLog.push_back("pad " + step.target);
}

void InputScriptPlayer::RunFrame(int32_t frame, MenuFSM* flow)
{
    // What the presses before held down is let go at its frame, whatever else this frame does.
    ReleaseHeld(frame);
    if (m_bEnded) return;
    if (m_iWaiting != SIZE_MAX) {
        const size_t met = MetWait(m_iWaiting, flow);
        if (met == SIZE_MAX) return;
        m_aLog.push_back("at " + WaitedName(m_aSteps[met].target));
        m_iBegin = met + 1;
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
            RunStep(step, flow, frame);
        else if (step.frame > since)
            later = true;
    }
    // The next wait is looked at from the frame after the last step before it ran (that
    // step's input has not moved the flow yet), and not before its own frame.
    if (end < m_aSteps.size() && m_aSteps[end].frame > since + 1) later = true;
    if (!later && !m_bEnded && end < m_aSteps.size()) {
        m_iWaiting = end;
        m_iWaitingSince = PerformanceClock::WallMicroseconds();
    }
}

void InputScriptPlayer::RunStep(const InputScriptStep& step, MenuFSM* flow, int32_t frame)
{
    switch (step.kind) {
    case InputScriptStep::kConfirm: {
        const std::string refused = ConfirmButton(step.target);
        m_aLog.push_back(refused.empty() ? "confirm " + step.target : refused);
        return;
    }
    case InputScriptStep::kPageEvent: {
        const size_t colon = step.target.find(':');
        const std::string widget = step.target.substr(0, colon);
        std::string event = colon == std::string::npos ? std::string() : step.target.substr(colon + 1);
        if (step.down) event = event.substr(0, event.find('='));
        Widgets::View* page = FindPageWith(widget.c_str());
        if (!page || event.empty()) {
            m_aLog.push_back("no " + step.target);
            return;
        }
        page->SendEventToController(event.c_str(),
                                    step.down ? ZUN::GVariant::FromInt(step.count) : Widgets::View::ValuelessVariant());
        m_aLog.push_back("event " + event + (step.down ? "=" + std::to_string(step.count) : std::string()));
        return;
    }
    case InputScriptStep::kPadButton:
        PressPad(step, frame);
        return;
    case InputScriptStep::kHold:
        m_iHold = step.count;
        m_aLog.push_back("hold " + step.target);
        return;
    case InputScriptStep::kAxis: {
        ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
        if (!input) {
            m_aLog.push_back("no input device for axis " + step.target);
            return;
        }
        if (!input->IsDeviceConnected(ZUN::kInputDevicePad, step.device)) input->SetPadConnected(step.device, true);
        input->SetAxis(step.device, step.name, step.value);
        m_aLog.push_back("axis " + step.target);
        return;
    }
    case InputScriptStep::kWheel: {
        ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
        if (!input) {
            m_aLog.push_back("no input device for wheel " + step.target);
            return;
        }
        // As a real wheel arrives: at rest (steering centred, pedals up) and a wheel of its
        // name, then plugged in; the device listeners hear it once (a pad already in the
        // slot becomes the wheel).
        for (const char* axis : {"LX", "RT", "LT"}) input->SetAxis(step.device, axis, 0.0f);
        input->SetPadWheel(step.device, true, step.name);
        input->SetPadConnected(step.device, true);
        m_aLog.push_back("wheel " + step.target);
        return;
    }
    case InputScriptStep::kInvite:
        // As the platform's overlay hands over an invitation the player accepted there; the
        // desktop's one local player is player 0. A friend the platform knows comes with his
        // account's profile id, which the game's look-up of his match goes by.
        m_aLog.push_back("invite " + step.name +
                         (ZUN::InvitationSource::Get().Post(step.name, 0, ZUN::InvitationSource::FriendProfileId(step.name))
                              ? ""
                              : " refused"));
        return;
    case InputScriptStep::kSignIn:
        // As the platform's account layer reports a player who switched accounts.
        m_aLog.push_back("signin " + step.target + (ZUN::SignInSource::Get().Post(step.device) ? "" : " refused"));
        return;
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
        {
            // The script's own labels are not the pages': they stay out of the flows' log.
            FlowLabelLog::Muted muted;
            flow->FireLabel(step.target.c_str());
        }
        m_aLog.push_back("label " + step.target);
        return;
    case InputScriptStep::kKey: {
        ZUN::CInputManager* input = ZUN::CInputManager::GetCurrent();
        if (!input) {
            m_aLog.push_back("no input device for key " + step.target);
            return;
        }
        input->SetKey(step.name, step.down);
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
