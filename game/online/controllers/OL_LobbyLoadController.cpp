/*
 * Waits for the match's session to appear and then moves the player into the lobby, or backs out
 * when the player gives up or a search finds nothing. Cancelling only starts the retreat and sets
 * m_bLeaving; Update polls the manager and fires the return label once the match maker has come to
 * rest. Notifications come from the one manager being followed, and that registration is undone
 * when the manager changes and at destruction.
 */
#include "game/online/controllers/OL_LobbyLoadController.h"

#include <string_view>

#include "libs/network/match/INetMatchMaker.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace {

// The manager's event that is never an error's.
constexpr int32_t kLoadEventNeverAnError = 40;
// The match maker's idle state and the state it rests in after leaving.
constexpr int32_t kLoadMakerIdle = 0;
constexpr int32_t kLoadMakerLeft = 14;

} // namespace

OL_LobbyLoadController::OL_LobbyLoadController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* labelTarget, CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    SetDropPageLink(true);
    Follow(ONLINE::CXR_OnlineManager::GetInstance());
}

OL_LobbyLoadController::~OL_LobbyLoadController() { Follow(nullptr); }

// Keeps at most one registration: the old manager is dropped before the new one is tried, and
// m_pFollowed stays null when AddObserver refuses, so RemoveObserver is only called for a
// registration that succeeded. Null just stops following.
void OL_LobbyLoadController::Follow(ONLINE::OnlineManagerBase* manager)
{
    if (m_pFollowed) m_pFollowed->RemoveObserver(this);
    m_pFollowed = nullptr;
    if (manager && manager->AddObserver(this)) m_pFollowed = manager;
}

void OL_LobbyLoadController::SetManager(ONLINE::OnlineManagerBase* manager)
{
    m_pManager = manager;
    Follow(manager);
}

ONLINE::OnlineManagerBase* OL_LobbyLoadController::Manager() const
{
    return m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
}

// Codes without a case of their own, such as 0, 3 or 4, lead to the main page.
const char* OL_LobbyLoadController::ReturnLabel(int32_t lobbyRoute)
{
    switch (lobbyRoute) {
    case 1: return "GOTO_SEARCH";
    case 2: return "GOTO_CREATE";
    case 5: return "GOTO_FRIENDS";
    default: return "GOTO_MAIN";
    }
}

void OL_LobbyLoadController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (!name) return;
    const std::string_view event(name);
    if (event == "GO_BACK") Cancel();
    else if (event == "MATCH_NOT_FOUND") m_bLeaving = true;
}

void OL_LobbyLoadController::Cancel()
{
    ONLINE::OnlineManagerBase* manager = Manager();
    // A session means there is a match to leave; without one, only the pending quick match and
    // search are called off.
    if (ONLINE::OnlineSessionBase* session = manager ? manager->GetSession() : nullptr) {
        session->LeaveSession();
    } else if (manager) {
        manager->CancelQuickMatch();
        if (NET::INetMatchMaker* maker = manager->GetMatchMaker()) maker->CancelSearch();
    }
    m_bLeaving = true;
}

void OL_LobbyLoadController::Update(float)
{
    ONLINE::OnlineManagerBase* manager = Manager();
    if (!manager) return;
    if (m_bLeaving) {
        const NET::INetMatchMaker* maker = manager->GetMatchMaker();
        // No match maker counts as idle, so its absence does not hold the return up.
        const int32_t state = maker ? maker->GetState() : kLoadMakerIdle;
        if (state != kLoadMakerIdle && state != kLoadMakerLeft) return;
        // Cleared before the label is fired, so the next update does not return a second time.
        m_bLeaving = false;
        FireLabel(ReturnLabel(manager->GetLobbyRoute()));
        return;
    }
    if (!m_bLobbyFired && manager->GetSession()) {
        // The session is still there on later updates; the flag keeps them from firing the label
        // again.
        m_bLobbyFired = true;
        FireLabel(kInLobbyLabel);
    }
}

void OL_LobbyLoadController::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    ONLINE::OnlineManagerBase* manager = Manager();
    if (!manager || source != static_cast<IObject*>(manager) || manager->HasError()) return;
    if (event == kLoadEventNeverAnError) return;
    if (event == kEventSearchEnded && argument == kNothingFound) FireLabel("MATCH_NOT_FOUND");
}
