/*
 * Builds the entries of a camera set from paths. Attaching looks up each path and stores a pointer
 * to the found camera's record; Initialise then has the current factory create an entry from each
 * stored record. Initialise before the first attachment therefore yields no entries. The records
 * are borrowed, so they must outlive any later Initialise.
 */
#include "libs/cameralib/cameras/CameraReferenceSet.h"

#include <cstring>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

ZUN_METADATA_DEFINE(CXR_CameraReferenceSet::SXR_Reference, "CameraReference")
{
    c.Member("szCameraPath", &SXR_Reference::szCameraPath);
}

ZUN_METADATA_DEFINE(CXR_CameraReferenceSet::SXR_Params, "cameralib::CXR_CameraReferenceSetSXR_Params")
{
    c.Parent<CXR_CameraSet::SXR_Params>().StructId(CameraReferenceSetClassId());
    c.Member("m_apsReferences", &SXR_Params::m_apsReferences);
}

namespace {

char* CopyText(const char* text)
{
    // Null stays null, and a failed allocation also gives null, so a reference without text is a
    // valid state.
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemAlloc(n));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

} // namespace

CXR_CameraReferenceSet::SXR_Reference::~SXR_Reference() { MemFree(szCameraPath); }

// Each reference frees its own text, so a copy needs its own block; sharing the pointer would free
// it twice.
CXR_CameraReferenceSet::SXR_Reference::SXR_Reference(const SXR_Reference& other)
    : szCameraPath(CopyText(other.szCameraPath))
{
}

CXR_CameraReferenceSet::SXR_Reference& CXR_CameraReferenceSet::SXR_Reference::operator=(const SXR_Reference& other)
{
    if (this != &other) {
        char* copy = CopyText(other.szCameraPath);
        MemFree(szCameraPath);
        szCameraPath = copy;
    }
    return *this;
}

const uint64_t* CXR_CameraReferenceSet::SXR_Params::GetClassId() const { return &CameraReferenceSetClassId(); }

void CXR_CameraReferenceSet::AttachBehaviours(CXR_CameraMng* manager)
{
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    if (!p) return;
    const size_t count = p->m_apsReferences.Count();
    // With 40 references, 32 are used and 8 are counted as skipped.
    m_skipped = count > kMaxReferences ? count - kMaxReferences : 0;
    ReserveEntries(count);
    for (size_t i = 0; i < count && i < kMaxReferences; ++i) {
        const char* path = p->m_apsReferences[i].szCameraPath;
        // A path that is not found stores null and Initialise passes over it, so an entry's index
        // need not match its reference's.
        if (CXR_Camera* found = manager && path ? manager->FindCamera(path) : nullptr)
            m_resolved[i] = found->GetParams();
    }
    // A list shorter than the last one must not leave old records in the tail.
    for (size_t i = count; i < kMaxReferences; ++i) m_resolved[i] = nullptr;
    Initialise();
    // The entries are new: they learn their owners before their behaviours attach.
    SetOwners(manager, GetParent());
    CXR_CameraSet::AttachBehaviours(manager);
}

void CXR_CameraReferenceSet::Initialise()
{
    CXR_CameraSet::Initialise();
    // Clearing first keeps repeated calls from piling up duplicate entries.
    ClearEntries();
    const auto* p = static_cast<const SXR_Params*>(GetParams());
    if (!p) return;
    ReserveEntries(p->m_apsReferences.Count());
    CXR_CameraFactory* factory = CXR_CameraFactory::GetCurrent();
    for (size_t i = 0; i < p->m_apsReferences.Count() && i < kMaxReferences; ++i)
        if (m_resolved[i] && factory)
            if (CXR_Camera* camera = factory->Create(m_resolved[i])) AddEntry(camera);
}

void CXR_CameraReferenceSet::Update(CameraContext& context)
{
    CXR_CameraSet::Update(context);
    const CXR_Camera* current = GetCurrentEntry();
    // Checked after the base update, so the entry is the one current after this frame's update.
    // The flag is only raised here, not lowered.
    if (current && current->GetMode() != MODE_TV) context.suppressReplayZoom = true;
}

} // namespace cameralib
