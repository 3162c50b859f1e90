// What the race asks of the co-driver's voice, one request of each of the eleven kinds of
// speech: the race fills a kind's block and marks it pending, the focused car's voice player
// takes it, marks it handled and empties the block. The race writes a kind only while it is
// handled, so a request is never overwritten before the player saw it.
#pragma once
#include <cstdint>

#include "game/audio/VoiceRequests.h"

class CodriverVoiceInput {
public:
    // The kinds of speech; the player's message of each kind has the same number.
    enum EKind : int {
        kCrash = 0,
        kDamage = 1,
        kPacenote = 2,
        kRallyChampionship = 3,
        kRandomEvent = 4,
        kSplitTime = 5,
        kStageArrival = 6,
        kStageFinish = 7,
        kStandingCar = 8,
        kStart = 9,
        kWrongWay = 10,
        kKindCount = 11,
    };

    CodriverVoiceInput();

    // True (nothing pending) for a kind outside 0..10.
    bool IsHandled(int kind) const;
    // Nothing for a kind outside 0..10.
    void SetHandled(int kind, bool handled);
    bool GetReplay() const { return m_replay != 0; }
    void SetReplay(bool replay) { m_replay = replay ? 1 : 0; }
    // The kind's block back to its empty value.
    void ResetBlock(int kind);

    void SetCrashRequest(const VoiceEventRequest& r) { m_crash = r; }
    void SetDamageRequest(const VoiceDamageRequest& r) { m_damage = r; }
    void SetPacenoteRequest(const VoicePacenoteRequest& r) { m_pacenote = r; }
    void SetRallyChampionshipRequest(const VoiceEventRequest& r) { m_rallyChampionship = r; }
    void SetRandomEventRequest(const VoiceRandomEventRequest& r) { m_randomEvent = r; }
    void SetSplitTimeRequest(const VoiceEventRequest& r) { m_splitTime = r; }
    void SetStageArrivalRequest(const VoiceStageArrivalRequest& r) { m_stageArrival = r; }
    void SetStageFinishRequest(const VoiceStageFinishRequest& r) { m_stageFinish = r; }
    void SetStandingCarRequest(uint8_t requested) { m_standingCar = requested; }
    void SetStartRequest(uint8_t requested) { m_start = requested; }
    void SetWrongWayRequest(uint8_t requested) { m_wrongWay = requested; }

    const VoiceEventRequest& GetCrashRequest() const { return m_crash; }
    const VoiceDamageRequest& GetDamageRequest() const { return m_damage; }
    const VoicePacenoteRequest& GetPacenoteRequest() const { return m_pacenote; }
    const VoiceEventRequest& GetRallyChampionshipRequest() const { return m_rallyChampionship; }
    const VoiceRandomEventRequest& GetRandomEventRequest() const { return m_randomEvent; }
    const VoiceEventRequest& GetSplitTimeRequest() const { return m_splitTime; }
    const VoiceStageArrivalRequest& GetStageArrivalRequest() const { return m_stageArrival; }
    const VoiceStageFinishRequest& GetStageFinishRequest() const { return m_stageFinish; }
    uint8_t GetStandingCarRequest() const { return m_standingCar; }
    uint8_t GetStartRequest() const { return m_start; }
    uint8_t GetWrongWayRequest() const { return m_wrongWay; }

private:
    VoiceEventRequest m_crash;
    VoiceDamageRequest m_damage;
    VoicePacenoteRequest m_pacenote;
    VoiceEventRequest m_rallyChampionship;
    VoiceRandomEventRequest m_randomEvent;
    VoiceEventRequest m_splitTime;
    VoiceStageArrivalRequest m_stageArrival;
    VoiceStageFinishRequest m_stageFinish;
    uint8_t m_standingCar = 0;
    uint8_t m_start = 0;
    uint8_t m_wrongWay = 0;
    // 1 nothing pending, 0 a request waits.
    uint8_t m_handled[kKindCount];
    uint8_t m_replay = 0;
};
