// The start handshake of an online race: every machine reports ready (message 128) in two
// passes separated by the host's all-ready message (135), the clients measure the network
// time in between, and the host announces a start time far enough ahead for the slowest
// connection (130). Each machine then waits until its network time reaches it and tells
// the race (event 250).
#pragma once
#include <cstdint>
#include <memory>

#include "libs/gamelib/INetStartHandshake.h"
#include "libs/network/messages/MessageListener.h"

class NetRaceMng;
namespace NET {
class BitStream;
class INetMatchMaker;
}

class SynchronizationHelper : public NET::MessageListener, public INetStartHandshake {
public:
    enum State : int32_t {
        kBegin = 0,
        kHostFirstPass = 1,
        kClientAnnounce = 2,
        kSecondPass = 4,
        kWaitStart = 5,
        kIdle = 6,
    };
    enum MessageId : uint8_t { kMsgReady = 128, kMsgStartInfo = 130, kMsgAllReady = 135 };
    // Events the manager tells its observers: a participant ready (its slot), the handshake
    // began, the start time reached (the value given to Reset).
    enum Event : int32_t { kEventReady = 248, kEventBegun = 249, kEventStart = 250 };
    static constexpr float kAnnounceInterval = 2.0f;
    static constexpr float kSecondPassWait = 1.0f;
    static constexpr float kKickAfter = -15.0f;
    static constexpr uint32_t kMaxPing = 5000;

    // The session's network clock and players as the handshake needs them.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual uint32_t GetNetworkTime() = 0;
        virtual bool IsNetTimeMeasured() = 0;
        virtual void RestartNetTimeSync() = 0;
        virtual void KickPlayer(uint64_t id, int32_t reason) = 0;
        // Round trip to the player in ms (0 when unknown).
        virtual uint32_t GetPlayerPing(uint64_t id) = 0;
    };

    // The start announcement (message 130 after its id byte).
    struct StartInfo {
        int32_t hostTime = 0;
        int32_t delay = 0;
        int32_t phaseEnd = 0;
        int32_t countdownEnd = 0;
        int32_t raceValue = 0;
        void Write(NET::BitStream& s) const;
        // False, with the record untouched, for a payload shorter than five integers.
        bool Read(NET::BitStream& s);
    };

    explicit SynchronizationHelper(NET::MessageDispatcher& dispatcher);
    ~SynchronizationHelper() override;

    // Takes the manager and the clock (not owned) and files the three handlers; idle.
    void Init(NetRaceMng* mng, Clock* clock);
    // The same with a clock it keeps.
    void Init(NetRaceMng* mng, std::unique_ptr<Clock> clock);
    // Starts the handshake; `value` goes out with the start event.
    void Reset(int32_t value) override;
    void Update(float dt) override;

    // The handshake every race manager runs: over the session's match maker.
    static std::unique_ptr<INetStartHandshake> MakeForRace(NetRaceMng& mng, NET::MessageDispatcher& dispatcher);
    // Makes every online race's manager run it (`MakeForRace`): called where a program sets
    // up its online side. A race made before, or with none installed, has no handshake and
    // its host starts at once.
    static void InstallForRaces();

    void OnReady(uint64_t sender);
    void OnStartInfo(NET::BitStream& stream, uint64_t sender);
    void OnAllReady(uint64_t sender);

    // 8 x ping / 1000 s within [2, 5] s.
    static float StartDelayFromPing(uint32_t pingMs);
    // t increased by its remainder modulo the rounding (unchanged for a multiple of it).
    static uint32_t RoundUp(uint32_t t, uint32_t rounding);
    // The phase-end and count-down-end times of a start at `start`: the first phase's length
    // and the sum of every phase but `skipped`, in whole seconds, each then rounded up.
    static void ComputeStartTimes(uint32_t start, const float* durations, int count, int skipped, uint32_t rounding,
                                  uint32_t& phaseEnd, uint32_t& countdownEnd);

    // The race's fixed step (s), whose double in whole ms rounds the start times.
    void SetStepLength(float seconds) { m_fStepLength = seconds; }
    // The value the race synchronises, sent with the start (the host's own).
    void SetRaceValue(int32_t value) { m_iRaceValue = value; }
    int32_t GetRaceValue() const { return m_iRaceValue; }

    int32_t GetState() const { return m_iState; }
    float GetTimer() const { return m_fTimer; }
    uint32_t GetStartTime() const { return m_uiStartTime; }
    uint32_t GetPhaseEndTime() const { return m_uiPhaseEnd; }
    uint32_t GetCountdownEndTime() const { return m_uiCountdownEnd; }
    bool IsLateStart() const { return m_bLateStart; }
    // Messages dropped for their sender or a short payload.
    uint32_t GetRefusedCount() const { return m_uiRefused; }

private:
    void PresetReadyMarks();
    bool AllReady() const;
    void KickUnready();
    void BeginSecondPass();
    void SendStartInfo();
    // The agreed count-down times go to the race, whose count-down starts it at the end.
    void GiveRaceTheStartTimes();
    bool FromHost(uint64_t sender) const;
    void Tell(int32_t event, uintptr_t argument);

    int32_t m_iState = kIdle;
    float m_fTimer = 0.0f;
    bool m_bSecondPassSent = false;
    uint32_t m_uiStartTime = 0;
    uint32_t m_uiPhaseEnd = 0;
    uint32_t m_uiCountdownEnd = 0;
    NetRaceMng* m_pMng = nullptr;
    Clock* m_pClock = nullptr;
    std::unique_ptr<Clock> m_pOwnedClock;
    int32_t m_iReportValue = 0;
    int32_t m_iRaceValue = 0;
    float m_fStepLength = 0.04f;
    bool m_bLateStart = false;
    bool m_bFiled = false;
    uint32_t m_uiRefused = 0;
};
