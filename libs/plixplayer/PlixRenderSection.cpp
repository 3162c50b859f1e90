/*
 * Draws one 2D layer as a pass of a 3D world, using an orthographic camera of its own. Initialize
 * looks up the layer and creates the camera; Render then suspends the scene camera, draws the
 * layer and resumes the scene camera. Initialize must run first, since Render skips the layer or
 * the camera when either is null.
 */
#include "libs/plixplayer/PlixRenderSection.h"

#include "libs/plixplayer/Z2dManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "ui/render/MT_Renderer.h"
#include "platform/render/Objects3dManager.h"

// Assigning null drops the section's reference to the camera.
PlixRenderSection::~PlixRenderSection() { ZUN::AssignRef<ZUN::CCamera>(m_pCamera, nullptr); }

const ZUN::CObjectId& PlixRenderSection::GetLayerId() const { return CXR_Z2dManager::FrontLayerId(); }

int PlixRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads,
                                  RenderLib::Base3dWorld* world)
{
    RenderLib::CWorldRenderSection::Initialize(device, threads, world);
    CXR_Z2dManager* manager = CXR_Z2dManager::GetInstance();
    m_pLayer = manager ? manager->GetLayer(GetLayerId()) : nullptr;
    // A repeated Initialize keeps the existing camera and only sets its projection again.
    if (!m_pCamera) {
        m_pCamera = static_cast<ZUN::CCamera*>(ZUN::CObjects3dManager::Create(ZUN::CCamera::kClassCamera));
        if (!m_pCamera) return 0;
    }
    const float w = CXR_Z2dManager::GetVirtualWidth(), h = CXR_Z2dManager::GetVirtualHeight();
    m_pCamera->SetProjOrtho2d(w, h, 0.0f, 1.0f);
    m_pCamera->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    return 1;
}

int PlixRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t*, uint32_t, float,
                              float)
{
    if (!device) return 1;
    if (camera) camera->EndCameraUpdate();
    const ZUN::ITexture* target = device->GetBoundColor(0);
    // The viewport follows the bound colour target, which may differ in size from the display; the
    // display size serves only when no target is bound.
    const uint32_t w = target ? target->GetWidth() : device->GetEngineParams().displayWidth;
    const uint32_t h = target ? target->GetHeight() : device->GetEngineParams().displayHeight;
    if (m_pCamera) {
        m_pCamera->SetViewport(ZUN::SViewport{0, 0, w, h, 0.0f, 1.0f});
        m_pCamera->BeginCameraUpdate(device);
    }
    device->SetTransform(ZUN::kTransformWorld, ZUN::GMatrix::IDENTITY);
    if (m_pLayer) {
        // The scene opens the section's context around its draw; a section drawn on its own
        // opens it here, so that the layer's state changes are undone after it.
        ZUN::CRenderDeviceStateContext& context = GetStateContext();
        const bool opened = !context.IsOpen() && context.Open(device);
        m_pLayer->Render(&context, 0, 0);
        if (opened) context.Close();
    }
    if (m_pCamera) m_pCamera->EndCameraUpdate();
    // Must come last, after the section camera has ended its own update, so that later sections
    // draw with the scene camera.
    if (camera) camera->BeginCameraUpdate(device);
    return 1;
}
