/*
 * Edits a working copy, m_item, of one rally's calendar row. The copy comes either from the
 * player's choices on first activation or from an input package, which also switches the page to
 * championship mode. Page events change the copy and refresh the page, while the flags
 * m_bUpdateSwitches, m_bSetOfficial and m_bPlayAnimation tell the bound page what kind of change
 * it is looking at. The edited row leaves through StoreStages for a single rally or through the
 * output package for a championship.
 */
#include "game/menu/controllers/RallyCalendarController.h"

#include <algorithm>

#include "fsm/DataPackage.h"
#include "fsm/LayerMessage.h"
#include "game/dataviews/BoxRally3dDataView.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/CalendarOperations.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/FrontEndIds.h"

ZUN_METADATA_DEFINE(RallyCalendarController, "RallyCalendarController")
{
    c.Member("RallyCalendarItem", &RallyCalendarController::m_item);
    c.Member("CurrentRally", &RallyCalendarController::m_currentRally);
    c.Member("CurrentStage", &RallyCalendarController::m_iCurrentStage);
    c.Member("AvailableStageQuery", &RallyCalendarController::m_szAvailableStageQuery);
    c.Member("IsKm", &RallyCalendarController::m_bIsKm);
    c.Member("UpdateSwitches", &RallyCalendarController::m_bUpdateSwitches);
    c.Member("SetOfficial", &RallyCalendarController::m_bSetOfficial);
    c.Member("IsChampionshipCalendar", &RallyCalendarController::m_bIsChampionshipCalendar);
    c.Member("PlayAnimation", &RallyCalendarController::m_bPlayAnimation);
}

namespace {

constexpr const char* kCalendarItemMember = "RallyCalendarItem";

} // namespace

RallyCalendarController::RallyCalendarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // Read once, at construction; without the options module the unit stays at kilometres.
    if (const IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this))
        m_bIsKm = options->GetKMSpeedUnitActive();
}

void RallyCalendarController::OnActivate()
{
    // ReadInputPackage sets the flag too, so a row from the championship is not overwritten here.
    // On later activations the player's edits are kept for the same reason.
    if (!m_bInitialised) {
        if (const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
            Calendar::SetFromRally(m_item, choices->GetRallyKey());
            DataViewFiller().FillRally(m_currentRally, choices->GetRallyKey(), false, 0);
        }
        // Set even when there were no choices to read, so the fill is not tried again.
        m_bInitialised = true;
    }
    UpdateBox();
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("SCROLL_BAR_RALLY_CALENDAR_DESCRIPTION", 0));
}

void RallyCalendarController::UpdateBox()
{
    auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>();
    const ZUN::CGrowableArray<DataView::Stage>& stages = m_item.AvailableStages.Stage;
    // m_iCurrentStage can hold whatever number an event carried, so the range is tested here
    // before it is used as an index. Out of range, the box keeps its contents.
    if (!box || m_iCurrentStage < 0 || size_t(m_iCurrentStage) >= stages.Count()) return;
    const DataView::Stage& stage = stages[size_t(m_iCurrentStage)];
    // The list is rebuilt to the stage's own image count, so no images of a longer list shown
    // before are left over.
    box->Images.Clear();
    box->Images.Resize(stage.Images.Count());
    for (size_t i = 0; i < stage.Images.Count(); ++i) box->Images[i].Set(stage.Images[i]);
    box->ShowInfo.Set(true);
    box->StageImg.Set(stage.Preview);
    box->RallyLogoBig.Set(m_item.Rally.LogoBig);
    // Comes after the last field is set, so that one commit covers the whole box.
    box->CommitChanges();
}

void RallyCalendarController::RefreshBox()
{
    auto* box = FrontEnd::ExistingDataView<DataView::BoxRally3dDataView>();
    if (!box) return;
    box->PlayBoxAnimation.Set(true);
    // Nothing in this class sets PlayBoxAnimation back to false, so a repeated call may write the
    // value it already holds. Marking it changed by hand makes each call count as a change.
    box->PlayBoxAnimation.SetChanged(true);
    box->CommitChanges();
}

void RallyCalendarController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "BACK")) {
        // The page's back drops the changes, as the nav bar's does, and leaves.
        m_item = m_backup;
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    // The page's own buttons for the nav bar's choices (the pad's X and Y press them) do
    // what the nav bar's do.
    for (const char* choice : {"START_RALLY", "CONFIRM_CHANGES", "DEFAULT_SETTINGS"})
        if (EventIs(name, choice)) {
            // Wrapping the choice as a layer message keeps the work for button and nav bar in one
            // place, OnLayerMessage.
            LayerMessage message;
            message.message = ZUN::CObjectId(choice);
            OnLayerMessage(message);
            return;
        }
    if (EventIs(name, "STAGE_CHANGED_ROW")) {
        // The row is kept even when it is out of range; each use as an index tests it first. With
        // stage 4 in row 2, selecting row 2 makes 4 the current stage.
        m_iCurrentRow = value.GetInt();
        if (m_iCurrentRow >= 0 && m_iCurrentRow < Calendar::kStageRows)
            m_iCurrentStage = int32_t(m_item.CustomStages[m_iCurrentRow]);
        FrontEnd::RefreshPage(*this);
        RefreshBox();
    } else if (EventIs(name, "STAGE_CHANGED")) {
        // The value is an index into the rally's available stages, not a row. It is written to the
        // calendar only when both the selected row and the stage are in range.
        const int32_t stage = value.GetInt();
        if (m_iCurrentRow >= 0 && m_iCurrentRow < Calendar::kStageRows && stage >= 0 &&
            size_t(stage) < m_item.AvailableStages.Stage.Count())
            m_item.CustomStages[m_iCurrentRow] = uint32_t(stage);
        m_iCurrentStage = stage;
        // Raised before the refresh so that the page sees it, and dropped again at the end of this
        // method.
        m_bUpdateSwitches = true;
        // A stage picked by hand means the calendar no longer counts as the official order.
        m_bSetOfficial = false;
        FrontEnd::RefreshPage(*this);
        RefreshBox();
    } else if (EventIs(name, "CALENDAR_CHANGE_SIZE")) {
        // The calendar has seven rows: a longer rally runs its first seven.
        m_item.StageCount = std::clamp(value.GetInt(), 0, Calendar::kStageRows);
        m_bUpdateSwitches = true;
        m_bSetOfficial = false;
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "UPDATE_BOX3D")) {
        UpdateBox();
    }
    // Ends the signal, so a later refresh that changes no stage does not carry it.
    m_bUpdateSwitches = false;
}

void RallyCalendarController::StoreStages()
{
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices) return;
    ZUN::CGrowableArray<ZUN::CObjectId> stages;
    // The list is built from the rows in m_item and replaces the player's stage list as a whole.
    Calendar::CollectStages(m_item, stages);
    choices->SetCustomStages(stages);
}

void RallyCalendarController::OnLayerMessage(const LayerMessage& message)
{
    if (message.message == FrontEnd::kLayerMessageBack) {
        m_item = m_backup;
    } else if (message.message == FrontEnd::kLayerMessageDefaultSettings) {
        // A championship row keeps its stage count. Otherwise the count becomes the rally's, at
        // most seven: 5 available stages give 5, and 9 give 7.
        if (!m_bIsChampionshipCalendar) m_item.StageCount = std::min<int32_t>(
            int32_t(m_item.AvailableStages.Stage.Count()), Calendar::kStageRows);
        // Official order means that row r runs stage r. The second bound is needed because a
        // championship's count arrives in the package without being clamped. Rows past the count
        // keep their old stage.
        for (int32_t r = 0; r < m_item.StageCount && r < Calendar::kStageRows; ++r) m_item.CustomStages[r] = uint32_t(r);
        m_bUpdateSwitches = true;
        m_bSetOfficial = true;
        // True only while the refresh below runs, so the animation belongs to this reset and not
        // to later refreshes.
        m_bPlayAnimation = true;
        FrontEnd::RefreshPage(*this);
        RefreshBox();
        m_bPlayAnimation = false;
    } else if (message.message == FrontEnd::kLayerMessageStartRally) {
        // Stored before the label is fired, so the stage list is in the choices when the flow acts
        // on it.
        StoreStages();
        FrontEnd::FireLabel(*this, "START_RALLY");
    } else if (message.message == FrontEnd::kLayerMessageConfirmChanges) {
        FrontEnd::FireLabel(*this, "CONFIRM_CHANGES");
        m_bUpdateSwitches = false;
    }
}

void RallyCalendarController::DeclareOutputPackage(DataPackageBuilder& builder)
{
    // Declared under the same name that FillOutputPackage sets and ReadInputPackage looks up; the
    // three have to agree.
    builder.AddMember(ZUN::Metadata::Declare<DataView::RallyCalendarItem>(kCalendarItemMember));
}

void RallyCalendarController::FillOutputPackage(DataPackage& package)
{
    package.SetValue(kCalendarItemMember, &m_item);
}

void RallyCalendarController::ReadInputPackage(DataPackage& package)
{
    // Without the member the page stays in single-rally mode, and OnActivate fills the row from
    // the choices.
    if (!package.HasProperty(kCalendarItemMember)) return;
    // The property comes back untyped and the cast checks nothing, so whoever sends this name must
    // put a RallyCalendarItem behind it.
    const auto* item = static_cast<const DataView::RallyCalendarItem*>(package.GetProperty(kCalendarItemMember));
    if (!item) return;
    for (int32_t r = 0; r < Calendar::kStageRows; ++r) m_item.CustomStages[r] = item->CustomStages[r];
    Calendar::SetRally(m_item, item->RallyId);
    m_item.RallyIndex = item->RallyIndex;
    m_item.StageCount = item->StageCount;
    m_item.UseSuperSpecialStage = item->UseSuperSpecialStage;
    m_bInitialised = true;
    // Starting from a blank record keeps details of a rally shown earlier from surviving the fill.
    m_currentRally = DataView::Rally();
    DataViewFiller().FillRally(m_currentRally, item->RallyId, false, 0);
    // Works on m_item alone, so the rally and the fields above have to be in place first.
    Calendar::FillAvailableStages(m_item);
    m_bIsChampionshipCalendar = true;
    // Taken last, so that going back restores the row as it arrived together with its list of
    // available stages.
    m_backup = m_item;
}
