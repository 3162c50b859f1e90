// The online progression page's controller: when the page opens it reads the logged-in
// player's statistics row from the online service (one read through the online manager's
// statistics queue), fills the progression record from the row the service answers (a
// player the service has no row of yet, or a failed read, shows level 1 everywhere with
// every count 0) and shows the record on its OL_ProgressionTable page.
#pragma once
#include <cstdint>
#include <functional>

#include "fsm/ViewController.h"
#include "game/gamedata/online/PlayerStatsHelper.h"
#include "game/online/models/OL_ProgressionTableControllerHelper.h"
#include "libs/genericlib/IObject.h"
#include "libs/network/base/SharedHandle.h"

namespace DB {
class OnlineRanks;
}
namespace ONLINE {
class OnlineStatsHelper;
}

inline constexpr ZUN::TypeDescriptor kOL_ProgressionTableControllerTypeDescriptor{"OL_ProgressionTableController",
                                                                                 &ViewController::kType};

class OL_ProgressionTableController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ProgressionTableControllerTypeDescriptor;
    using Queue = std::function<void(SharedHandle<ONLINE::StatsReadingHelper>& reader)>;

    OL_ProgressionTableController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_ProgressionTableController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Where the reads go and who answers them (tests): the statistics helper heard for the
    // answers, the player read, the queue and the ranks the levels come from. Unset: the
    // process's online manager, its profile and the online configuration's ranks.
    void SetSource(ONLINE::OnlineStatsHelper* stats, uint64_t player, Queue queue, const DB::OnlineRanks* ranks);

    // The page shows the empty record and the player's row is asked for.
    void OnActivate() override;
    // Queues the read of the player's row; false (the empty record stays) without a player
    // or a queue to read through.
    bool RequestStats();
    // The answer to a read: only the answer to this page's own read fills the record (a
    // failure shows the empty one). True when it was taken.
    bool OnReadEnded(int32_t requestId, bool failed);
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;
    // "BACK" (the page's back button, which the pad's back presses) leaves the page.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const OL_ProgressionTableControllerHelper& GetRecord() const { return m_record; }
    bool IsLoading() const { return m_bLoading; }
    bool IsAnswered() const { return m_bAnswered; }
    uint64_t GetPlayer() const { return m_uiPlayer; }

    // What the program's report tells of the page: the page open now (null: none) and how
    // often it opened.
    static const OL_ProgressionTableController* GetOpen() { return s_pOpen; }
    static int32_t GetOpenedCount() { return s_iOpened; }

private:
    const DB::OnlineRanks& Ranks() const;
    void ShowRecord();
    void StopListening();

    ONLINE::OnlineStatsHelper* m_pStats = nullptr;
    const DB::OnlineRanks* m_pRanks = nullptr;
    Queue m_queue;
    uint64_t m_uiPlayer = 0;
    bool m_bSourceSet = false;
    bool m_bListening = false;
    bool m_bLoading = false;
    bool m_bAnswered = false;
    SharedHandle<ONLINE::PlayerStatsHelper> m_reader;
    OL_ProgressionTableControllerHelper m_record;

    static const OL_ProgressionTableController* s_pOpen;
    static int32_t s_iOpened;
};
