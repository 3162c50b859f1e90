// The race's ghost manager. For the ghost module: the player whose run is recorded (his
// results, driver, vehicle and grid position), the recording's bytes, the slots started, and
// the race's ghost register, published while its race is set up (the HUD finds the ghosts
// there). Over the race (Init, then the race hooks): the player's car captured at the ghost
// rate, the slots' stored runs replayed in step with the race clock, the fastest finished
// run kept as the best ghost, every ghost shown registered.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/phantom/PhantomObject.h"
#include "game/phantom/PhantomSlot.h"
#include "game/phantom/PhantomSplineBuilder.h"
#include "game/phantom/PhantomsRegister.h"
#include "game/phantom/VehicleReplay.h"
#include "libs/genericlib/ObjectId.h"

class CAbsVehicleResults;
class CXR_SampledSpline;
namespace CollisionLib {
class Terrain;
}
namespace Physics {
class Vehicle;
}

class PhantomManager {
public:
    PhantomManager() = default;
    PhantomManager(const PhantomManager&) = delete;
    PhantomManager& operator=(const PhantomManager&) = delete;
    // Withdraws its register when it is the current one.
    ~PhantomManager();

    struct Player {
        const CAbsVehicleResults* results = nullptr;
        ZUN::CObjectId driver;
        ZUN::CObjectId vehicle;
        int32_t startingGridPosition = 0;
    };

    // A new race: the recorded player (results null: none) and whether ghosts copy the
    // player's car; the slots started before are forgotten. The register, emptied, becomes
    // the current one.
    void Setup(int32_t kind, const Player& player, bool copyPlayerCar);
    // The race is over: no player, nothing recorded, no slot started, no ghost registered,
    // and the register is withdrawn.
    void Clear();
    // The register the ghosts are in: the race's once Init was given it, else the manager's
    // own.
    PhantomsRegister& GetRegister() { return *m_pRegister; }
    const Player* GetPlayer() const { return m_player.results ? &m_player : nullptr; }
    int32_t GetKind() const { return m_iKind; }
    bool CopiesPlayerCar() const { return m_bCopy; }

    // The stored form of the best ghost taken in this race (empty until one is taken; a
    // module may also hand bytes in here to be stored).
    std::vector<uint8_t>& GetRecording() { return m_recording; }
    const std::vector<uint8_t>& GetRecording() const { return m_recording; }

    // The slot's ghost replays from now on (each slot once).
    void StartSlot(int32_t slot);
    const std::vector<int32_t>& GetStartedSlots() const { return m_started; }

    // What the manager needs of its race: the race clock, the fixed step's length, whether
    // the race runs in its start mode (the hooks then do nothing), and the track distance of
    // the positioned race marker nearest a point (false when no marker has a position).
    class RaceSource {
    public:
        virtual ~RaceSource() = default;
        virtual float GetRaceClock() const = 0;
        virtual float GetStepLength() const { return 0.04f; }
        virtual bool IsStartMode() const { return false; }
        virtual bool FindNearestMarkerDistance(const ZUN::GVector3& point, float& distance) const
        {
            (void)point;
            (void)distance;
            return false;
        }
    };

    using Recording = replay::VehicleReplay<SinglePlayerGhostState>;

    struct Config {
        uint32_t rate = Recording::kDefaultRate;
        std::vector<PhantomSlot*> slots; // not owned
        const CXR_SampledSpline* trackSpline = nullptr;
        // The ground the loaded ghosts' trails are laid on (null: not laid on it).
        CollisionLib::Terrain* terrain = nullptr;
        // The race's register (null: the manager's own), published as the current one.
        PhantomsRegister* ghosts = nullptr;
        const RaceSource* race = nullptr;
        const Physics::Vehicle* playerVehicle = nullptr;
        const CAbsVehicleResults* playerResults = nullptr;
        CVehicleCfg* playerConfig = nullptr;
        ParticipantId playerParticipant;
        // The recorded vehicle's object id (told when the recording replaces ghost 0).
        ZUN::CObjectId playerVehicleId;
        bool keepBestGhost = true;
        bool publishRecording = false;
    };

    // Before the race begins: the recording ghost registered, every slot's recording read
    // and its ghost registered (with its trail built and attached when the slot draws one),
    // the live recording bound to the player's car. The reason a
    // slot's stored recording was refused is kept (GetLoadError); that ghost stays empty.
    void Init(const Config& config);
    // Unloads ghost `index` and loads the slot in its place.
    void ReplaceSlot(size_t index, PhantomSlot* slot);
    size_t GetLoadedCount() const { return m_loaded.size(); }
    PhantomObject* GetLoadedPhantom(size_t index) const
    {
        return index < m_loaded.size() ? m_loaded[index].ghost.get() : nullptr;
    }
    const Recording* GetLoadedRecording(size_t index) const
    {
        return index < m_loaded.size() ? m_loaded[index].recording.get() : nullptr;
    }
    const std::string& GetLoadError() const { return m_loadError; }
    // The trail built from loaded ghost `index` (null: none).
    const PhantomSplineBuilder* GetLoadedTrail(size_t index) const
    {
        return index < m_loaded.size() ? m_loaded[index].trail.get() : nullptr;
    }

    // The race's life: reset, begun, one fixed step done, one frame drawn, finished, restarted
    // (`startMode`: the race's start-mode flag), destroyed.
    void OnReset() { m_iStepsSinceFrame = 0; }
    void OnRaceBegin();
    void OnFixedStep();
    void OnFrame();
    void OnRaceFinished();
    void OnRestart(bool startMode)
    {
        if (!startMode) m_bRecording = false;
    }
    void OnRaceDestroyed();

    bool IsRecording() const { return m_bRecording; }
    int32_t GetStepDivisor() const { return m_iStepDivisor; }
    int32_t GetStepsToFrame() const { return m_iStepsToFrame; }
    const Recording& GetLiveRecording() const { return *m_pLive; }
    const Recording& GetBestRecording() const { return *m_pBest; }
    // The ghost of the player's run; its results are the best run's (best lap -1 until one).
    PhantomObject* GetRecordingPhantom() const { return m_pRecordingGhost.get(); }
    // Told each time a run became the best ghost.
    Publisher<PhantomReplayControllerObserver>& GetReplayObservers() { return m_replayObservers; }
    // How many times a run became the best ghost.
    uint32_t GetBestGhostsTaken() const { return m_uiBestTaken; }

private:
    struct Loaded {
        std::unique_ptr<Recording> recording;
        std::unique_ptr<PhantomObject> ghost;
        // Each loaded ghost has its own: one builder shared by all would leave every ghost
        // showing the trail of the last one built.
        std::unique_ptr<PhantomSplineBuilder> trail;
    };
    std::unique_ptr<PhantomObject> CreateGhost(CVehicleCfg* config, const ParticipantId& participant);
    void LoadSlot(size_t index);
    void UnloadSlot(size_t index);
    // e: whole fixed steps since the race began.
    int64_t StepsSinceStart() const;
    bool IsStartMode() const { return m_config.race && m_config.race->IsStartMode(); }
    void TakeBestGhost();

    Config m_config;
    std::unique_ptr<Recording> m_pLive = std::make_unique<Recording>();
    std::unique_ptr<Recording> m_pBest = std::make_unique<Recording>();
    std::unique_ptr<Recording> m_pSpare = std::make_unique<Recording>();
    std::vector<Loaded> m_loaded;
    std::unique_ptr<PhantomObject> m_pRecordingGhost;
    std::string m_loadError;
    bool m_bRecording = false;
    int32_t m_iStepDivisor = 2;
    int32_t m_iStepsToFrame = 0;
    int32_t m_iStepsSinceFrame = 0;
    float m_fStartClock = 0.0f;
    uint32_t m_uiBestTaken = 0;
    PublisherHelper<PhantomReplayControllerObserver> m_replayObservers;

    Player m_player;
    int32_t m_iKind = 0;
    bool m_bCopy = false;
    std::vector<uint8_t> m_recording;
    std::vector<int32_t> m_started;
    PhantomsRegister m_ownRegister;
    PhantomsRegister* m_pRegister = &m_ownRegister;
};
