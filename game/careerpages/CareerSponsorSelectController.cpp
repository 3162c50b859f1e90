/*
 * Lets the player highlight a main and a side sponsor and writes a choice to the career programme
 * only on confirm. Control alternates between browsing the menu bar and editing one switch;
 * m_bEditing and m_bEditMain hold that state and decide what CONFIRM and GO_BACK do. Change
 * updates the highlighted id and previews it, Confirm stores it and rebuilds the other list, and
 * Drop reads both ids back from the programme. Each list is filtered by the other list's
 * highlighted sponsor, so both ids must be set before a list is built.
 */
#include "game/careerpages/CareerSponsorSelectController.h"

#include <string_view>

#include "game/career/ICareerProgram.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerObjectiveSet.h"
#include "game/dataviews/CareerSponsorSelectDataView.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/reflection/TypeDescriptors.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/widget/DynamicMenuBarDataView.h"
#include "libs/widget/MultiStateObject.h"

namespace {

using DataView::CareerSponsorSelectDataView;
using Widgets::DataView::DynamicMenuBarDataView;

const DB::CareerEvent* CurrentEvent(const ICareerProgram& program)
{
    return DB::FindCareerEvent(program.GetCurrentEventId());
}

// The championship's rally at a position; null past its list.
const DB::Rally* ChampionshipRally(const DB::CareerEvent& event, int32_t index)
{
    const DB::Championship* championship = DB::FindChampionship(event.m_oChampionshipId);
    if (!championship || index < 0 || size_t(index) >= championship->m_aRally.Count()) return nullptr;
    return DB::FindRally(championship->m_aRally[size_t(index)]);
}

// A tournament refers to a track, not to a rally, so the rally is found through that stage. The
// result is null when the tournament is unknown.
const DB::Rally* TournamentRally(const DB::CareerEvent& event)
{
    const DB::CareerTournament* tournament = DB::FindCareerTournament(event.m_oTournamentId);
    return tournament ? DB::FindRallyOfStage(tournament->m_oTrack) : nullptr;
}

} // namespace

int32_t CareerSponsorSelectController::IndexOf(const std::vector<const DB::CareerSponsor*>& list,
                                               const ZUN::CObjectId& sponsor)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->GetId().IsEqual(sponsor)) return int32_t(i);
    // A sponsor that is not listed gives the same answer as the first row, so a caller cannot tell
    // the two apart; for an empty list the 0 names no row at all.
    return 0;
}

void CareerSponsorSelectController::BuildSponsorList(bool main, bool includeAll)
{
    std::vector<const DB::CareerSponsor*>& list = main ? m_mainList : m_sideList;
    const ZUN::CObjectId& other = main ? m_side : m_main;
    // The list is emptied before the module is looked up, so without the module it ends empty
    // rather than keeping old entries.
    list.clear();
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    if (!unlocks) return;
    for (size_t i = 0; i < DB::GetCareerSponsorCount(); ++i) {
        const DB::CareerSponsor* sponsor = DB::GetCareerSponsor(i);
        if (!sponsor || !unlocks->IsSponsorAvailable(sponsor->GetId())) continue;
        // For example, if sponsor A is the highlighted main one and cannot hold both places, the
        // side list leaves A out; with includeAll set, or with A marked simultaneous, it stays in.
        if (includeAll || sponsor->m_bSimultaneous || !sponsor->GetId().IsEqual(other)) list.push_back(sponsor);
    }
}

// Copies both lists into the view's rows and then sets the positions, which are computed from
// those same lists. It does not commit; the callers do that once their other fields are set.
void CareerSponsorSelectController::FillLists(CareerSponsorSelectDataView& data)
{
    const struct {
        const std::vector<const DB::CareerSponsor*>& list;
        Widgets::DataView::WrappedDataViewArrayProperty<DataView::CareerSponsorDataView>& rows;
    } lists[] = {{m_mainList, data.MainSponsors}, {m_sideList, data.SideSponsors}};
    for (const auto& l : lists) {
        l.rows.Resize(l.list.size());
        for (size_t i = 0; i < l.list.size(); ++i) l.rows.Row(i).Name.Set(l.list[i]->m_Name);
    }
    data.SetMainIdx.Set(GetMainIndex());
    data.SetSideIdx.Set(GetSideIndex());
}

void CareerSponsorSelectController::OnActivate()
{
    m_bEditing = false;
    m_bEditMain = true;
    m_iSelectedButton = 0;
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program) return;
    const DB::CareerEvent* event = CurrentEvent(*program);
    // The lock needs both conditions: a championship event that is not yet inside a running
    // championship still lets the main sponsor be changed.
    const bool championship = event && event->m_oType.IsEqual(DB::kChampionshipId);
    m_bMainLocked = championship && program->IsCurrentContainerOfKind(GameData::kChampionshipContainerType.GetId());

    if (auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>()) {
        ZUN::GVariant value;
        ZUN::CObjectId list;
        // The parameter may hold an object id or a text name. With any other type, or with no
        // parameter, the default id goes to the fill.
        if (GetParameter("DynMenuBarButtonList", value)) {
            if (value.GetType() == ZUN::GVariant::kObjectId) list = ZUN::CObjectId::FromHash(value.GetObjectId());
            else if (value.IsText()) list = ZUN::CObjectId(value.GetString());
        }
        if (FrontEnd::FillButtonList(bar->Buttons, list)) {
            bar->InitialFocus.Set(0);
            bar->CurrentFocus.Set(0);
        }
        // This comes after the fill so that it applies to the row now in place. UpdateNavBar shows
        // confirm only for the default state, so the disabled row also hides it.
        if (m_bMainLocked && bar->Buttons.GetCount() > 0)
            bar->Buttons.Row(0).State.Set(CXR_ZOMultiStateObject::kDisabled);
        bar->CommitChanges();
    }
    FocusMenuBar();

    // Both choices are read before either list is built, because each build compares against the
    // other choice.
    m_main = program->GetPrimarySponsor();
    m_side = program->GetSecondarySponsor();
    BuildSponsorList(true, false);
    BuildSponsorList(false, false);
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        data->ChampEnabled.Set(championship);
        FillLists(*data);
    }
    PreviewSponsor(true);
    PreviewSponsor(false);
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        // The side preview may have switched this on for its sponsor. It belongs to editing the
        // side switch, so it is turned off again after both previews.
        data->ShowSpecialSponsorInfo.Set(false);
        data->CommitChanges();
    }
}

void CareerSponsorSelectController::PreviewSponsor(bool main)
{
    const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program) return;
    const DB::CareerEvent* event = CurrentEvent(*program);

    const ZUN::CObjectId& shown = main ? m_main : m_side;
    const ZUN::CObjectId& other = main ? m_side : m_main;
    const DB::CareerSponsor* highlighted = DB::FindCareerSponsor(shown);
    // Confirm is refused only when the same sponsor is highlighted on both sides and cannot hold
    // both places. The test gives the same answer from either side, so the order of two previews
    // does not matter. It runs before the view and event checks, so Confirm has a current answer
    // even when nothing can be drawn.
    m_bConfirmAllowed = !(highlighted && !highlighted->m_bSimultaneous && shown.IsEqual(other));
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", m_bConfirmAllowed);

    auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>();
    if (!data || !event) return;

    // Only the previewed half gets real values. The other half, or a sponsor that is not found,
    // keeps level 99 and index 0; these still go through the lookups below, but the other half's
    // results are never written to the view.
    int32_t mainLevel = 99, sideLevel = 99, mainIndex = 0, sideIndex = 0;
    if (main) {
        if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(m_main)) {
            mainIndex = int32_t(DB::GetCareerSponsorIndex(m_main));
            mainLevel = program->GetSponsorLevel(m_main);
            data->MainSponsorImage.Set(sponsor->m_szIcon.c_str());
            SetNumberText(data->MainLvl, mainLevel);
            data->ShowSpecialSponsorInfo.Set(false);
        }
    } else if (const DB::CareerSponsor* sponsor = DB::FindCareerSponsor(m_side)) {
        sideIndex = int32_t(DB::GetCareerSponsorIndex(m_side));
        sideLevel = program->GetSponsorLevel(m_side);
        data->SideSponsorImage.Set(sponsor->m_szIcon.c_str());
        SetNumberText(data->SideLvl, sideLevel);
        data->ShowSpecialSponsorInfo.Set(sponsor->m_bHasRallyFansAwards);
    }

    CareerObjectiveSet set;
    const DB::Rally* rally = nullptr;
    int32_t rallyIndex = 0;
    int32_t firstLevel = mainLevel;
    ZUN::CObjectId secondKind = DB::kRallyId;
    if (event->m_oType.IsEqual(DB::kChampionshipId)) {
        // Inside a running championship the preview looks one rally ahead: at container index 0
        // the rally index becomes 1, the second in the list. Past the last rally the lookup gives
        // null. The first objective is then looked up with the programme's objective count in
        // place of the sponsor's level.
        if (program->IsCurrentContainerOfKind(GameData::kChampionshipContainerType.GetId())) {
            rallyIndex = program->GetIndexInContainer(GameData::kChampionshipContainerType.GetId()) + 1;
            firstLevel = program->GetObjectiveCount(DB::kChampionshipId);
        }
        rally = ChampionshipRally(*event, rallyIndex);
        set.Set(CareerObjectiveSet::kFirst,
                CareerObjectiveSet::Find(*program, DB::kChampionshipId, 0, mainIndex, firstLevel));
        set.Set(CareerObjectiveSet::kSecond,
                CareerObjectiveSet::Find(*program, DB::kRallyId, rallyIndex, mainIndex, mainLevel));
        set.Set(CareerObjectiveSet::kSide,
                CareerObjectiveSet::Find(*program, DB::kStageId, rallyIndex, sideIndex, sideLevel));
    } else if (event->m_oType.IsEqual(DB::kRallyId)) {
        rally = DB::FindRally(event->m_oRallyId);
        // A single rally has no championship objective, so the first slot is not set here.
        set.Set(CareerObjectiveSet::kSecond, CareerObjectiveSet::Find(*program, DB::kRallyId, 0, mainIndex, mainLevel));
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::Find(*program, DB::kStageId, 0, sideIndex, sideLevel));
    } else if (event->m_oType.IsEqual(DB::kTournamentId)) {
        rally = TournamentRally(*event);
        // The reward call further down must use the same kind as the objective in the second slot,
        // so the kind changes along with it.
        secondKind = DB::kTournamentId;
        set.Set(CareerObjectiveSet::kSecond,
                CareerObjectiveSet::Find(*program, DB::kTournamentId, 0, mainIndex, mainLevel));
        // This objective does not depend on the highlighted side sponsor, unlike in the other two
        // event types.
        set.Set(CareerObjectiveSet::kSide, CareerObjectiveSet::SuperSpecialStageObjective());
    }
    set.SetReward(CareerObjectiveSet::kFirst, *program, *event, DB::kChampionshipId, firstLevel);
    set.SetReward(CareerObjectiveSet::kSecond, *program, *event, secondKind, mainLevel);
    set.SetReward(CareerObjectiveSet::kSide, *program, *event, DB::kStageId, sideLevel);
    set.Describe(*program, *event, rally, rallyIndex, sideIndex, 0.0f, 0.0f);

    // Writing one half leaves the other half's texts as its own last preview set them, which is
    // why activation and Drop preview both sides.
    if (main) {
        set.Write(CareerObjectiveSet::kFirst, &data->Main1Cred, &data->Main1Rep, &data->Main1Description);
        set.Write(CareerObjectiveSet::kSecond, &data->Main2Cred, &data->Main2Rep, &data->Main2Description);
    } else {
        set.Write(CareerObjectiveSet::kSide, &data->SideCred, &data->SideRep, &data->SideDescription);
    }
    data->CommitChanges();
}

void CareerSponsorSelectController::UpdateNavBar(int32_t button)
{
    auto* bar = FrontEnd::ExistingDataView<DynamicMenuBarDataView>();
    if (!bar || button < 0 || size_t(button) >= bar->Buttons.GetCount()) return;
    const Widgets::DataView::Button& row = bar->Buttons.Row(size_t(button));
    TextLib::TextEntry description;
    // The locked main button explains the lock in place of the description from its row.
    if (button == 0 && m_bMainLocked) description.SetFromName("SCROLL_BAR_CAREER_LOCKED_MAIN_SPONSOR", 0);
    else description.Assign(row.Description.Get());
    FrontEnd::ChangeNavBarDescription(description);
    FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", row.State.Get() == CXR_ZOMultiStateObject::kDefault);
}

// Hands the focus back to the menu bar, on the button of the sponsor last edited. Clearing the two
// focus flags matters to the view, which moves the focus into a switch only when a flag goes from
// false to true; left set, the next edit of the same switch would not be noticed. The flags are
// not committed here, so callers commit afterwards.
void CareerSponsorSelectController::FocusMenuBar()
{
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        data->B1Focus.Set(false);
        data->B2Focus.Set(false);
    }
    GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(kContentPage))({});
    const char* button = m_bEditMain ? "BTN_icon_00" : "BTN_icon_01";
    GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(kMenuBarPage))({ZUN::GVariant::FromText(button)});
}

void CareerSponsorSelectController::FocusContent()
{
    GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(kMenuBarPage))({});
    const char* root = m_bEditMain ? kMainSwitchRoot : kSideSwitchRoot;
    GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(kContentPage))({ZUN::GVariant::FromText(root)});
}

void CareerSponsorSelectController::SelectMenuButton(int32_t button)
{
    // The side is recorded even when the lock then stops the edit; in that case m_bEditing is
    // untouched and the page goes on browsing.
    m_bEditMain = button == 0;
    if (button == 0 && m_bMainLocked) return;
    m_bEditing = true;
    FocusContent();
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        // Committing these flags tells the view which switch was entered. Exactly one of them is
        // true while editing.
        data->B1Focus.Set(m_bEditMain);
        data->B2Focus.Set(!m_bEditMain);
        const DB::CareerSponsor* side = DB::FindCareerSponsor(m_side);
        data->ShowSpecialSponsorInfo.Set(!m_bEditMain && side && side->m_bHasRallyFansAwards);
        data->CommitChanges();
    }
}

// Turns a row of the switch into a sponsor id through the list that filled the rows, and ignores
// an index outside it. The programme is not touched, so Drop can still undo the change.
void CareerSponsorSelectController::Change(bool main, int32_t index)
{
    const std::vector<const DB::CareerSponsor*>& list = main ? m_mainList : m_sideList;
    if (index < 0 || size_t(index) >= list.size()) return;
    (main ? m_main : m_side) = list[size_t(index)]->GetId();
    PreviewSponsor(main);
}

void CareerSponsorSelectController::Confirm()
{
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (!program || !m_bConfirmAllowed) return;
    if (m_bEditMain) program->SetPrimarySponsor(m_main, true);
    else program->SetSecondarySponsor(m_side, true);
    // Only the other list depends on the sponsor just confirmed. After confirming main sponsor A,
    // which cannot hold both places, the side list is rebuilt without A; the main list was
    // filtered by the side choice, which has not changed.
    BuildSponsorList(!m_bEditMain, false);
    m_bEditing = false;
    FocusMenuBar();
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        // The rebuilt list may have shifted its rows, so the positions are set again together with
        // them.
        FillLists(*data);
        data->ShowSpecialSponsorInfo.Set(false);
        data->CommitChanges();
    }
}

void CareerSponsorSelectController::Drop()
{
    if (const ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this)) {
        // Reading both ids back discards the highlighted but unconfirmed choice. The lists stay as
        // they are; only the positions and previews are renewed.
        m_main = program->GetPrimarySponsor();
        m_side = program->GetSecondarySponsor();
    }
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        data->SetMainIdx.Set(GetMainIndex());
        data->SetSideIdx.Set(GetSideIndex());
    }
    PreviewSponsor(true);
    PreviewSponsor(false);
    m_bEditing = false;
    FocusMenuBar();
    if (auto* data = FrontEnd::ExistingDataView<CareerSponsorSelectDataView>()) {
        // This has to follow the side preview, which can switch the special information on.
        data->ShowSpecialSponsorInfo.Set(false);
        data->CommitChanges();
    }
}

void CareerSponsorSelectController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, "VIEW_DISPLAYED")) {
        m_iSelectedButton = 0;
        return UpdateNavBar(0);
    }
    if (FrontEnd::EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iSelectedButton = value.GetInt();
        return UpdateNavBar(m_iSelectedButton);
    }
    if (FrontEnd::EventIs(name, "CHANGE_MAIN")) return Change(true, value.GetInt());
    if (FrontEnd::EventIs(name, "CHANGE_SIDE")) return Change(false, value.GetInt());
    if (FrontEnd::EventIs(name, "CONFIRM")) {
        // The same event has two meanings: while editing it stores the highlighted sponsor, while
        // browsing it opens the switch of the button last highlighted.
        if (m_bEditing) return Confirm();
        return SelectMenuButton(m_iSelectedButton);
    }
    if (FrontEnd::EventIs(name, "GO_BACK")) {
        // Going back while editing only leaves the switch; it takes a second one, while browsing,
        // to leave the page.
        if (m_bEditing) return Drop();
        FrontEnd::FireLabel(*this, "BACK_TO_PRERACE");
        return;
    }
    // The prefix length 19 is that of "MenuBarItemSelected", so names that carry a suffix after it
    // match too. The null test comes first because a string_view cannot be built from a null
    // pointer.
    if (name && std::string_view(name).substr(0, 19) == "MenuBarItemSelected") SelectMenuButton(value.GetInt());
}
