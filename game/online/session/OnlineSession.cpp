// The game's session: game data, grid slots, the slot table, race information for
// spectators, the match log and paced sends.
#include "game/online/session/OnlineSession.h"

#include <algorithm>
#include <memory>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/online/OLPlayerStats.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/online/race/OLMessageOverprint.h"
#include "game/online/race/OLOverprint.h"
#include "game/online/race/OLOverprintHolder.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/SpecialIds.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SyncKickTask.h"

namespace ONLINE {

namespace {
// Room for message 81 (id, player, standing, flag, slot).
constexpr uint32_t kGameDataBytes = 24;
// Room for message 84 with every counter and the base row.
constexpr uint32_t kShortStatsBytes = 1024;
// Room for the welcome block's game data of a full match.
constexpr uint32_t kSlotTableBytes = 8 + MsgSlotTable::kMaxEntries * (SessionParticipantKey::kSize + 4);
// The overlay's message for a player who left (7 is one who joined).
constexpr int32_t kOverlayLeft = 8;
// Configured seconds above this are taken as this (a day), so that their milliseconds fit.
constexpr uint32_t kMaxConfiguredSeconds = 86400;
// Room for a spectator information message with all its entries in use: a participant key and
// three more bytes for each, and eight bytes beside them.
constexpr uint32_t kSpectatorInfoBytes = 8 + MsgSpectatorInfo::kMaxEntries * (SessionParticipantKey::kSize + 3);
} // namespace

// The configuration is applied first, then all grid slots are marked free and both helpers are
// bound. The helpers and their lookup hold this session's address, which works because the helpers
// are its members and end with it. Both are bound here, whatever the match type, so SelectHelper
// later only has to move a pointer.
CXR_OnlineSession::CXR_OnlineSession(OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher)
    : OnlineSessionBase(manager, dispatcher), m_SingleStage(dispatcher), m_MultiStage(dispatcher)
{
    ApplyConfiguration(DB::GetOnlineConfig().m_Values);
    std::fill(std::begin(m_abFreeGridSlots), std::end(m_abFreeGridSlots), true);
    m_aSlotTable.reserve(kGridSlots);
    m_aSendQueue.reserve(kSendQueueRoom);
    m_aSendScratch.reserve(kGridSlots);
    const SessionHelperBase::GameDataLookup lookup = [this](uint64_t id) -> const PlayerGameData* {
        return FindGameData(id);
    };
    for (SessionHelperBase* helper : {static_cast<SessionHelperBase*>(&m_SingleStage),
                                      static_cast<SessionHelperBase*>(&m_MultiStage)}) {
        helper->Bind(this);
        helper->SetGameDataLookup(lookup);
    }
    Listen(kMsgPlayerGameData, &CXR_OnlineSession::OnPlayerGameDataMessage);
    Listen(kMsgShortStats, &CXR_OnlineSession::OnShortStatsMessage);
    Listen(kMsgSpectatorInfo, &CXR_OnlineSession::OnSpectatorInfoMessage);
    Listen(kMsgSlotTable, &CXR_OnlineSession::OnSlotTableMessage);
    Listen(kMsgLogChat, &CXR_OnlineSession::OnLogEventMessage);
    // The online race's preparation attaches the match log's detector to the race it built.
    SetRaceCollisionListener(&m_EventDetector);
}

// The listener set in the constructor points at a member of this session, so it has to be cleared
// before that member is destroyed.
CXR_OnlineSession::~CXR_OnlineSession() { SetRaceCollisionListener(nullptr); }

// Gives null for a null session as well as for one of another class, since the cast yields null
// for both. The championship is the multi-stage helper's, whichever helper the match has selected.
GameData::OLChampionship* CXR_OnlineSession::ChampionshipOf(OnlineSessionBase* session)
{
    auto* own = dynamic_cast<CXR_OnlineSession*>(session);
    return own ? own->GetMultiStageHelper().GetChampionship() : nullptr;
}

void CXR_OnlineSession::ApplyConfiguration(const DB::OnlineConfigValues& values)
{
    // The limit is applied before the multiplication: 90000 configured seconds become 86400, and
    // 86400000 milliseconds fit in 32 bits.
    SetLobbyDuration(std::min(values.m_uiLobbyTimer, kMaxConfiguredSeconds) * 1000);
    // A kick round the configuration gives no time keeps the wait it had: with none at all
    // the host would drop every player at the round's first step.
    const uint32_t* kicks = values.m_aDisconnectionTimeouts;
    const auto seconds = [](uint32_t configured, int32_t kept) {
        return configured == 0 ? kept : int32_t(std::min(configured, kMaxConfiguredSeconds));
    };
    SetSyncKickTimeouts(seconds(kicks[0], GetGoToRaceTimeout()), seconds(kicks[1], GetGoToLobbyTimeout()));
    const ZUN::CGrowableArray<int32_t>& thresholds = values.m_aRTTQualityThresholds;
    // The first element's address may only be taken when the array holds something; an empty list
    // leaves the current thresholds in place.
    if (thresholds.Count() > 0) SetConnectionThresholds(&thresholds[0], uint32_t(thresholds.Count()));
}

// False when the track or the choices are missing, or when no ideal settings are found for the
// track's preset; otherwise the answer is that of SetPreset.
bool CXR_OnlineSession::ApplyIdealSetup(const DB::Track* track, IPlayerChoices* choices)
{
    const DB::IIdealSettings* ideal = track && choices ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr;
    if (!ideal) return false;
    return choices->SetPreset(GameData::DynamicPreset(*ideal));
}

// Gives the manager a factory for this class, so that the online library can make the game's
// session while knowing only its base class.
void CXR_OnlineSession::RegisterWithManager()
{
    CXR_OnlineManager::SetSessionFactory([](OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher) {
        return std::unique_ptr<OnlineSessionBase>(std::make_unique<CXR_OnlineSession>(manager, dispatcher));
    });
}

// Game data.

PlayerGameData* CXR_OnlineSession::FindGameData(uint64_t id)
{
    auto it = m_aGameData.find(id);
    return it == m_aGameData.end() ? nullptr : &it->second;
}

const PlayerGameData* CXR_OnlineSession::FindGameData(uint64_t id) const
{
    auto it = m_aGameData.find(id);
    return it == m_aGameData.end() ? nullptr : &it->second;
}

// Makes the entry when there is none and stamps the id on it, so the call never fails but can grow
// the map. Use FindGameData where a player without data must be noticed or must not gain an entry.
PlayerGameData& CXR_OnlineSession::GetGameData(uint64_t id)
{
    auto [it, made] = m_aGameData.try_emplace(id);
    if (made) it->second.m_uiPlayerId = id;
    return it->second;
}

void CXR_OnlineSession::SendGameDataTo(const PlayerGameData& data, uint64_t to)
{
    NET::BitStream stream(kGameDataBytes);
    data.Write(stream, IsHost());
    SendToPlayerId(to, stream);
}

void CXR_OnlineSession::SendOwnGameData()
{
    NET::BitStream stream(kGameDataBytes);
    GetGameData(GetLocalPlayerId()).Write(stream, IsHost());
    SendToAll(stream);
}

void CXR_OnlineSession::SendOwnShortStats()
{
    NET::BitStream stream(kShortStatsBytes);
    GetGameData(GetLocalPlayerId()).m_ShortStats.Serialize(stream);
    SendToAll(stream);
}

void CXR_OnlineSession::SendOwnShortStatsTo(uint64_t to)
{
    NET::BitStream stream(kShortStatsBytes);
    GetGameData(GetLocalPlayerId()).m_ShortStats.Serialize(stream);
    SendToPlayerId(to, stream);
}

// Only the host hands out slots, and it takes the lowest free one: with 0 and 2 taken the player
// gets 1. Calling it again for a player who has a slot changes nothing. When the grid is full the
// player stays without one, at a negative slot.
void CXR_OnlineSession::AssignGridSlot(uint64_t id)
{
    if (!IsHost()) return;
    PlayerGameData& data = GetGameData(id);
    if (data.m_iGridSlot >= 0) return;
    for (int32_t slot = 0; slot < kGridSlots; ++slot) {
        if (!m_abFreeGridSlots[slot]) continue;
        m_abFreeGridSlots[slot] = false;
        data.m_iGridSlot = slot;
        return;
    }
}

// The slot is found through the player's game data, so this has to run before that data is erased.
// Setting it back to -1 lets AssignGridSlot serve the player again and makes a second release
// harmless.
void CXR_OnlineSession::ReleaseGridSlot(uint64_t id)
{
    if (!IsHost()) return;
    PlayerGameData* data = FindGameData(id);
    if (!data || data->m_iGridSlot < 0 || data->m_iGridSlot >= kGridSlots) return;
    m_abFreeGridSlots[data->m_iGridSlot] = true;
    data->m_iGridSlot = -1;
}

void CXR_OnlineSession::ResetStandingValues()
{
    std::vector<uint64_t> ids;
    GetPlayerIds(ids);
    for (uint64_t id : ids)
        if (PlayerGameData* data = FindGameData(id)) data->m_iStandingValue = 0;
}

// Sends the player one message for each game data entry other than his own. The helper is told
// afterwards, so whatever it sends in answer follows the game data.
void CXR_OnlineSession::SendPlayerGameDataTo(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    for (const auto& [id, data] : m_aGameData)
        if (id != player->GetId()) SendGameDataTo(data, player->GetId());
    if (m_pHelper) m_pHelper->OnGameDataSentTo(player);
}

namespace {
// The match's category as the menus read it: an unknown fold stands for the first category.
const DB::Category* MatchCategory(const MatchData& match)
{
    return DB::FindCategoryByHash32(uint32_t(match.GetInt("category")), false);
}
} // namespace

// Puts a driver and car of the official roster into the record, or two zeros when none is found.
// The category's hash is noted before anything can fail, so OnMatchDataChanged does not try again
// until the category differs from the one used here.
void CXR_OnlineSession::GiveDefaultCar(PlayerData& record)
{
    const DB::Category* category = MatchCategory(GetMatchData());
    m_aDefaultCarCategory[record.m_uiPlayerId] = category ? category->GetId().Hash32() : 0;
    record.m_aChoiceIds[0] = 0;
    record.m_aChoiceIds[1] = 0;
    const DB::Roster* roster = category ? DB::GetOfficialRoster(category->GetId()) : nullptr;
    if (!roster) return;
    ZUN::CObjectId driver;
    // Only the local player can have a preferred driver; for other players the driver stays empty
    // and the roster's first entry is used.
    if (m_fDriverChoice && record.m_uiPlayerId == GetLocalPlayerId()) driver = m_fDriverChoice(*category);
    const DB::Vehicle* car = driver.IsEmpty() ? nullptr : DB::GetRosterEntryVehicle(roster->GetId(), driver);
    // Reached without a preference and also when the preferred driver has no car in this roster,
    // as can happen when the category changes. The driver is replaced together with the car, so
    // that the two ids still belong together.
    if (!car && roster->GetCount(false) > 0) {
        driver = roster->GetAt(0).m_oDriver;
        car = DB::GetRosterEntryVehicle(roster->GetId(), driver);
    }
    if (!car) return;
    record.m_aChoiceIds[0] = driver.Get64();
    record.m_aChoiceIds[1] = car->GetId().Get64();
}

// Renews the default cars that were given for another category. A player noted with the hash of
// the old category gets a new car, while one already noted with the new hash is left alone, so
// repeated changes to other attributes cost nothing.
void CXR_OnlineSession::OnMatchDataChanged()
{
    const DB::Category* category = MatchCategory(GetMatchData());
    const uint32_t fold = category ? category->GetId().Hash32() : 0;
    // The ids are gathered first because the second loop erases from the map, which must not
    // happen while the first is walking it.
    std::vector<uint64_t> stale;
    for (const auto& [id, from] : m_aDefaultCarCategory)
        if (from != fold) stale.push_back(id);
    for (uint64_t id : stale) {
        PlayerData* record = FindPlayer(id);
        if (!record) {
            m_aDefaultCarCategory.erase(id);
            continue;
        }
        const uint64_t driver = record->m_aChoiceIds[0];
        const uint64_t car = record->m_aChoiceIds[1];
        GiveDefaultCar(*record);
        const bool changed = record->m_aChoiceIds[0] != driver || record->m_aChoiceIds[1] != car;
        // Each machine works out the defaults for the records it holds, but sends only its own
        // player's, and only when the ids really changed. Before the lobby is entered nothing is
        // sent.
        if (changed && id == GetLocalPlayerId() && m_bLobbyEntered) SendRecord(kMsgPlayerRecord, *record, nullptr);
    }
}

// The base class goes first because it makes the record that FindPlayer looks for. The default car
// is then set on that record, and the game data is reset beside it.
void CXR_OnlineSession::AddPlayerRecord(NET::CGS_NetPlayer* player)
{
    OnlineSessionBase::AddPlayerRecord(player);
    if (!player) return;
    if (PlayerData* record = FindPlayer(player->GetId())) GiveDefaultCar(*record);
    // A fresh record starts fresh game data; a host's slot stays with its player.
    PlayerGameData& data = GetGameData(player->GetId());
    // The slot is carried across the reset because m_abFreeGridSlots still marks it as taken.
    // Losing it here would leave a slot no player owns, and AssignGridSlot would then give this
    // player a second one.
    const int32_t slot = data.m_iGridSlot;
    data = PlayerGameData{};
    data.m_uiPlayerId = player->GetId();
    data.m_iGridSlot = slot;
    if (player->GetId() == GetLocalPlayerId() && m_pLocalStats) data.SetShortStats(*m_pLocalStats);
}

// Joining and leaving.

OLOverprint* CXR_OnlineSession::OverlayView() const
{
    // Any of the manager, the holder and the view may be absent, and the result is then null, so
    // callers test it before using the overlay.
    auto* manager = dynamic_cast<CXR_OnlineManager*>(GetManager());
    OLOverprintHolder* holder = manager ? manager->GetOverprintHolder() : nullptr;
    return holder ? holder->GetView() : nullptr;
}

void CXR_OnlineSession::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    AddPlayerLogLine(kLogJoinedText, player);
    // Only those who came after this machine are announced: the ones already there when it
    // joined are no news.
    const NET::CGS_NetPlayer* local = GetLocalPlayer();
    if (local && player->GetJoinOrder() > local->GetJoinOrder())
        if (OLOverprint* view = OverlayView())
            if (const PlayerData* record = FindPlayer(player->GetId()))
                view->AddMessage(OLMessageOverprint::kConnected, *record);
    // Once a helper is selected the join is its business; until then the session gives out the
    // slot itself, which does nothing on a client.
    if (m_pHelper)
        m_pHelper->OnPlayerJoined(player);
    else
        AssignGridSlot(player->GetId());
}

// The order matters. The helper hears of the departure while the player's game data and slot still
// exist, the slot is released while the data can still name it, and only then is the data erased.
// The overlay's message needs the player's record, which this method does not remove.
void CXR_OnlineSession::OnPlayerLeft(NET::CGS_NetPlayer* player)
{
    if (!player) return;
    const uint64_t id = player->GetId();
    AddPlayerLogLine(kLogDisconnectedText, player);
    if (m_pHelper) m_pHelper->OnPlayerLeft(player);
    m_aRaceInfo.erase({id, 0});
    ReleaseGridSlot(id);
    m_aGameData.erase(id);
    m_aDefaultCarCategory.erase(id);
    // A player may stand in the paced queue, so all his entries are taken out; otherwise Update
    // would go on to send to an id that has left.
    m_aSendQueue.erase(std::remove(m_aSendQueue.begin(), m_aSendQueue.end(), id), m_aSendQueue.end());
    if (OLOverprint* view = OverlayView())
        if (const PlayerData* record = FindPlayer(id)) view->AddMessage(kOverlayLeft, *record);
}

// The helper and the moments of the match.

void CXR_OnlineSession::SelectHelper()
{
    // The types from kTypeRally to kTypeSuperSpecial, both included, are run by the multi-stage
    // helper and the rest by the single-stage one. The match type must therefore be known before
    // this is called.
    const int32_t type = GetMatchData().m_iMatchType;
    if (type >= CHSessionHelper::kTypeRally && type <= CHSessionHelper::kTypeSuperSpecial)
        m_pHelper = &m_MultiStage;
    else
        m_pHelper = &m_SingleStage;
}

// SelectHelper has to come before the helper's calls, since m_pHelper may still be null here.
// Setting the statistics timer to 0 starts the delay that Update counts. The lobby is marked as
// entered last, so changes to the match data during these steps do not send the player's record.
void CXR_OnlineSession::OnLobbyEntered()
{
    DB::GetOnlineConfig().m_iOnlineMode = GetMatchData().m_iMatchType;
    AssignGridSlot(GetLocalPlayerId());
    PrepareLobbyVoting();
    SelectHelper();
    m_pHelper->OnMatchLobbyEntered();
    m_pHelper->ChooseNextStage();
    m_fLobbyStatsTimer = 0.0f;
    m_bLobbyEntered = true;
}

// Goes back to the lobby's sending pace and has the helper choose the next stage. The local
// statistics are copied into the game data before they are sent, so the other players get the
// figures as they are after the race. They go out at once, without the delay used on first
// entering the lobby.
void CXR_OnlineSession::OnReturnedToLobby()
{
    PrepareLobbyVoting();
    m_fPacingPeriod = kLobbyPeriod;
    if (m_pHelper) {
        m_pHelper->OnBackInLobby();
        m_pHelper->ChooseNextStage();
    }
    if (m_pLocalStats) GetGameData(GetLocalPlayerId()).SetShortStats(*m_pLocalStats);
    SendOwnShortStats();
}

// The host decides the voting and starts it, and is then finished here. A client only resets its
// voting and sets the overlay's timer, and does not even do that when its player is not listed or
// there is no overlay.
void CXR_OnlineSession::PrepareLobbyVoting()
{
    m_Voting.Reset();
    if (IsHost()) {
        m_Voting.DecideVoting();
        m_Voting.StartVote();
        return;
    }
    if (!IsLocalPlayerListed()) return;
    OLOverprint* view = OverlayView();
    if (!view) return;
    // The countdown is shown only to a player who will race, outside the race phase, with the
    // voting finished and no track left to choose. The time left is in milliseconds and is cut to
    // whole seconds: 45500 shows as 45.
    if (IsLocalNetSpectator() || GetPhase() == kPhaseRace || !m_Voting.IsFinished() || NeedsTrackChoice())
        view->SetTimerMode(0);
    else
        view->StartCountdown(3, int32_t(GetLobbyTimeLeft() / 1000));
}

void CXR_OnlineSession::OnVoteAnnounced()
{
    m_Voting.Begin(GetCurrentVoteKey());
}

void CXR_OnlineSession::OnSpectatorVoteAnnounced()
{
    m_Voting.Begin(GetCurrentVoteKey());
}

void CXR_OnlineSession::OnVoteResults()
{
    m_Voting.Advance();
}

void CXR_OnlineSession::OnRaceClosingNotice()
{
    if (GetMatchMakerState() == kMMInRace) Notify(kEventRaceClosing, 0);
}

void CXR_OnlineSession::ApplyResultsCountdown()
{
    if (OnlineManagerBase* manager = GetManager()) manager->SetState(0);
    // Stored in the file's order: "SpecialStage", "SpecialStageLong", "SSS", "Rally", ...
    enum { kSingleStage = 0, kSuperSpecial = 2, kSeries = 3 };
    const int32_t type = GetMatchData().m_iMatchType;
    // The super special is tested by itself because it is the upper end of the multi-stage types
    // but has its own timeout. The other types from kTypeRally upwards take index 3, and what
    // remains takes index 0.
    const int index = type == CHSessionHelper::kTypeSuperSpecial ? kSuperSpecial
                      : (type >= CHSessionHelper::kTypeRally && type < CHSessionHelper::kTypeSuperSpecial) ? kSeries
                                                                                                          : kSingleStage;
    const uint32_t seconds = DB::GetOnlineConfig().m_Values.m_aResultsTimeouts[index];
    // Zero keeps the countdown already set. The limit keeps a huge configured value from turning
    // negative in the conversion to int32_t.
    if (seconds > 0) m_iResultsCountdown = int32_t(std::min<uint32_t>(seconds, INT32_MAX));
}

void CXR_OnlineSession::OnMatchStarting()
{
    if (m_pHelper) m_pHelper->OnRaceStarting();
}

// Changes to the race's sending pace and allows race information to go out. HostUpdate also wants
// IsRaceStarted to be true, so the flag alone sends nothing.
void CXR_OnlineSession::OnRaceRunning()
{
    if (m_pHelper) m_pHelper->OnRaceStarted();
    m_fPacingPeriod = kRacePeriod;
    m_bRaceInfoSending = true;
}

void CXR_OnlineSession::OnMatchClosing()
{
    if (OLOverprint* view = OverlayView()) view->ClearMessages();
    m_aRaceInfo.clear();
    if (m_pHelper) m_pHelper->OnRaceFinished();
    m_fPacingPeriod = kLobbyPeriod;
    if (IsHost() && m_pHelper) {
        m_pHelper->ResetStageChoice();
        // One more race-information send, whatever the time since the last.
        HostUpdate(m_uiLastRaceInfoSend + 2 * kSpectatorInfoPeriodMs);
    }
}

void CXR_OnlineSession::OnSessionClosed()
{
    if (OLOverprint* view = OverlayView()) view->ClearMessages();
}

// Only closes the gate that HostUpdate tests; the next OnRaceRunning opens it again.
void CXR_OnlineSession::StopRaceInfo()
{
    m_bRaceInfoSending = false;
}

void CXR_OnlineSession::LeaveRace()
{
    StopRaceInfo();
    // A client's match maker ends its game as its race is left: the host ended his when his
    // race was over, and takes the match back to its lobby once everyone is back there.
    if (!IsHost()) ReportMatchEnd();
    if (m_pHelper) m_pHelper->OnRaceLeft();
}

// Race information for spectators.

bool CXR_OnlineSession::IsRaceStarted() const
{
    // A function set for this takes precedence over the current race, which is then not looked at.
    if (m_fRaceStarted) return m_fRaceStarted();
    // The race being run, once it has begun (the match's race phase only comes when its
    // lobby opens after the race).
    const auto* race = dynamic_cast<const CRaceOnline*>(CurrentRace.Get());
    return race && race->HasBegun();
}

void CXR_OnlineSession::HostUpdate(uint32_t netTime)
{
    if (!m_pHelper) return;
    // The difference is unsigned and so stays right when the clock wraps: a last send at
    // 4294967000 and a time of 2000 give 2296. More than a full period must have passed; exactly
    // one is not enough.
    if (!IsRaceStarted() || !m_bRaceInfoSending || netTime - m_uiLastRaceInfoSend <= kSpectatorInfoPeriodMs) return;
    // The time is noted before the send, so when the helper has nothing to tell, the next attempt
    // also waits a full period.
    m_uiLastRaceInfoSend = netTime;
    SendSpectatorInfo(netTime);
}

// Uses m_pHelper without a test, relying on the one in HostUpdate. The message is written once and
// the same stream goes to each spectator except the local player. When the helper has nothing to
// fill in, nothing is sent.
void CXR_OnlineSession::SendSpectatorInfo(uint32_t)
{
    MsgSpectatorInfo info;
    if (!m_pHelper->FillSpectatorInfo(info)) return;
    NET::BitStream stream(kSpectatorInfoBytes);
    info.Write(stream);
    GetNetPlayers(m_aSendScratch);
    for (NET::CGS_NetPlayer* p : m_aSendScratch)
        if (IsSpectator(p) && p->GetId() != GetLocalPlayerId()) SendTo(p, stream);
}

// The slot table.

void CXR_OnlineSession::OnRosterComplete()
{
    // The table is rebuilt before it is sent, so the others receive the order this machine has
    // just worked out.
    RebuildSlotTable();
    SendSlotTable();
}

// Lists the racers in the order the selected helper gives them, which is also the order
// GetRaceEntrants returns. Spectators are left out before the ordering. What exceeds the message's
// limit is dropped from the end, so the table always fits in one message.
void CXR_OnlineSession::RebuildSlotTable()
{
    m_aSlotTable.clear();
    if (!m_pHelper) SelectHelper();
    std::vector<NET::CGS_NetPlayer*> players;
    GetNetPlayers(players);
    std::vector<uint64_t> racers;
    for (NET::CGS_NetPlayer* p : players)
        if (p && !IsSpectator(p)) racers.push_back(p->GetId());
    std::vector<SessionHelperBase::OrderedPlayer> ordered;
    m_pHelper->OrderPlayers(racers, ordered);
    for (const SessionHelperBase::OrderedPlayer& o : ordered) {
        if (m_aSlotTable.size() >= MsgSlotTable::kMaxEntries) break;
        SessionParticipantKey key;
        key.m_uiPlayerId = o.m_uiPlayerId;
        m_aSlotTable.push_back(key);
    }
}

void CXR_OnlineSession::GetRaceEntrants(std::vector<RaceEntrant>& out) const
{
    // Without a table, as before the roster is complete, the base class supplies the entrants.
    if (m_aSlotTable.empty()) {
        OnlineSessionBase::GetRaceEntrants(out);
        return;
    }
    out.clear();
    const uint64_t localId = GetLocalPlayerId();
    for (const SessionParticipantKey& key : m_aSlotTable) {
        RaceEntrant e;
        e.id = key.m_uiPlayerId;
        e.kind = key.m_uKind;
        e.local = e.id == localId;
        // A player counts as a spectator by his network player or by his status; either one is
        // enough.
        e.spectator = IsSpectator(FindNetPlayer(e.id)) || GetPlayerStatus(e.id) == kStatusSpectator;
        // Points into the session's own map, or is null without data, so it must not be used after
        // the player has left.
        e.gameData = FindGameData(e.id);
        out.push_back(e);
    }
}

// The slots are read from the game data at the moment of sending, so they have to be assigned
// before this call; the table itself holds only the keys and their order.
void CXR_OnlineSession::SendSlotTable()
{
    MsgSlotTable table;
    for (const SessionParticipantKey& key : m_aSlotTable) {
        const PlayerGameData* data = FindGameData(key.m_uiPlayerId);
        table.m_aEntries.push_back({key, data ? data->m_iGridSlot : 0});
    }
    NET::BitStream stream(kSlotTableBytes);
    table.Write(stream);
    SendToAll(stream);
}

// The welcome block's game data.

void CXR_OnlineSession::WritePlayerGameData(NET::CGS_NetPlayer* joiner, NET::BitStream& stream)
{
    // The count goes ahead of the entries because ReadPlayerGameData reads exactly that many. Both
    // loops skip the joiner and stop at 255, the most a byte can hold, so the count and the
    // entries agree: four entries with the joiner's among them give a 3 and three entries.
    const uint64_t joinerId = joiner ? joiner->GetId() : 0;
    uint8_t count = 0;
    for (const auto& [id, data] : m_aGameData)
        if (id != joinerId && count < 255) ++count;
    stream.WriteByte(count);
    uint8_t written = 0;
    for (const auto& [id, data] : m_aGameData) {
        if (id == joinerId || written == count) continue;
        data.Write(stream, IsHost());
        ++written;
    }
}

// Reads what WritePlayerGameData wrote. Each entry begins with its message id, which is checked
// here before Read takes the rest. The first bad entry ends the reading, since the place of the
// next one is then unknown, and the entries taken before it are kept.
void CXR_OnlineSession::ReadPlayerGameData(NET::BitStream& stream)
{
    SelectHelper();
    const uint8_t count = stream.ReadByte();
    if (stream.ReadFailed()) return;
    for (uint8_t i = 0; i < count; ++i) {
        if (stream.ReadByte() != PlayerGameData::kMessageId || stream.ReadFailed()) return;
        PlayerGameData received;
        if (!received.Read(stream)) return;
        // The welcome block comes from the host alone.
        if (!TakeGameData(received, true)) return;
    }
}

// Messages.

bool CXR_OnlineSession::IsOtherPlayer(uint64_t sender) const
{
    // A sender of 0, the local player and anyone without a network player in the session are all
    // turned down, which is the first test of the message handlers below.
    return sender != 0 && sender != GetLocalPlayerId() && FindNetPlayer(sender) != nullptr;
}

bool CXR_OnlineSession::IsFromHost(uint64_t sender) const
{
    return IsOtherPlayer(sender) && sender == GetHostPlayerId();
}

// Both tests come before GetGameData, which would otherwise make an entry for an unknown id. The
// standing is taken from any sender, but the slot only on a client and only from the host. A slot
// of -1 is accepted and leaves the known one alone: a player at slot 3 stays there.
bool CXR_OnlineSession::TakeGameData(const PlayerGameData& received, bool slotFromHost)
{
    // Game data only of a player of this match; a slot only within the grid.
    const uint64_t id = received.m_uiPlayerId;
    if (!FindNetPlayer(id) && !HasPlayer(id)) return false;
    if (received.m_iGridSlot < -1 || received.m_iGridSlot >= kGridSlots) return false;
    PlayerGameData& data = GetGameData(id);
    data.m_iStandingValue = received.m_iStandingValue;
    if (slotFromHost && !IsHost() && received.m_iGridSlot >= 0 && received.m_iGridSlot < kGridSlots)
        data.m_iGridSlot = received.m_iGridSlot;
    NotifyPlayer(kEventPlayerChanged, id);
    return true;
}

SyncKickTask* CXR_OnlineSession::StartRaceSyncKick()
{
    return StartSyncKick(SyncKickTask::kKeyGoToLobby, GetGoToLobbyTimeout(), true);
}

void CXR_OnlineSession::OnPlayerGameDataMessage(NET::BitStream& stream, uint64_t sender)
{
    if (!IsOtherPlayer(sender)) {
        Refuse();
        return;
    }
    PlayerGameData received;
    // Should Read leave the slot unset, -1 makes TakeGameData keep the slot already known.
    received.m_iGridSlot = -1;
    if (!received.Read(stream) || !TakeGameData(received, sender == GetHostPlayerId())) {
        Refuse();
        return;
    }
    // Somebody told us about ourselves: everybody learns our own data.
    if (received.m_uiPlayerId == GetLocalPlayerId()) SendOwnGameData();
}

void CXR_OnlineSession::OnShortStatsMessage(NET::BitStream& stream, uint64_t sender)
{
    if (!IsOtherPlayer(sender)) {
        Refuse();
        return;
    }
    GameData::OLPlayerShortStats stats;
    if (!stats.Deserialize(stream)) {
        Refuse();
        return;
    }
    // Filed under the sender and not under an id from the message, so a player can only change his
    // own statistics.
    GetGameData(sender).SetShortStats(stats);
    NotifyPlayer(kEventPlayerChanged, sender);
}

void CXR_OnlineSession::OnSpectatorInfoMessage(NET::BitStream& stream, uint64_t sender)
{
    if (!IsFromHost(sender)) {
        Refuse();
        return;
    }
    // A message that arrives outside the match phase or at a player who is racing is ignored and
    // not refused, since the host did nothing wrong in sending it.
    if (!IsInMatchPhase() || !IsLocalNetSpectator()) return;
    MsgSpectatorInfo info;
    if (!info.Read(stream)) {
        Refuse();
        return;
    }
    for (const MsgSpectatorInfo::Entry& entry : info.m_aEntries) {
        // An entry of kind 0 needs a player record, whose status becomes racing, and is skipped
        // without one. Entries of other kinds are stored without looking for a record.
        if (entry.m_Key.m_uKind == 0) {
            PlayerData* record = FindPlayer(entry.m_Key.m_uiPlayerId);
            if (!record) continue;
            record->m_iStatus = kStatusRacing;
        }
        const RaceInfoKey key{entry.m_Key.m_uiPlayerId, entry.m_Key.m_uKind};
        // Known participants are updated; new ones only while there is room.
        if (m_aRaceInfo.size() >= kMaxRaceInfo && !m_aRaceInfo.count(key)) continue;
        m_aRaceInfo[key] = entry;
    }
    Notify(kEventRaceInfo, 0);
}

void CXR_OnlineSession::OnSlotTableMessage(NET::BitStream& stream, uint64_t sender)
{
    if (!IsFromHost(sender)) {
        Refuse();
        return;
    }
    MsgSlotTable table;
    if (!table.Read(stream)) {
        Refuse();
        return;
    }
    // All slots are checked before the table is touched, so a refused message leaves the old order
    // and slots as they were.
    for (const MsgSlotTable::Entry& entry : table.m_aEntries)
        if (entry.m_iSlot < -1 || entry.m_iSlot >= kGridSlots) {
            Refuse();
            return;
        }
    m_aSlotTable.clear();
    for (const MsgSlotTable::Entry& entry : table.m_aEntries) {
        m_aSlotTable.push_back(entry.m_Key);
        // An entrant without game data still takes his place in the order; only his slot is not
        // stored.
        if (PlayerGameData* data = FindGameData(entry.m_Key.m_uiPlayerId)) data->m_iGridSlot = entry.m_iSlot;
    }
}

void CXR_OnlineSession::OnLogEventMessage(NET::BitStream& stream, uint64_t sender)
{
    if (!IsOtherPlayer(sender)) {
        Refuse();
        return;
    }
    MsgLogChat message;
    if (!message.Read(stream)) {
        Refuse();
        return;
    }
    const int32_t value = message.m_uValue;
    const char* text = LogEventText(message.m_uKind);
    // The kinds in the first group carry a number for their text, while those in the second name
    // just the player. A kind in neither group is refused, which is the only check made on it.
    switch (message.m_uKind) {
    case kLogSectorBest:
    case kLogSectorBeaten:
    case kLogFinishPosition: AddLogLine(text, message.m_uiPlayerId, value); break;
    case kLogFinishWon:
    case kLogRallyWon:
    case kLogChampionshipWon:
    case kLogAccident: AddPlayerLogLineById(text, message.m_uiPlayerId); break;
    default: Refuse(); break;
    }
}

// Stage choice.

bool CXR_OnlineSession::HasTrackChosen() const
{
    // The random track's id counts as no choice, so a match set to a random track still reads as
    // having none chosen.
    const MatchData& match = GetMatchData();
    return match.IsParameterSet("track") && match.GetVariant("track").GetUInt() != DB::kRandomTrackId.Hash32();
}

// True only when the policy is set, leaves the choice to the host and no real track is chosen yet.
// PrepareLobbyVoting holds back the countdown while this is so.
bool CXR_OnlineSession::NeedsTrackChoice() const
{
    const MatchData& match = GetMatchData();
    return match.IsParameterSet("policy") && match.GetInt("policy") == SessionHelperBase::kPolicyHost &&
           !HasTrackChosen();
}

// The frame.

void CXR_OnlineSession::Update(float frameTime)
{
    OnlineSessionBase::Update(frameTime);
    m_fPacingTimer -= frameTime;
    if (m_fPacingTimer < 0.0f) {
        // Debt is carried over but savings are not. With a period budget of 1000 bytes, an overrun
        // to -300 leaves 700 for the next period, while 400 unspent bytes give 1000 and not 1400.
        m_iBudgetLeft = std::min(m_iBudgetLeft + kPeriodBudget, kPeriodBudget);
        // One send may overrun the budget; the next periods pay it back.
        while (!m_aSendQueue.empty() && m_iBudgetLeft > 0 && (m_pHelper || m_fPacedSend)) {
            uint32_t bytes = 0;
            const bool sent = m_fPacedSend ? m_fPacedSend(m_aSendQueue.front(), bytes)
                                           : m_pHelper->SendQueuedState(m_aSendQueue.front(), &bytes);
            // A send that fails keeps its player at the front of the queue, and he is tried again
            // in the next period.
            if (!sent) break;
            m_aSendQueue.erase(m_aSendQueue.begin());
            m_iBudgetLeft -= int32_t(std::min<uint32_t>(bytes, uint32_t(INT32_MAX)));
        }
        // The period is read afresh each time, so a change between lobby and race pace takes
        // effect once the running period is over.
        m_fPacingTimer = m_fPacingPeriod;
    }
    // A negative timer means there is nothing to send. OnLobbyEntered sets it to 0, and it is
    // switched off as soon as the delay has passed, so the statistics go out at most once for each
    // entry. If the match has left the lobby by then, they are not sent later.
    if (m_fLobbyStatsTimer >= 0.0f) {
        m_fLobbyStatsTimer += frameTime;
        if (m_fLobbyStatsTimer >= kLobbyStatsDelay) {
            m_fLobbyStatsTimer = -1.0f;
            const int32_t s = GetMatchMakerState();
            if (s == kMMLobby || s == kMMLobbySpectating) SendOwnShortStats();
        }
    }
}

} // namespace ONLINE
