/*
 * Writes the game-wide apex option into loaded camera records and registers the reflected
 * settings.
 */
#include "libs/cameralib/core/GlobalSettings.h"

#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"

namespace cameralib {

// The unnamed argument only picks the overload; its value is not read.
const ZUN::Metadata::XmlEnum* GetXmlEnum(CXR_GlobalSettings::TriBool)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"True", CXR_GlobalSettings::True}, {"False", CXR_GlobalSettings::False}, {"DontCare", CXR_GlobalSettings::DontCare}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

ZUN_METADATA_DEFINE(CXR_GlobalSettings, "CamGlobalSettings")
{
    c.Member("m_LookToApex", &CXR_GlobalSettings::m_LookToApex, *GetXmlEnum(CXR_GlobalSettings::TriBool{}));
}

bool CXR_GlobalSettings::ApplyTo(CXR_Camera::SXR_Params& record) const
{
    if (auto* set = dynamic_cast<CXR_CameraSet::SXR_Params*>(&record))
        for (CXR_Camera::SXR_Params* entry : set->psCameras)
            if (entry) ApplyTo(*entry);
    // The exact id match is what allows the cast below. DontCare leaves the record as its file set
    // it.
    if (*record.GetClassId() == PhysicCockpitCameraClassId() && m_LookToApex != DontCare) {
        // True is 0 in this enum, so it has to be compared, not converted to bool.
        static_cast<CXR_PhysicCockpitCamera::SXR_Params&>(record).m_bLookToApex = m_LookToApex == True;
        return true;
    }
    // The result covers this record alone: a set returns false even when its entries were changed.
    return false;
}

} // namespace cameralib

ZUN_METADATA_DEFINE(CXR_BehaviourManagerParams, "CXR_BehaviourManagerParams")
{
    c.Member("m_bUselessBoolean", &CXR_BehaviourManagerParams::m_bUselessBoolean);
}
