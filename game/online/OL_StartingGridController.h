// The starting grid page's controller: one row per player slot of the online race, in slot
// order, with each participant's name, starting position, car brand and readiness. The
// page waits until every player is ready; the race manager then says the stage starts.
// Readiness comes only from the race manager's own slots, and a row's icons only move
// from not ready to ready or exited.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "libs/genericlib/IObject.h"

class GameOnlineManagerBase;

namespace GameData {
class OLPlayerData;
}
namespace ONLINE {
class OnlineSessionBase;
}

class OL_StartingGridController : public ViewController, public IObject {
public:
    // Notifications heard from the race manager, the session and the owning mode.
    enum : int32_t {
        kEventSlotsChanged = 248,
        kEventStartStage = 250,
        kEventParticipantLoaded = 252,
        kEventSessionPlayerLeft = 8,
        kEventSessionHostLost = 32,
        kEventOwnerRaceOver = 0,
    };
    // A participant's name shows literally, cut to this many units.
    static constexpr size_t kNameLength = 32;

    // `participants` is the event's participant list (not owned, looked up by player id);
    // `raceManager` the current race's online manager, `session` the online session (either
    // may be null). The controller observes both and lets go of them when destroyed.
    OL_StartingGridController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner,
                              GameOnlineManagerBase* raceManager, ONLINE::OnlineSessionBase* session,
                              std::vector<const GameData::OLPlayerData*> participants);
    ~OL_StartingGridController() override;

    // "EXIT" asks whether to leave; "CONFIRM_LEAVE_RACE" passes the answer on.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // Each slot's readiness from the race manager: empty, absent or cut off from a lost host:
    // exited; ready or loaded: ready; otherwise the row keeps its icons.
    void RefreshReadiness();

    const DataView::OLStartingGrid& GetGrid() const { return m_grid; }
    bool IsHostLost() const { return m_bLostConnectionToTheHost; }
    // How many times the page was asked to read its data again.
    int32_t GetRedeliveryCount() const { return m_iRedeliveries; }

private:
    void BuildRows();
    void Redeliver();
    void Detach();

    GameOnlineManagerBase* m_pRaceManager;
    ONLINE::OnlineSessionBase* m_pSession;
    std::vector<const GameData::OLPlayerData*> m_aParticipants;
    DataView::OLStartingGrid m_grid;
    bool m_bLostConnectionToTheHost = false;
    int32_t m_iRedeliveries = 0;
};
