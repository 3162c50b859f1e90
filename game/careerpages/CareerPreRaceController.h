// The career's pre-race page, the last page before a subscribed event's race: its menu bar
// (the race, the car and the sponsors; the buttons are the database's), the race locked
// while the player owns none of the event's allowed cars and the car choice locked in a team
// event, the nav bar telling what the focused button does, and the race started ("GOTORACE")
// or simulated ("GOTOSIMULATE").
#pragma once
#include "fsm/ViewController.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

class ICareerBuyableItemsModule;
class ICareerProgram;
class TextDictionarySet;

namespace DataView {
class CareerPreRaceDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerPreRaceControllerType{"CareerPreRaceController", &ViewController::kType};

class CareerPreRaceController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPreRaceControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The menu bar from the tutorial step's pre-race list while the tutorial runs, else from
    // the parameter "DynMenuBarButtonList"; button 1 locked for a team event, button 0 unless
    // an allowed car is owned; the nav bar for button 0; the player's cars of the event's
    // category listed for the car choice.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" updates the nav bar for that button; "MenuBarItemSelected…" of
    // a button whose response is "RACE" prepares the running event's next race and fires
    // "GOTORACE" (a race to drive) or "GOTOSIMULATE" (one to simulate), then clears every
    // new mark; another button's response is fired as the flow's label; "VIEW_DISPLAYED" shows the tutorial step's dialog once.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The page's data view for the running event: the sponsors (a team event's titles and
    // the team car's maker in place of their names), the objectives with their credits,
    // reputation and descriptions, the rally or the tournament's stage, the allowed cars and
    // the player's car with its rating cut to a whole number. The length is what the event
    // drives ("LENGTH_PARAM" in metres or, not metric, yards; the unit's name from the
    // dictionaries): the rally's stages together, a tournament's stage; the maps are the
    // first three of that rally. Records the database lacks leave what they would fill as
    // it was.
    static void FillDataView(DataView::CareerPreRaceDataView& view, const ICareerProgram& program, bool metric = true,
                             const TextDictionarySet* dictionaries = nullptr);

    // Whether the team owns a car the event allows: one it names, or, when it names none,
    // one of its category; false without the module or for an event the database lacks.
    static bool HasOwnedEligibleCar(const ZUN::CObjectId& event, const ICareerBuyableItemsModule* shop);

    bool IsTeamEvent() const { return m_bTeamEvent; }
    // The player's career cars of the running event's category, in the database's order.
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetEligibleCars() const { return m_eligibleCars; }

private:
    void UpdateNavBarForButton(int32_t index) const;
    void StartEvent();

    bool m_bTeamEvent = false;
    ZUN::CGrowableArray<ZUN::CObjectId> m_eligibleCars;
};
