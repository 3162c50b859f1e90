/*
 * Splits input and actions between the bar and the lobby view among its children. Presses,
 * releases and transitions look the lobby up through FindLobbyView when they need it, so no
 * pointer to it is kept; when it is not there, they go on to the base classes.
 */
#include "game/online/views/OL_LobbyStaticMenuBarView.h"

#include <string_view>

#include "game/online/views/CXR_ZVOLLobbyStd.h"
#include "game/online/widgets/ChatPlugin.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/TransitionMng.h"

OL_LobbyStaticMenuBarView::OL_LobbyStaticMenuBarView(CXR_ZFlashFile* movie, const ZUN::TString& name,
                                                     Widgets::View* parent)
    : Widgets::StaticMenuBarView(movie, name, parent)
{
}

OL_LobbyStaticMenuBarView::~OL_LobbyStaticMenuBarView() = default;

CXR_ZVOLLobbyStd* OL_LobbyStaticMenuBarView::FindLobbyView() const
{
    // Names are compared as ids among the direct children. The first match decides, and gives null
    // if it is another kind of view.
    const ZUN::CObjectId wanted(kLobbyView);
    for (size_t i = 0; i < GetChildViewCount(); ++i)
        if (Widgets::View* child = GetChildView(i); child && ZUN::CObjectId(child->GetName()) == wanted)
            return dynamic_cast<CXR_ZVOLLobbyStd*>(child);
    return nullptr;
}

bool OL_LobbyStaticMenuBarView::OnInputPress(const SInputMessage& message)
{
    // False is returned before the base sees the press; the release that follows goes to the chat
    // in OnInputRelease.
    if (message.code == CXR_ZInputMng::kButtonOk)
        if (CXR_ZVOLLobbyStd* lobby = FindLobbyView(); lobby && lobby->GetChat().IsInputActive()) return false;
    // Both scroll inputs still go on to the base afterwards.
    if (message.code == CXR_ZVOLLobbyStd::kInputSpeedUp || message.code == CXR_ZVOLLobbyStd::kInputSlowDown)
        if (CXR_ZVOLLobbyStd* lobby = FindLobbyView()) {
            if (message.code == CXR_ZVOLLobbyStd::kInputSpeedUp) lobby->SpeedUpScroll();
            else lobby->SlowDownScroll();
        }
    return Widgets::View::OnInputPress(message);
}

bool OL_LobbyStaticMenuBarView::OnInputRelease(const SInputMessage& message)
{
    if (message.code == CXR_ZInputMng::kButtonOk)
        if (CXR_ZVOLLobbyStd* lobby = FindLobbyView(); lobby && lobby->GetChat().IsInputActive())
            return lobby->GetChat().OnInputRelease(message);
    return Widgets::StaticMenuBarView::OnInputRelease(message);
}

int32_t OL_LobbyStaticMenuBarView::OnTransition(CXR_ZTransitionSlot& slot)
{
    // The bar runs first because its result decides: when it is not 0, "READY" goes on to the
    // lobby, whose result replaces the bar's, while a name starting with "BTN_" stays here.
    const int32_t result = Widgets::StaticMenuBarView::OnTransition(slot);
    // A pressed item queues its action as a transition of the bar's page: the lobby takes it.
    if (result != 0 && !std::string_view(slot.name).starts_with("BTN_"))
        if (CXR_ZVOLLobbyStd* lobby = FindLobbyView()) return lobby->OnTransition(slot);
    return result;
}
