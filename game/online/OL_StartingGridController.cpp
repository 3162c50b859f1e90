/*
 * Builds the grid's rows when the page opens, then keeps their readiness icons current from
 * notifications. Construction fills the rows, subscribes to the race manager and the session and
 * takes a first look at readiness. Later, OnNotify refreshes the icons and has the page read its
 * data again, or turns the start of the stage into a label. Row i stands for slot i throughout, so
 * a refresh finds its slot without looking the player up again. Names, positions and logos are
 * read once, at construction.
 */
#include "game/online/OL_StartingGridController.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "game/gamedata/online/OLPlayerData.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/gamelib/GameOnlineManagerBase.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/widget/View.h"

namespace {

constexpr const char* kNotReady = "ol_NOready";
constexpr const char* kNotReady2P = "ol_NOready_2P";
constexpr const char* kReady = "ol_ready";
constexpr const char* kReady2P = "ol_ready_2P";
constexpr const char* kExit = "ol_exit";
constexpr const char* kExit2P = "ol_exit_2P";
constexpr const char* kEmptyName = "EMPTY_STRING";
constexpr uint16_t kEmptyNameRow = 3;
// Ready to start: marked ready, or done loading.
constexpr uint32_t kReadyBits = NetRaceParticipant::kReady | NetRaceParticipant::kLoaded;

void SetIcons(DataView::OLStartingGridRow& row, const char* icon, const char* bigIcon)
{
    row.Ready = icon;
    row.BigReady = bigIcon;
}

// The brand picture of the car's maker; empty for no car or a maker the database lacks.
const char* CarLogoOf(const DB::Vehicle* car)
{
    if (!car) return "";
    const DB::Manufacturer* maker = DB::FindManufacturer(car->m_oManufacturer);
    // The pointer belongs to the maker's record, so it holds only as long as that string lives
    // unchanged.
    return maker ? maker->m_szBrandTextureName.c_str() : "";
}

} // namespace

OL_StartingGridController::OL_StartingGridController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                                     GameOnlineManagerBase* raceManager,
                                                     ONLINE::OnlineSessionBase* session,
                                                     std::vector<const GameData::OLPlayerData*> participants)
    : ViewController(page, registry, labelTarget, owner), m_pRaceManager(raceManager), m_pSession(session),
      m_aParticipants(std::move(participants))
{
    // Must come before RefreshReadiness, which only changes the icons of rows that already exist.
    BuildRows();
    if (m_pRaceManager) m_pRaceManager->AddObserver(this);
    // Having no session counts as having lost the host, so the first refresh already marks the
    // other players' rows as exited.
    if (m_pSession)
        m_pSession->AddObserver(this);
    else
        m_bLostConnectionToTheHost = true;
    RefreshReadiness();
}

OL_StartingGridController::~OL_StartingGridController() { Detach(); }

void OL_StartingGridController::Detach()
{
    if (m_pRaceManager) m_pRaceManager->RemoveObserver(this);
    if (m_pSession) m_pSession->RemoveObserver(this);
    // Cleared so that a second call does nothing and OnNotify no longer matches either source.
    m_pRaceManager = nullptr;
    m_pSession = nullptr;
}

void OL_StartingGridController::BuildRows()
{
    m_grid.StartingGridRow.Clear();
    if (!m_pRaceManager) return;
    // A negative count gives no rows, and one above kMaxParticipants is cut to it.
    const int slots = std::clamp(m_pRaceManager->GetParticipantCount(), 0, GameOnlineManagerBase::kMaxParticipants);
    for (int i = 0; i < slots; ++i) {
        DataView::OLStartingGridRow row;
        const NetRaceParticipant* slot = m_pRaceManager->GetParticipant(i);
        const GameData::OLPlayerData* who = nullptr;
        if (slot) {
            for (const GameData::OLPlayerData* p : m_aParticipants)
                if (p && p->m_uiPlayerId == slot->key.id) {
                    who = p;
                    break;
                }
        }
        if (who) {
            std::u16string_view name = who->GetName();
            row.PlayerNick.SetText(name.substr(0, std::min(name.size(), kNameLength)));
            // The list index counts from 0, so the player at index 0 is shown in position 1.
            row.Position = who->m_iListIndex + 1;
            if (who->m_bDisconnected)
                SetIcons(row, kExit, kExit2P);
            else
                SetIcons(row, kNotReady, kNotReady2P);
            row.CarLogo = CarLogoOf(who->m_pCar);
            row.IsLocalPlayer = who->m_bIsLocal;
            row.IsSpecialOpponent = who->m_bFlag3;
        } else {
            // An empty slot, or one whose id matches no participant, still gets a row; skipping it
            // would shift the later rows away from their slots.
            row.PlayerNick = TextLib::TextEntry(kEmptyName, kEmptyNameRow);
            SetIcons(row, kExit, kExit2P);
            row.CarLogo = "";
        }
        m_grid.StartingGridRow.PushBack(std::move(row));
    }
}

void OL_StartingGridController::RefreshReadiness()
{
    if (!m_pRaceManager) return;
    const size_t rows = m_grid.StartingGridRow.Count();
    for (size_t i = 0; i < rows; ++i) {
        DataView::OLStartingGridRow& row = m_grid.StartingGridRow[i];
        const NetRaceParticipant* slot = m_pRaceManager->GetParticipant(int(i));
        // With the host gone, only this machine's own player is still linked to the match.
        const bool cutOff = m_bLostConnectionToTheHost && slot && !slot->local;
        // Exit is tested before readiness because a player who has left or been cut off may still
        // carry the ready or loaded flag. A present player with neither flag matches no branch, so
        // the not-ready icon set by BuildRows stays.
        if (!slot || !(slot->flags & NetRaceParticipant::kPresent) || cutOff)
            SetIcons(row, kExit, kExit2P);
        else if (slot->flags & kReadyBits)
            SetIcons(row, kReady, kReady2P);
    }
}

void OL_StartingGridController::Redeliver()
{
    ++m_iRedeliveries;
    if (Widgets::View* page = GetPage()) page->ReceiveData(GetRegistry());
}

void OL_StartingGridController::HandleEvent(const char* name, const ZUN::GVariant&)
{
    if (!name) return;
    if (std::strcmp(name, "VIEW_DISPLAYED") == 0)
        Redeliver();
    else if (std::strcmp(name, "EXIT") == 0)
        FireLabel("LEAVE_RACE_DIALOG");
    else if (std::strcmp(name, "CONFIRM_LEAVE_RACE") == 0)
        FireLabel("CONFIRM_LEAVE_RACE");
}

void OL_StartingGridController::OnNotify(IObject* source, int32_t event, uintptr_t)
{
    // Without this check a null source would equal a null m_pRaceManager or m_pSession and be
    // handled as if it came from there.
    if (!source) return;
    if (source == m_pRaceManager) {
        if (event == kEventStartStage) {
            FireLabel("START_STAGE");
        } else if (event == kEventSlotsChanged || event == kEventParticipantLoaded) {
            RefreshReadiness();
            Redeliver();
        }
    } else if (source == m_pSession) {
        // Set before the refresh below, which reads it to decide which rows are cut off.
        if (event == kEventSessionHostLost) m_bLostConnectionToTheHost = true;
        if (event == kEventSessionPlayerLeft || event == kEventSessionHostLost) {
            RefreshReadiness();
            Redeliver();
        }
    }
}
