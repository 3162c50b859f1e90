// The game's session of one match: each player's game data (standing value, grid slot,
// short statistics), the grid slots the host hands out, the race's slot table, the race
// information the host sends to spectators, the match log, and the pacing that spreads
// large sends (a late joiner's catch-up) over periods so the lobby and the race keep their
// bandwidth. What depends on the kind of match goes to one of its two helpers.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "game/gamedata/online/PlayerGameData.h"
#include "game/online/race/OLEventDetector.h"
#include "game/online/session/CHSessionHelper.h"
#include "game/online/session/QRSessionHelper.h"
#include "libs/onlinelib/ChatHelper.h"
#include "libs/onlinelib/OLVotingManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/SessionMessages.h"

namespace DB {
class Category;
class OnlineConfigValues;
class Track;
}
class IPlayerChoices;
namespace GameData {
class OLChampionship;
class OLPlayerShortStats;
}
class OLOverprint;

namespace ONLINE {

class CXR_OnlineSession : public OnlineSessionBase {
public:
    static constexpr int32_t kGridSlots = 16;
    static constexpr float kLobbyPeriod = 1.0f;
    static constexpr float kRacePeriod = 4.0f;
    static constexpr int32_t kPeriodBudget = 4096;
    static constexpr size_t kSendQueueRoom = 64;
    // Spectators hear the race information at most this often.
    static constexpr uint32_t kSpectatorInfoPeriodMs = 2000;
    // The local short statistics go out this long after entering the lobby.
    static constexpr float kLobbyStatsDelay = 5.0f;
    static constexpr int32_t kDefaultResultsCountdown = 20;
    // Race information kept for a spectator: two full grids' worth of participants.
    static constexpr size_t kMaxRaceInfo = 2 * MsgSpectatorInfo::kMaxEntries;
    // Observers hear this when spectator race information arrived.
    static constexpr int32_t kEventRaceInfo = 20;
    // Kinds of match-log event (message 88).
    enum ELogKind : uint8_t {
        kLogSectorBest = 1,
        kLogSectorBeaten = 2,
        kLogFinishPosition = 3,
        kLogFinishWon = 4,
        kLogRallyWon = 5,
        kLogChampionshipWon = 6,
        kLogAccident = 7,
    };
    // The texts of the match log's lines (the lobby's chat shows them): a player joined or
    // was lost, then one an event kind, by its number from kLogSectorBest on. The menu's
    // dictionaries hold them, as the log writes them in the lobby and in the race alike.
    static constexpr const char* kLogJoinedText = "OL_LOGGING_JOINED";
    static constexpr const char* kLogDisconnectedText = "OL_LOGGING_DISCONNECTED";
    static constexpr const char* kLogEventTexts[] = {"OL_LOGGING_SECTORBEST", "OL_LOGGING_SECTORBEATEN",
                                                     "OL_LOGGING_FINISHPOS",  "OL_LOGGING_FINISHWON",
                                                     "OL_LOGGING_FINISWON_RALLY", "OL_LOGGING_FINISWON_CHAMP",
                                                     "OL_LOGGING_ACCIDENT"};
    // The text of an event kind's line; nullptr for a kind there is none of.
    static constexpr const char* LogEventText(int32_t kind)
    {
        return kind >= kLogSectorBest && kind <= kLogAccident ? kLogEventTexts[kind - kLogSectorBest] : nullptr;
    }
    using RaceInfoKey = std::pair<uint64_t, uint8_t>;

    CXR_OnlineSession(OnlineManagerBase* manager, NET::MessageDispatcher& dispatcher);
    ~CXR_OnlineSession() override;

    // The kick round of the way back to the lobby: every player still in the match must
    // confirm it within the "GoToLobby" time-out; spectators are not waited for.
    SyncKickTask* StartRaceSyncKick();

    // Start-up: the online manager makes this session for every match.
    static void RegisterWithManager();
    // The process-wide values every session goes by, from the online configuration: the
    // lobby countdown (its seconds in milliseconds), the kick rounds' time-outs ("GoToRace",
    // "GoToLobby") and the connection thresholds, as many as it lists. Each session made
    // takes them again from the database's configuration.
    static void ApplyConfiguration(const DB::OnlineConfigValues& values);
    // The stage's ideal set-up becomes the player's set-up in his choices; false, the
    // choices untouched, without a stage, choices or an ideal set-up the stage names.
    static bool ApplyIdealSetup(const DB::Track* track, IPlayerChoices* choices);

    // Game data.
    PlayerGameData* FindGameData(uint64_t id);
    const PlayerGameData* FindGameData(uint64_t id) const;
    // Made with the defaults when missing.
    PlayerGameData& GetGameData(uint64_t id);
    size_t GetGameDataCount() const { return m_aGameData.size(); }
    // The local game data as message 81 / its short statistics as message 84, to everyone.
    void SendOwnGameData();
    void SendOwnShortStats();
    // One player's game data as message 81 to one player (the host flag says whether this
    // machine is the host).
    void SendGameDataTo(const PlayerGameData& data, uint64_t to);
    void SendOwnShortStatsTo(uint64_t to);
    // Host only: the lowest free slot goes to the player; none free leaves him at -1.
    void AssignGridSlot(uint64_t id);
    // Host only: the player's slot is free again.
    void ReleaseGridSlot(uint64_t id);
    void ResetStandingValues();
    // Every other player's game data to that player, then the helper's late-join hook.
    void SendPlayerGameDataTo(NET::CGS_NetPlayer* player);

    // The race's slot table: built by the helper on the host, carried by message 83.
    void RebuildSlotTable();
    void SendSlotTable();
    const std::vector<SessionParticipantKey>& GetSlotTable() const { return m_aSlotTable; }
    // The race's participants in the slot table's (grid) order, each with his game data;
    // before the table is known, the base order.
    void GetRaceEntrants(std::vector<RaceEntrant>& out) const override;

    // The helper of the match's kind.
    void SelectHelper();
    SessionHelperBase* GetCurrentHelper() const { return m_pHelper; }
    QRSessionHelper& GetSingleStageHelper() { return m_SingleStage; }
    CHSessionHelper& GetMultiStageHelper() { return m_MultiStage; }
    // Hands the running online championship to the multi-stage helper.
    void SetChampionshipStandings(GameData::OLChampionship* championship) { m_MultiStage.SetChampionship(championship); }
    // The online series a session runs (the game's session's multi-stage helper holds it);
    // none for another kind of session or before the series is handed over.
    static GameData::OLChampionship* ChampionshipOf(OnlineSessionBase* session);

    // Race information for spectators.
    bool IsRaceInfoSending() const { return m_bRaceInfoSending; }
    void StopRaceInfo();
    // Whether the race has started; without one, whether the current race is an online race
    // that has begun.
    void SetRaceStartedQuery(std::function<bool()> query) { m_fRaceStarted = std::move(query); }
    const std::map<RaceInfoKey, MsgSpectatorInfo::Entry>& GetRaceInfo() const { return m_aRaceInfo; }

    // The local player's short statistics (the profile's); none: defaults.
    void SetStatsProvider(const GameData::OLPlayerShortStats* stats) { m_pLocalStats = stats; }
    // Who a fresh player record races until its player tells his own choice: the driver of
    // the match's category's official roster that the choice names for the local player
    // (asked with the category; the online game mode's chosen driver), else, and for every
    // other player, the roster's first driver, each with his roster car. A category without
    // a roster leaves the record without a car.
    using DriverChoice = std::function<ZUN::CObjectId(const DB::Category& category)>;
    void SetDriverChoice(DriverChoice choice) { m_fDriverChoice = std::move(choice); }
    // The local player's own choices for the match as the game's choices hold them (the
    // driver of the first player and the roster he is in), which the lobby shows as his car;
    // without a source both are empty.
    struct OwnChoice {
        ZUN::CObjectId driver;
        ZUN::CObjectId roster;
    };
    using OwnChoiceSource = std::function<OwnChoice()>;
    void SetOwnChoiceSource(OwnChoiceSource source) { m_fOwnChoice = std::move(source); }
    OwnChoice GetOwnChoice() const { return m_fOwnChoice ? m_fOwnChoice() : OwnChoice{}; }

    // Pacing. The queued players' uploads go through the current helper, or through the
    // sender given (the online race's own catch-up uploads).
    using PacedSender = std::function<bool(uint64_t id, uint32_t& bytes)>;
    void SetPacedSender(PacedSender sender) { m_fPacedSend = std::move(sender); }
    void QueuePacedSend(uint64_t id) { m_aSendQueue.push_back(id); }
    size_t GetSendQueueLength() const { return m_aSendQueue.size(); }
    void ClearSendQueue() { m_aSendQueue.clear(); }
    int32_t GetBudgetLeft() const { return m_iBudgetLeft; }
    float GetPacingPeriod() const { return m_fPacingPeriod; }

    // The results pages' countdown, in seconds.
    void SetResultsCountdown(int32_t seconds) { m_iResultsCountdown = seconds; }
    // On going to the race: the manager's state goes back to 0 and the countdown takes the
    // configured results seconds of the match's kind: "SpecialStage" for a single stage,
    // "SSS" for a super special event, "Rally" for the other series (a configured 0 keeps
    // the countdown as it is).
    void ApplyResultsCountdown();
    int32_t GetResultsCountdown() const { return m_iResultsCountdown; }

    // The host chooses the stage and none is chosen yet.
    bool NeedsTrackChoice() const;
    bool HasTrackChosen() const;
    bool GetLobbyFlag() const { return m_bLobbyFlag; }
    void SetLobbyFlag(bool flag) { m_bLobbyFlag = flag; }

    // Messages refused for their sender or their content.
    uint32_t GetRefusedCount() const { return m_uiRefused; }

    void Update(float frameTime) override;
    // What reports the local driver's crashes to the match log; the online race
    // preparation attaches it to the race.
    OLEventDetector& GetEventDetector() { return m_EventDetector; }
    // The leave-race step: a client's game ends (its status "race over" told to all), then
    // the helper's hook once the race is left.
    void LeaveRace();
    // The lobby's votes and the chat pages' sender.
    OLVotingManager& GetVotingManager() { return m_Voting; }
    ChatHelper& GetChatHelper() { return m_Chat; }

protected:
    void AddPlayerRecord(NET::CGS_NetPlayer* player) override;
    // The record's driver and car as a fresh record of its player races them, noted as a
    // default of the match's category until its player's own choice replaces it.
    void GiveDefaultCar(PlayerData& record);
    // A description of another category (a joiner's welcome block, the host's change): each
    // record whose car is still a default of another category takes this one's instead; a
    // changed local record goes out again once the lobby is entered.
    void OnMatchDataChanged() override;
    void OnPlayerChoiceTaken(uint64_t id) override { m_aDefaultCarCategory.erase(id); }
    void HostUpdate(uint32_t netTime) override;
    void OnPlayerJoined(NET::CGS_NetPlayer* player) override;
    void OnPlayerLeft(NET::CGS_NetPlayer* player) override;
    void ClearRaceInfo() override { m_aRaceInfo.clear(); }
    void OnLobbyEntered() override;
    void OnReturnedToLobby() override;
    void OnMatchStarting() override;
    void OnRaceRunning() override;
    // The race is over: also the online overlay's join and leave messages go.
    void OnMatchClosing() override;
    // The session goes: the online overlay's messages go with it.
    void OnSessionClosed() override;
    void OnRosterComplete() override;
    void WritePlayerGameData(NET::CGS_NetPlayer* joiner, NET::BitStream& stream) override;
    void ReadPlayerGameData(NET::BitStream& stream) override;
    // Observers hear event 32 while the race runs (match-maker state 10).
    void OnRaceClosingNotice() override;
    void OnVoteAnnounced() override;
    void OnSpectatorVoteAnnounced() override;
    void OnVoteResults() override;

private:
    void OnPlayerGameDataMessage(NET::BitStream& stream, uint64_t sender);
    void OnShortStatsMessage(NET::BitStream& stream, uint64_t sender);
    void OnSpectatorInfoMessage(NET::BitStream& stream, uint64_t sender);
    void OnSlotTableMessage(NET::BitStream& stream, uint64_t sender);
    void OnLogEventMessage(NET::BitStream& stream, uint64_t sender);
    // Message 81's content from a sender; false when refused.
    bool TakeGameData(const PlayerGameData& received, bool slotFromHost);
    // A player of this match other than this machine's.
    bool IsOtherPlayer(uint64_t sender) const;
    bool IsFromHost(uint64_t sender) const;
    bool IsRaceStarted() const;
    void SendSpectatorInfo(uint32_t netTime);
    void Refuse() { ++m_uiRefused; }
    // The lobby's votes start again; the overlay shows the lobby's time when nothing
    // else is pending.
    void PrepareLobbyVoting();
    // The online overlay the game's manager holds; none before it is opened.
    OLOverprint* OverlayView() const;

    std::map<RaceInfoKey, MsgSpectatorInfo::Entry> m_aRaceInfo;
    std::map<uint64_t, PlayerGameData> m_aGameData;
    std::vector<SessionParticipantKey> m_aSlotTable;
    bool m_abFreeGridSlots[kGridSlots];
    uint32_t m_uiLastRaceInfoSend = 0;
    bool m_bRaceInfoSending = false;
    QRSessionHelper m_SingleStage;
    CHSessionHelper m_MultiStage;
    SessionHelperBase* m_pHelper = nullptr;
    float m_fPacingTimer = 0.0f;
    float m_fPacingPeriod = kLobbyPeriod;
    int32_t m_iBudgetLeft = 0;
    // In order; room for every player of a match is made once, so a frame allocates nothing.
    std::vector<uint64_t> m_aSendQueue;
    PacedSender m_fPacedSend;
    const GameData::OLPlayerShortStats* m_pLocalStats = nullptr;
    DriverChoice m_fDriverChoice;
    OwnChoiceSource m_fOwnChoice;
    // The records whose car is only a default, each with the fold of the category it came
    // from (0: none).
    std::map<uint64_t, uint32_t> m_aDefaultCarCategory;
    // The lobby was entered, so the other players have heard the local record.
    bool m_bLobbyEntered = false;
    bool m_bLobbyFlag = false;
    int32_t m_iResultsCountdown = kDefaultResultsCountdown;
    // Seconds since entering the lobby while the statistics delay runs (negative: off).
    float m_fLobbyStatsTimer = -1.0f;
    std::function<bool()> m_fRaceStarted;
    uint32_t m_uiRefused = 0;
    // Reused by the frame's sends.
    std::vector<NET::CGS_NetPlayer*> m_aSendScratch;
    OLVotingManager m_Voting{this};
    ChatHelper m_Chat{this};
    OLEventDetector m_EventDetector{this};
};

} // namespace ONLINE
