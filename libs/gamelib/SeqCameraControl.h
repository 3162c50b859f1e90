// What a scene script may ask of a camera manager: the "CameraMng" commands hand their
// argument text over as it stands and the manager reads it its own way. The world binds no
// camera manager by itself; whoever owns one binds it to the script's resource by id.
#pragma once
#include <string>
#include <vector>

class SeqCameraControl {
public:
    virtual ~SeqCameraControl() = default;
    // The comma-separated items of the argument, trimmed, empty ones left out.
    virtual void SetParameters(const std::vector<std::string>& items) = 0;
    virtual void SetAfxParameters(const std::string& argument) = 0;
    virtual void TeleportTo(const std::string& argument) = 0;
    virtual void WalkTo(const std::string& argument) = 0;
};
