// The race's vehicles: built from the participants, stepped each fixed step, and asked
// together whether they have finished; also the shuffled start order.
#pragma once
#include <cstdint>
#include <string>

#include "game/components/DirtProperties.h"
#include "game/components/PhysicsSimulation.h"
#include "libs/gamelib/AIManager.h"
#include "libs/gamelib/AITrackData.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PlayManager.h"
#include "libs/gamelib/SfxReverbController.h"
#include "libs/gamelib/StatusData.h"
#include "libs/genericlib/GrowableArray.h"

class CAbsRace;
class ISoundInputProvider;
class CAbsRaceSettings;
class CVehicleCfg;
namespace NET {
class BitStream;
}
namespace ZUN {
class CInputManager;
}
namespace RaceConstruction {
class RaceGraphics;
class SoundInputBuilder;
}

class CXR_BaseVehicleManager {
public:
    // The race's physics simulation is made with the manager.
    CXR_BaseVehicleManager();
    CXR_BaseVehicleManager(const CXR_BaseVehicleManager&) = delete;
    CXR_BaseVehicleManager& operator=(const CXR_BaseVehicleManager&) = delete;
    virtual ~CXR_BaseVehicleManager();

    // Keeps the race, makes the play manager and shuffles the start order of the
    // participants.
    void Init(CAbsRace* race, int participants);
    // One vehicle per participant, set up from its configuration; false when the settings
    // ask for more than 21 or more than they list, or when a car's settings are refused
    // (GetBuildError names the car, the settings file and the key): a refused car is never
    // raced.
    bool SetVehicles(const CAbsRaceSettings& settings, const char* componentsFile = kComponentsConfigurationFile);
    const std::string& GetBuildError() const { return m_buildError; }
    // Who drives: exactly one of the player and AI bits on each physics component. The
    // first start also starts the physics; later ones skip it.
    void StartRace(bool restart);
    // Each vehicle's co-driver gets ready for the run once the vehicles stand where they
    // start: the stage's pace-note file (null or empty for none) and its controllers placed
    // at the car's position.
    void PrepareCodrivers(const char* pacenoteFile);
    // At a race start: reads the track's reverb presets while none are held (once loaded,
    // later starts keep them), then hands them to every local player's car that is not
    // remote.
    void PrepareReverb(const char* presetFile);
    // Once per set of vehicles, before their first start: the installed sound-input builder
    // gives every car its vehicle sound (slot 9) and loads the cars' sound scripts, with the
    // track's environment script (null or empty for none), and makes the race's sound
    // listener. Later calls do nothing.
    void SetupRaceSounds(const char* environmentScript);
    bool AreRaceSoundsSet() const { return m_pSoundBuilder != nullptr; }
    SfxReverbController& GetReverbController() { return m_oReverb; }

    // The computer drivers start: those not yet set up take the play manager's lines (the
    // first is the racing line) and build their speed profiles; then all are reset and
    // choose who drives. Called once the vehicles stand on the grid.
    void StartAI();
    CXR_AIManager& GetAIManager() { return m_oAIManager; }
    // The track's AI data (speed zones, grips, help overrides) the drivers read.
    AITrackData& GetAITrackData() { return m_oAITrackData; }

    // The fixed step's three parts; the physics step runs the simulation over the
    // vehicles' physics components with the step length given. Before physics the play
    // manager follows the vehicles, counts their laps and splits and keeps the standings,
    // then the computer drivers write their vehicles' inputs.
    void PrePhysicsUpdate(float dt);
    void StepPhysics(float dt);
    void PostPhysicsStep(float dt);

    // At the race's end, every vehicle still running is given the result it was heading
    // for at its present speed: the rest of its lap, then (unless the settings say not)
    // the laps it had left at that speed. Vehicles standing, finished, wrecked or without
    // a play component keep what they have, and so does one whose result is in (an online
    // race's car whose own machine sent its finish).
    void EstimateUnfinishedTimes();
    // The controller feedback of the vehicle at the index, through its play component
    // (none without one).
    void UpdateForceFeedback(int index, ZUN::CInputManager* input, int controller, float dt);
    void StopForceFeedback(int index, ZUN::CInputManager* input, int controller, float dt);

    // The race hears the vehicle events of every physics component (last vehicle first).
    void AddRaceListener(IObject* race);
    // True when every vehicle's physics reports its race finished (and with no vehicles).
    bool AllFinished() const;
    // The farthest lap progress, never below -1.
    int GetHighestProgress() const { return -1; }

    // The participant order, shuffled: each swap exchanges one of the first half with one
    // of the second.
    void ShuffleStartOrder(int participants, uint32_t seed);
    const ZUN::CGrowableArray<int32_t>& GetStartOrder() const { return m_startOrder; }

    int GetVehicleCount() const { return int(m_vehicles.Count()); }
    CXR_BaseVehicle* GetVehicle(int index) const
    {
        return index >= 0 && size_t(index) < m_vehicles.Count() ? m_vehicles[size_t(index)] : nullptr;
    }
    CXR_BaseVehicle* GetLocalHumanVehicle() const;

    // The race's status as a replay frame carries it: whether the race is before or in its
    // count-down, then the count-down's moment (5-bit step, remaining time, 18-bit clock
    // seconds) or the flow's current state id (64 bits); the manager's accumulated time, the
    // race clock and step count; for every participant its race, lap and best-lap times and
    // its lap as a signed byte.
    void WriteReplayStatus(NET::BitStream& stream) const;
    // Reads what WriteReplayStatus wrote. A record that runs short or holds a value the race
    // cannot take (a time that is not finite, a state or count-down step the flow does not
    // have) is refused: false, nothing changed.
    bool ReadReplayStatus(NET::BitStream& stream);
    // The two halves of ReadReplayStatus: the record read and checked whole into a status
    // (false, the status untouched, when it runs short or holds a value that is not finite
    // or a negative step count), then taken by the race (false, nothing changed, when the
    // flow has no such state or count-down step).
    bool ParseReplayStatus(NET::BitStream& stream, CXR_StatusData& status) const;
    bool ApplyReplayStatus(const CXR_StatusData& status);
    // The sub-systems' parts (play, AI and graphics managers): none of them keeps a state of
    // its own yet, so nothing is written.
    void WriteReplayParts(NET::BitStream& stream) const {}
    bool ReadReplayParts(NET::BitStream& stream) { return true; }
    void SetAccumulatedTime(float time) { m_fAccumulatedTime = time; }
    PhysicsSimulation* GetPhysicsSimulation() const { return m_poSimulation; }
    // The race's graphics, made by the installed builder at Init (owned; null without one).
    RaceConstruction::RaceGraphics* GetRaceGraphics() const { return m_pGraphics; }
    // The track's dirt rules, shared by every car's dirt component: read at the first race
    // start from the dirt file against the collision catalogue and the simulation's world.
    // Null before, and for a race whose file is missing or refused (the reason is logged
    // with the file; the cars then stay clean).
    const DirtProperties* GetTrackDirt() const { return m_poTrackDirt; }
    // The file the track's dirt is read from (before the first start; tests use their own).
    void SetTrackDirtFile(const char* path) { m_sTrackDirtFile = path ? path : ""; }
    // Why the track's dirt was refused (the file and the reason); empty while it was not.
    const std::string& GetTrackDirtError() const { return m_sTrackDirtError; }
    // Reads the track's dirt once, then gives every car that has a dirt component new dirty
    // parts on its physics' wheels as they stand now. Run at every start, after the cars'
    // physics were built again for the run.
    void ShareTrackDirt();
    // Every race frame: each car's frame update (its bent bushes rise), then each car's
    // sound input (slot 8) hears the frame's time.
    void UpdateSoundInputs(float dt);
    // The race's sound listener takes the cameras as they stand (the race calls it right
    // after its cameras' frame).
    void UpdateListener();
    // The race's sound listener the builder made with the race sounds (owned), or null.
    ISoundInputProvider* GetSoundListener() const { return m_pSoundListener; }
    // The sound input the manager made for the vehicle, or null.
    ISoundInputProvider* GetSoundInput(int index) const;
    CXR_PlayManager* GetPlayManager() const { return m_poPlayManager; }
    float GetAccumulatedTime() const { return m_fAccumulatedTime; }
    bool IsStarted() const { return m_bStarted; }
    int GetPhysicsStarts() const { return m_iPhysicsStarts; }

private:
    void DestroyVehicles();
    // The play manager judges the vehicles the manager holds now.
    void SyncPlayVehicles();
    // The vehicle's physics takes its participant, its car's settings and its place in
    // the simulation.
    // False, with the reason in m_buildError, when the car's settings are refused.
    bool ConfigurePhysics(CXR_BaseVehicle& v, const CVehicleCfg& cfg, int index);
    // The simulation steps the physics components the vehicles hold now.
    void SyncSimulatedVehicles();
    // At each race start: a local car with a sound (slot 9) and no sound input yet gets one
    // from the installed builder in slot 8; then every car's sound input is attached.
    void StartSoundInputs();
    // Empties slot 8 and frees the sound inputs (before the vehicles they listen to).
    void DestroySoundInputs();
    // Empties slot 9 and has the builder that set the sounds up free them.
    void ReleaseRaceSounds();

    CAbsRace* m_pRace = nullptr;
    CXR_AIManager m_oAIManager;
    AITrackData m_oAITrackData;
    SfxReverbController m_oReverb;
    bool m_bAIStarted = false;
    PhysicsSimulation* m_poSimulation = nullptr; // owned
    CXR_PlayManager* m_poPlayManager = nullptr;  // owned
    RaceConstruction::RaceGraphics* m_pGraphics = nullptr; // owned
    ZUN::CGrowableArray<CXR_BaseVehicle*> m_vehicles;
    std::string m_buildError;
    ZUN::CGrowableArray<ISoundInputProvider*> m_soundInputs; // owned, one per vehicle or null
    // The builder that gave the cars their sounds, until they are released.
    RaceConstruction::SoundInputBuilder* m_pSoundBuilder = nullptr;
    ISoundInputProvider* m_pSoundListener = nullptr; // owned, made with the race sounds
    ZUN::CGrowableArray<int32_t> m_startOrder;
    DirtProperties* m_poTrackDirt = nullptr; // owned
    std::string m_sTrackDirtFile = DirtProperties::kDefaultPath;
    std::string m_sTrackDirtError;
    bool m_bTrackDirtRead = false;
    float m_fAccumulatedTime = 0.0f;
    bool m_bStarted = false;
    int m_iPhysicsStarts = 0;
};
