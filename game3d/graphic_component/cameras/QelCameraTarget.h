// The camera target of one race vehicle: what the race cameras aim at, made with the vehicle
// and kept in it. Graphics that follow the camera (the camera-driven levels of detail) find
// the followed vehicle through it.
#pragma once
#include "libs/cameralib/targets/BaseTarget.h"

class CXR_BaseVehicle;

class CXR_QelCameraTarget : public cameralib::CXR_BaseTarget {
public:
    explicit CXR_QelCameraTarget(CXR_BaseVehicle* vehicle) : m_pVehicle(vehicle) {}
    CXR_QelCameraTarget(const CXR_QelCameraTarget&) = delete;
    CXR_QelCameraTarget& operator=(const CXR_QelCameraTarget&) = delete;

    // The vehicle the target follows (not owned).
    CXR_BaseVehicle* GetVehicle() const { return m_pVehicle; }
    // The race vehicle behind any target, null for a target that follows no race vehicle.
    static CXR_BaseVehicle* VehicleOf(const cameralib::CXR_BaseTarget* target);

private:
    CXR_BaseVehicle* m_pVehicle;
};
