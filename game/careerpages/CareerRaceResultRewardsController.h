// The race-result rewards page after a career event: what the event's objectives, the
// finishing position and the championship cup paid, and the reputation bar filled by the
// view's count-up ("ADD_REPUTATION"), moving to the next level with its level-up clip.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"

class ICareerProgram;
class ICareerUnlockableItemsModule;
namespace DataView {
class CareerRaceResultRewardsDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerRaceResultRewardsControllerType{"CareerRaceResultRewardsController",
                                                                            &ViewController::kType};

class CareerRaceResultRewardsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerRaceResultRewardsControllerType;
    static constexpr const char* kPage = "CareerRaceResultRewards";
    using ViewController::ViewController;
    // The money-and-reputation prizes this page showed are cleared.
    ~CareerRaceResultRewardsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The rewards computed into the data view; the player's money and reputation before
    // them (less the money prizes) as the count-up's start, with its level.
    void OnActivate() override;
    // "ADD_REPUTATION" (int): the counter grows and the bar is measured against the
    // counter's level; a crossing plays the level-up. At the top level the bar is full and
    // the counter stays. "CONTINUE" (the page's continue button) goes on: the label
    // "CONTINUE".
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;
    // "GoToFrameAction" of the page with "MOV_reward/MOV_level_up" and 1; false without it.
    bool PlayLevelUp();

    // Computes the running event's rewards into the data view; false without the event.
    static bool ComputeRewards(DataView::CareerRaceResultRewardsDataView& data, const ICareerProgram& program,
                               const ICareerUnlockableItemsModule* unlocks);

    int32_t GetReputationCounter() const { return m_iReputation; }
    int32_t GetLevelUpsPlayed() const { return m_iLevelUps; }

private:
    void AddReputation(int32_t amount);

    int32_t m_iBar = 0;
    int32_t m_iReputation = 0;
    int32_t m_iLevelUps = 0;
};
