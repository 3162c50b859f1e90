// The career calendar page: the entries of the current race programme in date order on the
// page's menu bar (the current one "today", the others by their date), the selected one,
// the subscription to the current event and the road to its pre-race page ("PRE_RACE"), the
// rally format's switch and the skip of the current event, which ends the season after the
// programme's last ("GOTO_SEASON_END").
#pragma once
#include <cstddef>
#include <vector>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerCalendarEntries.h"
#include "libs/genericlib/GrowableArray.h"

class ICareerBuyableItemsModule;
class ICareerState;
class ICareerUnlockableItemsModule;

inline constexpr ZUN::TypeDescriptor kCareerCalendarControllerType{"CareerCalendarController", &ViewController::kType};

class CareerCalendarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerCalendarControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Rally lengths of the format switch: the long and the short format's stage counts.
    static constexpr size_t kLongRallyStages = 6;
    static constexpr size_t kShortRallyStages = 3;

    // The programme's entries, the current one marked and selected (the first without one),
    // and the page's menu bar filled with them.
    void OnActivate() override;
    // "CONFIRM" fires "PRE_RACE"; "SUBSCRIBE" subscribes to the current entry's event and
    // fires "PRE_RACE" (the dialog "CannotSubscribeDialog" when no owned car may enter it);
    // "UPDATE_SELECTED_BUTTON" selects the entry of that index; "CHANGE_RALLY_DURATION"
    // switches the rally format; "CONFIRM_SKIP" skips the current event; "VIEW_DISPLAYED"
    // shows the tutorial step's dialog once; others are ignored.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // Whether the player owns a car that may enter the event: with its allowed cars listed,
    // one of them bought and outside the team category, or the player's team car; with none
    // listed, a bought career car of the event's category. False without either module or
    // for an event the database lacks.
    static bool HasEligibleOwnedCar(const ZUN::CObjectId& event, const ICareerBuyableItemsModule* shop,
                                    const ICareerState* state);
    // The stages the rally panel shows for the selected entry: a rally's in the chosen
    // format when it is current with the length choice (or after the format switch), all of
    // them otherwise; a tournament's one stage.
    const ZUN::CGrowableArray<ZUN::CObjectId>& GetShownStages() const { return m_stages; }

    // The entries of the programme: one per rally of an event (a championship's in its
    // order), one per tournament, sorted by date; a locked event's entries marked. Events
    // missing from the database, and kinds other than rally, championship and tournament,
    // add nothing.
    static std::vector<CareerCalendarEntries::Entry> BuildEntries(const ZUN::CObjectId& programme,
                                                                   const ICareerUnlockableItemsModule* unlocks);

    const std::vector<CareerCalendarEntries::Entry>& GetEntries() const { return m_entries; }
    size_t GetSelected() const { return m_selected; }

private:
    // Marks the entry of the programme's next event current; its index, or kNone.
    size_t MarkCurrent();
    void Select(size_t index);
    void Subscribe();
    void Skip();
    // The menu bar's buttons, one per entry; its first focus on the current entry.
    void FillMenuBar(size_t current) const;
    // The rally panel's stages for the selected entry, in the given length (0: every stage).
    void CollectStages(size_t length);

    std::vector<CareerCalendarEntries::Entry> m_entries;
    size_t m_selected = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_stages;
};
