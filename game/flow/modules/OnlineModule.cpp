/*
 * Gives the menu flow one access point to the online manager, its current session and the online
 * mode's controller. Match settings go to the session when there is one and otherwise to the
 * manager's match options, from which the online state can be restarted. Most calls tolerate a
 * missing manager, session or controller by doing nothing or returning null, false or 0.
 */
#include "game/flow/modules/OnlineModule.h"

#include "game/flow/modules/IOnlineModeHost.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ONLINE::MatchData* OnlineModule::GetMatchSettings() { return m_pManager ? &m_pManager->GetMatchOptions() : nullptr; }

bool OnlineModule::SetMatchSetting(std::string_view name, const ZUN::GVariant& value, int32_t flags)
{
    if (!m_pManager) return false;
    // With a session, its answer is final: the manager's match options are not written here and no
    // restart follows, even for "track".
    if (ONLINE::OnlineSessionBase* session = m_pManager->GetSession())
        return session->SetMatchAttribute(name, value, flags != 0);
    if (!m_pManager->GetMatchOptions().SetParameter(name, value)) return false;
    // Only a changed track restarts; other parameters are just stored in the match options.
    if (name == "track") RestartOnline();
    return true;
}

void OnlineModule::StartOnline(const ONLINE::MatchData& match)
{
    if (!m_pManager) return;
    // The match is handed over before the state changes, so that it is already in place when state
    // 2 is entered.
    m_pManager->SetHostedMatch(match);
    m_pManager->SetState(2);
}

void OnlineModule::RestartOnline()
{
    if (m_pManager) StartOnline(m_pManager->GetMatchOptions());
}

int32_t OnlineModule::SendPlayerCar(const ZUN::CObjectId& driverId, const ZUN::CObjectId& rosterId)
{
    return SendPlayerCar(m_pManager ? m_pManager->GetSession() : nullptr, driverId, rosterId);
}

int32_t OnlineModule::SendPlayerCar(ONLINE::OnlineSessionBase* session, const ZUN::CObjectId& driverId,
                                    const ZUN::CObjectId& rosterId)
{
    // Returns 0 if the player is not listed, a record or vehicle is not found, or the session
    // refuses the update; 1 means it was accepted.
    if (!session || !session->IsLocalPlayerListed()) return 0;
    const ONLINE::PlayerData* local = session->GetLocalPlayerRecord();
    const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(rosterId, driverId);
    if (!local || !vehicle) return 0;
    // Edits a copy, so the session's own record changes only through UpdateLocalPlayerData. The
    // slots take the driver's id and the id of the vehicle found for the roster entry, not the
    // roster id itself.
    ONLINE::PlayerData record = *local;
    record.m_aChoiceIds[0] = driverId.Get64();
    record.m_aChoiceIds[1] = vehicle->GetId().Get64();
    return session->UpdateLocalPlayerData(record) ? 1 : 0;
}

// Keeps the low 8 bits only: mode 104 comes back whole, but 260 would read as 4.
uint8_t OnlineModule::GetOnlineConfigByte() const { return uint8_t(DB::GetOnlineConfig().m_iOnlineMode); }

void OnlineModule::SetOnlineConfigByte(uint8_t value) { DB::GetOnlineConfig().m_iOnlineMode = value; }

bool OnlineModule::IsHost() const
{
    const ONLINE::OnlineSessionBase* session = m_pManager ? m_pManager->GetSession() : nullptr;
    return session && session->IsHost();
}

bool OnlineModule::IsControllerReady() const { return m_pController && m_pController->AreMenusReady(); }

ONLINE::UnfinishedRaceRecords* OnlineModule::GetUnfinishedRaceRecords()
{
    return m_pController ? &m_pController->GetUnfinishedRaceRecords() : nullptr;
}

void OnlineModule::Leave()
{
    if (m_pController) m_pController->OnMenusBusy();
}

void OnlineModule::Rejoin()
{
    if (m_pController) m_pController->OnMenusReady();
}

void OnlineModule::PreloadCar()
{
    if (m_pController) m_pController->PreloadLocalCar();
}

int32_t OnlineModule::GetSessionState() const
{
    const ONLINE::OnlineSessionBase* session = m_pManager ? m_pManager->GetSession() : nullptr;
    // 0 is also the answer when there is no manager or no session.
    return session ? session->GetMatchMakerState() : 0;
}

// Stores the lookup's result as the current choice and returns the same pointer, replacing any
// earlier choice; the rally and category versions do likewise.
const DB::Track* OnlineModule::SelectTrack(uint32_t fold) { return m_pTrack = DB::FindTrackByHash32(fold, true); }

const DB::Rally* OnlineModule::SelectRally(uint32_t fold) { return m_pRally = DB::FindRallyByHash32(fold, false); }

const DB::Category* OnlineModule::SelectCategory(uint32_t fold)
{
    return m_pCategory = DB::FindCategoryByHash32(fold, true);
}
