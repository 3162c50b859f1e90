/*
 * Runs the page on which the player picks a staff member for one office slot. OnActivate snapshots
 * the team's skill totals, fills the person now in the slot, gathers the candidates onto the menu
 * bar and focuses one of them. Each later focus change refills the candidate's record and works
 * out the preview from that snapshot, the slot's row and the candidate's database record. Signing
 * takes two steps: Confirm fires the label for the question, and a "SUBSCRIBE_CONTRACT" action
 * then makes Sign hire the focused candidate. m_iFocused may lie outside m_aCandidates, so its
 * range is checked before it is used as an index.
 */
#include "game/careerpages/CareerStaffManagementController.h"

#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerTeamMemberFill.h"
#include "game/dataviews/CareerStaffMngDataView.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

const ZUN::CObjectId kOffice("OFFICE");
constexpr int32_t kNewKind = ICareerUnlockableItemsModule::kStaffMember;
using CareerTeamMemberFill::Level;
using CareerTeamMemberFill::Number;

} // namespace

// Callers test the result for null; the candidate list and the focus index are kept up even
// without a data view.
DataView::CareerStaffMngDataView* CareerStaffManagementController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerStaffMngDataView>();
}

void CareerStaffManagementController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    // A package without the member, or with a null value, leaves the slot chosen before;
    // OnActivate and Sign work on that slot.
    if (!package.HasProperty(kSlotMember)) return;
    if (const auto* slot = static_cast<const int32_t*>(package.GetProperty(kSlotMember))) m_iSelectedSlot = *slot;
}

// The sign of the difference picks the picture: -2 gives "freccia_giu", 0 "freccia_uguale" and 3
// "freccia_su".
void CareerStaffManagementController::SetDeltaArrow(Widgets::DataView::WrappedProperty<const char*>& arrow,
                                                    int32_t difference)
{
    arrow.Set(difference < 0 ? "freccia_giu" : difference == 0 ? "freccia_uguale" : "freccia_su");
}

// Fills the given row from the database and returns false, with nothing touched, when the member
// has no record. The salary, its colour and m_bAffordable belong to the page and not to the row,
// so the last call decides them. The person in the slot must therefore be filled before the
// focused candidate, or Confirm would judge the wrong salary.
bool CareerStaffManagementController::FillMemberModel(DataView::CareerStaffMember& row, const ZUN::CObjectId& member)
{
    const DB::CareerStaffMember* record = DB::FindCareerStaffMember(member);
    if (!record) return false;
    CareerTeamMemberFill::FillStaffMember(row, *record);
    DataView::CareerStaffMngDataView* data = GetDataView();
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (data && office) {
        const int32_t salary = office->GetHireCost(kOffice, member);
        data->NewStaffMemberSalary.Set(Number(salary));
        // Without the player's standing the colour and the affordable flag stay as they were.
        if (const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this)) {
            // A salary equal to the money still counts as affordable: 500 against 500 is shown in
            // black, 501 against 500 in red.
            m_bAffordable = salary <= state->GetMoney();
            data->NewStaffMemberSalaryColor.Set(m_bAffordable ? ZUN::GVector4{0.0f, 0.0f, 0.0f, 1.0f}
                                                              : ZUN::GVector4{1.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    return true;
}

// Fills the team panel and keeps the same three totals as plain numbers. The preview overwrites
// the panel's levels, so it needs these untouched values as its base.
void CareerStaffManagementController::SnapshotTeam(DataView::CareerOfficeTeamProperties& team)
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office) return;
    CareerTeamMemberFill::FillOfficeTeamProperties(team, office, FrontEnd::GetModule<ICareerCustomTeamModule>(*this));
    m_aTeamSkills[0] = office->GetSkillTotal1(kOffice);
    m_aTeamSkills[1] = office->GetSkillTotal2(kOffice);
    m_aTeamSkills[2] = office->GetSkillTotal3(kOffice);
    m_iTeamOverall = m_aTeamSkills[0] + m_aTeamSkills[1] + m_aTeamSkills[2];
}

// Shows the team as it would be with the focused candidate in the slot. Each difference is the
// candidate's skill minus that of the person now there, or the whole skill for an empty slot. With
// 3, 5, 2 in the slot and a candidate of 4, 5, 1 the differences are 1, 0, -1; team totals of 10,
// 12, 8 become 11, 12, 7, and the overall stays at 30 with the "freccia_uguale" arrow.
void CareerStaffManagementController::UpdateHirePreview()
{
    DataView::CareerStaffMngDataView* data = GetDataView();
    if (!data) return;
    int32_t d[3] = {0, 0, 0};
    if (!m_bSlotEmpty) {
        const DataView::CareerStaffMember& current = data->CurrentStaffMember.GetRecord();
        // The row's levels are unsigned, so they are cast before the minus; negating the unsigned
        // value would wrap round to a huge number. The row must already hold the slot's person,
        // which OnActivate sees to.
        d[0] = -int32_t(current.PRLevel.Get());
        d[1] = -int32_t(current.NegotiationLevel.Get());
        d[2] = -int32_t(current.EfficiencyLevel.Get());
    }
    const DB::CareerStaffMember* candidate =
        m_iFocused >= 0 && size_t(m_iFocused) < m_aCandidates.size() ? DB::FindCareerStaffMember(m_aCandidates[size_t(m_iFocused)])
                                                                     : nullptr;
    if (candidate) {
        d[0] += candidate->m_iFirstSkill;
        d[1] += candidate->m_iSecondSkill;
        d[2] += candidate->m_iThirdSkill;
        DataView::CareerOfficeTeamProperties& team = data->Team.GetRecord();
        // Added to the snapshot and not to the levels on display, so scrolling through several
        // candidates never piles their differences up. Level shows a negative result as 0, while
        // the overall below is added up without that limit.
        team.PRLevel.Set(Level(m_aTeamSkills[0] + d[0]));
        team.NegotiationLevel.Set(Level(m_aTeamSkills[1] + d[1]));
        team.EfficiencyLevel.Set(Level(m_aTeamSkills[2] + d[2]));
        team.OverallLevel.Set(Number(m_iTeamOverall + d[0] + d[1] + d[2]));
        data->Team.SetChanged(true);
        SetDeltaArrow(data->ImgDeltaPRLevel, d[0]);
        SetDeltaArrow(data->ImgDeltaNegotiationLevel, d[1]);
        SetDeltaArrow(data->ImgDeltaEfficiencyLevel, d[2]);
        SetDeltaArrow(data->ImgDeltaOverallLevel, d[0] + d[1] + d[2]);
    }
    // Reached without a candidate too, so that changes set by the callers are still committed.
    data->CommitChanges();
}

// False when there is no tutorial or it is over; otherwise the tutorial's own answer to the tag.
bool CareerStaffManagementController::TriggerFirstHireTutorial()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial || tutorial->IsTutorialOver()) return false;
    return tutorial->OnTag(ZUN::CObjectId("TUTORIAL_FIRST_HIRE_STAFF"));
}

// Puts the clip on frame 0 and leaves the rest to Update. A further swap during the wait sets the
// timer back to zero, so the delay counts from the latest swap.
void CareerStaffManagementController::RestartGarageAnimation()
{
    GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kContentPage))(
        {ZUN::GVariant::FromText(kClip), ZUN::GVariant::FromInt(0)});
    m_fAnimationTimer = 0.0f;
    m_bAnimationPending = true;
}

void CareerStaffManagementController::Update(float dt)
{
    if (!m_bAnimationPending) return;
    m_fAnimationTimer += dt;
    if (m_fAnimationTimer < kAnimationDelay) return;
    // Cleared before the actions so that the clip is started once per restart and later updates
    // return at the top.
    m_bAnimationPending = false;
    GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kContentPage))(
        {ZUN::GVariant::FromText(kClip), ZUN::GVariant::FromInt(1)});
    GetPageAction(ZUN::CObjectId("PlayAction"), ZUN::CObjectId(kContentPage))({ZUN::GVariant::FromText(kClip)});
}

// Rebuilds the page's state for the chosen slot. The order matters: the snapshot and the slot's
// person have to be there before FocusCandidate, which computes the preview from both.
void CareerStaffManagementController::OnActivate()
{
    m_bSigned = false;
    m_aCandidates.clear();
    m_iFocused = -1;
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office) return;
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    DataView::CareerStaffMngDataView* data = GetDataView();
    if (data) {
        SnapshotTeam(data->Team.GetRecord());
        data->Team.SetChanged(true);
    }
    m_bSlotEmpty = office->IsMemberSlotEmpty(kOffice, m_iSelectedSlot);
    if (data) {
        data->CurrentStaffMemberVisible.Set(!m_bSlotEmpty);
        if (!m_bSlotEmpty) {
            FillMemberModel(data->CurrentStaffMember.GetRecord(), office->GetMember(kOffice, m_iSelectedSlot));
            data->CurrentStaffMember.SetChanged(true);
        }
        int32_t reputation = 0;
        // The line about new contracts is shown only when the office names a further reputation;
        // that value is turned into a level for the text.
        const bool more = office->GetNextMemberReputation(kOffice, reputation);
        if (more) {
            TextLib::TextEntry news("CAREER_NEW_CONTRACTS", 0);
            news.SetParamInt(u"REPUTATION_LVL", DB::GetCareerReputationLevel(reputation));
            data->NewsTxt.Set(news);
        }
        data->NewsTxtVisible.Set(more);
    }

    ZUN::CGrowableArray<ZUN::CObjectId> hireable;
    office->GetHireableMembers(kOffice, hireable);
    for (const ZUN::CObjectId& id : hireable)
        if (!office->IsMemberHired(kOffice, id)) m_aCandidates.push_back(id);
    // Starts on the last candidate, which is -1 for an empty list; FocusCandidate and the sign
    // methods take that as no choice.
    int32_t cursor = int32_t(m_aCandidates.size()) - 1;
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    if (bar) bar->Buttons.Resize(m_aCandidates.size());
    for (size_t i = 0; i < m_aCandidates.size(); ++i) {
        const bool isNew = unlocks && unlocks->IsNew(kNewKind, m_aCandidates[i]);
        if (!bar) continue;
        Widgets::DataView::ButtonPlayerImageObject& button = bar->Buttons.Row(i);
        button.Image.Set("icon_staff_num");
        button.PlayerImage.Set(nullptr);
        // Buttons are numbered from 1 while candidates are indexed from 0, so index 0 reads "1".
        button.Text.Set(Number(int32_t(i) + 1));
        button.Description.Set(TextLib::TextEntry("BALOON_CAREER_NEW_STAFF_CONTRACT", 0));
        button.NewObjectVisible.Set(isNew);
        button.State.Set(CXR_ZOMultiStateObject::kDefault);
        button.Visible.Set(true);
    }
    // The first candidate marked new, else the last.
    for (size_t i = 0; unlocks && i < m_aCandidates.size(); ++i)
        if (unlocks->IsNew(kNewKind, m_aCandidates[i])) {
            // With five candidates of which the third and fifth are new, the cursor becomes 2;
            // with none new it stays at 4.
            cursor = int32_t(i);
            break;
        }
    if (bar) {
        bar->InitialFocus.Set(cursor);
        bar->CommitChanges();
    }
    FocusMenuBar();
    // Comes after the search above because it clears the new mark of the candidate it focuses.
    FocusCandidate(cursor);
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("SCROLL_BAR_CAREER_NEW_STAFF_CONTRACT", 0));
}

void CareerStaffManagementController::FocusCandidate(int32_t index)
{
    // Stored even when out of range, so that Confirm and Sign then do nothing instead of acting on
    // the candidate focused before.
    m_iFocused = index;
    if (index < 0 || size_t(index) >= m_aCandidates.size()) return;
    const ZUN::CObjectId& id = m_aCandidates[size_t(index)];
    if (DataView::CareerStaffMngDataView* data = GetDataView()) {
        FillMemberModel(data->NewStaffMember.GetRecord(), id);
        data->NewStaffMember.SetChanged(true);
    }
    UpdateHirePreview();
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!unlocks || !unlocks->IsNew(kNewKind, id)) return;
    // Seeing a candidate once is enough to lose the mark, both in the module and on the button
    // already on display.
    unlocks->ClearNew(kNewKind, id);
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    if (bar && size_t(index) < bar->Buttons.GetCount()) {
        bar->Buttons.Row(size_t(index)).NewObjectVisible.Set(false);
        bar->CommitChanges();
    }
}

void CareerStaffManagementController::FocusMenuBar()
{
    // The candidates take the focus, the content beside them none.
    GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(kContentPage))({});
    GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(kMenuBarPage))({});
}

void CareerStaffManagementController::Confirm()
{
    if (m_iFocused < 0 || size_t(m_iFocused) >= m_aCandidates.size() || !m_bAffordable) return;
    // Nothing is hired here. The label depends on whether the contract fills an empty slot or
    // replaces someone.
    FrontEnd::FireLabel(*this, m_bSlotEmpty ? "ASK_HIRE" : "ASK_CHANGE");
}

void CareerStaffManagementController::Sign()
{
    if (m_bSigned || m_iFocused < 0 || size_t(m_iFocused) >= m_aCandidates.size()) return;
    ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office) return;
    // Set before the hire and reset only by OnActivate, so a repeated "SUBSCRIBE_CONTRACT" cannot
    // hire twice during one visit.
    m_bSigned = true;
    // The office refuses a locked slot or a salary above the money; the page leaves anyway.
    office->HireMember(kOffice, m_iSelectedSlot, m_aCandidates[size_t(m_iFocused)]);
    TriggerFirstHireTutorial();
    FrontEnd::FireLabel(*this, "BACK");
}

void CareerStaffManagementController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    // The value is the button's index, which matches the candidate's index because the buttons
    // were filled in that order.
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) FocusCandidate(value.GetInt());
    else if (EventIs(name, "CONFIRM") || EventIs(name, "MenuBarItemSelected")) Confirm();
    else if (EventIs(name, "SUBSCRIBE_CONTRACT")) Sign();
    else if (EventIs(name, "EVENT_SWAP")) RestartGarageAnimation();
    else if (EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
    // Each page up: the focus goes to the candidates again (a page shown last takes it).
    else if (EventIs(name, "VIEW_DISPLAYED")) FocusMenuBar();
}
