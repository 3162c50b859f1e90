// The base of the race's link to its online session: the participants by network key, the
// session, the sending helpers (every race message goes out ordered, mode 1) and the
// session events the race reacts to.
#pragma once
#include <cstdint>

#include "libs/gamelib/NetRaceResults.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/messages/MessageListener.h"

class CAbsVehicleResults;
class CRaceOnline;
namespace ONLINE {
class OnlineSessionBase;
}

// One participant of the online race.
struct NetRaceParticipant {
    // Held (paused) is 0x20; 0x40 stays set for 20 frames after the held state changed.
    enum Flags : uint32_t {
        kPresent = 0x1,
        kReady = 0x2,
        kPaused = 0x20,
        kHeld = kPaused,
        kPauseChanged = 0x40,
        kHoldRunning = kPauseChanged,
        kInactive = 0x100,
        kHoldExtra = 0x200,
        kLoaded = 0x800,
    };
    static constexpr int32_t kHoldFrames = 20;

    // Once a frame: the count-down runs down; a running hold counts its frames and ends
    // (0x40 and 0x200 cleared) at the last.
    void UpdateTimers(float dt);
    // A change of the held state: 0x40 for the next 20 frames.
    void BeginHold();
    void SetHeld();
    void ClearHeld();
    // Present, and neither held nor set inactive.
    bool IsActive() const { return (flags & kPresent) && !(flags & (kHeld | kInactive)); }
    // The participant's set-up data (not owned), null when none was given.
    const void* GetData() const { return data; }

    NetParticipantKey key;
    uint32_t flags = 0;
    int32_t raceIndex = 0;
    int32_t vehicleIndex = 0;
    SNetRaceResult record;
    bool started = false;
    bool local = false;
    uint8_t marker = 0;
    int32_t pauseCounter = 0;
    float countdown = 0.0f;
    CAbsVehicleResults* results = nullptr;
    const void* data = nullptr;
};

class GameOnlineManagerBase : public IObject, public NET::MessageListener {
public:
    static constexpr int kMaxParticipants = 16;
    static constexpr int kSendMode = 1;
    static constexpr uint32_t kMaxPeerFigure = 5000;
    // The respawn notice's id (the race messages are the online manager's).
    static constexpr uint8_t kMsgRespawnNotice = 134;
    enum State : int32_t { kStateSetup = 0, kStateRetired = 1, kStateRacing = 3, kStateLeft = 6, kStateLost = 7 };
    // Told to the observers after the session-lost event (0) when the session itself closed
    // under the race (this machine is out of the match), not merely its match ended.
    static constexpr int32_t kEventSessionClosed = 253;

    GameOnlineManagerBase(CRaceOnline* race, ONLINE::OnlineSessionBase* session, NET::MessageDispatcher& dispatcher);
    ~GameOnlineManagerBase() override;

    ONLINE::OnlineSessionBase* GetSession() const { return m_pSession; }
    // The session, when it is known only after the race was made (before Start).
    void SetSession(ONLINE::OnlineSessionBase* session)
    {
        if (!m_bStarted) m_pSession = session;
    }
    CRaceOnline* GetRace() const { return m_pRace; }
    bool SendToAll(NET::BitStream& stream, int mode = kSendMode);
    bool SendToPeer(NET::BitStream& stream, uint64_t id, int mode = kSendMode);
    bool SendToParticipant(NET::BitStream& stream, int index, int mode = kSendMode);
    bool SendToHost(NET::BitStream& stream, int mode = kSendMode);
    // A message of the id byte alone, to all.
    bool SendIdOnly(uint8_t id);

    NetRaceParticipant* FindParticipant(const NetParticipantKey& key) const;
    NetRaceParticipant* FindParticipantById(uint64_t id) const;
    NetRaceParticipant* GetParticipant(int index) const
    {
        return index >= 0 && index < kMaxParticipants ? m_apParticipants[index] : nullptr;
    }
    bool IsParticipantPresent(int index) const;
    // Present participants whose key flag byte and marker are both 0.
    int CountPresentPlayers() const;
    // The longest round trip (ms) the match maker measures to a present participant that
    // is neither held nor inactive, whose key flag byte is 0 and whose marker is set; at
    // most 5000, 0 without a session.
    uint32_t GetMaxPeerFigure() const;
    // A participant's results (null outside the participants), and its distance to the end
    // (0 without results).
    CAbsVehicleResults* GetParticipantResults(int index) const;
    float GetParticipantDistanceFromEnd(int index) const;
    // The others hide this machine's car for a moment (it is being put back on the road).
    bool SendRespawnNotice();
    int GetParticipantCount() const { return m_iParticipantCount; }
    int GetLocalIndex() const { return m_iLocalIndex; }
    int GetHostIndex() const { return m_iHostIndex; }
    bool IsHost() const { return m_bIsHost; }
    bool IsStarted() const { return m_bStarted; }
    int GetState() const { return m_iState; }
    bool IsSessionLost() const { return m_iState == kStateLost; }
    uint32_t GetRaceTick() const;
    // Messages dropped for their sender or content.
    uint32_t GetRefusedCount() const { return m_uiRefused; }

    // Session events: 8 a player left, 21 the match ended (the session is lost to the race),
    // 3 the session closed (lost, and forgotten: it is freed next), 251 the local player loaded.
    void OnSessionEvent(int type, uintptr_t data);
    virtual void OnParticipantLeft(uint64_t id) = 0;
    virtual void MarkRetired();

protected:
    void FreeParticipantRecords();
    void CountRefused() { ++m_uiRefused; }

    int m_iParticipantCount = 0;
    int m_iLocalIndex = -1;
    int m_iHostIndex = 0;
    bool m_bIsHost = false;
    bool m_bStarted = false;
    CRaceOnline* m_pRace;
    ONLINE::OnlineSessionBase* m_pSession;
    NetRaceParticipant* m_apParticipants[kMaxParticipants] = {};
    int m_iState = kStateSetup;
    uint32_t m_uiRefused = 0;
};
