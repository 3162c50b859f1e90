// The showroom camera the player holds: the showroom module's camera made of the menus' box
// camera manager. While it is held, the manager's view circles the point the showroom
// looked at when it began: the rotation turns round it (radians from where the view stood),
// the tilt is the height of the view in degrees, and the zoom the share of the reach in
// percent (50: as far as the view stood, 100: twice as far).
#pragma once
#include "game/flow/modules/ShowRoomModule.h"
#include "platform/engine/Math.h"

class CXR_BoxCameraMng;

class BoxShowRoomCamera : public IShowRoomModule::Camera {
public:
    // The zoom at which the view stands as far as when it began.
    static constexpr float kStartZoom = 50.0f;
    // The tilt is kept within this many degrees of level, the nearest view at this share of
    // the reach.
    static constexpr float kMaxTiltDegrees = 89.0f;
    static constexpr float kMinZoom = 1.0f;

    // Not owned; null: the camera does nothing.
    explicit BoxShowRoomCamera(CXR_BoxCameraMng* manager) : m_pManager(manager) {}

    // The view as it stands is taken: the point it looks at is the centre, its direction the
    // start of the rotation, twice its distance the reach; a view still where this camera
    // left it is kept as it was taken.
    void Begin() override;
    // The manager's own view comes back; the player's input no longer moves it.
    void End() override;
    void SetControlled(bool on) override { m_bControlled = on; }
    // The manager's view is not where this camera last saw or put it.
    bool HasChanged() override;
    // While begun and controlled: the manager looks at the centre from the place the three
    // values give.
    void SetView(float rotation, float zoom, float tilt) override;

    CXR_BoxCameraMng* GetManager() const { return m_pManager; }
    bool IsBegun() const { return m_bBegun; }
    bool IsControlled() const { return m_bControlled; }
    const ZUN::GVector3& GetCentre() const { return m_vCentre; }
    float GetReach() const { return m_fReach; }

private:
    CXR_BoxCameraMng* m_pManager;
    bool m_bBegun = false;
    bool m_bControlled = false;
    ZUN::GVector3 m_vCentre{0, 0, 0};
    float m_fReach = 0.0f;
    float m_fStartYaw = 0.0f;
    // Where the view stood when this camera last looked at it or moved it.
    ZUN::GVector3 m_vLastEye{0, 0, 0};
    bool m_bSeen = false;
};
