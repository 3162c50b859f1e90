/*
 * Builds a championship calendar row by row and hands the finished one to the player's choices.
 * ReadInternalPackage has to run before ReadInputPackage, since it brings back the focused row the
 * edited item is written to, and both before OnActivate, which lays out a fresh calendar unless
 * one of them has set its flag. After that, page events and layer messages change m_calendar,
 * raise the flags the page can read by name, and refresh the page and the 3D box.
 * StartChampionship then copies the rows out and fires the label that leaves the page.
 */
#include "game/menu/controllers/CalendarSelectionController.h"

#include <algorithm>

#include "fsm/DataPackage.h"
#include "fsm/LayerMessage.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/menu/controllers/CalendarOperations.h"
#include "game/menu/controllers/CategoryList.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/FrontEndIds.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/widget/NavBarDataView.h"

ZUN_METADATA_DEFINE(CalendarSelectionController, "CalendarSelectionController")
{
    // The two queries are path strings, not results: each begins with kCalendarName, the name
    // under which the constructor publishes m_calendar. A change to that name has to be made in
    // both paths too.
    c.Member("AvailableRallyQuery", &CalendarSelectionController::m_szAvailableRallyQuery);
    c.Member("ActualCalendarQuery", &CalendarSelectionController::m_szActualCalendarQuery);
    c.Member("CurrentRally", &CalendarSelectionController::m_iCurrentRally);
    c.Member("SetValue", &CalendarSelectionController::m_bSetValue);
    c.Member("ForceStartAnimation", &CalendarSelectionController::m_bForceStartAnimation);
    c.Member("SetOfficial", &CalendarSelectionController::m_bSetOfficial);
    c.Member("CalendarCurrentRow", &CalendarSelectionController::m_iCalendarCurrentRow);
    c.Member("Category", &CalendarSelectionController::m_category);
    c.Member("CalendarSelection", &CalendarSelectionController::m_calendar);
}

namespace {

// The edited row travels out and comes back under this one name, so FillOutputPackage and
// ReadInputPackage must go on sharing it.
constexpr const char* kItemMember = "RallyCalendarItem";
constexpr const char* kCalendarMember = "CalendarSelection";
constexpr const char* kRowMember = "LastFocusedRow";

} // namespace

CalendarSelectionController::CalendarSelectionController(Widgets::View* page,
                                                         ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    Calendar::InitStageNumbers(m_calendar);
    // Publishing takes the address of m_calendar, so the calendar has to stay a member of this
    // object. m_published is declared last in the class and is therefore destroyed before the
    // calendar it points to.
    m_published.Publish(kCalendarName, &m_calendar);
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

DataView::RallyCalendarItem* CalendarSelectionController::CurrentItem()
{
    // The row is -1 until one is focused or restored, so callers must expect nullptr. The bound is
    // the full table and not NumRallies: a row beyond the chosen size still gives an item.
    if (m_iCalendarCurrentRow < 0 || m_iCalendarCurrentRow >= Calendar::kRallyRows) return nullptr;
    return &m_calendar.CustomRallies.Rally[m_iCalendarCurrentRow];
}

void CalendarSelectionController::OnActivate()
{
    // Without a choices module the id stays default-constructed, and the lookups below run with
    // it.
    ZUN::CObjectId category;
    if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) category = choices->GetTeamCategoryKey();
    m_category = DataView::Category();
    CategoryList::FillCategoryById(m_category, category, CategoryList::kSinglePlayerGroup);
    const DB::Category* record = DB::FindCategory(category);
    // May stay null when the category has no record; ApplyOfficial then keeps the default calendar
    // and leaves m_bSetOfficial false.
    m_pChampionship = record ? DB::FindChampionship(record->m_oOfficialChampionship) : nullptr;
    // A calendar read back from the state (the rally calendar left without its row) is kept
    // as the player left it, as one with its edited row back is.
    if (!m_bItemReceived && !m_bRestored) {
        // The default calendar comes first because ApplyOfficial only lays the championship over
        // it, and does nothing to the rows when there is no championship.
        Calendar::BuildDefaultCalendar(m_calendar);
        Calendar::SetUseSuperSpecialStage(m_calendar, m_bUseSuperSpecialStage);
        m_bSetValue = true;
        ApplyOfficial();
    }
    if (Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView()) {
        FrontEnd::FillButtonList(bar->Buttons, ZUN::CObjectId("NavBarCalendarSel"));
        if (Widgets::DataView::Button* edit = bar->Buttons.FindButton(kEditButton)) {
            // On a fresh calendar the button starts hidden; it shows at once only when the page
            // comes back with a valid focused row. Later changes come through
            // "SET_EDIT_RALLY_VISIBILITY".
            edit->Visible.Set(m_bRestored && CurrentItem() != nullptr);
            edit->Visible.SetChanged(true);
        }
        bar->Description.GetValue() = TextLib::TextEntry("SCROLL_BAR_CHAMPIONSHIP_CALENDAR_DESCRIPTION", 0);
        bar->Description.SetChanged(true);
        bar->CommitChanges();
    }
    if (auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>()) {
        box->ShowInfo.Set(false);
        // Row 0 is read directly, as the focused row may still be -1 here; UpdateBox later follows
        // the focus.
        const DataView::Rally& rally = m_calendar.CustomRallies.Rally[0].Rally;
        box->Images.Clear();
        box->Images.Resize(rally.Backgrounds.Count());
        for (size_t i = 0; i < rally.Backgrounds.Count(); ++i) box->Images[i].Set(rally.Backgrounds[i]);
        box->CommitChanges();
    }
}

void CalendarSelectionController::Refresh()
{
    FrontEnd::RefreshPage(*this);
}

void CalendarSelectionController::RefreshBox()
{
    auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>();
    if (!box) return;
    box->PlayBoxAnimation.Set(true);
    box->PlayBoxAnimation.SetChanged(true);
    box->CommitChanges();
}

void CalendarSelectionController::UpdateBox()
{
    auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>();
    if (!box) return;
    // With no valid row the box keeps the pictures it has, but the commit below still runs.
    if (const DataView::RallyCalendarItem* item = CurrentItem()) {
        const DataView::Rally& rally = item->Rally;
        box->Images.Clear();
        box->Images.Resize(rally.Backgrounds.Count());
        for (size_t i = 0; i < rally.Backgrounds.Count(); ++i) box->Images[i].Set(rally.Backgrounds[i]);
    }
    box->CommitChanges();
}

void CalendarSelectionController::RecomputeOfficial()
{
    m_bSetOfficial = Calendar::IsOfficial(m_calendar, m_pChampionship);
}

void CalendarSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    // The page's own buttons for the nav bar's choices (the pad's X and Y press them) do
    // what the nav bar's do.
    for (const char* choice : {"START_CHAMP", "EDIT_CURRENT_RALLY", "RANDOMIZE", "OFFICIAL"})
        if (EventIs(name, choice)) {
            // Sending the choice through OnLayerMessage keeps one path for both sources. The
            // return skips the end of this method, so these choices send no
            // "UPDATE_SELECTED_BUTTON" from here.
            LayerMessage message;
            message.message = ZUN::CObjectId(choice);
            OnLayerMessage(message);
            return;
        }
    if (EventIs(name, "SET_EDIT_RALLY_VISIBILITY")) {
        FrontEnd::SetNavBarButtonVisible(kEditButton, value.GetBool());
        return;
    }
    // Both values are taken before any branch runs, so that the end of the method can tell whether
    // the event moved the selection.
    const int32_t row = m_iCalendarCurrentRow;
    const int32_t rally = m_iCurrentRally;
    if (EventIs(name, "RALLY_CHANGE")) {
        const int32_t index = value.GetInt();
        DataView::RallyCalendarItem* item = CurrentItem();
        // An index outside the available rallies leaves the row as it was, yet the page and the
        // box are still refreshed. With 10 rallies, 9 is the last index taken.
        if (item && index >= 0 && size_t(index) < m_calendar.AvailableRallies.Rally.Count()) {
            Calendar::SetFromRally(*item, m_calendar.AvailableRallies.Rally[size_t(index)].Key);
            item->RallyIndex = index;
            // The calendar's stage limit also holds for the new rally: with a limit of 3, a row of
            // 5 stages drops to 3 and a row of 2 stays at 2. kAllStages means no limit and must
            // not be used as a number in the min.
            if (m_calendar.NumberStages != Calendar::kAllStages)
                item->StageCount = std::min(item->StageCount, m_calendar.NumberStages);
            item->UseSuperSpecialStage = m_bUseSuperSpecialStage;
            m_iCurrentRally = index;
        }
        RecomputeOfficial();
        m_bSetValue = true;
        Refresh();
        RefreshBox();
    } else if (EventIs(name, "RALLY_CHANGED_ROW")) {
        m_iCalendarCurrentRow = value.GetInt();
        // The rally index follows the newly focused row; for a row out of range the earlier index
        // stays.
        if (const DataView::RallyCalendarItem* item = CurrentItem()) m_iCurrentRally = item->RallyIndex;
        Refresh();
        RefreshBox();
    } else if (EventIs(name, "CALENDAR_CHANGE_SIZE")) {
        // The count is later used to walk the rows, so it is held between 0 and kRallyRows: -2
        // becomes 0.
        m_calendar.NumRallies = std::clamp(value.GetInt(), 0, Calendar::kRallyRows);
        RecomputeOfficial();
        m_bSetValue = true;
        Refresh();
    } else if (EventIs(name, "STAGE_NUMBER_CHANGED")) {
        const int32_t option = value.GetInt();
        const ZUN::CGrowableArray<DataView::Option>& options = m_calendar.StageNumberText.Option;
        if (option >= 0 && size_t(option) < options.Count()) {
            // The event carries the position in the option list, not a number of stages; the
            // number is the option's own value.
            const int32_t stages = options[size_t(option)].Value.GetInt();
            if (stages == Calendar::kAllStages) Calendar::UseAllStages(m_calendar);
            else Calendar::UseStageCount(m_calendar, stages);
        }
    } else if (EventIs(name, "UPDATE_BOX3D")) {
        UpdateBox();
    }
    // The flags last only for the event that raised them: the branches set them before Refresh,
    // and they are dropped here so the next refresh does not start with them.
    m_bSetValue = false;
    m_bSetOfficial = false;
    m_bForceStartAnimation = false;
    // Picking another rally for the same row counts as a change as well: rally 2 to rally 5 sends
    // the event, rally 2 to rally 2 does not.
    if (row != m_iCalendarCurrentRow || rally != m_iCurrentRally)
        SendEvent("UPDATE_SELECTED_BUTTON", ZUN::GVariant::FromInt(m_iCalendarCurrentRow), ZUN::CObjectId());
}

void CalendarSelectionController::ApplyOfficial()
{
    if (m_pChampionship) Calendar::SetOfficial(m_calendar, *m_pChampionship);
    // The focused row may now hold another rally, so the current index is read again before the
    // page refreshes.
    if (const DataView::RallyCalendarItem* item = CurrentItem()) m_iCurrentRally = item->RallyIndex;
    m_bSetOfficial = m_pChampionship != nullptr;
    m_bSetValue = true;
    m_bForceStartAnimation = true;
    Refresh();
    RefreshBox();
}

void CalendarSelectionController::Randomize()
{
    Calendar::Randomize(m_calendar);
    m_bSetValue = true;
    m_bForceStartAnimation = true;
    m_bSetOfficial = false;
    if (const DataView::RallyCalendarItem* item = CurrentItem()) m_iCurrentRally = item->RallyIndex;
    // The result is compared with the championship after the draw, so the flag depends on the rows
    // themselves.
    RecomputeOfficial();
    Refresh();
    RefreshBox();
}

void CalendarSelectionController::StartChampionship()
{
    // The guard goes up before any work and nothing in this class lowers it, so a second press on
    // this page neither hands over the calendar nor fires the label again.
    if (m_bCalendarSelected) return;
    m_bCalendarSelected = true;
    if (IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        GameData::ChampionshipContainer::Config calendar;
        ZUN::CGrowableArray<ZUN::CObjectId> rallies;
        // NumRallies sets how many rows run; rows beyond it keep their contents but are left out.
        for (int32_t i = 0; i < m_calendar.NumRallies && i < Calendar::kRallyRows; ++i) {
            const DataView::RallyCalendarItem& item = m_calendar.CustomRallies.Rally[i];
            // A row without a rally (none was available) runs nothing.
            if (!DB::FindRally(item.RallyId)) continue;
            GameData::ChampionshipContainer::RallyItem row;
            row.Rally = item.RallyId;
            ZUN::CGrowableArray<ZUN::CObjectId> stages;
            Calendar::CollectStages(item, stages);
            for (const ZUN::CObjectId& stage : stages) row.AddStage(stage);
            calendar.AddRally(row);
            // Both lists grow in the same pass, after the check for a missing rally, so they keep
            // the same length and order: 5 rows with one empty give 4 entries in each.
            rallies.PushBack(item.RallyId);
        }
        choices->SetCustomChampionship(rallies);
        choices->SetCustomCalendar(calendar);
    }
    FrontEnd::FireLabel(*this, "CALENDAR_SELECTED");
}

void CalendarSelectionController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message == FrontEnd::kRandomizeEvent) {
        Randomize();
    } else if (message.message == FrontEnd::kOfficialEvent) {
        ApplyOfficial();
    } else if (message.message == FrontEnd::kStartChampEvent) {
        StartChampionship();
    } else if (message.message == FrontEnd::kEditCurrentRallyEvent) {
        // Raised before the label is fired, because the output package methods declare and fill
        // the row only when they find it set.
        m_bEditRequested = true;
        FrontEnd::FireLabel(*this, "EDIT_RALLY");
    } else {
        // Any other message ends here with the calendar untouched and m_bSetValue as it was.
        m_bForceStartAnimation = false;
        return;
    }
    m_bSetValue = false;
    m_bForceStartAnimation = false;
}

void CalendarSelectionController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    if (m_bEditRequested) builder.AddMember(ZUN::Metadata::Declare<DataView::RallyCalendarItem>(kItemMember));
}

void CalendarSelectionController::FillOutputPackage(DataPackage& package)
{
    // The same condition as in DeclareOutputPackage, so a value is never set for a member that was
    // not declared. Leaving by another label before any edit hands out no row.
    if (!m_bEditRequested) return;
    if (const DataView::RallyCalendarItem* item = CurrentItem()) package.SetValue(kItemMember, item);
}

void CalendarSelectionController::DeclareInternalPackage(DataPackageBuilder& builder)
{
    // The types declared here must match the casts in ReadInternalPackage, which are not checked
    // at run time.
    builder.AddMember(ZUN::Metadata::Declare<DataView::CalendarSelection>(kCalendarMember));
    builder.AddMember(ZUN::Metadata::Declare<int32_t>(kRowMember));
}

void CalendarSelectionController::FillInternalPackage(DataPackage& package)
{
    package.SetValue(kCalendarMember, &m_calendar);
    package.SetValue(kRowMember, &m_iCalendarCurrentRow);
}

void CalendarSelectionController::ReadInternalPackage(DataPackage& package)
{
    const auto* saved = static_cast<const DataView::CalendarSelection*>(package.GetProperty(kCalendarMember));
    if (saved) {
        Calendar::SetUseSuperSpecialStage(m_calendar, m_bUseSuperSpecialStage);
        m_calendar.NumRallies = saved->NumRallies;
        Calendar::UseStageCount(m_calendar, saved->NumberStages);
        Calendar::RestoreRows(m_calendar, *saved);
        // The list of available rallies is filled anew and not taken from the saved calendar.
        Calendar::FillAvailableRallies(m_calendar);
        // Set only when a calendar was found; a saved row alone does not keep OnActivate from
        // building a fresh one.
        m_bRestored = true;
    }
    if (const auto* row = static_cast<const int32_t*>(package.GetProperty(kRowMember))) {
        m_iCalendarCurrentRow = *row;
        // Has to come after the rows are restored, since the index is read from the focused row.
        if (const DataView::RallyCalendarItem* item = CurrentItem()) m_iCurrentRally = item->RallyIndex;
    }
}

void CalendarSelectionController::ReadInputPackage(DataPackage& package)
{
    if (!package.HasProperty(kItemMember)) return;
    const auto* edited = static_cast<const DataView::RallyCalendarItem*>(package.GetProperty(kItemMember));
    DataView::RallyCalendarItem* item = CurrentItem();
    // Rows are matched by rally id, so an item for a different rally than the focused row's is
    // ignored and the flag stays down.
    if (!edited || !item || !item->RallyId.IsEqual(edited->RallyId)) return;
    item->StageCount = edited->StageCount;
    // All stage rows are copied, not just the first StageCount, so the order of the unused ones is
    // kept too.
    for (int32_t r = 0; r < Calendar::kStageRows; ++r) item->CustomStages[r] = edited->CustomStages[r];
    item->RallyIndex = edited->RallyIndex;
    item->UseSuperSpecialStage = edited->UseSuperSpecialStage;
    m_bItemReceived = true;
}
