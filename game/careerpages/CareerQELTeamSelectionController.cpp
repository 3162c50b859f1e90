/*
 * Lists the cars of the official championship with the team record linked to each, shows them a
 * page at a time in the data view, and signs the player with the focused team. OnActivate builds
 * the list and FillPage copies one window of it into the rows. Page and slot together pick the
 * team, and confirming, signing and the name query all read it through GetFocusedTeam. In the
 * dialogs mode a confirm signs at once; otherwise it fires "TEAM_SELECTED", and the signing waits
 * for the action "TEAM_SEL_YES".
 */
#include "game/careerpages/CareerQELTeamSelectionController.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "game/career/ICareerCars.h"
#include "game/career/ICareerProgram.h"
#include "game/career/ICareerState.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/dataviews/CareerQELTeamSelectionDataView.h"
#include "game/dialogs/DialogHelper.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/NavBarController.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Queries.h"
#include "libs/db/Team.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/plixplayer/Player.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/widget/View.h"

namespace {

// The team of a championship car: the racing team of its vehicle.
const DB::ITeam* RacingTeam(const ZUN::CObjectId& careerCar)
{
    const DB::CareerVehicle* car = DB::FindCareerVehicle(careerCar);
    // The vehicle key doubles as the team's record id. A car without a career record gives null,
    // which FillPage turns into an empty name and Query into a refusal.
    return car ? DB::FindTeamByRecordId(car->m_oVehicleKey) : nullptr;
}

// The maker of the car's vehicle, found over two lookups. When either fails, the result is null
// and FillPage counts the respect as 0.
const DB::Manufacturer* Maker(const ZUN::CObjectId& careerCar)
{
    const DB::CareerVehicle* car = DB::FindCareerVehicle(careerCar);
    const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
    return vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr;
}

} // namespace

CareerQELTeamSelectionController::CareerQELTeamSelectionController(Widgets::View* page,
                                                                   ZUN::CXR_MetadataRegistryContext* registry,
                                                                   IFSMTransitionHandler* labelTarget,
                                                                   CMacroController* owner)
    : ViewController(page, registry, labelTarget, owner)
{
    // The module joined is kept, so that the page leaves that one even when its owner's
    // stack changed meanwhile.
    m_pQueries = owner ? owner->GetModule<IDataQueryModule>() : nullptr;
    // Questions can arrive from here on, before OnActivate has filled the list; GetFocusedTeam is
    // null until then and Query declines.
    if (m_pQueries) m_pQueries->AddQueryProvider(this);
}

CareerQELTeamSelectionController::~CareerQELTeamSelectionController()
{
    // The module was given a plain pointer to this page, and this page holds a plain pointer to
    // the module, so the module has to be alive still when the page goes.
    if (m_pQueries) m_pQueries->RemoveQueryProvider(this);
}

DataView::CareerQELTeamSelectionDataView* CareerQELTeamSelectionController::GetDataView()
{
    return FrontEnd::ExistingDataView<DataView::CareerQELTeamSelectionDataView>();
}

uint32_t CareerQELTeamSelectionController::ReachedPercentage(int32_t have, int32_t required)
{
    // Tested first, so that 0 of 0 counts as reached and the division below never meets a zero.
    if (required <= 0) return 100;
    if (have <= 0) return 0;
    // Half the requirement is added to round to the nearest: 2 of 3 gives (200 + 1) / 3 = 67. Thus
    // 995 of 1000 already reads 100, and whether a team is open is asked of the unlock module, not
    // of this figure. The 64-bit product keeps values above 21,474,836 from overflowing.
    const int64_t percent = (int64_t(have) * 100 + required / 2) / required;
    return uint32_t(percent > 100 ? 100 : percent);
}

const CareerQELTeamSelectionController::Team* CareerQELTeamSelectionController::GetFocusedTeam() const
{
    // Page 1 with slot 3 is team 11, which is null in a list of ten. The sign test matters, as
    // slot -1 on page 1 would wrap round to team 7. The pointer returned holds only until
    // OnActivate rebuilds the list.
    const size_t index = size_t(m_iPage) * kTeamsPerPage + size_t(m_iFocusedSlot);
    return m_iFocusedSlot >= 0 && index < m_aTeams.size() ? &m_aTeams[index] : nullptr;
}

void CareerQELTeamSelectionController::OnActivate()
{
    m_aTeams.clear();
    ZUN::CGrowableArray<ZUN::CObjectId> cars;
    DB::CollectQelCareerVehicles(cars);
    for (size_t i = 0; i < cars.Count(); ++i) {
        const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfoByLinkedId(cars[i]);
        // A car with no linked team record stays in the list with an empty id, so the list keeps
        // the order and number of the cars collected.
        m_aTeams.push_back({cars[i], info ? info->GetId() : ZUN::CObjectId()});
    }
    ZUN::GVariant dialogs;
    m_bDialogsMode = GetParameter("DisplayQELTeamDialogs", dialogs) && dialogs.GetBool();
    m_iPage = 0;
    m_iFocusedSlot = 0;
    FillPage();
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("SCROLL_BAR_CAREER_QEL_TEAMS", 0));
    char first[16];
    // Gives "BTN_team00" for the first slot, the same form of name whose last two digits
    // HandleAction reads back.
    std::snprintf(first, sizeof first, "BTN_team%02d", int(m_iFocusedSlot));
    GetPageAction(ZUN::CObjectId("EnableFocusAction"), ZUN::CObjectId(kPage))({ZUN::GVariant::FromText(first)});
    GetPageAction(ZUN::CObjectId("DisableFocusAction"), ZUN::CObjectId(kOfficeMenuBar))({});
    if (!m_bDialogsMode) {
        const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
        FrontEnd::SetNavBarButtonVisible("PCBTN_confirm", state && state->CanChangeQelVehicle());
        return;
    }
    // FirstTimeDialog may clear the first-programme mark, so it is called only when there is a
    // helper to open the dialog it names.
    if (DialogHelper* dialogs = GetDialogHelper())
        dialogs->OpenTrigger(ZUN::CObjectId(FirstTimeDialog(FrontEnd::GetModule<ICareerProgram>(*this))), this,
                             GetRegistry(), GetOwner());
}

const char* CareerQELTeamSelectionController::FirstTimeDialog(ICareerProgram* program)
{
    if (!program || !DB::IsQELCareerRaceProgram(program->GetSelectedProgram())) return "FirstTimeNewQelContract";
    if (!program->IsFirstQelProgram()) return "DialogCareerNewQelSeason";
    // The mark goes as the dialog is chosen, so a second call for the same programme would answer
    // "DialogCareerNewQelSeason".
    program->SetFirstQelProgram(false);
    return "FirstTimeQelTeamSelect";
}

void CareerQELTeamSelectionController::FillPage()
{
    DataView::CareerQELTeamSelectionDataView* data = GetDataView();
    if (!data) return;
    const ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    // The rows only ever grow to a full page, so any slot below kTeamsPerPage has a row, which
    // HandleAction relies on too.
    if (data->TeamInfo.GetCount() < kTeamsPerPage) data->TeamInfo.Resize(kTeamsPerPage);
    for (size_t slot = 0; slot < kTeamsPerPage; ++slot) {
        DataView::CareerQELTeam& row = data->TeamInfo.Row(slot);
        const size_t index = size_t(m_iPage) * kTeamsPerPage + slot;
        if (index >= m_aTeams.size()) {
            // With ten teams, page 1 fills slots 0 and 1 and hides slots 2 to 7. A hidden row
            // keeps its former values.
            row.Visible.Set(false);
            continue;
        }
        const Team& team = m_aTeams[index];
        const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfo(team.info);
        const DB::Manufacturer* maker = Maker(team.car);
        const int32_t reputation = state ? state->GetReputation() : 0;
        const int32_t respect = state && maker ? state->GetRespect(maker->GetId()) : 0;
        // A team without a record asks nothing, so both shares come out at 100.
        const uint32_t reputationShare = ReachedPercentage(reputation, info ? info->m_iMinimumReputation : 0);
        const uint32_t respectShare = ReachedPercentage(respect, info ? info->m_iMinimumRespect : 0);
        row.Visible.Set(true);
        const DB::ITeam* racing = RacingTeam(team.car);
        row.Name.Set(racing ? racing->GetText() : TextLib::TextEntry("EMPTY_STRING", 0));
        row.Reputation.Set(reputationShare);
        TextLib::TextEntry reputationText("REPUTATION_BAR_TEXT", 0);
        reputationText.SetParamUInt(u"reputation", reputationShare);
        row.ReputationText.Set(reputationText);
        row.Respect.Set(respectShare);
        TextLib::TextEntry respectText("RESPECT_BAR_TEXT", 0);
        respectText.SetParamUInt(u"respect", respectShare);
        row.RespectText.Set(respectText);
        row.Logo.Set(info ? info->m_szLogo.c_str() : nullptr);
        row.BrandLogo.Set(maker ? maker->m_szBrandTextureName.c_str() : nullptr);
        // Without the unlock module each team shows as locked, in step with CanSignFocused, which
        // then refuses.
        row.Locked.Set(!unlocks || !unlocks->IsTeamUnlocked(team.info));
        row.New.Set(unlocks && unlocks->IsQelTeamNew(team.info));
        row.Used.Set(state && state->GetQelVehicle().IsEqual(team.car));
    }
    data->CanScrollLeft.Set(m_iPage > 0);
    // On page 0, eight teams give 8 < 8 and no scroll mark; a ninth brings it up. The
    // "SCROLL_RIGHT" action applies the same bound.
    data->CanScrollRight.Set((size_t(m_iPage) + 1) * kTeamsPerPage < m_aTeams.size());
    data->CommitChanges();
}

bool CareerQELTeamSelectionController::CanSignFocused() const
{
    const Team* team = GetFocusedTeam();
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    return team && unlocks && unlocks->IsTeamUnlocked(team->info);
}

void CareerQELTeamSelectionController::Sign()
{
    const Team* team = GetFocusedTeam();
    ICareerState* state = FrontEnd::GetModule<ICareerState>(*this);
    // Checked again here because "TEAM_SEL_YES" comes straight to this method without passing the
    // test in "CONFIRM".
    if (!team || !state || !CanSignFocused()) return;
    state->SetQelVehicle(team->car);
    // Outside the dialogs mode a signing uses up the permission to change, and the next OnActivate
    // then hides the confirm button.
    if (!m_bDialogsMode) state->SetCanChangeQelVehicle(false);
    ICareerProgram* program = FrontEnd::GetModule<ICareerProgram>(*this);
    if (program && program->IsNextEventQel()) {
        // A championship event is entered with the team's car and driven in it, under the
        // team's sponsor.
        program->SetEventEntry(team->car);
        // A team without a record or sponsor leaves the programme's primary sponsor as it is.
        if (const DB::CareerQELTeamInfo* info = DB::FindCareerTeamInfo(team->info); info && !info->m_oSponsor.IsEmpty())
            program->SetPrimarySponsor(info->m_oSponsor, true);
        if (ICareerCars* cars = FrontEnd::GetModule<ICareerCars>(*this)) cars->AddOwnedCar(team->car);
    }
    // Fired last, once the career's car and the programme's entry are written, so that whatever
    // follows the label finds them in place.
    FrontEnd::FireLabel(*this, "TEAM_SEL_YES");
}

void CareerQELTeamSelectionController::HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId&)
{
    if (FrontEnd::EventIs(name, Widgets::View::kFocusChanged)) {
        // Held in a local because the view below points into its characters.
        const ZUN::TString object = value.GetString();
        const std::string_view text(object.c_str());
        if (text.find("BTN_") == std::string_view::npos || text.size() < 2) return;
        const char tens = text[text.size() - 2];
        const char units = text[text.size() - 1];
        if (tens < '0' || tens > '9' || units < '0' || units > '9') return;
        const int32_t slot = (tens - '0') * 10 + (units - '0');
        // Two digits can say up to 99: "BTN_team03" gives slot 3, while "BTN_team08" is past the
        // page and leaves the focus where it was.
        if (slot >= int32_t(kTeamsPerPage)) return;
        m_iFocusedSlot = slot;
        const Team* team = GetFocusedTeam();
        ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
        if (!team || !unlocks || !unlocks->IsQelTeamNew(team->info)) return;
        // Focusing a team is what uses up its new mark. It is cleared in the module, or the next
        // FillPage would bring it back, and in the row, so that it vanishes without a refill.
        unlocks->ClearQelTeamNew(team->info);
        if (DataView::CareerQELTeamSelectionDataView* data = GetDataView()) {
            data->TeamInfo.Row(size_t(slot)).New.Set(false);
            data->CommitChanges();
        }
    } else if (FrontEnd::EventIs(name, "SCROLL_LEFT")) {
        if (m_iPage == 0) return;
        --m_iPage;
        // The slot is kept over a scroll. With ten teams, slot 5 on page 1 means team 13, so no
        // team is focused and "CONFIRM" does nothing until the focus moves.
        FillPage();
    } else if (FrontEnd::EventIs(name, "SCROLL_RIGHT")) {
        if ((size_t(m_iPage) + 1) * kTeamsPerPage >= m_aTeams.size()) return;
        ++m_iPage;
        FillPage();
    } else if (FrontEnd::EventIs(name, "CONFIRM")) {
        if (!CanSignFocused()) return;
        if (m_bDialogsMode) Sign();
        else FrontEnd::FireLabel(*this, "TEAM_SELECTED");
    } else if (FrontEnd::EventIs(name, "TEAM_SEL_YES")) {
        Sign();
    } else if (FrontEnd::EventIs(name, "NEW_CONTRACT_SIGNED")) {
        FrontEnd::FireLabel(*this, "NEW_CONTRACT_SIGNED");
    } else if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}

bool CareerQELTeamSelectionController::Query(const char* question, std::u16string& answer) const
{
    if (!FrontEnd::EventIs(question, "QEL_TEAM_NAME", FrontEnd::EventCase::kAnyCase)) return false;
    const Team* team = GetFocusedTeam();
    const DB::ITeam* racing = team ? RacingTeam(team->car) : nullptr;
    // The answer is left untouched whenever the question is declined.
    if (!racing) return false;
    CXR_ZPlayer* player = CXR_ZPlayer::GetInstance();
    TextDictionarySet* texts = player ? &player->GetTextDictionarySet() : nullptr;
    TextLib::TextEntry name = racing->GetText();
    if (texts) name.Resolve(texts);
    const char16_t* raw = name.GetRawText(texts);
    // A name without text still counts as answered, with an empty string.
    answer = raw ? raw : u"";
    return true;
}
