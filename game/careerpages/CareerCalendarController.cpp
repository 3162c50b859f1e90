/*
 * Turns the selected programme's events into a dated list of entries and keeps the calendar's
 * panels, menu bar and nav bar in step with the entry selected. OnActivate builds and sorts the
 * entries, marks the one the programme holds next, fills the menu bar and then selects a row;
 * HandleAction turns the page's named events into selecting, subscribing, skipping and panel
 * switches. The methods share m_entries and m_selected, and a menu bar row has the same index as
 * its entry, so the list cannot be reordered without refilling the bar. Select must store the new
 * index before the month grid and the stage list are filled, as both read it.
 */
#include "game/careerpages/CareerCalendarController.h"

#include <cstdio>

#include "game/career/ICareerBuyableItemsModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerPageLists.h"
#include "game/careerpages/CareerTutorialStepDialog.h"
#include "game/career/ICareerCars.h"
#include "game/career/ICareerTutorial.h"
#include "game/dataviews/CareerCalendarDataView.h"
#include "game/dialogs/DialogHelper.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerSettings.h"
#include "libs/db/career/CareerShopRecords.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/widget/DynamicMenuBarNewDataView.h"
#include "libs/widget/MultiStateObject.h"
#include "libs/widget/NavBarDataView.h"

namespace {

// Leaves date and duration to the caller, since they come from the rally's or the tournament's
// record. For a tournament, rally holds the tournament's id, and kind tells which of the two
// tables to look in.
CareerCalendarEntries::Entry MakeEntry(const DB::CareerEvent& event, const char* kind, const ZUN::CObjectId& rally,
                                       bool locked)
{
    CareerCalendarEntries::Entry entry;
    entry.event = event.GetId();
    entry.kind = ZUN::CObjectId(kind);
    entry.rally = rally;
    entry.locked = locked;
    return entry;
}

void DateOfRally(CareerCalendarEntries::Entry& entry)
{
    const DB::Rally* rally = DB::FindRally(entry.rally);
    // A rally the database lacks keeps its entry, with the date fields not written.
    if (!rally) return;
    entry.day = rally->m_Date.m_ucDay;
    entry.month = rally->m_Date.m_ucMonth;
    entry.year = rally->m_Date.m_usYear;
    // Clamped before the cast: a duration of -1 would otherwise turn into 4294967295 days.
    entry.duration = rally->m_iDuration < 0 ? 0u : uint32_t(rally->m_iDuration);
}

// The rally panel's stage lines: a line per stage named (a track the database lacks leaves
// its line as it was), the lines past them hidden.
void ShowStages(DataView::CareerCalendarInfo& panel, const ZUN::CGrowableArray<ZUN::CObjectId>& stages)
{
    for (size_t i = 0; i < panel.Stages.GetCount(); ++i) {
        DataView::CareerCalendarStage& line = panel.Stages.Row(i);
        if (i >= stages.Count()) {
            line.Visible.Set(false);
            continue;
        }
        if (const DB::Track* track = DB::FindTrack(stages[i])) {
            line.Text.Set(track->m_Texts);
            line.Visible.Set(true);
        }
    }
}

} // namespace

// Flattens the programme into one entry per rally or tournament: a championship of three rallies
// gives three entries with the same event id and lock state but different rally ids. An unknown
// programme gives an empty list, and an event of any other type adds nothing.
std::vector<CareerCalendarEntries::Entry>
CareerCalendarController::BuildEntries(const ZUN::CObjectId& programme, const ICareerUnlockableItemsModule* unlocks)
{
    std::vector<CareerCalendarEntries::Entry> entries;
    const DB::CareerRaceProgram* record = DB::FindCareerRaceProgram(programme);
    if (!record) return entries;
    for (size_t i = 0; i < record->m_aCareerEvent.Count(); ++i) {
        // Events the career settings keep off the calendar are not listed.
        const DB::CareerSettings* settings = DB::GetCareerSettings();
        // Without settings no event is excluded.
        if (settings && settings->IsExcludedEvent(record->m_aCareerEvent[i])) continue;
        const DB::CareerEvent* event = DB::FindCareerEvent(record->m_aCareerEvent[i]);
        if (!event) continue;
        // Without the unlock provider each event counts as open.
        const bool locked = unlocks && !unlocks->IsEventUnlocked(event->GetId());
        if (event->m_oType.EqualsName("Rally")) {
            entries.push_back(MakeEntry(*event, "Rally", event->m_oRallyId, locked));
            DateOfRally(entries.back());
        } else if (event->m_oType.EqualsName("Championship")) {
            const DB::Championship* championship = DB::FindChampionship(event->m_oChampionshipId);
            // The pointer is tested in the loop condition, so a championship the database lacks
            // adds no entries.
            for (size_t r = 0; championship && r < championship->m_aRally.Count(); ++r) {
                entries.push_back(MakeEntry(*event, "Rally", championship->m_aRally[r], locked));
                DateOfRally(entries.back());
            }
        } else if (event->m_oType.EqualsName("Tournament")) {
            entries.push_back(MakeEntry(*event, "Tournament", event->m_oTournamentId, locked));
            CareerCalendarEntries::Entry& entry = entries.back();
            // A tournament takes one day. The entry stays in the list even when the tournament's
            // record is not found; only its date is then left unwritten.
            entry.duration = 1;
            if (const DB::CareerTournament* tournament = DB::FindCareerTournament(event->m_oTournamentId)) {
                entry.day = tournament->m_Date.m_ucDay;
                entry.month = tournament->m_Date.m_ucMonth;
                entry.year = tournament->m_Date.m_usYear;
            }
        }
    }
    // Done once all entries are in, because the indices used by the menu bar and the selection
    // refer to this sorted order.
    CareerCalendarEntries::SortByDate(entries);
    return entries;
}

// Rewrites the current flag of every entry, so the one marked before loses it, and returns the
// index of the first match. kNone comes back when nothing matches or the programme module is
// missing.
size_t CareerCalendarController::MarkCurrent()
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    ZUN::CObjectId event, rally;
    if (program) program->GetNextEvent(event, rally);
    size_t current = CareerCalendarEntries::kNone;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        CareerCalendarEntries::Entry& entry = m_entries[i];
        // Both ids have to match: the rallies of a championship share their event id, and the
        // event alone would mark them all.
        entry.current = program && entry.event.IsEqual(event) && entry.rally.IsEqual(rally);
        if (entry.current && current == CareerCalendarEntries::kNone) current = i;
    }
    return current;
}

void CareerCalendarController::OnActivate()
{
    // The page's own nav bar: the tutorial's while it runs.
    if (auto* nav = Widgets::DataView::GetNavBarDataView()) {
        const ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
        // A missing tutorial module counts as a finished tutorial, which gives the ordinary nav
        // bar.
        const bool tutorialOver = !tutorial || tutorial->IsTutorialOver();
        FrontEnd::FillButtonList(nav->Buttons, ZUN::CObjectId(tutorialOver ? kNavBarList : kTutorialNavBarList));
        nav->CommitChanges();
    }
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    // Without the programme module the page opens with an empty list.
    m_entries = program ? BuildEntries(program->GetSelectedProgram(),
                                       FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
                        : std::vector<CareerCalendarEntries::Entry>();
    const size_t current = MarkCurrent();
    FillMenuBar(current);
    // With nothing current the page opens on its first entry. On an empty list Select(0) stores
    // the index and returns.
    Select(current == CareerCalendarEntries::kNone ? 0 : current);
    if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) {
        // ApplyProviderCar takes no argument, so the provider has to be named before it.
        cars->SetCarProvider(ZUN::CObjectId("MainMenuStep"));
        cars->ApplyProviderCar();
    }
    if (DataView::CareerCalendarDataView* view = GetDataView()) view->CommitChanges();
}

void CareerCalendarController::Update(float)
{
    // Skip raises this flag after refilling the menu bar, and the next update moves the focus to
    // the row then selected.
    if (!m_bFocusPending) return;
    // Asked once: without the menu bar the request is dropped.
    m_bFocusPending = false;
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarNewDataView>();
    if (!bar) return;
    bar->InitialFocus.Set(int32_t(m_selected));
    bar->CommitChanges();
}

// The view is looked up on each call and not kept; callers test the result for null.
DataView::CareerCalendarDataView* CareerCalendarController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerCalendarDataView>();
}

namespace {

// Both panels' "Visible", each as the rule gives it from what it was; false without the
// data view.
template <typename Rule>
bool SetPanels(Rule rule)
{
    DataView::CareerCalendarDataView* view = CareerCalendarController::GetDataView();
    if (!view) return false;
    DataView::CareerCalendarInfo& rally = view->Info.GetRecord();
    DataView::CareerCalendarEventInfo& event = view->EventInfo.GetRecord();
    // Both old values are read before the rule runs, because the toggle depends on them while the
    // two show rules overwrite them.
    bool rallyShown = rally.Visible.Get(), eventShown = event.Visible.Get();
    rule(rallyShown, eventShown);
    rally.Visible.Set(rallyShown);
    event.Visible.Set(eventShown);
    // The fields are set inside the records, so Info and EventInfo are marked as changed by hand
    // before the commit.
    view->Info.SetChanged(true);
    view->EventInfo.SetChanged(true);
    view->CommitChanges();
    return true;
}

} // namespace

bool CareerCalendarController::ShowCalendarInfo()
{
    return SetPanels([](bool& rally, bool& event) { rally = true, event = false; });
}

bool CareerCalendarController::ShowEventInfo()
{
    return SetPanels([](bool& rally, bool& event) { rally = false, event = true; });
}

// Flips each panel by itself. With the rally panel shown and the event panel hidden the two swap,
// but two panels in the same state would stay alike, so it relies on SetButtonsForMode having left
// exactly one visible.
bool CareerCalendarController::ToggleInfoPanels()
{
    return SetPanels([](bool& rally, bool& event) { rally = !rally, event = !event; });
}

// Handles PCBTN_extra2 only; PCBTN_extra1 is the skip button that SetButtonsForMode looks after.
bool CareerCalendarController::SetExtraButtonVisible(bool visible)
{
    return FrontEnd::SetNavBarButtonVisible("PCBTN_extra2", visible);
}

// The pointer goes into the event record's own string and is not a copy. An unknown event gives
// null, which ReplaceContentTexture takes as "no image".
const char* CareerCalendarController::GetEventPreviewImage(const ZUN::CObjectId& eventId)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    return event ? event->m_szPreview.c_str() : nullptr;
}

// The string passed as loaded remembers which texture its slot holds, so each slot has at most one
// requested at a time. A null image unloads the old texture and leaves the string empty; the same
// name twice is unloaded and loaded again.
void CareerCalendarController::ReplaceContentTexture(std::string& loaded, const char* image) const
{
    static const ZUN::CObjectId kContent("CareerCalendarContent");
    // The unload has to come before the assignment below, which overwrites the only record of the
    // old name.
    if (!loaded.empty()) GetMainPageAction(kContent)({ZUN::GVariant::FromText("DirectUnloadTexture"),
                                                      ZUN::GVariant::FromText(loaded.c_str())});
    loaded = image ? image : "";
    if (!loaded.empty()) GetMainPageAction(kContent)({ZUN::GVariant::FromText("DirectLoadTexture"),
                                                      ZUN::GVariant::FromText(loaded.c_str()),
                                                      ZUN::GVariant::FromBool(true)});
}

// The subscribed mode offers CONFIRM and shows the rally panel. The subscribe mode offers
// SUBSCRIBE and SKIP and shows the event panel. The mode for other entries offers neither button
// and shows the event panel.
void CareerCalendarController::SetButtonsForMode(ButtonMode mode, bool locked)
{
    m_buttonMode = mode;
    if (auto* nav = Widgets::DataView::GetNavBarDataView()) {
        if (Widgets::DataView::Button* skip = nav->Buttons.FindButton("PCBTN_extra1")) {
            skip->Visible.Set(mode == kSubscribeMode);
            if (mode == kSubscribeMode) {
                // The responses set here and below match names that HandleAction tests for, so a
                // change to one needs the same change there.
                skip->Response.Set("SKIP");
                skip->Text.Set(TextLib::TextEntry("SKIP", 0));
            }
        }
        if (Widgets::DataView::Button* confirm = nav->Buttons.FindButton("PCBTN_confirm")) {
            // A locked entry hides the confirm in every mode. In the mode for other entries its
            // response and text are left as they were, since the button cannot be seen.
            confirm->Visible.Set(mode != kOtherEntryMode && !locked);
            if (mode == kSubscribedMode) {
                confirm->Response.Set("CONFIRM");
                confirm->Text.Set(TextLib::TextEntry("CONFIRM", 0));
            } else if (mode == kSubscribeMode) {
                confirm->Response.Set("SUBSCRIBE");
                confirm->Text.Set(TextLib::TextEntry("CAREER_SUBSCRIBE", 0));
            }
        }
        nav->Description.Set(TextLib::TextEntry(mode == kSubscribeMode ? "SCROLL_BAR_CAREER_EVENT_SUBSCRIPTION"
                                                                       : "SCROLL_BAR_CAREER_RALLY_SELECTION",
                                                0));
        nav->CommitChanges();
    }
    // This has the last word on the panels, after the visibility that FillPanels set. It also runs
    // when there is no nav bar.
    if (mode == kSubscribedMode) ShowCalendarInfo();
    else ShowEventInfo();
}

void CareerCalendarController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "CONFIRM")) {
        // Goes straight to the race without subscribing; the nav bar offers this response in the
        // subscribed mode, where the event is already running.
        FrontEnd::FireLabel(*this, "PRE_RACE");
    } else if (FrontEnd::EventIs(name, "SUBSCRIBE")) {
        Subscribe();
    } else if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // An index past the list only moves the selection.
        const int32_t index = value.GetInt();
        if (index >= 0) Select(size_t(index));
    } else if (FrontEnd::EventIs(name, "CHANGE_RALLY_DURATION")) {
        ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
        if (!program) return CollectStages(0);
        // The choice is stored in the programme module and read back from it, so the stages shown
        // follow what the module holds.
        program->SetLongRally(!program->IsLongRally());
        CollectStages(program->IsLongRally() ? kLongRallyStages : kShortRallyStages);
    } else if (FrontEnd::EventIs(name, "SWITCH_INFO")) {
        ToggleInfoPanels();
    } else if (FrontEnd::EventIs(name, "SKIP")) {
        // SKIP only opens the dialog; the programme moves on when CONFIRM_SKIP arrives.
        if (DialogHelper* dialogs = GetDialogHelper())
            dialogs->OpenTrigger(ZUN::CObjectId("SkipEventDialog"), this, GetRegistry(), GetOwner());
    } else if (FrontEnd::EventIs(name, "CONFIRM_SIMULATE")) {
        // Simulating an event from the calendar changes nothing in the career yet: the page
        // shows the programme as it stands.
        const size_t current = MarkCurrent();
        FillMenuBar(current);
        // With nothing current the player's selection is kept, where OnActivate would fall back to
        // the first row.
        Select(current == CareerCalendarEntries::kNone ? m_selected : current);
    } else if (FrontEnd::EventIs(name, "CONFIRM_SKIP")) {
        Skip();
    } else if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        CareerTutorialStepDialog::ShowOnce(*this);
    } else if (FrontEnd::EventIs(name, "BACK")) {
        // The nav bar's back (the pad's back) leaves the page as every career page does: the
        // flow's "BACK" names where to.
        FrontEnd::FireLabel(*this, "BACK");
    }
}

// Redraws the page for one entry. An index past the list is stored too, and nothing is redrawn;
// Subscribe and CollectStages therefore check m_selected again before using it.
void CareerCalendarController::Select(size_t index)
{
    m_selected = index;
    if (index >= m_entries.size()) return;
    const CareerCalendarEntries::Entry& entry = m_entries[index];
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    // Running is a matter of the whole event, current of a single rally. On another rally of a
    // running championship this is true while entry.current is false, and the page stays in the
    // mode for other entries.
    const bool subscribed = program && program->IsEventRunning(entry.event);
    if (program) FillPanels(entry, subscribed, *program);
    ReplaceContentTexture(m_loadedEventImage, GetEventPreviewImage(entry.event));
    // FillPanels has just written the rally picture's name into the view. Read before that call,
    // it would still be the previous entry's.
    if (DataView::CareerCalendarDataView* view = GetDataView())
        ReplaceContentTexture(m_loadedRallyImage, view->Info.GetRecord().Image.Get());
    const bool extra = entry.current && subscribed && entry.lengthChoice;
    // A current entry that is locked and not running gets the subscribe mode: SKIP is offered, the
    // confirm stays hidden.
    SetButtonsForMode(!entry.current ? kOtherEntryMode : subscribed ? kSubscribedMode : kSubscribeMode, entry.locked);
    // FillRallyPanel listed the stages with length 0. This pass replaces them with the chosen
    // length for a current entry that has the choice, and fills m_stages in either case.
    if (entry.current && entry.lengthChoice && program)
        CollectStages(program->IsLongRally() ? kLongRallyStages : kShortRallyStages);
    else CollectStages(0);
    SetExtraButtonVisible(extra);
}

// Fills the view without committing it; the commit follows when SetButtonsForMode sets the panels'
// visibility.
void CareerCalendarController::FillPanels(const CareerCalendarEntries::Entry& entry, bool subscribed,
                                          const ICareerProgram& program) const
{
    DataView::CareerCalendarDataView* view = GetDataView();
    const DB::CareerEvent* event = DB::FindCareerEvent(entry.event);
    // This check also covers FillEventPanel and FillRallyPanel, which dereference the event's
    // record without testing it again.
    if (!view || !event) return;
    FillMonthGrid(*view, entry);
    FillEventPanel(*view, entry, subscribed, program);
    FillRallyPanel(*view, entry);
    DataView::CareerCalendarInfo& info = view->Info.GetRecord();
    info.Visible.Set(subscribed);
    if (entry.locked) {
        // What the event asks before it opens, in place of both descriptions.
        TextLib::TextEntry condition;
        // One condition is shown, skill before reputation. A minimum PR of 40 gives the skill text
        // with 40, even if a reputation is asked as well; a minimum PR of 0 gives the reputation
        // text with the level worked out from m_iMinimumReputation.
        if (event->m_iMinimumPR < 1) {
            condition.SetFromName("CAREER_UNLOCK_REPUTATION", 0);
            condition.SetParamInt(u"REQ_REPUTATION", DB::GetCareerReputationLevel(event->m_iMinimumReputation));
        } else {
            condition.SetFromName("CAREER_OFFICE_EVENT_REQUIRED_SKILL", 0);
            condition.SetParamInt(u"PR_SKILL", event->m_iMinimumPR);
        }
        // Has to follow the panel fills, which write the event's own description into both panels.
        info.Description.Set(condition);
        view->EventInfo.GetRecord().Description.Set(condition);
    }
    view->EventInfo.SetChanged(true);
    view->Info.SetChanged(true);
}

void CareerCalendarController::FillMonthGrid(DataView::CareerCalendarDataView& view,
                                             const CareerCalendarEntries::Entry& entry) const
{
    DataView::CareerCalendar& grid = view.Calendar.GetRecord();
    char month[32];
    // The month is padded to two digits to match the text's name: month 3 gives
    // CAREER_CALENDAR_MONTH_03.
    std::snprintf(month, sizeof month, "CAREER_CALENDAR_MONTH_%02u", unsigned(entry.month));
    grid.Month.Set(TextLib::TextEntry(month, 0));
    // Cells count from 1 like the days of a month and rows from 0, so day 31 is row 30. The second
    // bound stops the loop when the view has fewer rows than kDays.
    for (size_t cell = 1; cell <= DataView::CareerCalendar::kDays && cell <= grid.Days.GetCount(); ++cell) {
        DataView::CareerCalendarItem& day = grid.Days.Row(cell - 1);
        // The state depends on the whole list and the selection, so every cell is worked out again
        // whenever another entry is selected.
        const CareerCalendarEntries::CellState state =
            CareerCalendarEntries::GetCellState(m_entries, m_selected, uint32_t(cell));
        if (state == CareerCalendarEntries::kHidden) {
            day.Visible.Set(false);
            continue;
        }
        TextLib::TextEntry number;
        number.SetNumber(int32_t(cell));
        day.Number.Set(number);
        day.Visible.Set(true);
        day.SetDayState(state);
        // A lit day takes the picture of the selected entry's event, a marked day that of the
        // entry FindCoveringEntry names. In other states, or when no event is found, the icon is
        // not written.
        const DB::CareerEvent* shown = nullptr;
        if (state == CareerCalendarEntries::kLit) shown = DB::FindCareerEvent(entry.event);
        else if (state == CareerCalendarEntries::kMarked) {
            const size_t other =
                CareerCalendarEntries::FindCoveringEntry(m_entries, m_selected, entry.month, uint32_t(cell));
            if (other < m_entries.size()) shown = DB::FindCareerEvent(m_entries[other].event);
        }
        if (shown) day.Icon.Set(shown->m_szPicture.c_str());
    }
    view.Calendar.SetChanged(true);
}

void CareerCalendarController::FillEventPanel(DataView::CareerCalendarDataView& view,
                                              const CareerCalendarEntries::Entry& entry, bool subscribed,
                                              const ICareerProgram& program) const
{
    const DB::CareerEvent& event = *DB::FindCareerEvent(entry.event);
    DataView::CareerCalendarEventInfo& panel = view.EventInfo.GetRecord();
    int32_t position = 0;
    TextLib::TextEntry best;
    // Positions count from 0 in the palmares and from 1 on the page: a stored 0 is shown as 1.
    if (program.GetPalmaresResult(entry.event, position)) best.SetNumber(position + 1);
    else best.SetFromName("EMPTY_STRING", 5);
    panel.BetterResult.Set(best);
    panel.Locked.Set(entry.locked);
    // The opposite of what FillPanels gives the rally panel, so one of the two is shown.
    panel.Visible.Set(!subscribed);
    panel.EventName.Set(event.m_Name);
    // One car asked: its name and its maker's logo; else the category's picture.
    const DB::AllowedVehicles& allowed = event.m_AllowedVehicles;
    // Holds the last career car found, so it has a meaning only when the count ends at exactly 1.
    // Allowed vehicles without a career car are passed over: three allowed with one career car
    // among them still make a single car.
    const DB::CareerVehicle* single = nullptr;
    size_t careerCars = 0;
    for (size_t i = 0; i < allowed.GetItemCount(); ++i) {
        const DB::VehicleEntry* item = allowed.GetItem(i);
        const DB::CareerVehicle* car =
            item ? CareerPageLists::FindAllowedCareerVehicle(item->GetId()) : nullptr;
        if (!car) continue;
        ++careerCars;
        single = car;
    }
    panel.EligibleCarIsASingleCar.Set(careerCars == 1);
    if (careerCars == 1) {
        if (const DB::Vehicle* vehicle = DB::FindVehicle(single->m_oVehicleKey)) {
            panel.EligibleCarName.Set(vehicle->m_Texts);
            const DB::Manufacturer* maker = DB::FindManufacturer(vehicle->m_oManufacturer);
            panel.EligibleCarImage.Set(maker ? maker->m_szBrandTextureName.c_str() : nullptr);
        }
    } else if (const DB::Category* category = DB::FindCategory(event.m_oCategory)) {
        // Reached with no career car or with several, where one maker's logo could not stand for
        // them all.
        panel.EligibleCarImage.Set(category->m_szMainLogo.c_str());
    }
    panel.Description.Set(event.m_Description);
    // A negative difficulty is shown as 0 and not wrapped by the cast.
    panel.Difficulty.Set(event.m_iVisualDifficulty < 0 ? 0u : uint32_t(event.m_iVisualDifficulty));
    panel.Image.Set(event.m_szPicture.c_str());
    // A flag per rally with its stage count; a tournament's one flag without a count.
    const auto setFlag = [&panel](size_t i, const DB::Rally* rally, bool withCount) {
        DataView::CareerCalendarFlag& flag = panel.Flags.Row(i);
        flag.Visible.Set(rally != nullptr);
        // A hidden flag keeps its old number and picture.
        if (!rally) return;
        flag.NumberVisible.Set(withCount);
        TextLib::TextEntry count;
        count.SetNumber(int32_t(rally->m_aStage.Count()));
        flag.Number.Set(count);
        const DB::Nation* nation = DB::FindNation(rally->m_oNation);
        flag.Image.Set(nation ? nation->m_szFlagTexture.c_str() : nullptr);
    };
    const DB::Championship* championship =
        event.m_oType.EqualsName("Championship") ? DB::FindChampionship(event.m_oChampionshipId) : nullptr;
    // Visits every flag, so those past the last rally get a null rally and are hidden: with 4
    // rallies and 6 flags, flags 4 and 5 disappear. A rally the database lacks hides its own flag
    // without moving the later ones up.
    for (size_t i = 0; i < panel.Flags.GetCount(); ++i) {
        const DB::Rally* rally = nullptr;
        bool withCount = true;
        if (championship) {
            if (i < championship->m_aRally.Count()) rally = DB::FindRally(championship->m_aRally[i]);
        } else if (i == 0 && event.m_oType.EqualsName("Rally")) {
            rally = DB::FindRally(event.m_oRallyId);
        } else if (i == 0 && event.m_oType.EqualsName("Tournament")) {
            const DB::CareerTournament* tournament = DB::FindCareerTournament(event.m_oTournamentId);
            // A tournament names only a track, so its nation comes from the rally that has this
            // track as a stage.
            rally = tournament ? DB::FindRallyOfStage(tournament->m_oTrack) : nullptr;
            // The count would be that rally's number of stages, which says nothing about the
            // tournament.
            withCount = false;
        }
        setFlag(i, rally, withCount);
    }
}

void CareerCalendarController::FillRallyPanel(DataView::CareerCalendarDataView& view,
                                              const CareerCalendarEntries::Entry& entry) const
{
    const DB::CareerEvent& event = *DB::FindCareerEvent(entry.event);
    DataView::CareerCalendarInfo& panel = view.Info.GetRecord();
    ZUN::CGrowableArray<ZUN::CObjectId> stages;
    // Goes by the entry's kind and not the event's type: a championship's entries have the kind
    // "Rally", so each shows its own rally here.
    if (entry.kind.EqualsName("Tournament")) {
        const DB::CareerTournament* tournament = DB::FindCareerTournament(entry.rally);
        if (!tournament) return;
        panel.EventName.Set(tournament->m_Name);
        panel.Image.Set(tournament->m_szPicture.c_str());
        panel.Difficulty.Set(tournament->m_iDifficulty < 0 ? 0u : uint32_t(tournament->m_iDifficulty));
        stages.PushBack(tournament->m_oTrack);
    } else {
        const DB::Rally* rally = DB::FindRally(entry.rally);
        if (!rally) return;
        panel.EventName.Set(rally->m_Name);
        panel.Image.Set(rally->m_szPreview.c_str());
        panel.Difficulty.Set(rally->m_iDifficulty < 0 ? 0u : uint32_t(rally->m_iDifficulty));
        CareerPageLists::CollectRallyStageIds(stages, entry.rally, 0);
    }
    // The text is the event's, so all rallies of a championship share it. FillPanels replaces it
    // when the entry is locked.
    panel.Description.Set(event.m_Description);
    ShowStages(panel, stages);
}

// Works on the selected entry, so m_selected has to be set before the call. The length matters to
// rallies only; a tournament gives its one track whatever the length.
void CareerCalendarController::CollectStages(size_t length)
{
    // Cleared before the range check, so a selection past the list leaves no stages of an earlier
    // entry behind.
    m_stages.Clear();
    if (m_selected >= m_entries.size()) return;
    const CareerCalendarEntries::Entry& entry = m_entries[m_selected];
    if (entry.kind.EqualsName("Tournament")) {
        if (const DB::CareerTournament* tournament = DB::FindCareerTournament(entry.rally))
            m_stages.PushBack(tournament->m_oTrack);
    } else {
        CareerPageLists::CollectRallyStageIds(m_stages, entry.rally, length);
    }
    if (DataView::CareerCalendarDataView* view = GetDataView()) {
        ShowStages(view->Info.GetRecord(), m_stages);
        view->Info.SetChanged(true);
        view->CommitChanges();
    }
}

void CareerCalendarController::FillMenuBar(size_t current) const
{
    using Widgets::DataView::DynamicMenuBarNewDataView;
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarNewDataView>();
    if (!bar) return;
    bar->Buttons.Clear();
    bar->Buttons.SetChanged(true);
    // One row per entry, including those whose event is not found below: they are skipped but keep
    // their row, and row and entry indices stay equal.
    bar->Buttons.Resize(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CareerCalendarEntries::Entry& entry = m_entries[i];
        const DB::CareerEvent* event = DB::FindCareerEvent(entry.event);
        if (!event) continue;
        Widgets::DataView::ButtonNewObject& button = bar->Buttons.Row(i);
        button.Image.Set(event->m_szPicture.c_str());
        TextLib::TextEntry& text = button.Text.GetValue();
        if (entry.current) {
            text.SetFromName("BALOON_CAREER_TODAY", 0);
        } else {
            char month[32];
            std::snprintf(month, sizeof month, "CAREER_CALENDAR_MONTH_%02u", unsigned(entry.month));
            // The date and the event: two events of one day would read alike by their date.
            text.SetFromName("CAREER_CALENDAR_ROW", 0);
            // An entry on day 7 of month 3 gets Day 7, the text CAREER_CALENDAR_MONTH_03 as Month,
            // and the event's name.
            text.SetParamInt(u"Day", int32_t(entry.day));
            text.SetParamName(u"Month", month, 0);
            text.SetParamEntry(u"Event", event->m_Name);
        }
        // Locked is tested first, so a current entry that is locked shows as locked.
        button.State.Set(entry.locked    ? CXR_ZOMultiStateObject::kLocked
                         : entry.current ? CXR_ZOMultiStateObject::kDefault
                                         : CXR_ZOMultiStateObject::kDisabled);
        button.Visible.Set(true);
        button.NewObjectVisible.Set(false);
        // The text was changed in place through GetValue, so it has to be marked as changed by
        // hand.
        button.Text.SetChanged(true);
    }
    if (current != CareerCalendarEntries::kNone) {
        // With nothing current the bar's initial focus is left as it was.
        bar->InitialFocus.Set(int32_t(current));
    }
    bar->CommitChanges();
}

// Tells whether the player has a car to enter the event with. A list of allowed vehicles decides
// alone; the category counts only when that list is empty. Without the shop, the career state or
// the event's record the answer is no.
bool CareerCalendarController::HasEligibleOwnedCar(const ZUN::CObjectId& eventId, const ICareerBuyableItemsModule* shop,
                                                   const ICareerState* state)
{
    const DB::CareerEvent* event = DB::FindCareerEvent(eventId);
    if (!shop || !state || !event) return false;
    const DB::AllowedVehicles& allowed = event->m_AllowedVehicles;
    if (allowed.GetItemCount() > 0) {
        for (size_t i = 0; i < allowed.GetItemCount(); ++i) {
            const DB::VehicleEntry* entry = allowed.GetItem(i);
            const DB::CareerVehicle* car = entry ? CareerPageLists::FindAllowedCareerVehicle(entry->GetId())
                                                           : nullptr;
            if (!car) continue;
            // A bought car of the kQEL category does not count by ownership. It qualifies through
            // the next test, when it is the vehicle the career state names.
            if (shop->IsBought(ICareerBuyableItemsModule::kCar, car->GetId()) &&
                !car->m_oCategory.IsEqual(GameData::CategoryIds::kQEL))
                return true;
            if (car->GetId().IsEqual(state->GetQelVehicle())) return true;
        }
        // A list without a match ends here, even if the player owns a car of the event's category.
        return false;
    }
    ZUN::CGrowableArray<ZUN::CObjectId> owned;
    CareerPageLists::CollectOwnedCareerVehiclesOfCategory(owned, event->m_oCategory, *shop);
    return owned.Count() > 0;
}

void CareerCalendarController::Subscribe()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program || m_selected >= m_entries.size()) return;
    const CareerCalendarEntries::Entry& entry = m_entries[m_selected];
    // Only the current entry, once, and only while its event is open: a locked event hides
    // the confirm, and a subscribe sent all the same is refused in silence.
    if (!entry.current || entry.locked || program->IsEventRunning(entry.event)) return;
    if (!HasEligibleOwnedCar(entry.event, FrontEnd::GetModule<ICareerBuyableItemsModule>(*this),
                             FrontEnd::GetModule<ICareerState>(*this))) {
        if (DialogHelper* dialogs = GetDialogHelper())
            dialogs->OpenTrigger(ZUN::CObjectId("CannotSubscribeDialog"), this, GetRegistry(), GetOwner());
        return;
    }
    // A result below kNoRace counts as not started: the page stays as it is and no label is fired.
    // kNoRace itself passes.
    if (program->StartEvent(entry.event) < GameData::EventContainer::kNoRace) return;
    // The entry is known to be unlocked here, so the confirm button is shown.
    SetButtonsForMode(kSubscribedMode, entry.locked);
    if (entry.lengthChoice) SetExtraButtonVisible(true);
    FrontEnd::FireLabel(*this, "PRE_RACE");
}

void CareerCalendarController::Skip()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program) return;
    // Comes before everything below: the reports, the season's end and the current entry are all
    // read from the state after the move.
    program->AdvanceToNextEvent();
    bool reports = false;
    if (const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this)) {
        static const ZUN::CObjectId kGarage("GARAGE"), kOffice("OFFICE");
        reports = office->GetLatestResearchedCount(kGarage) != 0 || office->GetLatestResearchedCount(kOffice) != 0;
        if (reports) FrontEnd::FireLabel(*this, "CC_REPORT_CHECK");
    }
    // Done before the season check, so it also takes effect when the season ends here.
    if (ICareerState* state = FrontEnd::GetModule<ICareerState>(*this)) state->SetCanChangeQelVehicle(true);
    if (program->IsSeasonOver()) {
        // The flow keeps only the last label of a frame: a season's end fired after the
        // reports' check would take its place and the reports would wait for the next
        // programme. The reports' end leads on to the season's end instead.
        if (!reports) FrontEnd::FireLabel(*this, "GOTO_SEASON_END");
        return;
    }
    // The entries are not rebuilt; only the current mark moves to another one. If nothing matches,
    // the selection stays where it was.
    const size_t current = MarkCurrent();
    FillMenuBar(current);
    if (current != CareerCalendarEntries::kNone) Select(current);
    // Select has moved m_selected by now, and Update takes the row to focus from it.
    m_bFocusPending = true;
}
