/*
 * Keeps a camera's own parameter record together with optional records for single vehicle models,
 * and picks between them by model id. The camera record owns the model records and deletes them
 * with itself. ParamsFor casts the lookup result to the derived type without a check, so entries
 * of another class have to be gone, through DropForeignModelParams, before it is used.
 */
#include "libs/cameralib/cameras/GameCamera.h"

#include <cstring>

#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

const ZUN::Metadata::XmlEnum& CameraModeNames()
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {
        {"MODE_NONE", CXR_Camera::MODE_NONE},           {"MODE_TV", CXR_Camera::MODE_TV},
        {"MODE_REAR_NEAR", CXR_Camera::MODE_REAR_NEAR}, {"MODE_REAR_FAR", CXR_Camera::MODE_REAR_FAR},
        {"MODE_COCKPIT", CXR_Camera::MODE_COCKPIT},     {"MODE_INSIDE", CXR_Camera::MODE_INSIDE},
        {"MODE_RIDER_FELL", CXR_Camera::MODE_RIDER_FELL}, {"MODE_COUNT", CXR_Camera::MODE_COUNT}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return kTable;
}

ZUN_METADATA_DEFINE(CXR_GameCamera::SXR_ModelParams, "cameralib::CXR_GameCamera::SXR_ModelParams")
{
    c.Member("m_piModelNameHash", &SXR_ModelParams::m_piModelNameHash);
    c.Member("m_psParams", &SXR_ModelParams::m_psParams);
}

ZUN_METADATA_DEFINE(CXR_GameCamera::SXR_Params, "cameralib::CXR_GameCameraSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(CameraClassId());
    c.Member("m_psModelParams", &SXR_Params::m_psModelParams);
    c.Member("m_eMode", &SXR_Params::m_eMode, CameraModeNames());
}

CXR_GameCamera::SXR_Params::SXR_Params() { m_fNearPlane = 0.1f; }

CXR_GameCamera::SXR_Params::~SXR_Params()
{
    // The entries hold plain pointers, so the records are deleted here before the array is
    // released.
    for (SXR_ModelParams& entry : m_psModelParams) MemDeleteObject(entry.m_psParams);
    m_psModelParams.Destroy();
}

int CXR_GameCamera::SXR_Params::DropForeignModelParams(ZUN::CGrowableArray<ZUN::TString>* messages)
{
    int dropped = 0;
    // GetClassId is virtual, so a derived camera record compares the entries with its own class,
    // not with this one.
    const uint64_t own = *GetClassId();
    for (size_t i = 0; i < m_psModelParams.Count();) {
        SXR_ModelParams& entry = m_psModelParams[i];
        if (entry.m_psParams && *entry.m_psParams->GetClassId() == own) {
            ++i;
            continue;
        }
        if (messages) {
            ZUN::TString text = m_szCameraName;
            text += entry.m_psParams ? ": a model entry holds a record of another camera kind, dropped"
                                     : ": a model entry without parameters, dropped";
            messages->PushBack(text);
        }
        // The index stays put after a removal because the next entry now sits in this slot. With a
        // good, an empty and a foreign entry, slot 1 is removed twice and the answer is 2.
        MemDeleteObject(entry.m_psParams);
        m_psModelParams.RemoveAt(i);
        ++dropped;
    }
    return dropped;
}

int CXR_GameCamera::GetMode() const
{
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    return p ? p->m_eMode : MODE_NONE;
}

const CXR_Camera::SXR_Params* CXR_GameCamera::FindParams(const ZUN::CObjectId& modelId) const
{
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    // Null comes back only when the camera has no record at all; ParamsFor dereferences the result
    // and so needs one.
    if (!p) return nullptr;
    // The first match decides: if it has no record the camera's own is used, and later entries of
    // the same model are not looked at.
    for (const SXR_ModelParams& entry : p->m_psModelParams)
        if (entry.m_piModelNameHash.IsEqual(modelId))
            return entry.m_psParams ? entry.m_psParams : p;
    return p;
}

} // namespace cameralib
