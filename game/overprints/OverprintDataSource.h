// The cars the 3D labels show: the (at most two) cars next to the followed one in the race
// order, ahead of it or behind it depending on which way it and the camera face, each
// lingering 0.4 s after it leaves reach, listed as "NearVehicles" with their distances.
#pragma once
#include <cstdint>

#include "game/overprints/TimedObjectPool.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

class CAbsRace;
class CXR_BaseVehicle;
class CXR_RaceViewManger;

class OverprintDataSource {
public:
    static constexpr float kAgeLimit = 0.4f;
    static constexpr int kNearSlots = 2;
    static constexpr const char* kFirstVehicleName = "OverprintDataSource.FirstVehicle";
    static constexpr const char* kSecondVehicleName = "OverprintDataSource.SecondVehicle";

    struct NearVehicleInfo {
        char DriverName[512] = {};
        CXR_BaseVehicle* Vehicle = nullptr;
        float DistFromHuman = 0.0f;
        float DistFromCamera = 0.0f;
        ZUN::TString Nationality;
        ZUN_METADATA_DECLARE(NearVehicleInfo);
    };

    OverprintDataSource();
    // Withdraws the names the labels read the first and second vehicle under (whoever
    // published them) and empties the list.
    ~OverprintDataSource();
    OverprintDataSource(const OverprintDataSource&) = delete;
    OverprintDataSource& operator=(const OverprintDataSource&) = delete;

    // The race observed and its cameras (not owned); nothing happens while either is absent.
    void SetRace(CAbsRace* race, CXR_RaceViewManger* views)
    {
        m_pRace = race;
        m_pViews = views;
    }
    // Refreshes the near set and rebuilds "NearVehicles".
    void Update(float dt);

    bool IsLookingAhead() const { return m_bDirection; }
    CXR_BaseVehicle* GetFirstVehicle() const { return m_pFirstVehicle; }
    CXR_BaseVehicle* GetSecondVehicle() const { return m_pSecondVehicle; }
    const TimedObjectPool& GetNearSet() const { return m_oNearSet; }

    ZUN::CGrowableArray<NearVehicleInfo> NearVehicles;
    ZUN_METADATA_DECLARE(OverprintDataSource);

private:
    void Rebuild();

    CAbsRace* m_pRace = nullptr;
    CXR_RaceViewManger* m_pViews = nullptr;
    TimedObjectPool m_oNearSet;
    // Before the first update the source looks ahead, as it does before each start.
    bool m_bDirection = true;
    CXR_BaseVehicle* m_pFirstVehicle = nullptr;
    CXR_BaseVehicle* m_pSecondVehicle = nullptr;
};
