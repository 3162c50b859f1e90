// The starting grid page's controller: one row per player slot of the online race, in slot
// order, with each participant's name, starting position, car brand and readiness. The
// page waits until every player is ready; the race manager then says the stage starts.
// Readiness comes only from the race manager's own slots, and a row's icons only move
// from not ready to ready or exited.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

class GameOnlineManagerBase;

namespace DB {
class Category;
class Rally;
class Track;
}
namespace GameData {
class EventResult;
class OLChampionship;
}
namespace ONLINE {
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_StartingGridControllerTypeDescriptor{"OL_StartingGridController",
                                                                              &ViewController::kType};

class OL_StartingGridController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_StartingGridControllerTypeDescriptor;
    // The online match types; the page shows the type counted from the first.
    static constexpr int32_t kModeSingleStage = 101;
    static constexpr int32_t kModeSuperSpecialStage = 104;
    // The notification the session's listeners hear when this machine's grid is shown and
    // the start lights may run: the local player is ready.
    static constexpr int32_t kEventLocalReady = 251;

    // What the page shows of the event, read by whoever builds the page from the mode's
    // records. The head-to-head pair is the first two results of the event's result.
    struct Event {
        int32_t mode = 0;
        const DB::Category* category = nullptr;
        const DB::Track* stage = nullptr;
        const DB::Rally* rally = nullptr;
        // Races the online championship holds (mode 104 only).
        int32_t championshipRaces = 0;
        // The match's series, whose standings give the head-to-head points (null: none).
        const GameData::OLChampionship* series = nullptr;
    };
    // Fills what the current online mode knows: its event and the event's result, which
    // holds a result for each participant; false when no mode answers (the grid then shows
    // the slots as empty).
    using EventSource = bool (*)(CMacroController* owner, Event& event, const GameData::EventResult*& result);
    // Installed by the online mode; null: none.
    static void SetEventSource(EventSource source);

    // The page factory's form: the race manager of the current online race, the session of
    // the process's online manager and the event from the installed source.
    OL_StartingGridController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // Notifications heard from the race manager, the session and the owning mode.
    enum : int32_t {
        kEventSlotsChanged = 248,
        kEventStartStage = 250,
        kEventParticipantLoaded = 252,
        kEventSessionPlayerLeft = 8,
        kEventSessionHostLost = 32,
        kEventOwnerRaceOver = 0,
    };
    // `result` is the event's result (not owned, may be null), whose online results give
    // the participants by player id; `raceManager` the current race's online manager,
    // `session` the online session (either may be null). The controller observes both and
    // lets go of them when destroyed.
    OL_StartingGridController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner,
                              GameOnlineManagerBase* raceManager, ONLINE::OnlineSessionBase* session,
                              const GameData::EventResult* result);
    ~OL_StartingGridController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The event's names, icons and the head-to-head header (the first two results' cars
    // and their points in the series' standings); called once the rows stand.
    void SetEvent(const Event& event);

    // "VIEW_DISPLAYED" has the page read its data again; "SYNC_START" tells the session's
    // listeners that the local player is ready and confirms the synchronised start; "EXIT"
    // asks whether to leave; "CONFIRM_LEAVE_RACE", the answer, ends the race as left by the
    // player (the owning race's forced exit) and passes it on.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // Each slot's readiness from the race manager: empty, absent or cut off from a lost host:
    // exited; ready or loaded: ready; otherwise the row keeps its icons.
    void RefreshReadiness();

    const DataView::OLStartingGrid& GetGrid() const { return m_grid; }
    const TextLib::TextEntry& GetStage() const { return m_stage; }
    const TextLib::TextEntry& GetRally() const { return m_rally; }
    int16_t GetGameMode() const { return m_iGameMode; }
    const ZUN::TString& GetCategoryIcon() const { return m_szCategoryIcon; }
    const ZUN::TString& GetRallyLogo() const { return m_szRallyLogo; }
    const ZUN::TString& GetP1Logo() const { return m_szP1Logo; }
    const ZUN::TString& GetP2Logo() const { return m_szP2Logo; }
    int32_t GetP1Points() const { return m_iP1Pts; }
    int32_t GetP2Points() const { return m_iP2Pts; }
    bool ShowsScores2P() const { return m_bShowScores2P; }
    // Whether the owner is an online mode the controller listens to.
    bool ListensToOwner() const { return m_pOwnerObject != nullptr; }
    ZUN_METADATA_DECLARE(OL_StartingGridController);
    bool IsHostLost() const { return m_bLostConnectionToTheHost; }
    // How many times the page was asked to read its data again.
    int32_t GetRedeliveryCount() const { return m_iRedeliveries; }

    // What the last grid page of the process showed, kept past the page for the run's report:
    // its rows and head-to-head header as they stood when it last read them or started the
    // stage, how many grid pages opened and how many started their stage.
    struct Shown {
        DataView::OLStartingGrid grid;
        int16_t gameMode = 0;
        ZUN::TString p1Logo;
        ZUN::TString p2Logo;
        int32_t p1Points = 0;
        int32_t p2Points = 0;
        bool showScores2P = true;
    };
    static const Shown& GetLastShown() { return s_lastShown; }
    static int32_t GetOpenedCount() { return s_iOpened; }
    static int32_t GetStartedCount() { return s_iStarted; }

private:
    void Attach(CMacroController* owner);
    void BuildRows();
    void Redeliver();
    void Detach();
    void Remember() const;

    static Shown s_lastShown;
    static int32_t s_iOpened;
    static int32_t s_iStarted;

    GameOnlineManagerBase* m_pRaceManager;
    ONLINE::OnlineSessionBase* m_pSession;
    IObject* m_pOwnerObject = nullptr;
    OnlinePages::PublishedController m_published;
    const GameData::EventResult* m_pResult;
    // What the page reads under "Controller/".
    TextLib::TextEntry m_stage;
    TextLib::TextEntry m_rally;
    int16_t m_iGameMode = 0;
    ZUN::TString m_szCategoryIcon;
    ZUN::TString m_szRallyLogo;
    ZUN::TString m_szP1Logo;
    ZUN::TString m_szP2Logo;
    int32_t m_iP1Pts = 0;
    int32_t m_iP2Pts = 0;
    bool m_bShowScores2P = true;
    DataView::OLStartingGrid m_grid;
    bool m_bLostConnectionToTheHost = false;
    int32_t m_iRedeliveries = 0;
};
