// The split standings of an online race: the online participants ranked by their time at
// a split (or, in sector mode, by a lap's own time), those without a time after the rest in
// slot order, the leader first and the local player's row kept in the last row when he
// ranks below the table.
#pragma once
#include <cstdint>

#include "game/overprints/SingleStageStandingsController.h"
#include "libs/gamelib/OnlineParticipantRecord.h"
#include "libs/genericlib/GrowableArray.h"

class OLStandingsDataProvider : public SingleStageStandingsController::IDataProvider {
public:
    // The standings table asks again this often, in milliseconds.
    static constexpr int kRefreshPeriod = 500;

    // `source`: the mode that shows the standings, kept, not used; `sectorMode`: ranked by
    // lap times instead of split times.
    explicit OLStandingsDataProvider(void* source = nullptr, bool sectorMode = false);

    bool HasTime(const CVehicleCfg* entry, int split) override;
    // The entry's place in the list as last sorted (from 1); 0 when it is not in it.
    int GetPosition(const CVehicleCfg* entry, int split) override;
    CVehicleCfg* GetEntry(int row, int split, int rows) override;
    float GetTime(const CVehicleCfg* entry, int split) override;
    // The entry's index among the race's online participants; -1 when it is none of them.
    int GetRosterIndex(const CVehicleCfg* entry) override;
    int GetShowDelay() override { return kRefreshPeriod; }
    // Fills the list once (while it is empty) from the race's online participants.
    void Refresh() override;
    void Sort(int split) override;
    void SetParticipants(const ZUN::CGrowableArray<CVehicleCfg*>&) override { Refresh(); }
    void SetSuperSpecialStage(bool on) override { sectorMode = on; }

    struct Entry {
        OnlineParticipantRecord record;
        // The participant's index among the race's online participants.
        int index = -1;
        // His configuration in the race (the table's entry); null when the race has none.
        CVehicleCfg* config = nullptr;
    };
    const ZUN::CGrowableArray<Entry>& GetList() const { return list; }
    void* GetSource() const { return source; }

private:
    const Entry* Find(const CVehicleCfg* config) const;

    void* source;
    bool sectorMode;
    ZUN::CGrowableArray<Entry> list;
};
