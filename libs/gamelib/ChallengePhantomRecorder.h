// The ghost of a challenge that records: the human's run is recorded every race step, the
// best run so far is replayed as a ghost beside him, and a finished run shorter than the best
// becomes the best and is written to "BestGhost.bin" in the save folder. The best run lives
// on between races only as that file: a new recorder starts without one. Each new best run
// gives the ghost its trail (samples spaced along the run, laid on the race's ground), which
// the path target and the ghost's other listeners hear of.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomSplineBuilder.h"
#include "game/phantom/VehicleReplay.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/genericlib/Publisher.h"

class PhantomsRegister;
namespace CollisionLib {
class Terrain;
}
namespace Physics {
class Vehicle;
}

class ChallengePhantomRecorder : public RaceLifeCycleEventsObserver {
public:
    using Run = replay::VehicleReplay<SinglePlayerGhostState>;
    // Samples a second, and the room of each run (five minutes), made when constructed.
    static constexpr uint32_t kRate = 60;
    static constexpr uint32_t kRoom = 18000;
    static constexpr const char* kFileName = "BestGhost.bin";

    // The human's car and results (not owned) are recorded; the ghost, for `participant`,
    // joins `ghosts` (null: none) and the recorder follows `lifeCycle`. `pathTarget` (null:
    // none) hears of each trail the ghost is given; `ground` (null: none) is what the trail
    // is laid on.
    ChallengePhantomRecorder(const Physics::Vehicle* vehicle, const CAbsVehicleResults* results,
                             CVehicleCfg* participant, const ParticipantId& ghostId,
                             Publisher<RaceLifeCycleEventsObserver>* lifeCycle, PhantomsRegister* ghosts,
                             PhantomEventsObserver* pathTarget = nullptr, CollisionLib::Terrain* ground = nullptr);
    // Takes the ghost out of the register and stops following the race.
    ~ChallengePhantomRecorder() override;
    ChallengePhantomRecorder(const ChallengePhantomRecorder&) = delete;
    ChallengePhantomRecorder& operator=(const ChallengePhantomRecorder&) = delete;

    void OnCountdownStarted() override {}
    // The current run records from its start; the best run, when there is one, replays.
    void OnRaceBegin() override;
    // The ghost takes the best run's pose and the best run moves on; one sample recorded.
    void OnRaceStep() override;
    void OnRaceFrame() override {}
    // A run that reached the finish and is shorter than the best (or the first) becomes the
    // best, is written to the file and shown from now on, its trail rebuilt from it.
    void OnRaceFinished() override;
    void OnRaceRestart() override {}

    bool HasBestRun() const { return m_ghost.IsActive(); }
    const Run& GetCurrentRun() const { return *m_pCurrent; }
    const Run& GetBestRun() const { return *m_pBest; }
    const PhantomObject& GetGhost() const { return m_ghost; }
    // The best run's trail (no samples before the first best run).
    const PhantomSplineBuilder& GetTrail() const { return m_trail; }
    // Why the last best run was not written ("" when it was, or none was due).
    const std::string& GetWriteError() const { return m_writeError; }
    // The native path of the file in the current save folder.
    static std::string GetFilePath();

private:
    bool WriteBestFile(const Run& run);

    std::unique_ptr<Run> m_pCurrent = std::make_unique<Run>();
    std::unique_ptr<Run> m_pBest = std::make_unique<Run>();
    PhantomObject m_ghost;
    PhantomSplineBuilder m_trail;
    CollisionLib::Terrain* m_pGround;
    SubscriberHelper<PhantomEventsObserver> m_pathLink;
    PhantomsRegister* m_pGhosts;
    std::string m_writeError;
    SubscriberHelper<RaceLifeCycleEventsObserver> m_link{this};
};
