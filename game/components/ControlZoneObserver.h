// Told when a vehicle's graphics control zones change (the damage and dirt graphics re-read
// the planes that split the body into sectors).
#pragma once

class ControlZoneObserver {
public:
    virtual ~ControlZoneObserver() = default;
    virtual void OnControlZonesChanged() = 0;
};
