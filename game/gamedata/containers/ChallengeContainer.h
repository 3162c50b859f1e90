// An academy challenge: the player's driver on a stretch of a stage against the challenge's
// ghost, under the challenge's rules.
#pragma once
#include "game/gamedata/containers/RaceEventContainer.h"
#include "libs/gamelib/ChallengeRules.h"

namespace GameData {

class ChallengeContainer : public RaceEventContainer {
public:
    // The ghost the challenge is driven against.
    static constexpr const char* kChallengeGhost = "__Phantom00__";

    ChallengeContainer();

    const ZUN::TypeDescriptor& GetTypeDescriptor() const override { return kChallengeContainerType; }
    StandingsCalculator GetStandingsFunctor() const override;
    bool ResetRaceSetup() override { return true; }
    bool Reset() override;
    void OnBegin() override;
    void OnEnd() override;

    const ChallengeRules& GetRules() const { return m_Rules; }
    const ZUN::CObjectId& GetRosterId() const { return m_oRoster; }

private:
    void ApplyDefaults();

    ChallengeRules m_Rules;
    ZUN::CObjectId m_oRoster;
};

} // namespace GameData
