// The HUD's standings table: a few rows with positions, drivers and times or gaps, shown for
// 5 seconds after rows were filled, then closed until the next reset. The generic driver
// fills rows from the race order around the target; the split standings (single stage, hot
// seat) derive from it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/overprints/ControllerBase.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/racing/Standings.h"

struct VData;

class StandingsController : public TVehicleTargetController<Widgets::Racing::Standings>, public IObject {
public:
    using Row = Widgets::Racing::Standings::Row;
    static constexpr float kShowSeconds = 5.0f;
    static constexpr int kMaxRows = Widgets::Racing::Standings::kMaxRows;

    StandingsController();
    ~StandingsController() override;

    void SetEnabled(bool on) override { SetEnabledShowingWidget(on); }
    // Also observes the widget's movie interface and sizes the rows to the widget's (at most
    // kMaxRows: a larger table is reported and cut).
    void SetWidget(Widgets::Racing::Standings* w) override;
    void SetTarget(CXR_BaseVehicle* vehicle) override;
    void Update(float dt) override;
    void OnNotify(IObject* sender, int32_t event, uintptr_t argument) override;

    virtual void Hide() {}
    virtual void Reset();
    virtual void OnParticipantPassed(VData* entry, bool restore);
    virtual void OnLap(const void*) {}
    virtual void OnSplit(VData*, int, bool) {}
    virtual void RefreshProvider() {}

    bool IsShowing() const { return showing; }
    bool IsClosed() const { return closed; }
    // From the race's end until the race is set back: the finish replay's counters move
    // again, and no split shows the table or the player's gap from them.
    bool IsRaceOver() const { return raceOver; }
    int GetRowCount() const { return int(rowEntries.size()); }

protected:
    // The generic rows from the race order around the target.
    void RefreshRows();
    // Hides the table once it has stood for kShowSeconds.
    void UpdateShowing(float dt);
    VData* FindEntry(const CXR_BaseVehicle* vehicle) const;
    // The reset the movie asked for by playing the table off, if it did.
    void TakeTableOff();

    VData* targetEntry = nullptr;
    std::vector<VData*> rowEntries;
    std::vector<bool> rowShown;
    int positionsReached = 0;
    bool allowed = false;
    float shownFor = 0.0f;
    bool showing = false;
    bool closed = false;
    bool raceOver = false;
    bool tableOff = false;
};
