// The engine's first-person camera: a camera flown by the actions of its own action map
// (move along the view and sideways, climb, turn and look up or down), as debugging tools
// use it to look around a world from anywhere.
//
// Its action map ("EnGrabberActionMap", read by the engine's input) names the actions
// FPC_FORWARD, FPC_BACKWARD, FPC_LEFT, FPC_RIGHT, FPC_UP, FPC_DOWN, FPC_TURN_LEFT,
// FPC_TURN_RIGHT, FPC_LOOK_UP and FPC_LOOK_DOWN; each moves in proportion to its value
// (127 is full speed).
#pragma once
#include <cstdint>
#include <string>

#include "platform/render/Camera.h"

namespace ZUN {

class CInputManager;

class CFirstPersonCamera : public CCamera {
public:
    static constexpr uint32_t kClassFirstPersonCamera = 0x1E5BCF74u;
    static constexpr const char* kActionMapName = "EnGrabberActionMap";
    // Metres a second along the view, sideways and up at full value.
    static constexpr float kMoveSpeed = 20.0f;
    // Radians a second of turning and looking at full value.
    static constexpr float kTurnSpeed = 1.5f;
    // Looking up or down stops short of straight up or down, where the turn has no axis.
    static constexpr float kMaxPitch = 1.5f;

    uint32_t GetClassId() const override { return kClassFirstPersonCamera; }
    Object* Instance() const override { return new CFirstPersonCamera(); }

    // Makes the camera read the map of the input: taken as it stands when the input holds
    // it already, otherwise loaded from the file (a game path). False with the reason when
    // there is no input, the file cannot be read or holds no such map.
    bool LoadActionMap(const char* path, CInputManager* input, std::string* error);
    bool HasActionMap() const { return m_pInput && m_iMap >= 0; }

    // Places the eye at the matrix's position looking along its third axis (level with
    // the horizon when it looks straight up or down).
    void PlaceAt(const GMatrix& matrix);
    // Flies for a frame of `elapsed` seconds by the actions' values; nothing without a map.
    void Fly(float elapsed);
    // An action's value of the map, 0 to 1 (full value); 0 without a map or such action.
    float GetActionValue(const char* name) const;
    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }

private:
    float Action(const char* name) const;
    void Refresh();

    CInputManager* m_pInput = nullptr;
    int m_iMap = -1;
    GVector3 m_position;
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
};

} // namespace ZUN
