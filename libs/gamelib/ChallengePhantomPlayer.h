// The ghost of a challenge that replays: a run read from a ghost file is replayed beside the
// human every race step, followed along the track's spline so the split-time display knows
// how far it still has to go, and started again when the race restarts. The loaded run gives
// the ghost its trail (samples spaced along the run, laid on the race's ground), which the
// path target and the ghost's other listeners hear of.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomSplineBuilder.h"
#include "game/phantom/VehicleReplay.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Publisher.h"

class CXR_CurveFollower;
class CXR_SampledSpline;
class PhantomsRegister;
namespace CollisionLib {
class Terrain;
}

// The distance a ghost still has to cover in a race of start distance `startDistance`: that
// distance without a spline or before the ghost's first lap (laps below 0); else the covered
// distance is (laps + 1) lap lengths (the spline's length, less 200 m on an open one) less
// the follower's distance from the lap reference, and the result is what is left of the
// start distance, never below 0.
float GhostRemainingDistance(float startDistance, float lapReference, const CXR_CurveFollower* follower, int32_t laps);

class ChallengePhantomPlayer : public RaceLifeCycleEventsObserver {
public:
    using Run = replay::VehicleReplay<SinglePlayerGhostState>;
    static constexpr uint32_t kRoom = 18000;
    // Metres the ghost distance keeps short of the track's end.
    static constexpr float kEndMargin = 100.0f;
    // A change of the ghost distance this large or larger between two steps (a lap wrap, a
    // jump along the spline) is not taken.
    static constexpr float kMaxDistanceStep = 4.0f;

    // Reads the run from `fileName`, a game path inside the installation or save folder;
    // the ghost, for `participant`, joins `ghosts` (null: none) and is shown when the file
    // gave a run. A file that does not open or is refused leaves the run empty, with the
    // reason in GetLoadError. `pathTarget` (null: none) hears of the trail a loaded run
    // gives the ghost; `ground` (null: none) is what the trail is laid on.
    ChallengePhantomPlayer(Publisher<RaceLifeCycleEventsObserver>* lifeCycle, PhantomsRegister* ghosts,
                           CVehicleCfg* participant, const ParticipantId& ghostId, const std::string& fileName,
                           const CXR_SampledSpline* trackSpline, PhantomEventsObserver* pathTarget = nullptr,
                           CollisionLib::Terrain* ground = nullptr);
    ~ChallengePhantomPlayer() override;
    ChallengePhantomPlayer(const ChallengePhantomPlayer&) = delete;
    ChallengePhantomPlayer& operator=(const ChallengePhantomPlayer&) = delete;

    void OnCountdownStarted() override {}
    void OnRaceBegin() override;
    void OnRaceStep() override;
    void OnRaceFrame() override {}
    void OnRaceFinished() override { m_pRun->StopPlaying(); }
    void OnRaceRestart() override;

    const Run& GetRun() const { return *m_pRun; }
    const PhantomObject& GetGhost() const { return m_ghost; }
    // The loaded run's trail (no samples when nothing was loaded).
    const PhantomSplineBuilder& GetTrail() const { return m_trail; }
    float GetGhostDistance() const { return m_fGhostDistance; }
    const std::string& GetLoadError() const { return m_loadError; }

private:
    // The follower restarted at the ghost's pose, the ghost distance taken from it.
    void PlaceFollower();
    float DistanceFromFollower() const;

    std::unique_ptr<Run> m_pRun = std::make_unique<Run>();
    PhantomObject m_ghost;
    PhantomSplineBuilder m_trail;
    SubscriberHelper<PhantomEventsObserver> m_pathLink;
    PhantomsRegister* m_pGhosts;
    const CXR_SampledSpline* m_pSpline;
    float m_fGhostDistance = 0.0f;
    std::string m_loadError;
    SubscriberHelper<RaceLifeCycleEventsObserver> m_link{this};
};
