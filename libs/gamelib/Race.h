// The race of every offline game mode: the abstract race plus what needs the track. It
// reads the track's scene file (checkpoint segments, extra game data, markers), places the
// vehicles on the starting grid, feeds each local player's input into their car, handles
// the offline race's own vehicle events (time checkpoints, relayed events) and becomes the
// current race when it is activated.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/CheckpointConfiguration.h"
#include "libs/gamelib/GateSplineMapper.h"
#include "libs/gamelib/Markers.h"
#include "libs/gamelib/SplitTable.h"
#include "platform/engine/Math.h"

class CDeformableCollidableObj3d;
class ChallengePhantomPlayer;
class ChallengePhantomRecorder;
class PhantomsRegister;
class SceneFile;
class CXR_PlayManager;
class CXR_BaseVehicle;
class CXR_SplineInfo;
class InputPeripheral;
namespace ZUN {
class CGameWorld;
}
namespace CollisionLib {
class Terrain;
}

class CRace : public CAbsRace {
public:
    // The extra game data of a track ("Game" in its "ExtraData" file).
    struct ExtraGameData {
        ZUN::GVector3 ResultCameraPosition{0.0f, 10.0f, 0.0f};
        ZUN::GVector3 ResultCameraInterest{0.0f, 0.0f, 0.0f};
        ZUN::GVector3 ResultCameraUp{1.0f, 0.0f, 0.0f};
        float ResultCameraFocal = 60.0f;
        float RespawnDistance = 0.0f;
        int32_t StartClockHour = 12;
    };

    // The checkpoint segments of a track with lanes: segments A, B and C of two checkpoints
    // each, and the ids of the six lanes between them.
    struct Checkpoint {
        float fValue = 0.0f;
        float fGfxDeltaRight = 0.0f;
        float fGfxDeltaLeft = 0.0f;
    };
    struct Segment {
        Checkpoint aCheckpoints[2];
    };
    enum Lane { kLaneAB = 0, kLaneAC, kLaneBA, kLaneBC, kLaneCA, kLaneCB, kLaneCount };
    struct Checkpoints {
        // Empty ids for lanes the track does not name.
        ZUN::CObjectId aLaneIds[kLaneCount];
        Segment aSegments[3];
    };

    static constexpr const char* kMarkersName = "Race.Markers";

    // Clears the current race: a race becomes current only when activated.
    CRace();
    // Unpublishes and frees the markers; stops being the current race.
    ~CRace() override;

    // --- The track
    // The track's scene file and surface (not owned); the construction's loading step
    // hands them over.
    void SetSceneFile(const SceneFile* scene) { m_pSceneFile = scene; }
    const SceneFile* GetSceneFile() const { return m_pSceneFile; }
    // The world carrying the vehicles follows the surface from now on.
    void SetTrackSurface(CollisionLib::Terrain* surface);
    CollisionLib::Terrain* GetTrackSurface() const { return m_pTrackSurface; }
    // Each reads the file its scene file key names; a missing or empty key skips the work.
    // False when the file is named but cannot be read; the reason in GetLoadReport.
    bool LoadCheckpoints();
    bool LoadExtraData();
    // The markers file: the old markers go, the new ones are published as "Race.Markers";
    // then every vehicle follows the track surface. A track without markers keeps what was
    // loaded before (reported: the grid and finish lines are then skipped).
    bool LoadMarkers();
    // The track's lines ("BufFile") into the play manager, which follows the vehicles on
    // them.
    bool LoadTrackLines();
    // The finish lines drawn where the "FinishLines" markers meet the racing line (each at
    // its nearest sample), through the race's graphics; nothing without markers, line or
    // graphics. The track lines' loading runs it.
    void BuildFinishLines();
    // The drive path along the racing line, when the player asked for the trajectory help.
    void BuildDrivePath();
    // The track's objects made physics: the collidable-object manager of the race's physics
    // simulation over the racing line, its cloth listening to it and to the physics world,
    // then the world's collidable objects handed to it around the followed car, and its
    // per-frame hand-over of moved objects added to the world's thread syncs. Once per race,
    // by the construction's set-up step before the start. False when the physics has
    // no rigid-body world, or (reported) when the objects were made already.
    bool LoadCollidableObjects();
    // The world's collidable objects, in the world's order (none without a world): the
    // scene the track objects are made from.
    void CollectCollidableScene(std::vector<CDeformableCollidableObj3d*>& out) const;
    // What the loaders skipped or refused, one line each, in the order they met it.
    const std::string& GetLoadReport() const { return m_loadReport; }

    // --- Lanes
    // Lane id, distance: the from segment's two checkpoint values, then the distance less
    // the to segment's second and first values. False for an unknown or empty id.
    bool FindLaneSegments(const ZUN::CObjectId& lane, float distance, float out[4]) const;
    // The graphic offsets of a lane: right of from 0, 1, left of to 1, 0 into the first
    // list; left of from 0, 1, right of to 1, 0 into the second.
    bool FindLaneOffsets(const ZUN::CObjectId& lane, float first[4], float second[4]) const;
    const Checkpoints& GetCheckpoints() const { return m_checkpoints; }
    // The course's gates: those of the first lane the checkpoints file names (none without
    // one), made when the file is read.
    const CheckpointConfiguration& GetCheckpointConfiguration() const { return m_checkpointConfiguration; }
    CheckpointConfiguration& EditCheckpointConfiguration() { return m_checkpointConfiguration; }
    // The gates' mapper over the racing line, from the start (the line's sample nearest the
    // grid) to the first finish line's nearest sample (the line's end without one).
    GateSplineMapper MakeGateSplineMapper() const;
    // Where a challenge's two sign pairs stand: metres from the start along the racing line
    // (a negative distance takes the pair away). False for a pair other than 0 and 1, or
    // one without a place.
    static constexpr int kChallengeSignPairs = 2;
    bool SetChallengeSignPlace(int pair, float distance);
    bool GetChallengeSignPlace(int pair, float& distance) const;

    // --- The race
    // Also gives each local human (human, neither remote nor special) a peripheral of its
    // own reading the "GameActionMap" of its local-controller number: the first local human
    // the first such map of the input manager, the next the second (none without an input
    // manager or without the map: the car then gets no driver input).
    bool Init(CAbsRaceSettings* settings) override;
    // Each local player's slot reads its input through a peripheral (not owned).
    void SetInputPeripheral(int slot, InputPeripheral* peripheral);
    // The peripheral the race made for the slot's local human; null for any other slot.
    InputPeripheral* GetOwnInputPeripheral(int slot) const
    {
        return slot >= 0 && slot < kMaxRaceVehicles ? m_apOwnInput[slot].get() : nullptr;
    }
    // Every slot's peripheral present reads its actions under the mode from now on.
    void SetInputMode(int mode) override;
    void StepVehicle(int index) override;
    int HandleVehicleEvent(VData* v, int code, uintptr_t data) override;
    void Start(int restart) override;
    // Pausing and resuming also switch the scene components' display modes.
    void OnPaused() override;
    void OnResumed() override;
    void RestartFlow() override;
    void OnPrePhysics() override;
    int GetStartClockHour() const override { return m_extra.StartClockHour; }
    float GetRespawnDistance() const override { return m_extra.RespawnDistance; }

    // Restarts asked for by the pause menu; the next pre-physics work completes them.
    void RequestRestart() { m_bRestartRequestA = true; }
    void RequestRestartKeepFlow() { m_bRestartRequestB = true; }
    bool IsRestartRequested() const { return m_bRestartRequestA || m_bRestartRequestB; }
    void CompleteRestart();
    // The first state of the flow whose type this is; nothing when none.
    void ChangeStateByType(int type);
    // A player's run back to the start: race event 228, then (time attack and qualification
    // only) the run is restarted for the slot's vehicle (-1: the first local human).
    void RestartVehicleRun(bool countAttempt, int slot);
    // The restart of one vehicle's run: put 100 m before the start sample on the racing
    // line, its play rules re-seated there; a local car is driven up to the start by its
    // computer driver, which hands it back 5 s later. False when there is no line to use.
    static constexpr float kRollingStartDistance = -100.0f;
    bool PutVehicleAtStart(CXR_BaseVehicle& vehicle);
    // The racing line's sample nearest the grid's first point (its first sample without a
    // grid); null without a line.
    const CXR_SplineInfo* FindStartSample() const;
    // The race's cameras, loaded into the race's own camera manager from the track's scene
    // file and these two files, with the track's racing line and the settings' weather; the
    // manager then drives the race world's camera. Nothing without a manager.
    static constexpr const char* kCamerasFile = "Data/Cameras/Cameras.xml";
    static constexpr const char* kOrbitCameraFile = "Data/Cameras/OrbitCamera.xml";
    void SetupCameras();
    // The race's 3D world; the race holds a reference from here on.
    void SetGameWorld(ZUN::CGameWorld* world);
    ZUN::CGameWorld* GetGameWorld() const { return m_pWorld; }
    // The settings' weather goes to the world, the race becomes the current race and its
    // cars get their sounds (the vehicle manager's sound set-up, on the main thread).
    virtual void Activate();
    // Once per race, when its world is ready (the construction's last step): the world's
    // race scenes, its activation (its thread syncs go to the engine and run every frame),
    // then the 3D overprint set up with its engine, the settings' page lists loaded into it
    // and the world playing it back after its scene, then the observers' OnWorldReady. A
    // world already marked ready is left as it is.
    void PrepareWorld() override;
    // The race lets its graphics go before it is released: the graphics manager gives the
    // cars' graphics back (their behaviours unbound from the cars, the hand-overs taken out
    // of the world), then the graphics modes are applied again.
    void ResetGraphics();

    // Finish lines into the play manager, the grid's first point into every play component,
    // the vehicles onto their grid markers (those the markers cannot hold behind the last
    // one), and the play rules started from there. False, with the reason in GetGridError
    // (naming "StartingGrid") and the load report, when the ground behind the grid cannot
    // hold a car: the vehicles then stand where they stood.
    bool PlaceOnStartingGrid();
    const std::string& GetGridError() const { return m_gridError; }

    // --- Challenge ghosts
    // A challenge race (race type bit 4) whose rules ask for a ghost gets one for the first
    // local human's car: a recorder on the rules' first switch, else a player of the rules'
    // ghost file on the second; the ghost is the settings' last participant and joins
    // `ghosts` (null: no register). At most one, replacing the one before; nothing without
    // a local human car (the recorder also needs its physics).
    void CreateChallengeGhosts(PhantomsRegister* ghosts);
    void DestroyGhosts();
    ChallengePhantomRecorder* GetGhostRecorder() const { return m_pGhostRecorder.get(); }
    ChallengePhantomPlayer* GetGhostPlayer() const { return m_pGhostPlayer.get(); }

    const Markers* GetMarkers() const { return m_pMarkers; }
    ExtraGameData* GetExtraGameData() { return &m_extra; }
    SplitTable& GetSplitTable() { return m_splits; }

protected:
    void Report(const std::string& line);
    // The race's camera stands and looks where its view was updated to: its world hands the
    // two points across to its render side.
    void OnViewUpdated(const ZUN::GVector3& eye, const ZUN::GVector3& target) override;
    // Markers read another way (owned from now on, not published); the old ones go.
    void ReplaceMarkers(Markers* markers);

private:
    bool LoadDocument(const char* key, const char* what, bool (CRace::*read)(const void* root));
    // The 3D overprint drawn with the world's engine and both page lists of the settings
    // loaded into it; what was refused goes into the load report.
    void SetupOverprint3D();
    bool ReadCheckpoints(const void* root);
    bool ReadExtraData(const void* root);
    void UnpublishMarkers();
    // The jump list of every line from the "Jumps" markers.
    void LoadJumps(CXR_PlayManager& play) const;
    // The track's "ChangeZone" points handed to the play manager (none without the section).
    void SetupChangeZones(CXR_PlayManager& play) const;

    bool m_bRestartRequestA = false;
    bool m_bRestartRequestB = false;
    Markers* m_pMarkers = nullptr;
    ExtraGameData m_extra;
    Checkpoints m_checkpoints;
    CheckpointConfiguration m_checkpointConfiguration;
    float m_afChallengeSignPlaces[kChallengeSignPairs] = {-1.0f, -1.0f};
    SplitTable m_splits;
    const SceneFile* m_pSceneFile = nullptr;
    CollisionLib::Terrain* m_pTrackSurface = nullptr;
    ZUN::CGameWorld* m_pWorld = nullptr;
    InputPeripheral* m_apInput[kMaxRaceVehicles] = {};
    // The peripherals the race made for its local human players (a tool may put its own in
    // a slot instead), and whether each one's car is bound to it yet.
    std::unique_ptr<InputPeripheral> m_apOwnInput[kMaxRaceVehicles];
    bool m_abOwnInputBound[kMaxRaceVehicles] = {};
    std::string m_loadReport;
    // The cars whose exhaust's bad place was reported (once each; never read through).
    std::vector<const void*> m_exhaustErrorsReported;
    std::string m_gridError;
    std::unique_ptr<ChallengePhantomRecorder> m_pGhostRecorder;
    std::unique_ptr<ChallengePhantomPlayer> m_pGhostPlayer;
};
