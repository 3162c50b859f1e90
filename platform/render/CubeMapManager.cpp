/*
 * Renders the surroundings of a point, one round for each face that is switched on: bind and clear
 * the targets, turn the shared camera, call the callback, close the contexts. Initialize has to
 * succeed first, since it takes the textures and makes the camera.
 */
#include "platform/render/CubeMapManager.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"

namespace ZUN {

namespace {
// Where each face looks and its up direction, in cube order.
const GVector3 kFaceLook[SCubeMapConfig::kFaces] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// The faces looking along Y take their up from Z, because an up direction parallel to the look
// gives no frame.
const GVector3 kFaceUp[SCubeMapConfig::kFaces] = {{0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
} // namespace

CCubeMapManager::CCubeMapManager() = default;

CCubeMapManager::~CCubeMapManager()
{
    AssignRef<ITexture>(m_pCube, nullptr);
    AssignRef<ITexture>(m_pDepth, nullptr);
    AssignRef<CCamera>(m_pCamera, nullptr);
}

bool CCubeMapManager::Initialize(CRenderDevice* device, ITexture* cube, ITexture* depth)
{
    if (!device || !cube) return false;
    AssignRef(m_pCube, cube);
    AssignRef(m_pDepth, depth);
    if (!m_pCamera) {
        m_pCamera = new CCamera();
        ObjectRef::AddRef(m_pCamera);
        // A quarter turn (90 degrees) at aspect 1, so six faces cover every direction without
        // overlap.
        m_pCamera->SetProjection(1.5707964f, 1.0f, 0.05f, m_config.farDistance);
    }
    return true;
}

void CCubeMapManager::SetRenderToFaceCallback(RenderToFaceFn callback, void* user)
{
    m_callback = callback;
    m_pUser = user;
}

uint32_t CCubeMapManager::Render(CRenderDevice* device, TManager<CObject3d>& objects, const COOBoundingBox& bounds)
{
    // Cleared before the early return, so a refused call does not report the previous faces.
    m_lastFaces = 0;
    if (!device || !m_pCube) return 0;
    ++m_renders;
    uint32_t rendered = 0;
    const GVector3 centre = bounds.GetCentre();
    for (uint32_t f = 0; f < SCubeMapConfig::kFaces; ++f) {
        if (!m_config.faceEnabled[f] || !m_config.faceUpdate[f]) continue;
        CRenderDeviceTargetContext targets(device);
        targets.SetRenderTarget(m_pCube, m_pDepth);
        device->ClearRenderTarget(kClearAll, GColor::FromARGB(m_config.clearColour), 1.0f, 0);
        GMatrix frame;
        frame.SetLookAt(centre, GVector3{centre.x + kFaceLook[f].x, centre.y + kFaceLook[f].y, centre.z + kFaceLook[f].z},
                        kFaceUp[f]);
        m_pCamera->SetLocalMatrix(frame);
        // Set again for each face because the far distance can be changed through TempGetConfig
        // after Initialize.
        m_pCamera->SetProjection(1.5707964f, 1.0f, 0.05f, m_config.farDistance);
        CRenderDeviceStateContext states(device);
        if (m_callback) m_callback(m_pUser, &states, m_pCamera, objects, nullptr, f);
        // Closed in the reverse of the order they were opened.
        states.Close();
        targets.Close();
        // Faces 0 and 4 alone give 1 + 16 = 17.
        m_lastFaces |= 1u << f;
        ++rendered;
    }
    return rendered;
}

} // namespace ZUN
