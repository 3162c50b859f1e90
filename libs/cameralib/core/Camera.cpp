/*
 * Holds a camera's parameter record and runs the camera built from it. Initialise turns the
 * behaviour records into behaviours; AttachBehaviours and BindVirtualCameras must follow, since
 * new behaviours know neither their camera nor their after effects. Update then puts clip planes,
 * visibility, after effects and target provider into the context, and ApplyBehaviours lets the
 * enabled behaviours change it further. The record owns its child records, while the camera owns
 * the objects made from them.
 */
#include "libs/cameralib/core/Camera.h"

#include <cstdio>
#include <cstring>

#include "libs/cameralib/core/BehaviourFactory.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/cameralib/targets/TargetProviderFactory.h"
#include "libs/collisionlib/AbstractCurveFollower.h"
#include "libs/genericlib/Memory.h"

namespace cameralib {

namespace {

int g_unnamedCameras = 0;

const ZUN::CObjectId& GenericDescriptionId()
{
    // Built on first use, so a record constructed during static initialisation still gets a
    // finished id.
    static const ZUN::CObjectId id("CAMERA_GENERIC");
    return id;
}

} // namespace

// --- Parameter record ---

// The member names are the keys of the camera files; "m_uiClassId" names the record's kind.
ZUN_METADATA_DEFINE(CXR_Camera::SXR_Params, "Camera")
{
    c.StructIdProperty("m_uiClassId").StructId(CameraClassId());
    c.Getter("m_uiClassId", &SXR_Params::GetClassIdValue);
    c.Member("m_szCameraName", &SXR_Params::m_szCameraName).Identifier();
    c.Member("m_fNearPlane", &SXR_Params::m_fNearPlane);
    c.Member("m_fFarPlane", &SXR_Params::m_fFarPlane);
    c.Member("m_szAfxVirtualCameraName", &SXR_Params::m_szAfxVirtualCameraName);
    c.Member("m_szSmoothingCategory", &SXR_Params::m_szSmoothingCategory);
    c.Member("m_szNoSmoothingCategory", &SXR_Params::m_szNoSmoothingCategory);
    c.Member("m_bCanHaveSmoothTargetSwitch", &SXR_Params::m_bCanHaveSmoothTargetSwitch);
    c.Member("m_szDescription", &SXR_Params::m_szDescription);
    c.Member("m_iTargetPartIndex", &SXR_Params::m_iTargetPartIndex);
    c.Member("m_bShowUserInterface", &SXR_Params::m_bShowUserInterface);
    c.Member("m_poTargetProvider", &SXR_Params::m_poTargetProvider);
    c.Member("m_oBehaviours", &SXR_Params::m_oBehaviours);
    c.Member("m_GfxTag", &SXR_Params::m_GfxTag);
}

CXR_Camera::SXR_Params::SXR_Params() : m_szDescription(GenericDescriptionId()) { SetUnnamed(); }

CXR_Camera::SXR_Params::~SXR_Params()
{
    // Added behaviour records belong to this record from then on. Any behaviour made from them
    // must be gone by now, as it keeps a pointer to its record.
    for (CXR_Behaviour::SXR_Params* record : m_oBehaviours) MemDeleteObject(record);
    m_oBehaviours.Destroy();
    MemDeleteObject(m_poTargetProvider);
}

const uint64_t* CXR_Camera::SXR_Params::GetClassId() const { return &CameraClassId(); }

void CXR_Camera::SXR_Params::SetName(const char* name)
{
    if (!name) name = "";
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand;
    // longer names are cut to kNameSize - 1 characters.
    std::strncpy(m_szCameraName, name, kNameSize - 1);
    m_szCameraName[kNameSize - 1] = '\0';
}

void CXR_Camera::SXR_Params::SetUnnamed()
{
    char name[kNameSize];
    std::snprintf(name, sizeof name, "Unnamed Camera %d", ++g_unnamedCameras);
    SetName(name);
}

bool CXR_Camera::SXR_Params::AddBehaviour(CXR_Behaviour::SXR_Params* record)
{
    return m_oBehaviours.PushBack(record) != nullptr;
}

void CXR_Camera::SXR_Params::AddMissingBehaviours(CXR_Behaviour::SXR_Params* const* records, int count)
{
    // IndexOf returns the count when a record is not in the list. A list of A and B given B, null
    // and C gains only C; a record listed twice would be freed twice by the destructor.
    for (int i = 0; records && i < count; ++i)
        if (records[i] && m_oBehaviours.IndexOf(records[i]) == m_oBehaviours.Count())
            m_oBehaviours.PushBack(records[i]);
}

// --- Camera ---

CXR_Camera::~CXR_Camera()
{
    DeleteBehaviours();
    m_behaviours.Destroy();
    MemDeleteObject(m_pTargetProvider);
    for (RenderLib::CXR_AfterEffectsConfig* block : m_ownAfx) MemDeleteObject(block);
    m_ownAfx.Destroy();
}

void CXR_Camera::DeleteBehaviours()
{
    for (CXR_Behaviour* behaviour : m_behaviours) MemDeleteObject(behaviour);
    m_behaviours.Clear();
}

void CXR_Camera::Update(CameraContext& context)
{
    if (m_pParams) {
        // A plane of 0 or less in the record means that the context's current value stays.
        if (m_pParams->m_fNearPlane > 0.0f) context.nearPlane = m_pParams->m_fNearPlane;
        if (m_pParams->m_fFarPlane > 0.0f) context.farPlane = m_pParams->m_fFarPlane;
    }
    context.targetState.vehicleVisible = 1;
    context.targetState.interiorVisible = false;
    if (!IsCameraSet()) {
        if (m_pBoundAfx) {
            // The block is copied, so behaviours can alter the frame's settings without touching
            // the bound original.
            context.afx = *m_pBoundAfx;
            context.cameraAfxList = &m_ownAfx;
        } else {
            // Without a block of its own the frame keeps the last one's, corrections and all:
            // the tone starts again from the look-up's own, or the behaviours that move it
            // (the gamma option, the track's grading) would move it further every frame.
            context.afx.m_Bloom.m_CLUT.ResetTone();
        }
        ApplyTimeline(context);
    }
    if (m_pTargetProvider) context.targetProvider = m_pTargetProvider;
}

// The colour grading follows the track under the followed target; a target that follows no
// spline leaves the grading as the bound block set it.
void CXR_Camera::ApplyTimeline(CameraContext& context) const
{
    // Needs both a timeline found by BindVirtualCameras and a target to take the distance from.
    if (!m_pBoundTimeline || !context.target) return;
    const curvelib::AbstractCurveFollower<ZUN::GVector3>* follower = context.target->GetSplineFollower();
    if (!follower) return;
    // A block kept from frame to frame: its texts keep their storage, so no frame allocates.
    RenderLib::CXR_AfterEffectsConfig& sample = m_timelineScratch;
    // The sample starts from the current grading, so whatever the timeline does not set keeps its
    // value. Only the look-up part is copied back; other values left in the scratch block do not
    // reach the context.
    sample.m_Bloom.m_CLUT = context.afx.m_Bloom.m_CLUT;
    if (m_pBoundTimeline->EvaluateTimeline(follower->m_fDistance, sample)) context.afx.m_Bloom.m_CLUT = sample.m_Bloom.m_CLUT;
}

void CXR_Camera::Activate(CameraContext& context)
{
    for (CXR_Behaviour* behaviour : m_behaviours)
        if (behaviour->IsEnabled()) behaviour->OnActivate(context);
}

void CXR_Camera::Deactivate(CameraContext& context)
{
    for (CXR_Behaviour* behaviour : m_behaviours)
        if (behaviour->IsEnabled()) behaviour->OnDeactivate(context);
}

void CXR_Camera::ApplyBehaviours(CameraContext& context)
{
    // List order matters: each behaviour works on the context as the ones before it left it.
    for (CXR_Behaviour* behaviour : m_behaviours)
        if (behaviour->IsEnabled()) behaviour->Apply(context);
}

void CXR_Camera::AttachBehaviours(CXR_CameraMng* manager)
{
    for (CXR_Behaviour* behaviour : m_behaviours) behaviour->Attach(manager, this);
}

void CXR_Camera::BindVirtualCameras(VirtualCameraLibrary& library)
{
    const char* name = nullptr;
    // The nearest camera up the parent chain that names a virtual camera decides, starting with
    // this one.
    for (const CXR_Camera* c = this; c && !name; c = c->m_pParent)
        if (c->m_pParams && c->m_pParams->m_szAfxVirtualCameraName[0]) name = c->m_pParams->m_szAfxVirtualCameraName;
    if (name) {
        const char* w = library.GetWeatherName();
        char composed[1024];
        // Names are tried from the most specific to the plainest. With weather "Rain_", name
        // "Chase" and suffix "_Night" these are "Rain_Chase_Night", "Rain_Chase", then
        // FindForCamera with "Rain_Chase", and at last "Chase".
        std::snprintf(composed, sizeof composed, "%s%s%s", w, name, library.GetNameSuffix());
        VirtualCamera* hit = library.Find(composed);
        if (!hit) {
            std::snprintf(composed, sizeof composed, "%s%s", w, name);
            hit = library.Find(composed);
            if (!hit) hit = library.FindForCamera(composed, m_ownAfx);
        }
        if (!hit) hit = library.Find(name);
        // Without a hit the earlier binding stays in place.
        if (hit) {
            // Points into the virtual camera found, which therefore has to live as long as this
            // binding.
            m_pBoundAfx = &hit->afx;
            // Cleared first, so that a new virtual camera without a timeline does not keep the old
            // one; the nearest ancestor with a timeline then supplies it.
            m_pBoundTimeline = nullptr;
            for (const VirtualCamera* v = hit; v; v = v->parent)
                if (v->timeline) {
                    m_pBoundTimeline = v;
                    break;
                }
        }
    }
    for (CXR_Behaviour* behaviour : m_behaviours) behaviour->BindVirtualCameras(library);
}

void CXR_Camera::Initialise()
{
    // Old behaviours point to their records, so they go before the loop below can free any of
    // those.
    DeleteBehaviours();
    if (!m_pParams) return;
    // The camera trims records no factory knows from its own parameter tree.
    auto& records = const_cast<SXR_Params*>(m_pParams)->m_oBehaviours;
    // The index moves on only after a success, because RemoveAt brings the next record to the same
    // place. With A, X, B and X unknown, A is made at 0, X is removed at 1, and B is then made at
    // 1.
    for (size_t i = 0; i < records.Count();) {
        // With no current factory every record counts as unknown and is dropped.
        CXR_BehaviourFactory* factory = CXR_BehaviourFactory::GetCurrent();
        CXR_Behaviour* behaviour = factory ? factory->Create(records[i]) : nullptr;
        if (behaviour && m_behaviours.PushBack(behaviour)) {
            // Runs once the behaviour has its record and its place in the list, but before it is
            // attached to the camera.
            behaviour->PostInit();
            ++i;
            continue;
        }
        MemDeleteObject(behaviour);
        // The dropped record belongs to the tree, which no longer lists it: free it here.
        CXR_Behaviour::SXR_Params* dropped = records[i];
        records.RemoveAt(i);
        MemDeleteObject(dropped);
    }
    MemDeleteObject(m_pTargetProvider);
    // Cleared so that a record without a target provider leaves no dangling pointer for Update or
    // the destructor.
    m_pTargetProvider = nullptr;
    if (m_pParams->m_poTargetProvider)
        m_pTargetProvider = CXR_TargetProviderFactory::Get().Create(m_pParams->m_poTargetProvider);
}

} // namespace cameralib
