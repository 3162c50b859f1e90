// Writes the wheels' part of a car's sound input each frame.
#pragma once

class IWheelsSoundFillInput {
public:
    virtual ~IWheelsSoundFillInput() = default;
    virtual void Init() {}
    virtual void Fill() = 0;
};
