/*
 * Steps through the set's entries one at a time and finds such a set in a camera tree. OfRace
 * starts FindIn at the race's camera manager, and Advance then moves the found set along, with
 * m_iSequence as its place.
 */
#include "game3d/graphic_component/cameras/StartCameraSet.h"

#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/AbsRace.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(StartCameraSet::SXR_Params, "StartCameraSet")
{
    c.Parent<cameralib::CXR_CameraSet::SXR_Params>().StructId(StartCameraSet::ClassId());
}

const uint64_t& StartCameraSet::ClassId()
{
    static const uint64_t id = ZUN::Hash64("StartCameraSet");
    return id;
}

const uint64_t* StartCameraSet::SXR_Params::GetClassId() const { return &ClassId(); }

bool StartCameraSet::Advance()
{
    const int next = m_iSequence + 1;
    CXR_Camera* camera = GetEntry(size_t(next));
    // The index is stored after this test, so repeated calls at the end leave it on the last
    // entry.
    if (!camera) return false;
    m_iSequence = next;
    // The entry becomes current here and the set in every set above it.
    SelectPath(camera);
    return true;
}

StartCameraSet* StartCameraSet::FindIn(cameralib::CXR_Camera* root)
{
    if (!root) return nullptr;
    if (auto* own = dynamic_cast<StartCameraSet*>(root)) return own;
    // This check is what makes the static_cast below valid.
    if (!root->IsCameraSet()) return nullptr;
    auto* set = static_cast<cameralib::CXR_CameraSet*>(root);
    // Depth first in entry order; the first match ends the search.
    for (size_t i = 0; i < set->GetEntryCount(); ++i)
        if (StartCameraSet* found = FindIn(set->GetEntry(i))) return found;
    return nullptr;
}

StartCameraSet* StartCameraSet::OfRace(const CAbsRace* race)
{
    return FindIn(race ? race->GetCameraManager() : nullptr);
}
