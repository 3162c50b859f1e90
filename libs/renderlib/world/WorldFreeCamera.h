// A debug free-flight camera every world carries: an engine first-person camera flown by
// the actions of its own action map. It is bound to the engine and loads the map; the
// map's toggle action (or a debugging tool) switches it on, and it then flies the world's
// camera (from where that camera stood, or from where the tool placed it), the world
// reporting that eye. Switched off, the camera is the game's again.
#pragma once
#include <string>

#include "platform/engine/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Engine.h"

namespace ZUN {
class CFirstPersonCamera;
}

class WorldFreeCamera {
public:
    // Where the first-person camera's actions are described.
    static constexpr const char* kActionMapFile = "Media\\ActionMaps\\ZUN_EnGrabberActionMap.xml";
    // The action that switches the free camera on and off, and how far it must be pressed.
    static constexpr const char* kToggleAction = "FPC_TOGGLE";
    static constexpr float kToggleThreshold = 0.5f;
    // Seconds of frame time after a switch during which a new press is ignored.
    static constexpr float kToggleCoolDown = 0.5f;

    WorldFreeCamera() = default;
    WorldFreeCamera(const WorldFreeCamera&) = delete;
    WorldFreeCamera& operator=(const WorldFreeCamera&) = delete;
    // Releases the first-person camera.
    ~WorldFreeCamera();

    // Stores the engine (false for none) and makes the first-person camera when there is
    // none yet; its action map is loaded at the next update.
    bool Bind(ZUN::CEngine* engine);
    // Once a frame with the world's camera: loads the action map when it is due (a failure
    // forgets the engine and the first-person camera, with the reason kept), reads the
    // toggle action, then, while switched on, flies and puts the world's camera where the
    // first-person camera is.
    void Update(ZUN::CCamera* current, float time, float elapsed);
    bool IsActive() const { return m_bActive && m_bEnabled; }
    // Not flying: the next flight starts again from the world's camera, unless placed; no
    // cool-down runs.
    void Reset();
    ZUN::CEngine* GetEngine() const { return m_pEngine; }
    ZUN::CFirstPersonCamera* GetFirstPersonCamera() const { return m_pCamera; }
    // Why the action map could not be loaded ("" when it was or is not due yet).
    const std::string& GetLoadError() const { return m_szLoadError; }

    // The debugging switch; off unless a tool sets it.
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    // Places the eye (the first-person camera too, when there is one).
    void SetWorldMatrix(const ZUN::GMatrix& matrix);
    // The eye: the first-person camera's placement, or the one last placed without it.
    const ZUN::GMatrix& GetWorldMatrix() const;
    float GetTime() const { return m_fTime; }
    float GetFrameTime() const { return m_fFrameTime; }
    // Seconds left before the toggle answers again; -1 when none runs.
    float GetToggleCoolDown() const { return m_fToggleCoolDown; }

private:
    void UpdateToggle(float elapsed);

    ZUN::CEngine* m_pEngine = nullptr;
    ZUN::CFirstPersonCamera* m_pCamera = nullptr;
    bool m_bActive = false;
    // The eye was placed (by a tool or from the world's camera) for this flight.
    bool m_bMatrixSaved = false;
    bool m_bEnabled = false;
    // The toggle action was held at the last update.
    bool m_bToggleHeld = false;
    float m_fTime = -1.0f;
    float m_fFrameTime = -1.0f;
    float m_fToggleCoolDown = -1.0f;
    ZUN::GMatrix m_matrix = ZUN::GMatrix::IDENTITY;
    bool m_bSetupPending = false;
    std::string m_szLoadError;
};
