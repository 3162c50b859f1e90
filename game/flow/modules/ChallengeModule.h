// The academy's current challenge: whether the player's run beat the challenge's time to
// beat, and the best time of the challenge so far.
#pragma once
#include "game/flow/modules/IGameModeRaceBehaviourModule.h"
#include "libs/genericlib/ObjectId.h"

class ParticipantId;
namespace GameData {
class EventResult;
}

class IChallengeModule : public IGameModeRaceBehaviourModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kIChallengeModuleTypeDescriptor;
    virtual void SetChallenge(const ZUN::CObjectId& challenge) = 0;
    // Whether the player's time in the results is below the challenge's time to beat; false
    // for an unknown challenge or a player not in the results or without a time.
    virtual bool CheckResult(const GameData::EventResult& results, const ParticipantId& player) = 0;
    // The player's time in the results into `o_time`; true when there is no best time
    // yet or the time is below it; false without a time.
    virtual bool CheckBest(const GameData::EventResult& results, const ParticipantId& player,
                           float& o_time) = 0;
    // Keeps the target beaten, and `time` as the best when `newBest`.
    virtual void Record(bool beaten, bool newBest, float time) = 0;
    // Judges the current result of the event of the last prepared race for player 1: the
    // target beaten sets the succeeded flag (never cleared here), a first or lower time
    // becomes the best time.
    virtual void EvaluateResult() = 0;
    virtual bool IsSucceeded() const = 0;
    virtual float GetBestTime() const = 0;
    // Flag cleared, no best time.
    virtual void ResetResult() = 0;
};

class ChallengeModule : public IChallengeModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"ChallengeModule", &IChallengeModule::kType,
                                              &IGameModeRaceBehaviourModule::kType};
    static constexpr float kNoBest = -1.0f;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The challenge configuration of the academy (not owned).
    void BindConfiguration(void* configuration) { m_pConfiguration = configuration; }
    void SetChallenge(const ZUN::CObjectId& challenge) override { m_oChallenge = challenge; }
    bool CheckResult(const GameData::EventResult& results, const ParticipantId& player) override;
    bool CheckBest(const GameData::EventResult& results, const ParticipantId& player,
                   float& o_time) override;
    void Record(bool beaten, bool newBest, float time) override;
    void EvaluateResult() override;
    void ResetResult() override;

    // The prepared race's event is kept for the judgement at its end; the other notices
    // change nothing of the challenge.
    void OnRacePrepared(CRace*, GameData::EventContainer* event, GameData::RaceEvent* = nullptr) override
    {
        m_pRaceHolder = event;
    }
    void OnRaceLeft() override {}
    void OnRaceInterrupted() override {}
    void OnRaceStarted() override {}
    void OnRaceEnded() override { EvaluateResult(); }

    bool IsSucceeded() const override { return m_bTargetBeaten; }
    float GetBestTime() const override { return m_fBestTime; }
    const ZUN::CObjectId& GetChallenge() const { return m_oChallenge; }

private:
    void* m_pConfiguration = nullptr;
    GameData::EventContainer* m_pRaceHolder = nullptr;
    bool m_bTargetBeaten = false;
    float m_fBestTime = kNoBest;
    ZUN::CObjectId m_oChallenge;
};
