/*
 * Ties one rally and stage choice to a leaderboard page. SelectRally and SelectStage change the
 * choice, and ShowStage redraws pictures and texts from it. SetupQuery copies the stage's track
 * into the model's reader when a query is prepared. When rows arrive, OnRowsArrived starts a
 * second read for the player names, which OnNotify merges into the model by profile id. A ghost
 * download takes two steps: AskDownload posts the dialog, and a later Update sees the answer and
 * calls BeginDownload, so the conditions are tested in both.
 */
#include "game/online/views/OL_LeaderboardGhostView.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "game/dialogs/DialogManager.h"
#include "game/online/controllers/OL_LeaderboardGhostController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/plixplayer/NameCompare.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Bitmap.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_TableRow.h"

namespace {

// The position in each list is the item number given to the table in OnShow, and the list sizes
// are passed to Setup, so a name added here needs no other count changed.
constexpr const char* kTextItems[] = {"TXT_num", "TXT_player", "TXT_value2"};
constexpr const char* kImageItems[] = {"IMG_carBrand", "IMG_ghost"};
constexpr const char* kPlaceholderRally = "NODLC_RALLY";

// Builds a widget name from a pattern, so "IMG_terrain%d" with 3 gives "IMG_terrain3". Names
// longer than 31 characters are cut. Callers use c_str() of the temporary inside the same
// expression; keeping that pointer longer would leave it dangling.
std::string Numbered(const char* pattern, int32_t number)
{
    char name[32];
    std::snprintf(name, sizeof name, pattern, number);
    return name;
}

} // namespace

OL_LeaderboardGhostView::OL_LeaderboardGhostView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent)
    : OL_LeaderboardBaseView(movie, name, parent)
{
}

OL_LeaderboardGhostView::~OL_LeaderboardGhostView() = default;

// A controller set through SetGhostController wins over the page's own one. The cast gives null
// when the page's controller is of another type, so callers test the result.
OL_LeaderboardGhostController* OL_LeaderboardGhostView::GhostController() const
{
    return m_pGhostController ? m_pGhostController : dynamic_cast<OL_LeaderboardGhostController*>(GetController());
}

std::unique_ptr<OL_LeaderboardRows> OL_LeaderboardGhostView::CreateModel()
{
    return std::make_unique<OL_LeaderboardTimesModel>(true);
}

void OL_LeaderboardGhostView::OnShow()
{
    OL_LeaderboardBaseView::OnShow();
    for (int32_t i = 1; i <= kTerrainParts; ++i) {
        SetWidgetVisible(Numbered("IMG_terrain%d", i).c_str(), false);
        SetWidgetVisible(Numbered("TXT_terrain%d", i).c_str(), false);
    }
    // ShowStage makes this label visible once it has found the track, so a page without a known
    // stage keeps it hidden.
    SetWidgetVisible("TXT_stage", false);
    // Forgets the download begun on an earlier visit, so the same row can be asked for again.
    m_iBegunFile = -1;
    PTK_Table& table = GetTable();
    // The table is set up once and kept over later shows. The item names are assigned only after
    // Setup succeeded.
    if (!table.IsBuilt() && table.Setup(kPageSize, 0, std::size(kTextItems), std::size(kImageItems), 0,
                                        PTK_TableRow::kAlternativeLayout, true, "BTN_your", "BTN_row", kTableClip)) {
        for (uint32_t i = 0; i < std::size(kTextItems); ++i) table.SetItemNameInRows(i, kTextItems[i]);
        for (uint32_t i = 0; i < std::size(kImageItems); ++i) table.SetImageNameInRows(i, kImageItems[i]);
    }
    // The first stage of the first rally, until the controller fixes another.
    if (m_rally.IsEmpty())
        if (const DB::Rally* first = DB::GetRally(0)) SelectRally(first->GetId());
    // Needed when the page comes back with a rally already chosen, since SelectRally is then
    // skipped and nothing else here would redraw the pictures and terrain parts.
    ShowStage();
}

void OL_LeaderboardGhostView::OnDetach()
{
    OL_LeaderboardBaseView::OnDetach();
    // Without a names reader OnNotify returns early, so a names read that ends after the page is
    // detached is ignored.
    m_names = SharedHandle<ONLINE::GamertagStatsHelper>();
}

// Refuses while the choice is locked. The rally is looked up before any member changes, so a false
// result leaves the old choice intact.
bool OL_LeaderboardGhostView::SelectRally(const ZUN::CObjectId& rally)
{
    if (m_bLocked) return false;
    const DB::Rally* found = DB::FindRally(rally);
    if (!found) return false;
    m_rally = found->GetId();
    // A rally without stages leaves an empty stage id instead of the previous rally's stage.
    m_stage = found->m_aStage.Count() > 0 ? found->m_aStage[0] : ZUN::CObjectId();
    if (OL_LeaderboardGhostController* controller = GhostController()) controller->GetSaveDelegate().Init(m_stage);
    ShowStage();
    return true;
}

// The rally is derived from the stage, which keeps m_rally and m_stage a matching pair. Both
// lookups come before the assignments, so an unknown stage changes nothing.
bool OL_LeaderboardGhostView::SelectStage(const ZUN::CObjectId& stage)
{
    if (m_bLocked) return false;
    const DB::Rally* rally = DB::FindRallyOfStage(stage);
    if (!rally || !DB::FindTrack(stage)) return false;
    m_rally = rally->GetId();
    m_stage = stage;
    if (OL_LeaderboardGhostController* controller = GhostController()) controller->GetSaveDelegate().Init(m_stage);
    ShowStage();
    return true;
}

// Redraws everything that depends on the choice. It first hides all terrain widgets, because the
// new stage may have fewer parts than the one shown before.
void OL_LeaderboardGhostView::ShowStage()
{
    m_iShownTerrains = 0;
    for (int32_t i = 1; i <= kTerrainParts; ++i) {
        SetWidgetVisible(Numbered("IMG_terrain%d", i).c_str(), false);
        SetWidgetVisible(Numbered("TXT_terrain%d", i).c_str(), false);
    }
    if (const DB::Rally* rally = DB::FindRally(m_rally)) {
        // An empty texture name leaves the picture as it was.
        if (auto* surface = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_surface")); surface && !rally->m_szSurface.empty())
            surface->SetTextureByName(rally->m_szSurface.c_str());
        if (auto* preview = dynamic_cast<Widgets::Bitmap*>(FindWidget("IMG_preview")); preview && !rally->m_szPreview.empty())
            preview->SetTextureByName(rally->m_szPreview.c_str());
    }
    const DB::Track* track = DB::FindTrack(m_stage);
    // Without a track the rally's pictures are already updated, while the terrain parts stay
    // hidden and their count stays 0.
    if (!track) return;
    if (auto* name = dynamic_cast<Widgets::Label*>(FindWidget("TXT_stage"))) {
        name->SetText(track->m_Texts);
        name->SetVisible(true);
    }
    for (size_t i = 0; i < size_t(kTerrainParts); ++i) {
        const DB::TrackTerrain* part = track->GetTerrainShareAt(i);
        // The first missing share ends the list. A track with three parts fills widgets 1 to 3 and
        // gives a count of 3; widgets 4 and 5 stay hidden from the loop above.
        if (!part) break;
        const DB::Terrain* terrain = DB::FindTerrain(part->m_oId);
        // A part counts even when its terrain record is not found; its label then gets the
        // percentage but no name.
        ++m_iShownTerrains;
        const int32_t number = int32_t(i) + 1;
        if (auto* image = dynamic_cast<Widgets::Bitmap*>(FindWidget(Numbered("IMG_terrain%d", number).c_str()))) {
            if (terrain && !terrain->m_szPicture.empty()) image->SetTextureByName(terrain->m_szPicture.c_str());
            image->SetVisible(true);
        }
        if (auto* label = dynamic_cast<Widgets::Label*>(FindWidget(Numbered("TXT_terrain%d", number).c_str()))) {
            TextLib::TextEntry text("OL_LEADER_TARMAC", 0);
            if (terrain) text.SetParamEntry(u"NAME", terrain->m_Name);
            text.SetParamInt(u"PERC", part->m_iPercentage);
            label->SetText(text);
            label->SetVisible(true);
        }
    }
}

// The stage is fixed before the base handles the same data, so the base already works with the
// locked choice. Data without a "Controller" entry leaves the lock unchanged.
void OL_LeaderboardGhostView::ReceiveData(ZUN::CXR_MetadataRegistryContext* context)
{
    const MetadataQuery page(context);
    MetadataQuery controller;
    if (page.Select("Controller", controller)) {
        const bool lock = controller.GetItemBool("StageLock", 0);
        if (lock) {
            if (const auto* id = static_cast<const ZUN::CObjectId*>(controller.GetItemValue("StageLockId", 0))) {
                // SelectStage refuses while locked, so an earlier lock has to be lifted before a
                // new stage id can be taken. The new lock state is stored afterwards.
                m_bLocked = false;
                SelectStage(*id);
            }
        }
        m_bLocked = lock;
    }
    OL_LeaderboardBaseView::ReceiveData(context);
}

void OL_LeaderboardGhostView::SetupQuery()
{
    OL_LeaderboardBaseView::SetupQuery();
    OL_LeaderboardTimesModel* model = GetModel();
    // Before the model and its reader exist there is nothing to fill in, so the stage stays in
    // m_stage until a later call.
    if (!model || !model->GetReader()) return;
    const DB::Track* track = DB::FindTrack(m_stage);
    model->GetReader()->SetTrack(track);
    model->GetReader()->SetClip(true);
    model->SetSuperSpecial(track && track->m_bIsSuperSingleStage);
}

bool OL_LeaderboardGhostView::IsGhostAvailable() const
{
    const int32_t index = GetFocusedIndex();
    const DB::Rally* rally = DB::FindRally(m_rally);
    // The index test also rejects a negative focus, meaning no row. The placeholder rally is
    // turned down by name even though it is found in the database.
    return index >= 0 && index < kGhostRows && rally && !rally->GetId().EqualsName(kPlaceholderRally) && HasRows();
}

bool OL_LeaderboardGhostView::AskDownload()
{
    if (!IsGhostAvailable() || IsPageDialogOpen()) return false;
    // One download at a time, and a row's ghost once a visit: it is saved already.
    const OL_LeaderboardGhostController* controller = GhostController();
    // A controller in any phase other than these two is busy, so no second dialog is posted. With
    // no controller the test is skipped; BeginDownload then refuses.
    if (controller && controller->GetPhase() != OL_LeaderboardGhostController::kIdle &&
        controller->GetPhase() != OL_LeaderboardGhostController::kInitial)
        return false;
    const ONLINE::OnlineTimeStatsRow* row = GetModel() ? GetModel()->GetRow(GetFocusedIndex()) : nullptr;
    // m_iBegunFile is -1 until a download begins, and BeginDownload stores the file id of the row
    // it hands over.
    if (row && row->m_iClipFileId == m_iBegunFile) return false;
    DialogManager::ExpectedResponses answers{kConfirmed};
    PostPageDialog(ZUN::CObjectId(kConfirmDialog), &answers, nullptr);
    return true;
}

// Shared by all instances of the page, so the count and the text outlive any single one.
int32_t OL_LeaderboardGhostView::s_iCarInfos = 0;
std::string OL_LeaderboardGhostView::s_sLastCarInfo;

// The result points at m_uiRowCar, which the next successful call overwrites, so a caller must
// read the value before asking for another row.
const uint64_t* OL_LeaderboardGhostView::GetRowCar(int32_t index) const
{
    const ONLINE::OnlineTimeStatsRow* row = GetModel() ? GetModel()->GetRow(index) : nullptr;
    const DB::Vehicle* car = row && row->HasVehicle() ? DB::GetVehicle(row->m_oTime.m_uiVehicle) : nullptr;
    if (!car) return nullptr;
    // Going through uint32_t prevents sign extension: an id of -1 becomes 4294967295, not a value
    // with all 64 bits set.
    m_uiRowCar = uint64_t(uint32_t(car->m_iXLastId));
    return &m_uiRowCar;
}

bool OL_LeaderboardGhostView::ShowCarInfo()
{
    const int32_t focused = GetFocusedIndex();
    const ONLINE::OnlineTimeStatsRow* row = GetModel() ? GetModel()->GetRow(focused) : nullptr;
    const DB::Vehicle* car = row && row->HasVehicle() ? DB::GetVehicle(row->m_oTime.m_uiVehicle) : nullptr;
    IMessageDispatcher* dispatcher = Dispatcher();
    // The counter and the last text change only after this test, so they describe sheets that were
    // really posted.
    if (!car || !dispatcher) return false;
    const DB::IPilot* driver = row->HasDriver() ? DB::GetPilot(row->m_oTime.m_uiDriver) : nullptr;
    const std::string carId = std::to_string(car->m_iXLastId);
    const std::string driverId = driver ? std::to_string(driver->GetXLastId()) : std::string("none");
    DialogManager::DialogParams params;
    // The dialog gets its parameters as text, the numeric ids included. A car 12 without a driver
    // is logged as "car 12, driver none".
    params.Set("CAR", ZUN::GVariant::FromText(carId));
    params.Set("PILOT", ZUN::GVariant::FromText(driverId));
    params.Set("KILOMETERS", ZUN::GVariant::FromText(IsKilometers() ? "TRUE" : "FALSE"));
    m_uiCarInfoRequest = dispatcher->PostMessage(ZUN::CObjectId(kCarInfoDialog), nullptr, nullptr, &params, 0);
    ++s_iCarInfos;
    s_sLastCarInfo = "car " + carId + ", driver " + driverId;
    return true;
}

// Reads the row focused at the time of the answer and tests availability again, because frames
// have passed since AskDownload posted the dialog.
bool OL_LeaderboardGhostView::BeginDownload()
{
    OL_LeaderboardGhostController* controller = GhostController();
    OL_LeaderboardTimesModel* model = GetModel();
    const ONLINE::OnlineTimeStatsRow* row = model ? model->GetRow(GetFocusedIndex()) : nullptr;
    if (!controller || !row || !IsGhostAvailable()) return false;
    // Recorded before the controller starts, so AskDownload turns this file down for the rest of
    // the visit.
    m_iBegunFile = row->m_iClipFileId;
    controller->BeginDownload(m_stage, row->m_iClipFileId, row->m_uiProfileId, int64_t(row->m_oTime.Pack()), row->GetTime());
    return true;
}

void OL_LeaderboardGhostView::Update(float dt)
{
    OL_LeaderboardBaseView::Update(dt);
    // The row's drop-down chose its ghost: the player confirms the download as with the
    // page's download button.
    if (CXR_OLBaseViewHelper* helper = ViewHelper();
        helper && helper->GetDropDownResponse().GetResponseId().EqualsName(kGhostEntry)) {
        // The response is cleared before acting on it; otherwise the next frame would find the
        // same entry and ask again.
        helper->GetDropDownResponse().Reset();
        AskDownload();
    }
    // Its car entry: the car's sheet.
    if (CXR_OLBaseViewHelper* helper = ViewHelper();
        helper && helper->GetDropDownResponse().GetResponseId().EqualsName(kCarEntry)) {
        helper->GetDropDownResponse().Reset();
        ShowCarInfo();
    }
    AsyncMessageResponse& answer = GetPageResponse();
    if (answer.GetResponseId().EqualsName(kConfirmed)) {
        // Cleared first for the same reason: one confirmation starts one download.
        answer.Reset();
        BeginDownload();
    }
}

// A button's mapped action takes precedence over its slot name, so a button with another name can
// still trigger the download. The transition is consumed with 0 and does not reach the base.
int32_t OL_LeaderboardGhostView::OnTransition(CXR_ZTransitionSlot& slot)
{
    const char* action = GetButtonAction(slot.name);
    if (PlixName::EqualNoCase(action ? action : slot.name, "DOWNLOAD")) {
        AskDownload();
        return 0;
    }
    return OL_LeaderboardBaseView::OnTransition(slot);
}

void OL_LeaderboardGhostView::OnRowsArrived()
{
    OL_LeaderboardBaseView::OnRowsArrived();
    // Set after the base has taken the rows, because IsGhostAvailable depends on HasRows.
    SetNavButton(kNavExtra2, IsGhostAvailable());
    AskNames();
}

// Asks for the names of all rows now in the reader, in one query. With no rows, no reader or no
// manager, nothing is queued and the previous names reader stays.
void OL_LeaderboardGhostView::AskNames()
{
    OL_LeaderboardTimesModel* model = GetModel();
    ONLINE::TimeAttackReadStatsHelper* reader = model ? model->GetReader() : nullptr;
    ONLINE::CXR_OnlineManager* manager = GetOnlineManager();
    if (!reader || reader->GetRows().GetRows().empty() || !manager) return;
    // Each batch gets a fresh helper. An answer to the previous batch then carries another request
    // id and OnNotify drops it.
    m_names = SharedHandle<ONLINE::GamertagStatsHelper>::Make();
    if (!m_names.Get()) return;
    ONLINE::StatsReadQuery& query = m_names->GetQuery();
    query.SetKind(ONLINE::StatsReadQuery::kPlayersById);
    for (const ONLINE::OnlineTimeStatsRow& row : reader->GetRows().GetRows()) query.AddPlayerId(row.m_uiProfileId);
    // The queue takes a handle of the base type to the same helper, while m_names keeps the page's
    // own handle for reading the rows later.
    SharedHandle<ONLINE::StatsReadingHelper> queued(m_names);
    manager->QueueStatsRequest(queued);
    ++m_iNameRequests;
}

void OL_LeaderboardGhostView::OnNotify(IObject* source, int32_t event, uintptr_t argument)
{
    OL_LeaderboardBaseView::OnNotify(source, event, argument);
    // The argument of a read event is the request id. Comparing it separates the names read from
    // the page's other reads, which come through the same helper.
    if (!source || source != StatsHelper() || event != ONLINE::OnlineStatsHelper::kEventRead || !m_names.Get() ||
        int32_t(argument) != m_names->GetRequestId())
        return;
    OL_LeaderboardTimesModel* model = GetModel();
    if (!model) return;
    // Names are matched by profile id, so the order of the answer does not matter. An empty name
    // is skipped and the row keeps what it had.
    for (const ONLINE::OnlineStatsRowBase& row : m_names->GetRows().GetRows())
        if (!row.GetName().empty()) model->SetPlayerName(row.m_uiProfileId, row.GetName());
    // One notification after the loop refreshes the list once instead of once per name.
    model->NotifyListChanged();
}
