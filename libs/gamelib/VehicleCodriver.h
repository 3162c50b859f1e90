// What a vehicle asks of the co-driver in its slot 6. The co-driver lives above the vehicle
// and implements this; the vehicle and its manager call through it at the race start and
// after every physics step.
#pragma once

class VehicleCodriver {
public:
    // At each race start or restart, once the vehicles stand where they start: the stage's
    // pace-note file (empty for none) and the controllers made on the first call; then every
    // controller placed at the car's position.
    virtual void PrepareForStart(const char* pacenoteFile) = 0;
    // After each physics step: the controllers' frame and what they decided, told.
    virtual void Step() = 0;

protected:
    ~VehicleCodriver() = default;
};
