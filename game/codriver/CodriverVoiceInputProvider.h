// The race side of the co-driver's voice for the focused car: it hears the car's co-driver
// (damage, pace notes, split times, the rally standing), the car's collisions and what the
// race prepares for a stage's arrival and finish, and each frame writes the requests the
// voice player may take into the sound component's voice input record, one kind at a time
// and only while that kind's previous request has been taken.
#pragma once
#include <cstdint>

#include "game/audio/VoiceRequests.h"
#include "game/codriver/CodriverDamagesNotification.h"
#include "game/codriver/CodriverListener.h"
#include "game/codriver/CodriverPacenotesNotification.h"
#include "game/codriver/CodriverRaceNotification.h"
#include "game/codriver/CodriverSplitTimeNotification.h"
#include "libs/genericlib/Publisher.h"

class CXR_BaseVehicle;
class CXR_SoundComponent;
class CodriverVoiceInput;

class CodriverVoiceInputProvider : public CodriverListener {
public:
    // What the provider reads of the race and of the car each frame.
    struct RaceState {
        bool ClockRunning = false;
        bool AllFinished = false;
        bool OverSent = false;
        bool VehicleFinished = false;
        // The race stands in its paused state.
        bool Paused = false;
        // The closing stretch of a circuit's last lap, where the pace notes stay quiet.
        bool PacenotesGated = false;
    };
    struct CarState {
        float Speed = 0.0f; // m/s
        int WrongWayCounter = 0;
        // No wheel on the ground and the car more than 1 below the road's line.
        bool Airborne = false;
    };

    CodriverVoiceInputProvider(CXR_BaseVehicle* vehicle, CXR_SoundComponent* sound);
    ~CodriverVoiceInputProvider() override;
    CodriverVoiceInputProvider(const CodriverVoiceInputProvider&) = delete;
    CodriverVoiceInputProvider& operator=(const CodriverVoiceInputProvider&) = delete;

    // (Re)connects at a race start or restart: timers and once-flags cleared, the voice's
    // thresholds read, subscribed to the car's co-driver, nothing pending.
    void Attach();
    void Update(float dt) { Step(dt, ReadRace(), ReadCar()); }
    void Step(float dt, const RaceState& race, const CarState& car);
    RaceState ReadRace() const;
    CarState ReadCar() const;

    // The latest notice of each kind replaces the one before.
    void OnCodriverNotification(const CodriverNotification& notification) override;
    // A collision of the car: its impulse adds to the crash intensity of the frame.
    void OnCollision(float impulse) { m_fImpulse += impulse; }
    // What the race prepares for the stage's arrival and finish comments (once per race).
    void SetStageArrival(const VoiceStageArrivalRequest& request);
    void SetStageFinish(const VoiceStageFinishRequest& request);
    // The game mode's phase: the rally standing speaks only in phases 2 to 5, the split times
    // and the finish in any but 7 and 8, the arrival in any but 7. -1 from creation.
    void SetPhase(int phase) { m_iPhase = phase; }
    void SetReplay(bool replay) { m_bReplay = replay; }
    // How far into a circuit's last lap the pace notes may still be called; past it they
    // stay quiet. 0 (from creation): called all the way.
    void SetClosingStretch(float lapDistance) { m_fClosingStretch = lapDistance; }
    // The pace-note gate: a closed line, the car on its last lap, and its lap distance below
    // the closing stretch.
    bool InClosingStretch() const;

    // Whether the phase lets that voice kind speak.
    bool PhaseAllows(int kind) const;
    float GetGapTimer() const { return m_fGapTimer; }

private:
    CodriverVoiceInput* Input() const;
    // The kind's message exists and its last request was taken.
    bool MayWrite(int kind) const;
    void Said(int kind);

    CXR_BaseVehicle* m_pVehicle;
    CXR_SoundComponent* m_pSound;
    SubscriberHelper<CodriverListener> m_codriverLink{this};
    // Standing-car period, crash intensity, least gap between comments, wrong-way delays.
    float m_fStandingPeriod = -1.0f;
    float m_fCollisionThreshold = -1.0f;
    float m_fMinimumGap = -1.0f;
    float m_fWrongWayFirst = -1.0f;
    float m_fWrongWayNext = -1.0f;

    float m_fGapTimer = 0.0f;
    float m_fImpulse = 0.0f;
    float m_fStandingTimer = 0.0f;
    float m_fWrongWayTimer = 0.0f;
    float m_fWrongWayNextTimer = 0.0f;
    bool m_bWrongWaySaid = false;
    bool m_bArrivalSaid = false;
    bool m_bFinishSaid = false;
    bool m_bStartSaid = false;
    int m_iPhase = -1;
    bool m_bReplay = false;
    float m_fClosingStretch = 0.0f;

    CodriverDamagesNotification m_damage;
    bool m_bDamage = false;
    CodriverPacenotesNotification m_pacenotes;
    bool m_bPacenotes = false;
    CodriverSplitTimeNotification m_split;
    bool m_bSplit = false;
    CodriverRaceNotification m_race;
    bool m_bRace = false;
    VoiceStageArrivalRequest m_arrival;
    bool m_bArrival = false;
    VoiceStageFinishRequest m_finish;
    bool m_bFinish = false;
};
