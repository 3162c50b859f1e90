/*
 * Plays the pending prizes one at a time, then lets the player page through them. OnActivate
 * flattens the unlock record into m_prizes, runs the item prizes once through Display to gather
 * picture names, and shows the first prize. From there the movie drives: each end label calls
 * NextPrize, which shows the next entry until the list runs out and m_bBrowsing switches on. Then
 * the arrows only move m_uBrowse, and the page follows at "FRM_switch". Display reads the record
 * again for each prize, so the record has to last as long as the page; the destructor clears it.
 */
#include "game/careerpages/CareerPrizesController.h"

#include "game/career/ICareerStats.h"
#include "game/career/ICareerUnlockableItemsModule.h"
#include "game/careerpages/CareerPrizeNotices.h"
#include "game/dataviews/CareerPrizesDataView.h"
#include "game/gamedata/career/CareerUnlockInfo.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/contentbrowser/SlidingWindow.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/career/CareerHiddenObjective.h"
#include "libs/db/career/CareerShopRecords.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/widget/View.h"
#include "ui/render/TextureManagerBrowser.h"

namespace {

using DataView::CareerPrizesDataView;

// Separates the kinds read through GetDBItem, which carry an item and an objective, from slots,
// staff and teams, which Display hands to CareerPrizeNotices. A kind added to the item loop of
// BuildPrizeList belongs here too, or its pictures would not be collected.
bool IsItemKind(uint32_t kind)
{
    return kind == CareerPrizesController::kRaceProgram || kind == CareerPrizesController::kColor ||
           kind == CareerPrizesController::kLivery || kind == CareerPrizesController::kEvent ||
           kind == CareerPrizesController::kCar;
}

} // namespace

CareerPrizesController::CareerPrizesController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                               IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_pWindow(std::make_unique<SlidingWindow>())
{
    CXR_ZFlashFile* movie = page ? page->GetMovie() : nullptr;
    if (UI::TextureManager* textures = movie ? movie->GetTextureManager() : nullptr)
        m_pBrowser = std::make_unique<UI::TextureManagerBrowser>(textures);
    m_pWindow->InitWithListener(m_pBrowser.get());
    m_pWindow->SetGeometry(1, 1, 1, 1);
    m_pWindow->SetLoadBeforeRelease(false).SetLoadVisibleFirst(true);
    m_pWindow->SetWrap(false);
    if (ICareerStats* stats = FrontEnd::GetModule<ICareerStats>(*this)) stats->Refresh();
    if (dblib::UnlockableMng* achievements = DB::GetAchievements())
        achievements->NotifyEvent("CAREER_PRIZES_MENU", true);
}

CareerPrizesController::~CareerPrizesController()
{
    // The window stops calling the browser before either goes.
    m_pWindow->SetListener(nullptr);
    // Cleared only here, since m_prizes holds just kinds and indices into this record and they
    // would lead nowhere once it is emptied.
    if (ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this))
        unlocks->ClearPendingPrizes();
}

const GameData::CareerUnlockInfo* CareerPrizesController::GetRecord() const
{
    const ICareerUnlockableItemsModule* unlocks = FrontEnd::GetModule<ICareerUnlockableItemsModule>(*this);
    return unlocks ? unlocks->GetPendingPrizes() : nullptr;
}

std::vector<CareerPrizesController::Prize> CareerPrizesController::BuildPrizeList(
    const GameData::CareerUnlockInfo* record)
{
    std::vector<Prize> prizes;
    if (!record) return prizes;
    for (uint32_t kind : {kRaceProgram, kColor, kLivery, kEvent, kCar}) {
        const int32_t count = record->GetDBItemCount(int32_t(kind));
        // Empty entries are skipped but the index stays the one in the record: a list of three
        // with a null in the middle gives indices 0 and 2, which Display can pass straight back to
        // GetDBItem.
        for (int32_t i = 0; i < count; ++i)
            if (record->GetDBItem(int32_t(kind), size_t(i))) prizes.push_back({kind, uint32_t(i)});
    }
    for (int32_t i = 0; i < record->OfficeSlotsCount; ++i)
        if (record->GetOfficeSlot(size_t(i))) prizes.push_back({kStaffSlot, uint32_t(i)});
    for (int32_t i = 0; i < record->GarageSlotsCount; ++i)
        if (record->GetGarageSlot(size_t(i))) prizes.push_back({kMechanicSlot, uint32_t(i)});
    // New employees are announced once however many there are: a count of 3 still adds a single
    // prize with index 0, which Display does not read.
    if (record->OfficeEmployeesCount > 0) prizes.push_back({kNewStaff, 0});
    if (record->GarageEmployeesCount > 0) prizes.push_back({kNewMechanic, 0});
    for (int32_t i = 0; i < record->QELTeamsCount; ++i)
        if (record->GetQelTeam(size_t(i))) prizes.push_back({kTeamContract, uint32_t(i)});
    return prizes;
}

void CareerPrizesController::ClearSections(CareerPrizesDataView& data)
{
    data.CarVisible.Set(false);
    data.ContractVisible.Set(false);
    data.StaffVisible.Set(false);
    data.ProgramVisible.Set(false);
    data.ColorVisible.Set(false);
}

void CareerPrizesController::OnActivate()
{
    auto* data = FrontEnd::ExistingDataView<CareerPrizesDataView>();
    m_prizes = BuildPrizeList(GetRecord());
    if (!data) return;
    data->Quick.Set(false);
    data->Last.Set(false);
    data->ReasonVisible.Set(false);
    ClearSections(*data);
    // Before the first prize: no change notice, so no animation starts yet.
    data->TypeOfAnim.GetValue() = 5;
    data->LeftBlocked.Set(true);
    data->RightBlocked.Set(true);
    data->ShowConfirm.Set(true);
    data->ConfirmLabel.Set(TextLib::TextEntry("SKIP", 0));

    // Every item prize shown once to collect its picture.
    m_pictures.clear();
    m_bCollecting = true;
    // m_bCollecting makes Display append each picture name to m_pictures. The pass also writes
    // texts and animation kinds into the data view, hence the cleanup after it.
    for (const Prize& prize : m_prizes)
        if (IsItemKind(prize.kind)) Display(prize, *data);
    m_bCollecting = false;
    ClearSections(*data);
    // Withdraws the notices left by the pass and by the reset of Quick. CareerPrizesTable answers
    // a Quick change with "FRM_slow_skip" even when the value is false, so leaving it marked would
    // ask for a skip before the first prize.
    data->TypeOfAnim.SetChanged(false);
    data->Quick.SetChanged(false);
    if (m_pBrowser) m_pBrowser->SetNames(&m_pictures);
    m_pWindow->SetItemCount(uint32_t(m_pictures.size()));
    m_pWindow->MoveTo(0, true);

    if (m_prizes.size() == 1) data->Last.Set(true);
    Show(m_uShown);
    // Show has committed already when there is a prize; with an empty list it returns early, and
    // this is what publishes the initial state.
    data->CommitChanges();
}

void CareerPrizesController::Show(uint32_t n)
{
    auto* data = FrontEnd::ExistingDataView<CareerPrizesDataView>();
    if (!data || n >= m_prizes.size()) return;
    m_pWindow->MoveTo(int32_t(n), false);
    ClearSections(*data);
    if (m_bBrowsing) {
        data->LeftBlocked.Set(n == 0);
        data->RightBlocked.Set(n + 1 == m_prizes.size());
    } else {
        data->LeftBlocked.Set(true);
        data->RightBlocked.Set(true);
    }
    Display(m_prizes[n], *data);
    // Last goes out in the same commit as the animation kind, which lets the table choose
    // "FRM_last_start" for this prize. The confirm button is hidden until NextPrize brings it back
    // for browsing.
    if (!m_bBrowsing && n + 1 == m_prizes.size()) {
        data->Last.Set(true);
        data->ShowConfirm.Set(false);
    }
    // Forced, because neighbouring prizes can share a kind: two paints both set 1, and the second
    // must still start its animation. Once the last animation has ended the table ignores the
    // notice, so browsing starts nothing by it.
    data->TypeOfAnim.SetChanged(true);
    data->CommitChanges();
}

void CareerPrizesController::Display(const Prize& prize, CareerPrizesDataView& data)
{
    const GameData::CareerUnlockInfo* record = GetRecord();
    if (!IsItemKind(prize.kind)) {
        data.ReasonVisible.Set(false);
        switch (prize.kind) {
        case kStaffSlot: return CareerPrizeNotices::ShowStaffSlot(&data);
        case kNewStaff: return CareerPrizeNotices::ShowNewStaff(&data);
        case kMechanicSlot: return CareerPrizeNotices::ShowMechanicSlot(&data);
        case kNewMechanic: return CareerPrizeNotices::ShowNewMechanic(&data);
        case kTeamContract:
            if (const GameData::CareerUnlockInfoQELTeam* team = record ? record->GetQelTeam(prize.index) : nullptr)
                CareerPrizeNotices::ShowTeamContract(&data, team->TeamID);
            return;
        default: return;
        }
    }
    const GameData::CareerUnlockInfoDBItem* item = record ? record->GetDBItem(int32_t(prize.kind), prize.index) : nullptr;
    const ZUN::CObjectId id = item ? item->ItemID : ZUN::CObjectId();
    const char* picture = nullptr;
    switch (prize.kind) {
    case kRaceProgram:
    case kEvent: {
        const bool event = prize.kind == kEvent;
        data.ProgramVisible.Set(true);
        data.IconInNewEventMode.Set(event);
        data.TypeOfAnim.Set(0);
        data.SubTitle.Set(TextLib::TextEntry(event ? "CAREER_NEW_UNLOCKED_EVENT" : "CAREER_NEW_UNLOCKED_RACE_PROGRAM", 0));
        if (event) {
            if (const DB::CareerEvent* e = DB::FindCareerEvent(id)) {
                picture = e->m_szPicture.c_str();
                data.ProgramName.Set(e->m_Name);
                data.ProgramDesc.Set(e->m_Description);
            }
        } else if (const DB::CareerRaceProgram* p = DB::FindCareerRaceProgram(id)) {
            picture = p->m_szIcon.c_str();
            data.ProgramName.Set(p->m_Name);
            data.ProgramDesc.Set(p->m_Description);
        }
        if (picture) data.ProgramIcon.Set(picture);
        break;
    }
    case kColor:
    case kLivery: {
        const bool livery = prize.kind == kLivery;
        const DB::CareerColor* color = livery ? nullptr : DB::FindCareerColor(id);
        const DB::CareerLivery* pattern = livery ? DB::FindCareerLivery(id) : nullptr;
        if (!color && !pattern) break;
        data.ColorVisible.Set(true);
        data.SubTitle.Set(TextLib::TextEntry(livery ? "CAREER_NEW_UNLOCKED_LIVERY" : "CAREER_NEW_UNLOCKED_PAINT", 0));
        picture = livery ? pattern->m_szIcon.c_str() : color->m_szIcon.c_str();
        data.ColorIcon.Set(picture);
        data.ColorName.Set(livery ? pattern->m_Name : color->m_Name);
        data.TypeOfAnim.Set(1);
        break;
    }
    case kCar: {
        data.CarVisible.Set(true);
        data.TypeOfAnim.Set(4);
        const DB::CareerVehicle* car = DB::FindCareerVehicle(id);
        const DB::Vehicle* vehicle = car ? DB::FindVehicle(car->m_oVehicleKey) : nullptr;
        if (!vehicle) break;
        data.CarName.Set(vehicle->m_Texts);
        if (const DB::Manufacturer* brand = DB::FindManufacturer(vehicle->m_oManufacturer))
            data.CarBrand.Set(brand->m_szBrandTextureNameBig.c_str());
        picture = car->m_szPreview.c_str();
        data.CarBig.Set(picture);
        break;
    }
    default: break;
    }
    // Names are gathered only in the pass of OnActivate; Show comes through here too and must not
    // lengthen the list the window was sized for. Empty names are left out.
    if (m_bCollecting && picture && *picture) m_pictures.push_back(picture);
    // The text is replaced only when there is an objective, so the visibility has to be set either
    // way, or the previous prize's reason would stay on the page.
    const DB::CareerHiddenObjective* objective = item ? DB::FindCareerObjective(item->ObjectiveID) : nullptr;
    if (objective) data.Reason.Set(objective->m_Description);
    data.ReasonVisible.Set(objective != nullptr);
}

void CareerPrizesController::MarkLastPrize()
{
    auto* data = FrontEnd::ExistingDataView<CareerPrizesDataView>();
    if (!data) return;
    data->Last.Set(true);
    data->CommitChanges();
}

void CareerPrizesController::NextPrize()
{
    ++m_uShown;
    // With three prizes m_uShown goes 0, 1, 2 and then 3, which ends the sequence and puts
    // m_uBrowse at 2, the prize still on the page.
    if (m_uShown < m_prizes.size()) return Show(m_uShown);
    // The sequence has played: the player browses from the last prize.
    m_uBrowse = m_prizes.empty() ? 0 : uint32_t(m_prizes.size() - 1);
    m_bBrowsing = true;
    auto* data = FrontEnd::ExistingDataView<CareerPrizesDataView>();
    if (!data) return;
    data->ShowConfirm.Set(true);
    data->LeftBlocked.Set(m_prizes.size() <= 1);
    data->RightBlocked.Set(true);
    data->ConfirmLabel.Set(TextLib::TextEntry("CONFIRM", 0));
    data->CommitChanges();
}

// Moves the index only, and stops at both ends: of three prizes, a step right from 2 stays at 2.
// The page is redrawn when HandleAction gets "FRM_switch".
void CareerPrizesController::Browse(int32_t step)
{
    if (step < 0 && m_uBrowse > 0) --m_uBrowse;
    else if (step > 0 && size_t(m_uBrowse) + 1 < m_prizes.size()) ++m_uBrowse;
}

void CareerPrizesController::HandleAction(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "CONFIRM")) {
        // While browsing, this leaves the page. During the sequence only Quick is set, which makes
        // the table skip the slow part and start later prizes with "FRM_ffw_start".
        if (m_bBrowsing) FrontEnd::FireLabel(*this, "PROCEED");
        m_bFastForward = true;
        if (auto* data = FrontEnd::ExistingDataView<CareerPrizesDataView>()) {
            data->Quick.Set(true);
            data->ShowConfirm.Set(false);
            data->CommitChanges();
        }
        return;
    }
    if (m_bBrowsing) {
        if (EventIs(name, "LEFT_PRESSED")) Browse(-1);
        else if (EventIs(name, "RIGHT_PRESSED")) Browse(1);
        else if (EventIs(name, "FRM_switch")) Show(m_uBrowse);
        // Returns before the end labels are looked at, so an animation ending during browsing
        // cannot call NextPrize again.
        return;
    }
    if (EventIs(name, "FRM_slow_end") || EventIs(name, "FRM_ffw_end") || EventIs(name, "FRM_last_end")) NextPrize();
}
