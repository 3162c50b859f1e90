// Spots a vehicle's moments worth showing again (its start, its finish, places gained, the
// hole shot, a jump with the pack, a trick) and hands them, scored, to the race's highlights.
#pragma once
#include "libs/gamelib/PlayElement.h"

class HoleShot;
class TrickPerformer;
struct HighlightEvent;

class HighlightsDetector : public PlayElement {
public:
    enum Type : int32_t {
        kRaceStart = 0,
        kBurningStart = 1,
        kHoleShot = 2,
        kScrub = 3,
        kJump = 4,
        kTricks = 5,
        kOvertake = 6,
        kMultipleOvertakes = 7,
        kFall = 8,
        kRaceEnd = 9,
        kTypeCount = 10,
    };
    struct Params : PlayElement::Params {
        Params();
        uint64_t GetClassId() const override;
        PlayElement* CreateElement() const override;
        float HighlightsDuration = 5.0f;
        // Worth added by place: places 0 to 3, 4 to 7, 8 to 11, 12 and beyond.
        int32_t First4PosBonus = 0, Second4PosBonus = 0, Third4PosBonus = 0, Fourth4PosBonus = 0;
        // Worth of each lap begun.
        int32_t LapBonus = 10;
        // Worth of each kind of moment, in the order of the types.
        int32_t StartRaceScore = 0, BurningStartScore = 0, HoleshotScore = 0, ScrubScore = 0, JumpMultiScore = 0,
                TricksScore = 0, OvertakesScore = 0, OvertakesMultiScore = 0, FallScore = 0, EndRaceScore = 0;
        int32_t HumanBonus = 10;
        ZUN_METADATA_DECLARE(Params);
    };
    // A place gained counts once held this long (s), and not in the race's first seconds.
    static constexpr float kGainHold = 2.0f;
    static constexpr float kGainNotBefore = 10.0f;
    // A jump with the pack: more than 3 airborne within 5 m ahead (the vehicle included).
    static constexpr float kJumpWindow = 5.0f;
    static constexpr int kJumpCount = 3;

    uint64_t GetClassId() const override;
    void Init(CXR_PlayComponent* play, CXR_PhysicsComponent* physics, GameObjectComponent* ai,
              const Settings* settings, const PlayElement::Params* params) override;
    void Reset() override;
    void Update(float dt, CXR_BaseVehicle* const* vehicles, int count) override;

    // Worth of a moment of the type for the vehicle at the place with that lap count.
    int Score(int position, int laps, int type, bool human) const;

    bool Falled = false;
    float HighlightsDuration = 5.0f;
    int32_t LapBonus = 10;
    int32_t HumanBonus = 10;

    ZUN_METADATA_DECLARE(HighlightsDetector);

private:
    void AddHighlight(int type, float offset);
    bool IsAirborne(const CXR_BaseVehicle* vehicle) const;
    // The vehicle's trick element, the first of its elements that performs tricks; null
    // for a vehicle without one.
    const TrickPerformer* FindTrickPerformer() const;

    const HoleShot* m_pHoleShot = nullptr;
    bool m_bStartReported = false;
    bool m_bFinishReported = false;
    bool m_bHoleShotReported = false;
    bool m_bAirborne = false;
    bool m_bGainPending = false;
    // A trick was being performed at the last step.
    bool m_bTrick = false;
    int32_t m_iPlace = -1;
    float m_fGainStart = 0.0f;
};
