// The career calendar page: the entries of the current race programme in date order on the
// page's menu bar (the current one "today", the others by their date), the selected one
// with its event panel or rally panel and its month grid, the nav bar's buttons for it
// (subscribe and skip on the current entry, confirm once it is subscribed, neither on
// another), the subscription to the current event and the road to its pre-race page
// ("PRE_RACE"), the rally format's switch and the skip of the current event (asked first),
// which ends the season after the programme's last ("GOTO_SEASON_END"; with reports waiting
// the reports first, their end leading on to the season's end).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "fsm/ViewController.h"
#include "game/careerpages/CareerCalendarEntries.h"
#include "libs/genericlib/GrowableArray.h"

class ICareerBuyableItemsModule;
class ICareerProgram;
class ICareerState;
class ICareerUnlockableItemsModule;

namespace DataView {
class CareerCalendarDataView;
}

inline constexpr ZUN::TypeDescriptor kCareerCalendarControllerType{"CareerCalendarController", &ViewController::kType};

class CareerCalendarController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerCalendarControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Rally lengths of the format switch: the long and the short format's stage counts.
    static constexpr size_t kLongRallyStages = 6;
    static constexpr size_t kShortRallyStages = 3;

    // The nav bar's buttons while the tutorial runs and after it.
    static constexpr const char* kNavBarList = "NavBarCareerCalendar";
    static constexpr const char* kTutorialNavBarList = "NavBarCareerCalendar_Tutorial";
    // The nav bar's buttons for the selected entry: the current one subscribed (confirm, the
    // rally panel), the current one still to subscribe (subscribe and skip, the event
    // panel), another entry (neither, the event panel).
    enum ButtonMode : int32_t { kSubscribedMode = 0, kSubscribeMode = 1, kOtherEntryMode = 2 };

    // The nav bar's buttons; the programme's entries, the current one marked and selected
    // (the first without one), and the page's menu bar filled with them.
    void OnActivate() override;
    // A focus a skip asked for moves the menu bar one frame later.
    void Update(float dt) override;
    // "CONFIRM" fires "PRE_RACE"; "SUBSCRIBE" subscribes to the current entry's event and
    // fires "PRE_RACE" (the dialog "CannotSubscribeDialog" when no owned car may enter it);
    // "UPDATE_SELECTED_BUTTON" selects the entry of that index; "SWITCH_INFO" swaps the
    // panels; "CHANGE_RALLY_DURATION" switches the rally format; "SKIP" asks the skip
    // ("SkipEventDialog"), whose yes sends "CONFIRM_SKIP", which skips the current event;
    // "CONFIRM_SIMULATE" fills the menu bar and the selection again; "VIEW_DISPLAYED" shows
    // the tutorial step's dialog once; "BACK" (the nav bar's back) fires "BACK"; others are
    // ignored.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The panels: the rally panel shown and the event panel hidden, the other way round, or
    // both turned over; false without the data view.
    static bool ShowCalendarInfo();
    static bool ShowEventInfo();
    static bool ToggleInfoPanels();
    // The nav bar's "PCBTN_extra2" (the rally format) shown or hidden; false without the
    // nav bar or that button.
    static bool SetExtraButtonVisible(bool visible);
    // The event's preview picture; null for an event the database lacks.
    static const char* GetEventPreviewImage(const ZUN::CObjectId& event);
    // The page's data view, when the layer manager keeps one.
    static DataView::CareerCalendarDataView* GetDataView();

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
    ButtonMode GetButtonMode() const { return m_buttonMode; }
    bool IsFocusPending() const { return m_bFocusPending; }
    // The pictures the page's content holds loaded: the selected event's and its rally's.
    const char* GetLoadedEventImage() const { return m_loadedEventImage.c_str(); }
    const char* GetLoadedRallyImage() const { return m_loadedRallyImage.c_str(); }

private:
    // Marks the entry of the programme's next event current; its index, or kNone.
    size_t MarkCurrent();
    void Select(size_t index);
    // The panels and the month grid for the entry.
    void FillPanels(const CareerCalendarEntries::Entry& entry, bool subscribed, const ICareerProgram& program) const;
    void FillMonthGrid(DataView::CareerCalendarDataView& view, const CareerCalendarEntries::Entry& entry) const;
    void FillEventPanel(DataView::CareerCalendarDataView& view, const CareerCalendarEntries::Entry& entry,
                        bool subscribed, const ICareerProgram& program) const;
    void FillRallyPanel(DataView::CareerCalendarDataView& view, const CareerCalendarEntries::Entry& entry) const;
    void SetButtonsForMode(ButtonMode mode, bool locked);
    // The content's picture swapped: the one loaded released, the new one loaded.
    void ReplaceContentTexture(std::string& loaded, const char* image) const;
    void Subscribe();
    void Skip();
    // The menu bar's buttons, one per entry; its first focus on the current entry.
    void FillMenuBar(size_t current) const;
    // The rally panel's stages for the selected entry, in the given length (0: every stage).
    void CollectStages(size_t length);

    std::vector<CareerCalendarEntries::Entry> m_entries;
    size_t m_selected = 0;
    ZUN::CGrowableArray<ZUN::CObjectId> m_stages;
    ButtonMode m_buttonMode = kOtherEntryMode;
    std::string m_loadedEventImage;
    std::string m_loadedRallyImage;
    bool m_bFocusPending = false;
};
