// The vegetation bender's box around the player's car.
#include "game3d/graphic_component/modules/BenderVolumeModule.h"

#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "platform/render/Frustum.h"

namespace GraphicModule {

// Sizes a box from a car's chassis and passes it to the world, placed by the car's body matrix.
// SetVehicle combines the chassis bounds with the configured scales and offset, and Update sends
// the result. The settings enter the sizes only in SetVehicle, so Configure has to come first to
// affect the car being bound.
ZUN_METADATA_DEFINE(BenderVolumeModule::Config, "BenderVolumeModule::Config")
{
    using C = BenderVolumeModule::Config;
    c.Member("m_LengthScale", &C::m_LengthScale);
    c.Member("m_WidthScale", &C::m_WidthScale);
    c.Member("m_Offset", &C::m_Offset);
    c.Member("m_DebugRender", &C::m_DebugRender);
}

void BenderVolumeModule::Configure(const CXR_XmlElement* element)
{
    if (!element) return;
    // The element is read into a copy, so a read that fails part way leaves the live settings
    // whole.
    Config read = m_config;
    if (XmlMetadataSerializer().ReadRootObjectInto(element, &read, Config::GetMetaClass())) m_config = read;
}

void BenderVolumeModule::SetVehicle(CXR_BaseVehicle* vehicle)
{
    // Stored before the lookups: a car without a chassis object is still followed, with the sizes
    // held so far.
    m_pVehicle = vehicle;
    GCLib::GraphicComponentInterface* graphics = vehicle ? vehicle->GetGraphicComponent() : nullptr;
    GCLib::GraphicComponentInterface* body =
        graphics ? graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey) : nullptr;
    auto* car = dynamic_cast<GCLib::GraphicComponentVehicle*>(body);
    ZUN::CObject3d* chassis = car ? car->GetChassisObject() : nullptr;
    ZUN::GBox box;
    if (!chassis || !chassis->GetLocalBoundingBox(&box)) return;
    SizeFromBox(box, m_config.m_WidthScale, m_config.m_LengthScale, m_config.m_Offset);
}

void BenderVolumeModule::SizeFromBox(const ZUN::GBox& box, float widthScale, float lengthScale,
                                     const ZUN::GVector3& offset)
{
    // A box from x = -1 to 1 with a width scale of 1.5 gives a half width of 1.5. Height takes no
    // scale.
    m_config.m_fHalfWidth = (box.max.x - box.min.x) * widthScale * 0.5f;
    m_config.m_fHalfHeight = (box.max.y - box.min.y) * 0.5f;
    m_config.m_fHalfLength = (box.max.z - box.min.z) * lengthScale * 0.5f;
    m_config.m_vCentre = (box.min + box.max) * 0.5f + offset;
}

void BenderVolumeModule::Update(float, float)
{
    if (!IsReady()) return;
    ZUN::SBenderVolume volume;
    // Without physics the world still receives a volume, with unit sizes at the identity matrix.
    volume.vector = ZUN::GVector3{1.0f, 1.0f, 1.0f};
    volume.matrix = ZUN::GMatrix::IDENTITY;
    CXR_GraphicsManager::SVehicleFrame frame;
    m_reader(*m_pVehicle, &frame);
    if (frame.m_bHasPhysics) {
        volume.enabled = true;
        volume.matrix = frame.m_mBody;
        ZUN::GVector3 centre;
        // The body's position is already in row 3 of the matrix, so the centre is only turned here
        // and then added. A full transform would count the position twice.
        m_config.m_vCentre.TransformNormal(centre, frame.m_mBody);
        volume.matrix.m[3][0] += centre.x;
        volume.matrix.m[3][1] += centre.y;
        volume.matrix.m[3][2] += centre.z;
        volume.vector = ZUN::GVector3{m_config.m_fHalfWidth, m_config.m_fHalfHeight, m_config.m_fHalfLength};
    }
    m_pWorld->SetBenderVolume(volume);
}

} // namespace GraphicModule
