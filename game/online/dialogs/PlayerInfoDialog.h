// The player information dialog ("ONLINE_PLAYER_INFO"): one player's online progression and
// lifetime statistics, as the progression table shows the local player's. The dialog is
// given the player ("PLAYER_GUID"), whether to read his statistics from the online service
// ("RETRIEVE_STATS"), the units ("KILOMETERS") and optionally his name ("PLAYER_NICK",
// kept when shorter than 32 characters); while the read runs the loading animation shows,
// and only the answer to the dialog's own read fills it.
#pragma once
#include <cstdint>
#include <functional>

#include "game/gamedata/online/PlayerStatsHelper.h"
#include "game/online/models/OL_ProgressionTableControllerHelper.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/widget/Button.h"
#include "libs/widget/DialogViewBase.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

namespace DB {
class OnlineRanks;
}

namespace ONLINE {

class OnlineStatsHelper;

inline constexpr ZUN::TypeDescriptor kPlayerInfoDialogTypeDescriptor{"PlayerInfoDialog",
                                                                   &Widgets::kDialogViewBaseTypeDescriptor};

class PlayerInfoDialog : public Widgets::DialogViewBase, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kPlayerInfoDialogTypeDescriptor;
    static constexpr size_t kNickLength = 32;
    static constexpr int32_t kRows = 9;
    static constexpr int32_t kEventFilled = 9;
    using Queue = std::function<void(SharedHandle<StatsReadingHelper>& reader)>;

    // `stats`: the statistics helper whose answers fill the dialog (none: the online
    // manager's); `ranks`: the levels (none: the online configuration's).
    explicit PlayerInfoDialog(CXR_ZFlashFile* movie = nullptr, OnlineStatsHelper* stats = nullptr,
                              const DB::OnlineRanks* ranks = nullptr);
    ~PlayerInfoDialog() override;
    PlayerInfoDialog(const PlayerInfoDialog&) = delete;
    PlayerInfoDialog& operator=(const PlayerInfoDialog&) = delete;

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The reads go here (none: the online manager's queue).
    void SetQueue(Queue queue) { m_queue = std::move(queue); }
    // Asks the service for the player's row; the loading animation shows.
    void RequestStats();
    // A statistics read ended: the dialog's own fills it; true when it was.
    bool OnReadEnded(int32_t requestId);
    void FillFromRecord();
    void ClearFields();

    uint64_t GetPlayer() const { return m_uiPlayer; }
    const std::u16string& GetNick() const { return m_sNick; }
    bool IsRetrieving() const { return m_bRetrieve; }
    bool IsKilometers() const { return m_bKilometers; }
    bool IsLoading() const { return m_bLoading; }
    PlayerStatsHelper* GetReader() const { return m_reader.Get(); }
    const OL_ProgressionTableControllerHelper& GetRecord() const { return m_record; }
    Widgets::Label& GetLabel(const char* name);

protected:
    void OnShow(const Widgets::DialogTextParams& params, int32_t option) override;

private:
    const DB::OnlineRanks& Ranks() const;
    void SetLabel(const char* name, const TextLib::TextEntry& text);

    OnlineStatsHelper* m_pStats;
    const DB::OnlineRanks* m_pRanks;
    OL_ProgressionTableControllerHelper m_record;
    uint64_t m_uiPlayer = 0;
    std::u16string m_sNick;
    bool m_bRetrieve = false;
    bool m_bKilometers = true;
    bool m_bLoading = false;
    SharedHandle<PlayerStatsHelper> m_reader;
    Queue m_queue;
    Widgets::Button m_back;
    Widgets::Widget m_load;
    Widgets::Widget m_class;
    static constexpr size_t kLabelCount = 21;
    Widgets::Label m_labels[kLabelCount];
    Widgets::Label m_none;
};

} // namespace ONLINE
