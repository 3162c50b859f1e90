// Fuzz entry for the standings record (replays and peers): any bytes read by the play
// manager of a three-car race on a 400 m stage. A refused record changes nothing; a taken
// one names every car once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/network/base/BitStream.h"

namespace {

// Each vehicle is handed a pointer into plays, so a Race has to stay where it was built.
struct Race {
    Race()
    {
        // 201 samples stand 2 m apart on a straight line along z: sample 50 is at z = 100 with 300
        // m to go, and sample 200 is at z = 400 with 0.
        std::vector<CXR_SplineInfo> samples(201);
        for (int i = 0; i <= 200; ++i) {
            samples[size_t(i)].m_vPosition = {0.0f, 0.0f, 2.0f * float(i)};
            samples[size_t(i)].m_fDistanceToEnd = 400.0f - 2.0f * float(i);
        }
        manager.EditTrackSpline(0).Assign(samples.data(), 201, 400.0f, false);
        manager.UpdateSplineRecords();
        CXR_BaseVehicle* list[3];
        for (int i = 0; i < 3; ++i) {
            vehicles[i] = new CXR_BaseVehicle(nullptr);
            plays[i].m_iVehicleIndex = i;
            vehicles[i]->SetPlayComponent(&plays[i]);
            list[i] = vehicles[i];
        }
        manager.SetVehicles(list, 3, 3);
        manager.StartRace();
    }
    CXR_PlayManager manager;
    CXR_BaseVehicle* vehicles[3] = {};
    CXR_QelPlayComponent plays[3];
};

std::vector<int> Order(const CXR_PlayManager& m)
{
    std::vector<int> order;
    for (int k = 0; k < m.GetTotalCount(); ++k) order.push_back(m.GetStanding(k).vehicle);
    return order;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    // Built on the first input and never freed, so an accepted record's order is what the next
    // input starts from. That is why the order and reference lap are taken afresh before each
    // read.
    static Race* race = new Race();
    CXR_PlayManager& m = race->manager;
    const std::vector<int> before = Order(m);
    const float reference = m.GetReferenceLap();
    NET::BitStream in(data, uint32_t(size));
    if (!m.ReadStandings(in)) {
        if (Order(m) != before || m.GetReferenceLap() != reference) std::abort();
        return 0;
    }
    int seen = 0;
    for (int v : Order(m)) {
        // Bit v of seen marks car v: the order 2, 0, 1 gives 4, 5, 7, while a second 0 would find
        // bit 0 already set. The range test comes first, so the shift never gets a negative or
        // large count.
        if (v < 0 || v >= 3 || (seen & (1 << v))) std::abort();
        seen |= 1 << v;
    }
    return 0;
}
