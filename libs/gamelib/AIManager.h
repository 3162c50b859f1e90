// The computer drivers of one race: hands them the racing lines at the start, keeps their
// line followers on the vehicles, steps them in race order with the shared random seed,
// and scales the rivals' speed by their gap to the player (the rubber band).
#pragma once
#include <cstdint>

#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/GrowableArray.h"

class CAbsRace;
class CXR_AIComponent;
class CXR_BaseVehicle;
class CXR_SampledSpline;
struct AITrackData;
namespace NET {
class BitStream;
}

class CXR_AIManager {
public:
    static constexpr int kMaxHumans = 21;
    // The gap when the player has no rival.
    static constexpr float kNoRivalGap = 999999.0f;

    CXR_AIManager() = default;
    CXR_AIManager(const CXR_AIManager&) = delete;
    CXR_AIManager& operator=(const CXR_AIManager&) = delete;
    ~CXR_AIManager() { m_vehicles.Destroy(); }

    void SetRace(CAbsRace* race) { m_pRace = race; }
    // The race's vehicles in race order (not owned).
    void SetVehicles(CXR_BaseVehicle* const* vehicles, int count);
    // Every AI component not yet set up takes the racing lines (up to 5, not owned), the track spline, the
    // track's AI data and the vehicles, and builds its profiles and states. When the data's
    // racing-line parameters move anything, the drivers race on the manager's shaped copies
    // of the lines (made once for the same lines), the play rules on the lines as given.
    void StartRace(const CXR_SampledSpline* const* lines, int lineCount, const CXR_SampledSpline* track,
                   const AITrackData* data);
    // A race start or restart: every component's reset, the vehicle's physics seeded from the
    // manager's seed, one draw advancing it.
    void ResetAll();
    // Before each step: every active vehicle's follower kept on it (re-seated past 200 m).
    void UpdateFollowers();
    // The human rivals, the race time, every component's update in race order, then the
    // rubber band.
    void Update(float raceTime, float step);
    // The rivals of the player take the factor of the curve of the race's difficulty for
    // the gap from the player to the nearest rival; nothing without a player.
    void ApplyRubberBand();

    // The state record: the seed (32 bits).
    void WriteState(NET::BitStream& stream) const;
    bool ReadState(NET::BitStream& stream);

    uint32_t Seed = 0x2F6B3A1Du;
    uint8_t Flags[2] = {0, 0};

    static CXR_AIComponent* AIOf(const CXR_BaseVehicle* vehicle);
    // The vehicle the rubber band measures from: the first local human, else the first
    // special human (a player's car the AI drives); null without one.
    CXR_BaseVehicle* FindPlayer() const;
    int GetVehicleCount() const { return int(m_vehicles.Count()); }
    // The line the computer drivers race on: the shaped copy or the line given.
    const CXR_SampledSpline* GetRacingLine(int line) const
    {
        return line >= 0 && line < m_iLines ? m_apLines[line] : nullptr;
    }

private:
    CAbsRace* m_pRace = nullptr;
    ZUN::CGrowableArray<CXR_BaseVehicle*> m_vehicles;
    CXR_BaseVehicle* m_apHumans[kMaxHumans] = {};
    int m_iHumans = 0;
    static constexpr int kMaxLines = 5;
    const CXR_SampledSpline* m_apLines[kMaxLines] = {};
    const CXR_SampledSpline* m_apShapedFrom[kMaxLines] = {};
    CXR_SampledSpline m_aoShaped[kMaxLines];
    int m_iLines = 0;
};
