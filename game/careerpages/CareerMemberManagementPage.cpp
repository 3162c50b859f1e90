/*
 * Drives both hiring pages through one template, whose traits class supplies everything that
 * differs between the departments. ReadInputPackage supplies the slot that OnActivate works on;
 * OnActivate then records the team's totals, fills in the member now in the slot, lists the
 * candidates and focuses one of them. Each accepted move on the bar goes through FocusCandidate,
 * which loads that candidate and has UpdateHirePreview work out the levels from the recorded
 * totals. Hiring takes two events: Confirm only raises the question, and Sign makes the contract
 * when the answer comes back. The traits' functions and the two instantiations close the file.
 */
#include "game/careerpages/CareerMemberManagementPage.h"

#include "game/career/ICareerCustomTeamModule.h"
#include "game/career/ICareerOffice.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerTutorial.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerMemberPageTraits.h"
#include "game/careerpages/CareerTeamMemberFill.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/career/CareerOfficeRecords.h"
#include "libs/widget/DynamicMenuBarPlayerImageDataView.h"
#include "libs/widget/MultiStateObject.h"

using CareerTeamMemberFill::Level;
using CareerTeamMemberFill::Number;

// May return null, so each caller checks the pointer before touching the page.
template <class Traits>
typename Traits::PageDataView* CareerMemberManagementPage<Traits>::GetDataView()
{
    return FrontEnd::ExistingDataView<PageDataView>();
}

// Without the property, or with a null one, the slot keeps its earlier value, which is -1 on a new
// page.
template <class Traits>
void CareerMemberManagementPage<Traits>::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (!package.HasProperty(kSlotMember)) return;
    if (const auto* slot = static_cast<const int32_t*>(package.GetProperty(kSlotMember))) m_iSelectedSlot = *slot;
}

template <class Traits>
void CareerMemberManagementPage<Traits>::SetDeltaArrow(Widgets::DataView::WrappedProperty<const char*>& arrow,
                                                       int32_t difference)
{
    // Only string literals are handed over, so the pointer stays valid however long the view keeps
    // it.
    arrow.Set(difference < 0 ? "freccia_giu" : difference == 0 ? "freccia_uguale" : "freccia_su");
}

// Serves both the member now in the slot and the focused candidate, and each call overwrites the
// one salary text, its colour and m_bAffordable. The last call therefore decides what Confirm
// sees, which is why OnActivate fills the current member before it focuses a candidate.
template <class Traits>
bool CareerMemberManagementPage<Traits>::FillMemberModel(Member& row, const ZUN::CObjectId& member)
{
    const DB::CareerStaffMember* record = Traits::FindRecord(member);
    if (!record) return false;
    Traits::FillMember(row, *record);
    PageDataView* data = GetDataView();
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (data && office) {
        const int32_t salary = office->GetHireCost(ZUN::CObjectId(Traits::kResource), member);
        Traits::SalaryOf(*data).Set(Number(salary));
        // Without the player's standing the colour and the affordable flag stay as they were.
        if (const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this)) {
            // A salary equal to the money still counts as covered: with 500 in hand, 500 passes
            // and 501 does not.
            m_bAffordable = salary <= state->GetMoney();
            // Black when the money covers the salary, red when it does not.
            Traits::SalaryColorOf(*data).Set(m_bAffordable ? ZUN::GVector4{0.0f, 0.0f, 0.0f, 1.0f}
                                                           : ZUN::GVector4{1.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    return true;
}

// Has to run before the first preview of a visit, since UpdateHirePreview adds its differences to
// these totals. They are treated as already counting the member now in the slot.
template <class Traits>
void CareerMemberManagementPage<Traits>::SnapshotTeam(Team& team)
{
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office) return;
    const ZUN::CObjectId resource(Traits::kResource);
    Traits::FillTeam(team, office, FrontEnd::GetModule<ICareerCustomTeamModule>(*this));
    m_aTeamSkills[0] = office->GetSkillTotal1(resource);
    m_aTeamSkills[1] = office->GetSkillTotal2(resource);
    m_aTeamSkills[2] = office->GetSkillTotal3(resource);
    m_iTeamOverall = m_aTeamSkills[0] + m_aTeamSkills[1] + m_aTeamSkills[2];
}

// Works on differences, candidate minus current member, added to the recorded totals. With totals
// 10, 8, 6 (overall 24), a current member of 3, 2, 1 and a candidate of 5, 2, 0, the differences
// are 2, 0, -1. The page then shows 12, 8, 5 and overall 25, with arrows up, equal, down, and up
// for the overall level.
template <class Traits>
void CareerMemberManagementPage<Traits>::UpdateHirePreview()
{
    PageDataView* data = GetDataView();
    if (!data) return;
    int32_t d[3] = {0, 0, 0};
    // The current member's skills are read back from the page's own row, so OnActivate must have
    // filled it first. For an empty slot the differences start at 0 and the candidate's skills
    // count in full.
    if (!m_bSlotEmpty) {
        Traits::GetSkills(Traits::CurrentOf(*data).GetRecord(), d);
        for (int32_t& v : d) v = -v;
    }
    const DB::CareerStaffMember* candidate = m_iFocused >= 0 && size_t(m_iFocused) < m_aCandidates.size()
                                                 ? Traits::FindRecord(m_aCandidates[size_t(m_iFocused)])
                                                 : nullptr;
    // Without a candidate record the levels and arrows keep their last values.
    if (candidate) {
        d[0] += candidate->m_iFirstSkill;
        d[1] += candidate->m_iSecondSkill;
        d[2] += candidate->m_iThirdSkill;
        Team& team = Traits::TeamOf(*data).GetRecord();
        const int32_t levels[3] = {m_aTeamSkills[0] + d[0], m_aTeamSkills[1] + d[1], m_aTeamSkills[2] + d[2]};
        Traits::SetSkills(team, levels);
        team.OverallLevel.Set(Number(m_iTeamOverall + d[0] + d[1] + d[2]));
        // GetRecord hands out the row itself, so writes made through it are followed by an
        // explicit change mark, here as in the other methods.
        Traits::TeamOf(*data).SetChanged(true);
        for (int k = 0; k < 3; ++k) SetDeltaArrow(Traits::ArrowOf(*data, k + 1), d[k]);
        SetDeltaArrow(Traits::ArrowOf(*data, 0), d[0] + d[1] + d[2]);
    }
    // Also commits what OnActivate and FocusCandidate wrote to this view, as neither commits it
    // itself.
    data->CommitChanges();
}

// Returns false without a tutorial module or once the tutorial is over; otherwise the tutorial
// decides whether the tag counts. Sign ignores the result.
template <class Traits>
bool CareerMemberManagementPage<Traits>::TriggerFirstHireTutorial()
{
    ICareerTutorial* tutorial = FrontEnd::GetModule<ICareerTutorial>(*this);
    if (!tutorial || tutorial->IsTutorialOver()) return false;
    return tutorial->OnTag(ZUN::CObjectId(Traits::kTutorialTag));
}

// Puts the clip back on frame 0 and rearms the timer; Update later moves it to frame 1 and plays
// it. A further call during the wait starts the full delay again.
template <class Traits>
void CareerMemberManagementPage<Traits>::RestartGarageAnimation()
{
    GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kContentPage))(
        {ZUN::GVariant::FromText(kClip), ZUN::GVariant::FromInt(0)});
    m_fAnimationTimer = 0.0f;
    m_bAnimationPending = true;
}

template <class Traits>
void CareerMemberManagementPage<Traits>::Update(float dt)
{
    if (!m_bAnimationPending) return;
    m_fAnimationTimer += dt;
    // With steps of 0.4 s the timer reads 0.4, 0.8, 1.2, so the clip starts on the third update.
    if (m_fAnimationTimer < kAnimationDelay) return;
    // Cleared before the clip starts, so it is started once until RestartGarageAnimation sets the
    // flag again.
    m_bAnimationPending = false;
    GetPageAction(ZUN::CObjectId("GoToFrameAction"), ZUN::CObjectId(kContentPage))(
        {ZUN::GVariant::FromText(kClip), ZUN::GVariant::FromInt(1)});
    GetPageAction(ZUN::CObjectId("PlayAction"), ZUN::CObjectId(kContentPage))({ZUN::GVariant::FromText(kClip)});
}

template <class Traits>
void CareerMemberManagementPage<Traits>::OnActivate()
{
    // What the last visit left is dropped before the office is looked up, so if the module is
    // absent the page has no candidate and both Confirm and Sign do nothing.
    m_bSigned = false;
    m_aCandidates.clear();
    m_iFocused = -1;
    const ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office) return;
    const ZUN::CObjectId resource(Traits::kResource);
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    PageDataView* data = GetDataView();
    if (data) {
        SnapshotTeam(Traits::TeamOf(*data).GetRecord());
        Traits::TeamOf(*data).SetChanged(true);
    }
    m_bSlotEmpty = office->IsMemberSlotEmpty(resource, m_iSelectedSlot);
    if (data) {
        Traits::CurrentVisibleOf(*data).Set(!m_bSlotEmpty);
        if (!m_bSlotEmpty) {
            FillMemberModel(Traits::CurrentOf(*data).GetRecord(), office->GetMember(resource, m_iSelectedSlot));
            Traits::CurrentOf(*data).SetChanged(true);
        }
        int32_t reputation = 0;
        // The call also fills in the reputation, which is used only when it returns true;
        // otherwise the note is hidden.
        const bool more = office->GetNextMemberReputation(resource, reputation);
        if (more) {
            TextLib::TextEntry news("CAREER_NEW_CONTRACTS", 0);
            news.SetParamInt(u"REPUTATION_LVL", DB::GetCareerReputationLevel(reputation));
            data->NewsTxt.Set(news);
        }
        data->NewsTxtVisible.Set(more);
    }

    ZUN::CGrowableArray<ZUN::CObjectId> hireable;
    office->GetHireableMembers(resource, hireable);
    // The office's list may hold people already under contract, so those are left out. Positions
    // in m_aCandidates match the bar's buttons from here on, and the bar's events rely on that.
    for (const ZUN::CObjectId& id : hireable)
        if (!office->IsMemberHired(resource, id)) m_aCandidates.push_back(id);
    // With no candidates this is -1, which FocusCandidate turns away after storing it.
    int32_t cursor = int32_t(m_aCandidates.size()) - 1;
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    if (bar) bar->Buttons.Resize(m_aCandidates.size());
    for (size_t i = 0; i < m_aCandidates.size(); ++i) {
        const bool isNew = unlocks && unlocks->IsNew(Traits::kNewKind, m_aCandidates[i]);
        if (!bar) continue;
        Widgets::DataView::ButtonPlayerImageObject& button = bar->Buttons.Row(i);
        button.Image.Set(Traits::kButtonImage);
        button.PlayerImage.Set(nullptr);
        // Button labels count from 1, so candidate 0 reads "1".
        button.Text.Set(Number(int32_t(i) + 1));
        button.Description.Set(TextLib::TextEntry(Traits::kBalloon, 0));
        button.NewObjectVisible.Set(isNew);
        button.State.Set(CXR_ZOMultiStateObject::kDefault);
        button.Visible.Set(true);
    }
    // The first candidate marked new, else the last.
    for (size_t i = 0; unlocks && i < m_aCandidates.size(); ++i)
        if (unlocks->IsNew(Traits::kNewKind, m_aCandidates[i])) {
            // With four candidates of whom the second and fourth are new, the cursor is 1; with
            // none new it stays at 3.
            cursor = int32_t(i);
            break;
        }
    if (bar) {
        bar->InitialFocus.Set(cursor);
        bar->CommitChanges();
    }
    FocusMenuBar();
    // Comes after the search for the first new candidate and after the bar is filled, because it
    // clears the focused candidate's new mark, both in the unlocks module and on the button.
    FocusCandidate(cursor);
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry(Traits::kBottomText, 0));
}

template <class Traits>
void CareerMemberManagementPage<Traits>::FocusCandidate(int32_t index)
{
    // Stored before the range check, so an index outside the list leaves no valid focus; Confirm
    // and Sign test the range again. UpdateHirePreview also reads it, so it must be set before
    // that call.
    m_iFocused = index;
    if (index < 0 || size_t(index) >= m_aCandidates.size()) return;
    const ZUN::CObjectId& id = m_aCandidates[size_t(index)];
    if (PageDataView* data = GetDataView()) {
        FillMemberModel(Traits::NewOf(*data).GetRecord(), id);
        Traits::NewOf(*data).SetChanged(true);
    }
    UpdateHirePreview();
    ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!unlocks || !unlocks->IsNew(Traits::kNewKind, id)) return;
    // Seeing a candidate once is enough to lose the mark, so the next visit's cursor passes on to
    // another new one.
    unlocks->ClearNew(Traits::kNewKind, id);
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarPlayerImageDataView>();
    if (bar && size_t(index) < bar->Buttons.GetCount()) {
        bar->Buttons.Row(size_t(index)).NewObjectVisible.Set(false);
        bar->CommitChanges();
    }
}

template <class Traits>
void CareerMemberManagementPage<Traits>::FocusMenuBar()
{
    // The candidates take the focus, the content beside them none.
    GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(kContentPage))({});
    GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(kMenuBarPage))({});
}

template <class Traits>
void CareerMemberManagementPage<Traits>::Confirm()
{
    // m_bAffordable belongs to the focused candidate here, as FocusCandidate was the last to fill
    // it.
    if (m_iFocused < 0 || size_t(m_iFocused) >= m_aCandidates.size() || !m_bAffordable) return;
    FrontEnd::FireLabel(*this, m_bSlotEmpty ? "ASK_HIRE" : "ASK_CHANGE");
}

template <class Traits>
void CareerMemberManagementPage<Traits>::Sign()
{
    if (m_bSigned || m_iFocused < 0 || size_t(m_iFocused) >= m_aCandidates.size()) return;
    ICareerOffice* office = FrontEnd::GetModule<ICareerOffice>(*this);
    if (!office) return;
    // Set before the hire and only once the office is known, so a repeated event cannot hire
    // twice, while a missing office leaves the visit unsigned.
    m_bSigned = true;
    // The office refuses a locked slot or a salary above the money; the page leaves anyway.
    office->HireMember(ZUN::CObjectId(Traits::kResource), m_iSelectedSlot, m_aCandidates[size_t(m_iFocused)]);
    // Reported before "BACK" is fired, while the page is still the one in use.
    TriggerFirstHireTutorial();
    FrontEnd::FireLabel(*this, "BACK");
}

template <class Traits>
void CareerMemberManagementPage<Traits>::HandleAction(const char* name, const ZUN::GVariant& value,
                                                      const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    // Events that match none of these names are dropped without effect.
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // A step outside the list keeps the candidate in focus (and its preview).
        const int32_t index = value.GetInt();
        if (index >= 0 && size_t(index) < m_aCandidates.size()) FocusCandidate(index);
    } else if (EventIs(name, "CONFIRM") || EventIs(name, "MenuBarItemSelected")) Confirm();
    else if (EventIs(name, "SUBSCRIBE_CONTRACT")) Sign();
    else if (EventIs(name, "EVENT_SWAP")) RestartGarageAnimation();
    else if (EventIs(name, "BACK")) FrontEnd::FireLabel(*this, "BACK");
    // Each page up: the candidates take the focus again (a page shown last takes it).
    else if (EventIs(name, "VIEW_DISPLAYED")) FocusMenuBar();
}

// --- The two departments

const DB::CareerStaffMember* CareerStaffPageTraits::FindRecord(const ZUN::CObjectId& id)
{
    return DB::FindCareerStaffMember(id);
}

void CareerStaffPageTraits::FillMember(Member& row, const DB::CareerStaffMember& record)
{
    CareerTeamMemberFill::FillStaffMember(row, record);
}

void CareerStaffPageTraits::FillTeam(Team& team, const ICareerOffice* office, const ICareerCustomTeamModule* customTeam)
{
    CareerTeamMemberFill::FillOfficeTeamProperties(team, office, customTeam);
}

// Reads the levels from the displayed row, not from the database, and casts each to a whole
// number. The order must match SetSkills, ArrowOf, the record's three skills and the office's
// three totals, or the preview would mix up skills.
void CareerStaffPageTraits::GetSkills(const Member& row, int32_t out[3])
{
    out[0] = int32_t(row.PRLevel.Get());
    out[1] = int32_t(row.NegotiationLevel.Get());
    out[2] = int32_t(row.EfficiencyLevel.Get());
}

void CareerStaffPageTraits::SetSkills(Team& team, const int32_t levels[3])
{
    team.PRLevel.Set(Level(levels[0]));
    team.NegotiationLevel.Set(Level(levels[1]));
    team.EfficiencyLevel.Set(Level(levels[2]));
}

const DB::CareerStaffMember* CareerMechanicsPageTraits::FindRecord(const ZUN::CObjectId& id)
{
    // Mechanics have a lookup of their own but share the record type with the staff, which lets
    // the preview read the same three skill fields for both.
    return DB::FindCareerMechanic(id);
}

void CareerMechanicsPageTraits::FillMember(Member& row, const DB::CareerStaffMember& record)
{
    CareerTeamMemberFill::FillMechanic(row, record);
}

void CareerMechanicsPageTraits::FillTeam(Team& team, const ICareerOffice* office,
                                         const ICareerCustomTeamModule* customTeam)
{
    CareerTeamMemberFill::FillGarageTeamProperties(team, office, customTeam);
}

// Research, development, ability: the garage's fixed order, the same in SetSkills and ArrowOf.
void CareerMechanicsPageTraits::GetSkills(const Member& row, int32_t out[3])
{
    out[0] = int32_t(row.ResearchLevel.Get());
    out[1] = int32_t(row.DevelopmentLevel.Get());
    out[2] = int32_t(row.AbilityLevel.Get());
}

void CareerMechanicsPageTraits::SetSkills(Team& team, const int32_t levels[3])
{
    team.ResearchLevel.Set(Level(levels[0]));
    team.DevelopmentLevel.Set(Level(levels[1]));
    team.AbilityLevel.Set(Level(levels[2]));
}

// The template's bodies are in this file, so other files can link only against the traits
// instantiated here. A further department needs its own line.
template class CareerMemberManagementPage<CareerStaffPageTraits>;
template class CareerMemberManagementPage<CareerMechanicsPageTraits>;
