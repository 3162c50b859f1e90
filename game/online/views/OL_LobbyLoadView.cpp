/*
 * Polls the match maker on every update and turns its state into what the waiting player sees: the
 * clip, the text and the back button. OnShow greys the button and the clip's label enables it;
 * after that Update changes it as the match maker leaves and becomes idle. The two flags carry
 * what earlier updates saw.
 */
#include "game/online/views/OL_LobbyLoadView.h"

#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/widget/Label.h"
#include "libs/widget/Plugin.h"

namespace {

constexpr int32_t kLoadPageLeaving = 13;
constexpr int32_t kLoadPageLeft = 14;

} // namespace

OL_LobbyLoadView::OL_LobbyLoadView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_BaseView(movie, name, parent)
{
    SetWaitOnEntry(false);
}

OL_LobbyLoadView::~OL_LobbyLoadView() = default;

Widgets::Widget* OL_LobbyLoadView::BackButton() const { return GetNavButton(kNavBack); }

void OL_LobbyLoadView::SetInfo(const char* text)
{
    // A missing widget, or one that is no label, leaves the page's text as it was.
    if (auto* info = dynamic_cast<Widgets::Label*>(FindWidgetByPath("MOV_lobbyload/TXT_info")))
        info->SetTextById(text, 0);
}

void OL_LobbyLoadView::OnShow()
{
    OL_BaseView::OnShow();
    // Greyed until the page's movie is up.
    SetNavButtonState(kNavBack, CXR_ZOMultiStateObject::kDisabled);
    const ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    if (manager && manager->GetLobbyRoute() == kRouteCreated) {
        SetNavButtonText(kNavBack, "CANCEL", 0);
        SetInfo("OL_LOBBY_LOAD_HOST");
    }
}

int32_t OL_LobbyLoadView::OnFrameLabel(const char* label)
{
    const int32_t result = OL_BaseView::OnFrameLabel(label);
    if (label && PlixName::EqualNoCase(label, "FRM_active"))
        SetNavButtonState(kNavBack, CXR_ZOMultiStateObject::kDefault);
    return result;
}

void OL_LobbyLoadView::Update(float dt)
{
    OL_BaseView::Update(dt);
    const ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    const NET::INetMatchMaker* maker = manager ? manager->GetMatchMaker() : nullptr;
    // Without a manager or a match maker the state reads 0, the same as idle.
    const int32_t state = maker ? maker->GetState() : 0;
    // The flag stays set, so the clip is kept hidden on later updates whatever the state becomes.
    if (state == kLoadPageLeft) m_bHideMovie = true;
    if (m_bHideMovie)
        if (Widgets::Widget* clip = FindWidget(kClip)) clip->SetVisible(false);
    if (state == kLoadPageLeaving) {
        if (!m_bPleaseWait) {
            m_bPleaseWait = true;
            SetInfo("OL_PLEASE_WAIT");
            SetNavButtonState(kNavBack, CXR_ZOMultiStateObject::kHidden);
        }
    } else if (m_bPleaseWait && state == 0) {
        // The flag in the condition matters: the state is also 0 before any leaving, and without
        // it the first idle update would enable the button that OnShow greyed, ahead of
        // "FRM_active".
        SetNavButtonState(kNavBack, CXR_ZOMultiStateObject::kDefault);
    }
}
