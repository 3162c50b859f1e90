/*
 * Derives a camera's view and frustum from its world matrix and the projection it holds. Refresh
 * recomputes both whenever they are read or applied, so moving the object needs no notice. The
 * getters return references to members that the next Refresh overwrites.
 */
#include "platform/render/Camera.h"

namespace ZUN {

void CCamera::SetProjection(float fovY, float aspect, float zNear, float zFar)
{
    m_fov = fovY;
    m_aspect = aspect;
    m_near = zNear;
    m_far = zFar;
    D3DXMatrixPerspectiveFovLH(&m_projection, fovY, aspect, zNear, zFar);
    m_bProjectionSet = true;
    m_bOrtho2d = false;
}

void CCamera::SetProjOrtho2d(float width, float height, float zNear, float zFar)
{
    // A degenerate size or depth range keeps the last projection rather than dividing by 0.
    if (!(width > 0.0f) || !(height > 0.0f) || zFar == zNear) return;
    m_near = zNear;
    m_far = zFar;
    m_aspect = width / height;
    m_projection = GMatrix::IDENTITY;
    // Row vectors: for a width of 1280, x = 0 gives -1 and x = 1280 gives 2 - 1 = 1. The negative
    // y scale puts y = 0 at the top, +1.
    m_projection.m[0][0] = 2.0f / width;
    m_projection.m[1][1] = -2.0f / height;
    m_projection.m[2][2] = 1.0f / (zFar - zNear);
    m_projection.m[3][0] = -1.0f;
    m_projection.m[3][1] = 1.0f;
    m_projection.m[3][2] = -zNear / (zFar - zNear);
    m_bProjectionSet = true;
    m_bOrtho2d = true;
}

void CCamera::Refresh() const
{
    // Without a projection yet, one is built from the current field of view, aspect and distances.
    if (!m_bProjectionSet) {
        const_cast<CCamera*>(this)->SetProjection(m_fov, m_aspect, m_near, m_far);
    }
    // A world matrix without an inverse leaves the last good view.
    GMatrix view;
    if (D3DXMatrixInverse(&view, nullptr, &GetWorldMatrix())) m_view = view;
    m_frustum.SetFromViewProjection(m_view * m_projection);
}

const GMatrix& CCamera::GetViewMatrix() const
{
    Refresh();
    return m_view;
}

const CFrustum& CCamera::GetFrustum() const
{
    Refresh();
    return m_frustum;
}

void CCamera::BeginCameraUpdate(CRenderDevice* device)
{
    ++m_updateDepth;
    if (device) Apply(device);
}

int CCamera::Copy(const Object& other)
{
    const auto* camera = dynamic_cast<const CCamera*>(&other);
    // Another class is refused before anything here has changed.
    if (!camera) return 0;
    SetLocalMatrix(camera->GetWorldMatrix());
    SetProjection(camera->m_fov, camera->m_aspect, camera->m_near, camera->m_far);
    m_viewport = camera->m_viewport;
    return 1;
}

void CCamera::EndCameraUpdate()
{
    // An End without a Begin leaves the depth at 0 instead of going negative.
    if (m_updateDepth > 0) --m_updateDepth;
    if (m_updateDepth == 0) Refresh();
}

void CCamera::Apply(CRenderDevice* device) const
{
    if (!device) return;
    Refresh();
    device->SetTransform(kTransformView, m_view);
    device->SetTransform(kTransformProjection, m_projection);
    // A viewport with no width or height leaves the device's own in force.
    if (m_viewport.Width && m_viewport.Height) device->SetViewport(m_viewport);
}

} // namespace ZUN
