#include "game/flow/modules/OnlineModule.h"

#include "game/flow/OnlineMacroController.h"
#include "libs/db/Queries.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"

bool OnlineModule::IsHost() const
{
    const ONLINE::OnlineSessionBase* session = m_pManager ? m_pManager->GetSession() : nullptr;
    return session && session->IsHost();
}

bool OnlineModule::IsControllerReady() const { return m_pController && m_pController->AreMenusReady(); }

void OnlineModule::Leave()
{
    if (m_pController) m_pController->OnMenusBusy();
}

void OnlineModule::Rejoin()
{
    if (m_pController) m_pController->OnMenusReady();
}

int32_t OnlineModule::GetSessionState() const
{
    const ONLINE::OnlineSessionBase* session = m_pManager ? m_pManager->GetSession() : nullptr;
    return session ? session->GetMatchMakerState() : 0;
}

const DB::Track* OnlineModule::SelectTrack(uint32_t fold) { return m_pTrack = DB::FindTrackByHash32(fold, true); }

const DB::Rally* OnlineModule::SelectRally(uint32_t fold) { return m_pRally = DB::FindRallyByHash32(fold, false); }

const DB::Category* OnlineModule::SelectCategory(uint32_t fold)
{
    return m_pCategory = DB::FindCategoryByHash32(fold, true);
}
