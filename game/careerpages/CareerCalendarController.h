// The career calendar page: the entries of the current race programme in date order, the
// selected one, the road to the next race ("PRE_RACE") and the skip of the current event,
// which ends the season after the programme's last ("GOTO_SEASON_END").
#pragma once
#include <cstddef>
#include <vector>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerCalendarEntries.h"

class ICareerUnlockableItemsModule;

inline constexpr ZUN::TypeDescriptor kCareerCalendarControllerType{"CareerCalendarController", &ViewController::kType};

class CareerCalendarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerCalendarControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The programme's entries, the current one marked and selected (the first without one).
    void OnActivate() override;
    // "CONFIRM" fires "PRE_RACE"; "UPDATE_SELECTED_BUTTON" selects the entry of that index;
    // "CONFIRM_SKIP" skips the current event; others are ignored.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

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
    void Skip();

    std::vector<CareerCalendarEntries::Entry> m_entries;
    size_t m_selected = 0;
};
