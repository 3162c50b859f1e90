// One upgrade category of a career car as the edit-car and research pages show it: its
// state (done, running, ready or out of reach) and the three rows that describe it, of
// which only the row of its state shows.
#pragma once
#include <cstdint>

#include "game/dataviews/CareerEditCarDataView.h"

class ICareerCars;
class ICareerOffice;
namespace DB {
class CareerVehicle;
struct CareerUpgrade;
} // namespace DB

class CareerUpgradeRows {
public:
    // What a ready row asks for: "CAREER_EDIT_CARS_UPGRADE_READY" (the edit-car list), or the
    // next level's cost and duration (the research page's part).
    enum ReadyText { kReadyToDevelop, kCostAndDuration };

    struct State {
        int32_t level = 0;
        int32_t levels = 0;
        bool done = false;
        bool running = false;
        bool startable = false;
    };

    static State Compute(const DB::CareerVehicle& car, const DB::CareerUpgrade& upgrade, const ICareerCars& cars,
                         const ICareerOffice& office);
    // Fills the three rows of the category; the row of its state shows.
    static void Fill(DataView::CareerEditCarDataView::MovDevelopFully& fully,
                     DataView::CareerEditCarDataView::MovDevelopReq& request,
                     DataView::CareerEditCarDataView::MovDevelop& develop, const DB::CareerVehicle& car,
                     const DB::CareerUpgrade& upgrade, const State& state, const ICareerOffice& office,
                     ReadyText ready);
};
