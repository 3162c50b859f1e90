// A camera: a 3D object whose world matrix places the eye, with its projection, viewport
// and the frustum the sections cull against.
#pragma once
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"

namespace ZUN {

class CCamera : public CObject3d {
public:
    static constexpr uint32_t kClassCamera = 0x31CE52B8u;

    uint32_t GetClassId() const override { return kClassCamera; }
    // Takes another camera's placement, projection and viewport; 0 for another class.
    int Copy(const Object& other) override;

    // Vertical field of view in radians, width / height, near and far distances.
    void SetProjection(float fovY, float aspect, float zNear, float zFar);
    // A screen-space projection: x from 0 to width runs left to right, y from 0 to height
    // top to bottom, depth from zNear to zFar onto 0..1 (the UI's 2D cameras).
    void SetProjOrtho2d(float width, float height, float zNear, float zFar);
    // A projection of the caller's making (a mirror's, its near plane laid along the mirror);
    // the field of view, aspect and distances stay as they were.
    void SetProjectionMatrix(const GMatrix& projection)
    {
        m_projection = projection;
        m_bProjectionSet = true;
        m_bOrtho2d = false;
    }
    bool IsOrtho2d() const { return m_bOrtho2d; }
    float GetFov() const { return m_fov; }
    // The vertical field of view in degrees; the rest of the projection stays.
    void SetVerticalFovPerspectiveDeg(float degrees) { SetProjection(degrees * 0.017453292f, m_aspect, m_near, m_far); }
    float GetAspect() const { return m_aspect; }
    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }
    void SetViewport(const SViewport& viewport) { m_viewport = viewport; }
    const SViewport& GetViewport() const { return m_viewport; }

    // The view (inverse of the world matrix) and projection; both follow from the last
    // update (BeginCameraUpdate / EndCameraUpdate bracket a change of several settings).
    const GMatrix& GetViewMatrix() const;
    const GMatrix& GetProjectionMatrix() const { return m_projection; }
    const CFrustum& GetFrustum() const;
    // Opens an update; with a device the camera's view and projection are set on it.
    void BeginCameraUpdate(CRenderDevice* device = nullptr);
    void EndCameraUpdate();
    // Device transforms and viewport from the camera.
    void Apply(CRenderDevice* device) const;

private:
    void Refresh() const;

    float m_fov = 0.785398f;
    float m_aspect = 16.0f / 9.0f;
    float m_near = 0.1f;
    float m_far = 1000.0f;
    SViewport m_viewport;
    GMatrix m_projection = GMatrix::IDENTITY;
    mutable GMatrix m_view = GMatrix::IDENTITY;
    mutable CFrustum m_frustum;
    mutable bool m_bProjectionSet = false;
    bool m_bOrtho2d = false;
    int m_updateDepth = 0;
};

} // namespace ZUN
