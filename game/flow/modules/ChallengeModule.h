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
    virtual void Reset() = 0;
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
    void Reset() override;

    // The race's life events change nothing of the challenge.
    void OnRacePrepared(CRace*, GameData::EventContainer*) override {}
    void OnRaceLeft() override {}
    void OnRaceInterrupted() override {}
    void OnRaceStarted() override {}
    void OnRaceEnded() override {}

    bool IsTargetBeaten() const { return m_bTargetBeaten; }
    float GetBestTime() const { return m_fBestTime; }
    const ZUN::CObjectId& GetChallenge() const { return m_oChallenge; }

private:
    void* m_pConfiguration = nullptr;
    bool m_bTargetBeaten = false;
    float m_fBestTime = kNoBest;
    ZUN::CObjectId m_oChallenge;
};
