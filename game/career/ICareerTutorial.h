// The career's first steps: the current tutorial step the pages ask about (buttons, the
// dialog, the menu-flow label), what moves it on (a tag, a menu-state change), and the
// one-off first-time hints.
#pragma once
#include <cstdint>
#include <string>

#include "game/career/CareerModuleTypes.h"
#include "game/flow/machine/Module.h"

namespace DB {
struct CareerTutorialStep;
}

class ICareerTutorial : public IModule {
public:
    static constexpr const ZUN::TypeDescriptor& kType = CareerTypes::kICareerTutorial;

    virtual bool IsTutorialActive() const = 0;
    // Whether the next event must wait: the tutorial runs and its current step is finished
    // in the menus, not by an event ("NextStepAfterEvent" off).
    virtual bool IsBlocking() const = 0;
    // To the current step's next step; the new current step, or null.
    virtual const DB::CareerTutorialStep* AdvanceStep() = 0;
    // Moves on when the current step waits for that tag.
    virtual bool OnTag(const ZUN::CObjectId& tag) = 0;
    virtual ZUN::CObjectId GetCurrentStepId() const = 0;
    // The current step's button lists; "NONE" without a step.
    virtual ZUN::CObjectId GetMainMenuButtonList() const = 0;
    virtual bool ShowMainMenuContent() const = 0;
    virtual bool ShowTeamName() const = 0;
    virtual ZUN::CObjectId GetShopButtonList() const = 0;
    virtual ZUN::CObjectId GetPreRaceButtonList() const = 0;
    virtual ZUN::CObjectId GetGarageButtonList() const = 0;
    virtual ZUN::CObjectId GetEditCarsButtonList() const = 0;
    virtual ZUN::CObjectId GetOfficeButtonList() const = 0;
    // Null without a step.
    virtual const char* GetFsmLabel() const = 0;
    // The dialog the current step opens; the empty id without a step.
    virtual ZUN::CObjectId GetDialog() const = 0;
    virtual bool IsCurrentStepShown() const = 0;
    virtual bool MarkCurrentStepShown() = 0;
    // True once per hint and career, for the ten first-time hints only.
    virtual bool IsFirstTime(const ZUN::CObjectId& trigger) = 0;
    // True in every case, as the pages have always read it.
    virtual bool HasCurrentStep() const = 0;
    virtual bool HasAppliedRespect() const = 0;
    virtual bool HasQelChampionshipWin() const = 0;
    virtual void MarkTutorialEnd() = 0;
    virtual bool IsTutorialOver() const = 0;
    virtual bool IsShopLiveryColorAvailable() const = 0;
    // A menu-state change: moves on when the step waits between those states.
    virtual void OnStateTransition(const ZUN::CObjectId& from, const ZUN::CObjectId& to) = 0;
    // Answers "DRIVER_NAME" and "TEAM_NAME" (exactly so) with the player's names.
    virtual bool Query(const char* question, std::u16string& answer) const = 0;
    // The tutorial answers the menus' data questions through the data-query module of its
    // macro controller (nothing without one); it leaves that module again when it goes.
    virtual void RegisterAsQueryProvider() = 0;
};
