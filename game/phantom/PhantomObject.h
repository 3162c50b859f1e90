// One ghost car shown in a race: its current pose, whether it is shown and moves, and its
// progress along the track's spline (with the distance where it started, so that its laps
// and distance count from there).
#pragma once
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/phantom/PhantomObservers.h"
#include "game/phantom/PhantomState.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/genericlib/Publisher.h"

class CVehicleCfg;
class PhantomSplineBuilder;
class PhantomStateFactory;

class PhantomObject {
public:
    // The pose from the factory (null factory or failed allocation: a plain pose).
    explicit PhantomObject(PhantomStateFactory* factory = nullptr);
    ~PhantomObject();
    PhantomObject(const PhantomObject&) = delete;
    PhantomObject& operator=(const PhantomObject&) = delete;

    const Phantom::State& GetState() const { return *m_pState; }
    Phantom::State& GetState() { return *m_pState; }
    const ZUN::GVector3& GetPosition() const { return m_pState->position; }
    const ZUN::GQuaternion& GetRotation() const { return m_pState->rotation; }
    void SetPose(const ZUN::GVector3& position, const ZUN::GQuaternion& rotation);

    bool IsActive() const { return m_bActive; }
    void SetActive(bool on) { m_bActive = on; }
    // Drawn or not (an online phantom hidden for a while after its owner respawned).
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool on) { m_bVisible = on; }

    // Follows the spline from the position on; `reference` is the distance along it where
    // the ghost's run started.
    void StartFollower(const CXR_SampledSpline* spline, float reference);
    // The follower moved to the current position (nothing without a spline).
    void Update();
    const CXR_CurveFollower& GetFollower() const { return m_follower; }
    CXR_CurveFollower& GetFollower() { return m_follower; }
    // The ghost's participant configuration (not owned); its results take the ghost's times.
    CVehicleCfg* GetConfig() const { return m_pConfig; }
    void SetConfig(CVehicleCfg* config) { m_pConfig = config; }
    // Who the ghost is in the race's register and results.
    const ParticipantId& GetParticipant() const { return m_participant; }
    void SetParticipant(const ParticipantId& participant) { m_participant = participant; }
    // The ghost's marker colour on the HUD, bytes in memory order blue, green, red, alpha.
    uint32_t GetColour() const { return m_uiColour; }
    void SetColour(uint32_t colour) { m_uiColour = colour; }
    // Puts the ghost's follower on the spline at the position, its run starting at
    // `reference` along it; laps -1 on a closed spline (the first crossing counts lap 0), 0
    // on an open one.
    void PlaceOnTrack(const CXR_SampledSpline* spline, const ZUN::GVector3& position, float reference);
    // The follower moved to the current pose (at most 10 samples); crossing the line (from
    // within 5 m of the end to within 5 m of the start, counted from the reference) adds a
    // lap, crossing it backwards takes one back.
    void UpdateProgress();
    // The follower's distance counted from the reference (wrapped on the spline's length).
    float GetDistanceFromReference() const;
    // The results the ghost's run recorded (the participant's times on the HUD).
    void SetResults(const CAbsVehicleResults& results) { m_results = results; }
    const CAbsVehicleResults& GetResults() const { return m_results; }
    // The ghost's trail laid on the track (not owned; null: none); each events subscriber
    // hears of the trail attached, in subscription order.
    void AttachTrail(const PhantomSplineBuilder* trail);
    const PhantomSplineBuilder* GetTrail() const { return m_pTrail; }
    Publisher<PhantomEventsObserver>& GetEvents() { return m_events; }
    // The car the ghost is drawn as.
    const ZUN::CObjectId& GetVehicleModel() const { return m_vehicleModel; }
    void SetVehicleModel(const ZUN::CObjectId& model) { m_vehicleModel = model; }
    // Laps the ghost has completed since its start.
    int32_t GetLaps() const { return m_iLaps; }
    void SetLaps(int32_t laps) { m_iLaps = laps; }
    void SetReference(float reference)
    {
        m_fReference = reference;
        m_bReferenceSet = true;
    }
    float GetReference() const { return m_fReference; }
    bool HasReference() const { return m_bReferenceSet; }

private:
    Phantom::State* m_pState = nullptr;
    Phantom::State m_oFallback;
    bool m_bOwnsState = false;
    bool m_bActive = false;
    bool m_bVisible = true;
    CXR_CurveFollower m_follower;
    float m_fReference = 0.0f;
    bool m_bReferenceSet = false;
    CVehicleCfg* m_pConfig = nullptr;
    int32_t m_iLaps = 0;
    uint32_t m_uiColour = 0;
    CAbsVehicleResults m_results;
    ParticipantId m_participant;
    ZUN::CObjectId m_vehicleModel;
    const PhantomSplineBuilder* m_pTrail = nullptr;
    PublisherHelper<PhantomEventsObserver> m_events;
};
