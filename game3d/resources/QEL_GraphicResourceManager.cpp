#include "game3d/resources/QEL_GraphicResourceManager.h"

#include "game3d/resources/ResourceWorks.h"
#include "libs/zunutils/GfxFontRegistry.h"
#include "platform/render/Engine.h"

namespace ResourceManagement {

QEL_GraphicResourceManager& QEL_GraphicResourceManager::GetInstance()
{
    static QEL_GraphicResourceManager s_instance;
    return s_instance;
}

bool QEL_GraphicResourceManager::Initialize(const char* descriptorFile, ZUN::CEngine* engine)
{
    bool result = GraphicResourceManagerBase::Initialize(descriptorFile, engine);
    RegisterResourceWorks();
    result = GfxFontRegistry::GetInstance().SetRenderDevice(engine ? engine->GetRenderDevice() : nullptr) && result;
    if (m_bTablesFilled) return result;
    m_bTablesFilled = true;
    m_materialTextureParams = {
        {ZUN::CObjectId("diffuse"), 0x264084FEu},       {ZUN::CObjectId("Normal"), 0x060D0E7Du},
        {ZUN::CObjectId("DiffuseBlurred"), 0x520A0A40u}, {ZUN::CObjectId("DirtMask"), 0x74D48C9Bu},
        {ZUN::CObjectId("DirtMaskBlurred"), 0x35B01123u},
    };
    // The "P" tyre has a dry and a wet asphalt variant.
    m_wheelMaterialPrefixes[kAsphalt] = {"WHEEL_D_ASPH_", "WHEEL_M_ASPH_", "WHEEL_P_ASPHD_", "WHEEL_P_ASPHW_"};
    m_wheelMaterialPrefixes[kGravel] = {"WHEEL_D_GRAV_", "WHEEL_M_GRAV_", "WHEEL_P_GRAV_"};
    m_wheelMaterialPrefixes[kSnow] = {"WHEEL_D_SNOW_", "WHEEL_M_SNOW_", "WHEEL_P_SNOW_"};
    m_wheelPositions = {"FR", "FL", "RR", "RL", "RC"};
    return result;
}

} // namespace ResourceManagement
