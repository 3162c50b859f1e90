/*
 * UpdateFrame carries one CameraContext through the frame: the input and the last engine view fill
 * it, the target and the camera tree change it, and the result goes to the engine camera, the
 * render world and the listeners. Later steps read what earlier ones left there, so their order
 * matters. CanBlend decides for a switching set between a blended move and a hard cut. Eye
 * velocity is smoothed across frames with a factor cached per step length.
 */
#include "libs/cameralib/core/CameraMng.h"

#include <cmath>
#include <vector>

#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/targets/SplineParameterSpecializer.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/Camera.h"

namespace cameralib {

namespace {

constexpr float kRadToDeg = 57.2957763671875f;
// Half-life of the smoothed eye velocity, seconds.
constexpr float kEyeVelocityHalfLife = 0.1f;

// Share of the gap to a new sample closed in one step, independent of the frame rate: a step of
// 0.1 s gives 0.5, 0.05 s about 0.29, and 0 gives 0, which leaves the velocity as it was.
float VelocityFactor(float step) { return 1.0f - std::pow(0.5f, step / kEyeVelocityHalfLife); }

// The smoothing category of the camera or of its nearest ancestor that names one.
const CXR_Camera::SXR_Params* CategoryRecord(const CXR_Camera* camera)
{
    // Keeps the last record passed on the way up, so a tree that names no category yields its
    // topmost record with an empty one, and null only when no camera has parameters. Callers
    // therefore test for both.
    const CXR_Camera::SXR_Params* last = nullptr;
    for (const CXR_Camera* c = camera; c; c = c->GetParent()) {
        if (!c->GetParams()) continue;
        last = c->GetParams();
        if (!last->m_szSmoothingCategory.IsEmpty()) return last;
    }
    return last;
}

} // namespace

CameraFrameInput::CameraFrameInput(ZUN::CCamera* viewCamera, RenderLib::Base3dWorld* view, float step)
    : CameraFrameInput(viewCamera, view, step, step, false)
{
}

CameraFrameInput::CameraFrameInput(ZUN::CCamera* viewCamera, RenderLib::Base3dWorld* view, float realStep,
                                   float gameStep, bool reversed)
    : camera(viewCamera), realTimeStep(realStep), gameTimeStep(gameStep), gameTimeReversed(reversed), world(view)
{
}

const uint64_t* CXR_CameraMng::SXR_Params::GetClassId() const { return &CameraMngClassId(); }

ZUN_METADATA_DEFINE(CXR_CameraMng::SXR_Params, "cameralib_CameraMng")
{
    c.Parent<CXR_CameraSet::SXR_Params>().StructId(CameraMngClassId());
}

// The factor is computed for the 1/3 s that m_eyeVelocityStep starts with; the two must agree,
// because SampleEyeVelocity recomputes the factor only when the step changes.
CXR_CameraMng::CXR_CameraMng(CXR_BaseTargetList* targets)
    : m_context(this), m_eyeVelocityFactor(VelocityFactor(1.0f / 3.0f)), m_pTargetList(targets)
{
    if (!m_pTargetList) {
        m_pTargetList = MemNew<CXR_DefaultTargetList>();
        if (m_pTargetList) m_pTargetList->GetTarget(0)->SetSource(this);
    }
}

CXR_CameraMng::~CXR_CameraMng()
{
    // The entries are cleared here although the base destructor clears them too, because m_context
    // and m_library are already destroyed by the time that one runs.
    MemDeleteObject(m_pTargetList);
    MemDeleteObject(m_pSplineSpecializer);
    m_listeners.Destroy();
    // The tree goes before the context its cameras were built for.
    ClearEntries();
}

void CXR_CameraMng::Update(CameraContext& context)
{
    if (GetParams()) CXR_CameraSet::Update(context);
}

void CXR_CameraMng::Initialise()
{
    CXR_CameraSet::Initialise();
    SetOwners(this, this);
}

void CXR_CameraMng::SetSplineParameterSpecializer(SplineParameterSpecializer* specializer)
{
    // Takes ownership and deletes the previous specializer, unless the same pointer is set again
    // and is still needed.
    if (specializer != m_pSplineSpecializer) MemDeleteObject(m_pSplineSpecializer);
    m_pSplineSpecializer = specializer;
}

void CXR_CameraMng::NotifyCameraChange(CXR_Camera* from, CXR_Camera* to)
{
    const CameraChange change{from, to};
    m_listeners.NotifyAll(&Listener::OnCameraChanged, change);
}

void CXR_CameraMng::NotifyTargetChanged(const TargetChange& change)
{
    m_listeners.NotifyAll(&Listener::OnTargetChanged, change);
}

// Compares the smoothing categories of both cameras, own or inherited. A missing category on
// either side refuses, and so does a shared non-empty no-smoothing category, which outranks even
// the always id. Always on one side then beats never on the other; what remains blends only when
// the categories are equal.
bool CXR_CameraMng::CanBlend(CXR_Camera* from, CXR_Camera* to, TransitionParams&)
{
    const CXR_Camera::SXR_Params* a = CategoryRecord(from);
    if (!a || a->m_szSmoothingCategory.IsEmpty()) return false;
    const CXR_Camera::SXR_Params* b = CategoryRecord(to);
    if (!b || b->m_szSmoothingCategory.IsEmpty()) return false;
    if (!a->m_szNoSmoothingCategory.IsEmpty() && a->m_szNoSmoothingCategory.IsEqual(b->m_szNoSmoothingCategory))
        return false;
    const ZUN::CObjectId& ca = a->m_szSmoothingCategory;
    const ZUN::CObjectId& cb = b->m_szSmoothingCategory;
    if (ca.IsEqual(SmoothAlwaysId()) || cb.IsEqual(SmoothAlwaysId())) return true;
    if (ca.IsEqual(SmoothNeverId()) || cb.IsEqual(SmoothNeverId())) return false;
    return ca.IsEqual(cb);
}

void CXR_CameraMng::SampleEyeVelocity(const ZUN::GVector3& sample, float step)
{
    // After a reset the first sample is taken whole, so the speed from before a cut does not bleed
    // into the new view.
    if (m_bEyeVelocityReset) {
        m_bEyeVelocityReset = false;
        m_eyeVelocity = sample;
        return;
    }
    if (step != m_eyeVelocityStep) {
        m_eyeVelocityStep = step;
        m_eyeVelocityFactor = VelocityFactor(step);
    }
    m_eyeVelocity += (sample - m_eyeVelocity) * m_eyeVelocityFactor;
}

// Where the followed car is on the screen, in pixels, as the view of the last frame shows
// it; a car behind that view leaves the last answer.
void CXR_CameraMng::ProjectTarget(const ZUN::CCamera& camera, CameraContext& c)
{
    ZUN::GMatrix viewProjection;
    // Points are row vectors here, with the position in matrix row 3, so view comes before
    // projection in the product.
    ZUN::GMatrix::Multiply(viewProjection, camera.GetViewMatrix(), camera.GetProjectionMatrix());
    const ZUN::GMatrix& m = viewProjection;
    const float p[4] = {c.targetState.matrix.m[3][0], c.targetState.matrix.m[3][1], c.targetState.matrix.m[3][2], 1.0f};
    float clip[4];
    for (int k = 0; k < 4; ++k) clip[k] = p[0] * m.m[0][k] + p[1] * m.m[1][k] + p[2] * m.m[2][k] + p[3] * m.m[3][k];
    if (!(clip[3] > 1e-6f)) return;
    const float x = clip[0] / clip[3], y = clip[1] / clip[3];
    // Maps -1..1 to pixels with y flipped, as screen rows count downwards: in a 1920 by 1080
    // viewport x = 0.5, y = 0.5 lands at (1440, 270).
    c.targetState.screenPosition = {(x + 1.0f) * 0.5f * c.viewportWidth, (1.0f - y) * 0.5f * c.viewportHeight};
}

void CXR_CameraMng::ApplyToEngineCamera(ZUN::CCamera& camera) const
{
    const CameraContext& c = m_context;
    if (c.attachedToParent) {
        camera.SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    } else {
        ZUN::GMatrix m = camera.GetLocalMatrix();
        m.SetLookAt(c.position, c.interest, c.up);
        camera.SetLocalMatrix(m);
    }
    camera.SetProjection(c.verticalFov, c.aspectRatio, c.nearPlane, c.farPlane);
    if (camera.GetParent() != c.parentObject) {
        if (camera.GetParent()) camera.GetParent()->RemoveChild(&camera);
        if (c.parentObject) c.parentObject->AddChild(&camera);
    }
}

void CXR_CameraMng::CollectCameraResources()
{
    // The current camera and every set above it apply their behaviours to the view.
    for (CXR_Camera* camera = GetActiveLeafCamera(); camera; camera = camera->GetParent()) {
        for (size_t i = 0; i < camera->GetBehaviourCount(); ++i)
            if (CXR_Behaviour* behaviour = camera->GetBehaviour(i)) behaviour->CollectResources(m_context);
        if (camera == this) break;
    }
}

void CXR_CameraMng::RegisterCameraTextures(RenderLib::Base3dWorld& world)
{
    const ZUN::CGrowableArray<uint64_t>& hooked = m_context.GetTextureIds();
    const ZUN::CGrowableArray<ZUN::CObjectId>& flow = m_library.GetCollected();
    const size_t textures = world.GetTextureManager().GetSize();
    const size_t names = hooked.Count() + flow.Count();
    // Builds the list again only when the world, its texture count or the summed number of names
    // differs from the last call; a steady frame leaves here.
    if (&world == m_pTextureWorld && textures == m_texturesSeen && names == m_textureNamesSeen) return;
    m_pTextureWorld = &world;
    m_texturesSeen = textures;
    m_textureNamesSeen = names;
    std::vector<uint64_t> ids(hooked.begin(), hooked.end());
    for (const ZUN::CObjectId& id : flow) ids.push_back(id.Get64());
    world.RegisterTextures(ids.data(), ids.size());
}

bool CXR_CameraMng::StartAfterEffectFlow(const char* file)
{
    // No name counts as success. The next two calls run even after a failed read, and ComputeAll
    // precedes the binding so that cameras bind to resolved entries.
    const bool read = !file || !*file || m_library.LoadFile(file, "");
    m_library.ComputeAll();
    BindVirtualCameras(m_library);
    return read;
}

void CXR_CameraMng::UpdateFrame(const CameraFrameInput& in)
{
    if (!in.camera) return;
    CameraContext& c = m_context;
    c.inputIdleTime += in.realTimeStep;
    c.BeginFrame();
    const ZUN::SViewport& viewport = in.camera->GetViewport();
    c.viewportWidth = float(viewport.Width);
    c.viewportHeight = float(viewport.Height);
    ProjectTarget(*in.camera, c);
    c.gameTimeStep = in.gameTimeStep;
    c.realTimeStep = in.realTimeStep;
    c.gameTimeReversed = in.gameTimeReversed;
    c.inputManager = in.inputManager;
    if (in.nearOverride > 0.0f) c.nearPlane = in.nearOverride;
    if (in.farOverride > 0.0f) c.farPlane = in.farOverride;
    c.aspectRatio = in.aspectRatio;
    // Frozen frames still run in full, with zero steps; the smoothing factor is then 0, so the eye
    // velocity holds its value unless a reset is pending.
    if (IsFrozen()) c.gameTimeStep = c.realTimeStep = 0.0f;
    // Kept from before the target and cameras run and put back after PostUpdate, so their changes
    // to the flag last only for this frame.
    const bool lookBack = c.lookBack;
    if (c.target) c.target->PreUpdate(c);
    if (!m_bStarted) {
        m_bStarted = true;
        Activate(c);
    }
    // Taken after the first activation, so the velocity sample and the turn test measure only the
    // movement made by the updates below.
    const ZUN::GVector3 eye = c.position;
    const ZUN::GVector3 look = c.interest - c.position;

    if (CXR_TargetProvider* provider = GetTargetProvider()) provider->Update(c);
    Update(c);
    ApplyBehaviours(c);
    // The shakes' offsets of the look-at and eye sides.
    c.interest += c.targetVibrationOffset;
    c.position += c.cameraVibrationOffset;
    // A switch the context started (a target change) has no set to step it.
    if (c.transition.owner == &c) c.transition.StepTransition(c);

    ZUN::GVector3 sample{0, 0, 0};
    if (c.gameTimeStep > 1e-7f) sample = (c.position - eye) * (1.0f / c.gameTimeStep);
    SampleEyeVelocity(sample, c.realTimeStep);
    // A negative dot product means the view direction turned by more than 90 degrees within the
    // frame, which counts as a cut.
    if (!c.attachedToParent && (c.interest - c.position).Dot(look) < 0.0f) c.MarkCut();
    if (c.target) c.target->PostUpdate(c);
    c.lookBack = lookBack;
    if (lookBack != m_bLastLookBack) {
        c.MarkCut();
        m_bLastLookBack = lookBack;
    }

    ApplyToEngineCamera(*in.camera);
    CollectCameraResources();
    if (in.world) RegisterCameraTextures(*in.world);
    if (in.world) in.world->SetDetailFactor(c.detailScale);

    if (in.world) {
        RenderLib::Base3dWorld::ListenerState listener;
        if (c.target)
            c.target->GetGroundPoint(listener.point);
        else
            listener.point = {c.targetState.matrix.m[3][0], c.targetState.matrix.m[3][1], c.targetState.matrix.m[3][2]};
        listener.lookAt = c.interest;
        listener.direction = c.targetState.groundNormal;
        listener.velocity = c.targetState.velocity;
        listener.timeStep = in.gameTimeStep;
        in.world->UpdateListener(listener);
    }
    const bool cut = c.cut;
    // Cleared before the listeners are told, so a cut raised inside OnCut is not wiped here.
    // ResetEyeVelocity only sets a flag, which the next frame's sample uses up.
    c.cut = false;
    if (cut) {
        if (in.world) in.world->ResetTemporalEffects();
        ResetEyeVelocity(c);
        m_listeners.NotifyAll(&Listener::OnCut, static_cast<const void*>(nullptr));
    }
    if (in.world) {
        // The override is in degrees: a positive lodFovDeg wins, otherwise the radian field of
        // view is converted, for example 0.7854 to about 45.
        in.world->SetFovOverride(c.lodFovDeg > 0.0f ? c.lodFovDeg : c.verticalFov * kRadToDeg);
        // A fixed trackside view that ignores the vehicle takes no motion from it.
        const CXR_Camera* leaf = GetActiveLeafCamera();
        if (IsOldTvCamera(leaf)) {
            const auto* tv = static_cast<const CXR_OldTvCamera::SXR_Params*>(leaf->GetParams());
            if (tv->m_bIgnoreTarget && tv->m_szVcrTrackName.empty()) c.afx.m_MotionBlur.m_bTargetModeSpeed = false;
        }
        in.world->SetPendingAfterEffects(&c.afx, nullptr);
        in.world->SetPendingCameraAfterEffects(c.cameraAfxList);
    }
    if (c.frameFlags != m_lastFrameFlags) {
        const FlagsChange change{m_lastFrameFlags, c.frameFlags};
        m_lastFrameFlags = c.frameFlags;
        m_listeners.NotifyAll(&Listener::OnFrameFlagsChanged, change);
    }
}

} // namespace cameralib
