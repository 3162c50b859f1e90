// Where the current race stands inside its event (its place in the stage and in the rally
// container) and the game mode's code, handed to the progress record of the local human
// vehicle's sound. The record is bound while a race runs; outside a race the hand-overs do
// nothing.
#pragma once
#include <cstdint>

#include "game/flow/machine/Module.h"

namespace GameData {
class EventContainer;
}

// The race's progress record, as the configuration hands it the race's standing.
class ISoundProviderTarget {
public:
    virtual ~ISoundProviderTarget() = default;
    virtual void SetGameModeCode(int32_t code) = 0;
    virtual void SetStageProgress(bool applied, int32_t position, int32_t kind) = 0;
    virtual void SetRallyProgress(bool applied, bool singleEvent, int32_t position) = 0;
};

class ISoundProviderConfig : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = ZUN::kISoundProviderConfigTypeDescriptor;
    // Codes of the game modes, as the race's sounds tell them apart.
    static constexpr int32_t kCodeSingleStage = 0;
    static constexpr int32_t kCodeRally = 2;
    static constexpr int32_t kCodeChampionship = 4;
    static constexpr int32_t kCodeCareer = 6;
    static constexpr int32_t kCodeAcademy = 7;
    static constexpr int32_t kCodeTimeAttack = 8;
    struct StageProgress {
        bool applied = false;
        int32_t position = -1; // -1: none
        int32_t kind = -1;     // -1: none
    };
    struct RallyProgress {
        bool applied = false;
        bool singleEvent = false;
        int32_t position = -1; // -1: none
    };
    // The record handed the code; null outside a race.
    virtual ISoundProviderTarget* ApplyGameModeCode() = 0;
    // Hands a stage record that names a position or a kind over, then resets it.
    virtual void ApplyStageProgress() = 0;
    // Hands a rally record with a position or the single-event flag over, then resets it.
    virtual void ApplyRallyProgress() = 0;
    virtual int32_t GetGameModeCode() const = 0;
    virtual const RallyProgress& GetRallyProgress() const = 0;
    virtual const StageProgress& GetStageProgress() const = 0;
    virtual void SetGameModeCode(int32_t code) = 0;
    // Whether the event gave the rally record anything to say.
    virtual bool ComputeRallyProgress(GameData::EventContainer* event, int32_t player) = 0;
    // Valid: position index + 1 (returned); otherwise kind 4 (0 returned).
    virtual int32_t SetStageProgress(bool valid, int32_t index) = 0;
    virtual void ComputeStageProgress(GameData::EventContainer* event, int32_t player) = 0;
};

class SoundProviderConfig : public ISoundProviderConfig {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"SoundProviderConfig", &ISoundProviderConfig::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }

    // The local human vehicle's progress record (not owned); null outside a race.
    void SetRaceProvider(ISoundProviderTarget* provider) { m_pRace = provider; }

    ISoundProviderTarget* ApplyGameModeCode() override;
    void ApplyStageProgress() override;
    void ApplyRallyProgress() override;
    int32_t GetGameModeCode() const override { return m_iGameModeCode; }
    const RallyProgress& GetRallyProgress() const override { return m_rally; }
    const StageProgress& GetStageProgress() const override { return m_stage; }
    void SetGameModeCode(int32_t code) override { m_iGameModeCode = code; }
    bool ComputeRallyProgress(GameData::EventContainer* event, int32_t player) override;
    int32_t SetStageProgress(bool valid, int32_t index) override;
    void ComputeStageProgress(GameData::EventContainer* event, int32_t player) override;

    // The race's place in the event's stage container ("SingleStageContainer", else
    // "PowerStageContainer") + 1; 0 when the event has neither.
    static int32_t StageIndex(GameData::EventContainer* event);

private:
    bool CheckContainer(GameData::EventContainer* event, const ZUN::TypeDescriptor& container, int32_t code);

    ISoundProviderTarget* m_pRace = nullptr;
    int32_t m_iGameModeCode = -1;
    StageProgress m_stage;
    RallyProgress m_rally;
};
