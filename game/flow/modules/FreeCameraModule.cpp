#include "game/flow/modules/FreeCameraModule.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game3d/graphic_component/cameras/PhotoModeExtraEffectBehaviour.h"

#include "libs/cameralib/behaviours/AfxCorrectionBehaviour.h"
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/NoFlagRenderSection.h"
#include "libs/renderlib/sections/VignettingRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"

namespace {

constexpr const char* kPhotoSetName = "PhotoModeSet";
constexpr const char* kPhotoCamerasName = "PhotoModeCameras";
constexpr const char* kStillCameraName = "NoMovement";
constexpr const char* kVignetting = "SETAFX_Vignetting";
constexpr const char* kClut = "SETAFX_Clut";

uint64_t ClassOf(const cameralib::CXR_Behaviour& behaviour)
{
    return behaviour.GetParams() ? *behaviour.GetParams()->GetClassId() : 0;
}

// The camera's first behaviour of the class, or null.
cameralib::CXR_Behaviour* FindBehaviour(const cameralib::CXR_Camera& camera, uint64_t classId)
{
    for (size_t i = 0; i < camera.GetBehaviourCount(); ++i)
        if (cameralib::CXR_Behaviour* b = camera.GetBehaviour(i); b && ClassOf(*b) == classId) return b;
    return nullptr;
}

cameralib::CXR_CameraSet* AsSet(cameralib::CXR_Camera* camera)
{
    return camera && camera->IsCameraSet() ? static_cast<cameralib::CXR_CameraSet*>(camera) : nullptr;
}

// The first set of that name in the tree under `set`, depth first (the race's manager holds
// the camera files' roots, the photo set sits in one of them).
cameralib::CXR_CameraSet* FindSetBelow(cameralib::CXR_CameraSet& set, const ZUN::CObjectId& name, int depth)
{
    if (depth > 16) return nullptr;
    for (size_t i = 0; i < set.GetEntryCount(); ++i) {
        cameralib::CXR_CameraSet* entry = AsSet(set.GetEntry(i));
        if (!entry) continue;
        if (entry->GetNameId().IsEqual(name)) return entry;
        if (cameralib::CXR_CameraSet* found = FindSetBelow(*entry, name, depth + 1)) return found;
    }
    return nullptr;
}

} // namespace

void FreeCameraModule::SetCameraManager(cameralib::CXR_CameraMng* manager)
{
    m_pManager = manager;
    m_pPhotoSet = nullptr;
    m_pPhotoCameras = nullptr;
    m_pNoMovement = nullptr;
    m_pPhotoEffect = nullptr;
    m_iPhotoMode = 0;
    m_iRaised = 0;
    if (!manager) return;
    m_pPhotoSet = FindSetBelow(*manager, ZUN::CObjectId(kPhotoSetName), 0);
    if (!m_pPhotoSet) return;
    m_pPhotoCameras = AsSet(m_pPhotoSet->FindCamera(kPhotoCamerasName));
    m_pNoMovement = m_pPhotoSet->FindCamera(kStillCameraName);
    m_pPhotoEffect = static_cast<PhotoModeExtraEffectBehaviour*>(
        FindBehaviour(*m_pPhotoSet, PhotoModeExtraEffectBehaviour::ClassId()));
    if (!m_pPhotoCameras) return;
    // Each moving camera's mover and collision follow its rotation's switch from the start.
    for (size_t i = 0; i < m_pPhotoCameras->GetEntryCount(); ++i) {
        cameralib::CXR_Camera* camera = m_pPhotoCameras->GetEntry(i);
        cameralib::CXR_Behaviour* rotation = camera ? FindBehaviour(*camera, cameralib::BehavRotationClassId()) : nullptr;
        if (rotation) SetCameraFree(*camera, rotation->IsEnabled());
    }
}

cameralib::CXR_BaseTarget* FreeCameraModule::GetCameraInfo(CameraInfo& out) const
{
    out = CameraInfo{};
    if (!m_pManager) return nullptr;
    const cameralib::CameraContext& context = m_pManager->GetContext();
    out.fovDegrees = context.verticalFov * kDegreesPerRadian;
    out.aspect = context.aspectRatio;
    return context.target;
}

void FreeCameraModule::NextCamera()
{
    if (m_pPhotoCameras) m_pPhotoCameras->SelectNextCamera();
}

void FreeCameraModule::PreviousCamera()
{
    if (m_pPhotoCameras) m_pPhotoCameras->SelectPreviousCamera();
}

int32_t FreeCameraModule::SetPhotoMode(int32_t mode)
{
    if (!m_pPhotoSet) return -1;
    if ((mode != 0) != (m_iPhotoMode != 0)) {
        // The race cameras come back as they were when the photo set leaves: every set on
        // the way from the photo set to the manager that showed another of its entries
        // shows the way to the photo set, and goes back to what it showed.
        if (mode != 0) {
            m_iRaised = 0;
            for (cameralib::CXR_Camera* child = m_pPhotoSet; child->GetParent() && m_iRaised < kMaxRaised;
                 child = child->GetParent()) {
                cameralib::CXR_CameraSet* holder = child->GetParent();
                if (child != m_pPhotoSet && holder->GetEntry(size_t(unsigned(holder->GetRequestedIndex()))) == child)
                    continue;
                holder->SelectCameraWithHistory(child);
                m_apRaised[m_iRaised++] = holder;
            }
        } else {
            while (m_iRaised > 0) m_apRaised[--m_iRaised]->SelectPreviousFromHistory(nullptr);
        }
    }
    // Leaving, the world's after-effects go back to the race's, which are not the cameras'.
    if (mode == 0 && m_iPhotoMode != 0 && m_pWorld) HandAfterEffects(&m_raceAfx);
    m_iPhotoMode = mode != 0 ? 1 : 0;
    if (mode == 1 && m_pPhotoCameras) return m_pPhotoSet->SelectCamera(m_pPhotoCameras);
    if (mode == 2 && m_pNoMovement) return m_pPhotoSet->SelectCamera(m_pNoMovement);
    return m_pPhotoSet->GetRequestedIndex();
}

cameralib::CXR_Camera* FreeCameraModule::CurrentPhotoCamera() const
{
    return m_pPhotoCameras ? m_pPhotoCameras->GetCurrentEntry() : nullptr;
}

bool FreeCameraModule::IsFixedCockpitCamera() const
{
    const cameralib::CXR_Camera* camera = CurrentPhotoCamera();
    return camera && camera->GetParams() && *camera->GetParams()->GetClassId() == cameralib::PhysicCockpitCameraClassId();
}

bool FreeCameraModule::IsCameraFree() const
{
    if (IsFixedCockpitCamera()) return false;
    const cameralib::CXR_Camera* camera = CurrentPhotoCamera();
    const cameralib::CXR_Behaviour* rotation = camera ? FindBehaviour(*camera, cameralib::BehavRotationClassId()) : nullptr;
    return rotation && rotation->IsEnabled();
}

void FreeCameraModule::SetCameraFree(bool on)
{
    if (IsFixedCockpitCamera()) return;
    if (cameralib::CXR_Camera* camera = CurrentPhotoCamera()) SetCameraFree(*camera, on);
}

void FreeCameraModule::SetCameraFree(cameralib::CXR_Camera& camera, bool on)
{
    // A free camera turns where the pad points it; a bound one moves and keeps clear of walls.
    if (cameralib::CXR_Behaviour* rotation = FindBehaviour(camera, cameralib::BehavRotationClassId()))
        rotation->SetEnabled(on);
    if (cameralib::CXR_Behaviour* mover = FindBehaviour(camera, cameralib::BehavMoverClassId())) mover->SetEnabled(!on);
    if (cameralib::CXR_Behaviour* collision = FindBehaviour(camera, cameralib::BehavPhotoModeCollisionClassId()))
        collision->SetEnabled(!on);
}

void FreeCameraModule::UpdateCamera()
{
    // The race's camera frame steps the photo camera (and its turning, zooming behaviours)
    // with the rest of the tree, paused or not: stepping it again here would put it back to
    // where it stands before the player's turn.
    // While photo mode is open the photo camera's after-effects (its grade) are the world's.
    if (m_pManager && m_pWorld && IsPhotoModeOn()) {
        m_pManager->RegisterCameraTextures(*m_pWorld);
        HandAfterEffects(&m_pManager->GetContext().afx);
    }
    if (!CurrentPhotoCamera() || !m_pManager) return;
    const cameralib::CameraContext& context = m_pManager->GetContext();
    ZUN::GVector3 up = context.up;
    if (up.LengthSq() > 0.0f) m_vUp = up.Normalize();
    ZUN::GVector3 direction;
    context.interest.Subtract(direction, context.position);
    if (direction.LengthSq() > 0.0f) m_vDirection = direction.Normalize();
}

void FreeCameraModule::ResetAfterEffects()
{
    if (!m_pPhotoSet) return;
    for (size_t i = 0; i < m_pPhotoSet->GetBehaviourCount(); ++i) {
        cameralib::CXR_Behaviour* b = m_pPhotoSet->GetBehaviour(i);
        if (b && ClassOf(*b) == cameralib::AfxCorrectionBehaviourClassId())
            static_cast<cameralib::CXR_AfxCorrectionBehaviour*>(b)->ForceMultiplier(0.0f);
    }
}

bool FreeCameraModule::SetAfterEffect(const char* name, float value)
{
    if (!m_pPhotoSet) return false;
    const ZUN::CObjectId wanted(name ? name : "");
    for (size_t i = 0; i < m_pPhotoSet->GetBehaviourCount(); ++i) {
        cameralib::CXR_Behaviour* b = m_pPhotoSet->GetBehaviour(i);
        if (!b || ClassOf(*b) != cameralib::AfxCorrectionBehaviourClassId()) continue;
        if (!b->GetParams()->m_szName.IsEqual(wanted)) continue;
        static_cast<cameralib::CXR_AfxCorrectionBehaviour*>(b)->ForceMultiplier(value);
        return true;
    }
    return false;
}

bool FreeCameraModule::SetPhotoEffect(const char* name, float value)
{
    if (!m_pPhotoEffect || !name) return false;
    // A preset number; one the effect's lists lack leaves that part of the frame alone.
    const uint32_t preset = value > 0.0f ? uint32_t(value) : 0u;
    if (std::strcmp(name, kVignetting) == 0)
        m_pPhotoEffect->SetVignettingPreset(preset);
    else if (std::strcmp(name, kClut) == 0)
        m_pPhotoEffect->SetClutPreset(preset);
    return false;
}

float FreeCameraModule::GetPhotoEffect(const char* name) const
{
    if (!m_pPhotoEffect || !name) return 0.0f;
    if (std::strcmp(name, kVignetting) == 0) return float(m_pPhotoEffect->GetVignettingPreset());
    if (std::strcmp(name, kClut) == 0) return float(m_pPhotoEffect->GetClutPreset());
    return 0.0f;
}

bool FreeCameraModule::GetCameraPose(CameraPose& out) const
{
    out = CameraPose{};
    if (!m_pManager) return false;
    const cameralib::CameraContext& context = m_pManager->GetContext();
    out.position = context.position;
    out.height = context.position.y;
    out.zoom = context.verticalFov * kDegreesPerRadian;
    ZUN::GVector3 direction;
    context.interest.Subtract(direction, context.position);
    if (direction.LengthSq() <= 0.0f) return true;
    direction.Normalize();
    const float vertical = direction.y < -1.0f ? -1.0f : (direction.y > 1.0f ? 1.0f : direction.y);
    out.pitch = std::asin(vertical) * kDegreesPerRadian;
    out.yaw = std::atan2(direction.x, direction.z) * kDegreesPerRadian;
    // The roll: how far the camera's up turns away from the up an upright camera looking the
    // same way would have, measured about the view direction.
    const ZUN::GVector3 worldUp{0.0f, 1.0f, 0.0f};
    ZUN::GVector3 right, upright;
    worldUp.Cross(right, direction);
    if (right.LengthSq() <= 1e-12f || context.up.LengthSq() <= 0.0f) return true;
    right.Normalize();
    direction.Cross(upright, right);
    out.roll = std::atan2(-context.up.Dot(right), context.up.Dot(upright)) * kDegreesPerRadian;
    return true;
}

namespace {

// An object of no section as the photo report tells it: its category ("ZUN_Category", the
// property the world routes by), else the names of its properties, else its class.
std::string DescribeObject(const ZUN::CObject3d& object)
{
    std::string names;
    for (size_t p = 0; p < object.GetPropertyCount(); ++p) {
        const std::string& name = object.GetPropertyNameAt(p);
        if (name == "ZUN_Category") {
            const ZUN::TString value = object.GetPropertyAt(p).ToString();
            if (!value.empty()) return std::string("category ") + value.c_str();
        }
        if (!name.empty()) names += (names.empty() ? "" : "+") + name;
    }
    if (!names.empty()) return names;
    char text[32];
    std::snprintf(text, sizeof text, "class %08X", unsigned(object.GetClassId()));
    return text;
}

// What the scene's no-section entry drew, and whether it comes before the scene's mixer.
void CollectNoSection(RenderLib::CWorldScene& scene, IFreeCameraModule::FrameGrade& grade)
{
    size_t noFlagAt = SIZE_MAX, mixerAt = SIZE_MAX;
    RenderLib::NoFlagRenderSection* noFlag = nullptr;
    for (size_t i = 0; i < scene.GetEntryCount(); ++i) {
        RenderLib::CWorldRenderSection* section = scene.GetEntry(i)->section;
        if (!section) continue;
        if (auto* n = dynamic_cast<RenderLib::NoFlagRenderSection*>(section); n && !noFlag) {
            noFlag = n;
            noFlagAt = i;
        }
        if (section->GetClassId() == RenderLib::kSectionAfxMixer && mixerAt == SIZE_MAX) mixerAt = i;
    }
    if (!noFlag) return;
    const std::vector<const ZUN::CObject3d*> drawn = noFlag->GetLastDrawn();
    for (const ZUN::CObject3d* object : drawn) grade.noSectionDrawn.push_back(DescribeObject(*object));
    if (mixerAt != SIZE_MAX && noFlagAt < mixerAt) grade.noSectionBeforeMixer = true;
}

// How the scene's motion-blur section drew its last picture, and whether before the mixer.
void CollectMotionBlur(RenderLib::CWorldScene& scene, IFreeCameraModule::FrameGrade& grade)
{
    RenderLib::CXR_MotionBlur* blur = scene.GetMotionBlur();
    const ZUN::AfterFXBase* effect = blur ? blur->GetEffect() : nullptr;
    if (!effect) return;
    const ZUN::AfterFXBase::DrawnLook look = effect->GetLastDrawn();
    if (!look.motionBlurred) return;
    size_t blurAt = SIZE_MAX, mixerAt = SIZE_MAX;
    for (size_t i = 0; i < scene.GetEntryCount(); ++i) {
        const RenderLib::CWorldRenderSection* section = scene.GetEntry(i)->section;
        if (!section) continue;
        if (section->GetClassId() == RenderLib::kSectionAfxMotionBlur && blurAt == SIZE_MAX) blurAt = i;
        if (section->GetClassId() == RenderLib::kSectionAfxMixer && mixerAt == SIZE_MAX) mixerAt = i;
    }
    grade.motionBlurDrawn = true;
    grade.drawnMotionBlur = look.blurMultiplier / 10.0f;
    grade.motionBlurLongestStep = look.blurLongestStep;
    grade.motionBlurBeforeMixer = blurAt < mixerAt && mixerAt != SIZE_MAX;
}

} // namespace

IFreeCameraModule::FrameGrade FreeCameraModule::GetFrameGrade() const
{
    FrameGrade grade;
    if (m_pPhotoEffect) {
        grade.clutPreset = int32_t(m_pPhotoEffect->GetClutPreset());
        grade.vignettingPreset = int32_t(m_pPhotoEffect->GetVignettingPreset());
    }
    if (!m_pManager) return grade;
    const cameralib::CameraContext& context = m_pManager->GetContext();
    grade.clutTexture = context.afx.m_Bloom.m_CLUT.m_CLUTTexture;
    grade.vignettingOn = context.afx.m_Vignetting.VignettingActive;
    const RenderLib::CXR_MotionBlur::SXR_Params& blur = context.afx.m_MotionBlur;
    grade.motionBlur = blur.m_bActive ? blur.m_fStrength : 0.0f;
    const RenderLib::Base3dWorld* world = m_pManager->GetTextureWorld();
    if (!world) return grade;
    for (size_t i = 0; i < world->GetSceneListCount(); ++i) {
        RenderLib::CWorldScene* scene = world->GetSceneAt(i);
        if (scene && scene->GetAfxMixer()) CollectNoSection(*scene, grade);
        if (scene) CollectMotionBlur(*scene, grade);
    }
    // The world's vignetting sections say whether they drew the frame's vignette.
    for (size_t i = 0; i < world->GetSceneListCount(); ++i) {
        RenderLib::CWorldScene* scene = world->GetSceneAt(i);
        const auto* section = scene ? dynamic_cast<RenderLib::VignettingRenderSection*>(scene->GetVignettingSection())
                                    : nullptr;
        const ZUN::AfterFXBase* effect = section ? section->GetEffect() : nullptr;
        if (effect && effect->GetLastDrawn().vignette) grade.vignettingDrawn = true;
    }
    if (grade.clutTexture.empty()) return grade;
    const ZUN::ITexture* table = world->GetNamedTextures().Find(
        ZUN::CObjectId::HashOf(std::string_view(grade.clutTexture.c_str(), grade.clutTexture.size())));
    grade.clutTextureInWorld = table != nullptr;
    // The world's effect mixers say which table their last picture went through, and with
    // which tone.
    for (size_t i = 0; table && i < world->GetSceneListCount(); ++i) {
        RenderLib::CWorldScene* scene = world->GetSceneAt(i);
        RenderLib::CXR_AfxMixer* mixer = scene ? scene->GetAfxMixer() : nullptr;
        const ZUN::AfterFXBase* effect = mixer ? mixer->GetEffect() : nullptr;
        const ZUN::AfterFXBase::DrawnLook look = effect ? effect->GetLastDrawn() : ZUN::AfterFXBase::DrawnLook{};
        if (!look.graded || look.tables[0] != table->GetSerial()) continue;
        grade.clutTextureDrawn = true;
        grade.drawnExposure = look.exposure;
        grade.drawnGamma = look.gamma;
        grade.drawnContrast = look.contrast;
        grade.drawnDesaturation = look.desaturation;
    }
    return grade;
}

int32_t FreeCameraModule::GetAfxPresetCount(const char* name) const
{
    if (!m_pPhotoEffect || !name) return 0;
    if (std::strcmp(name, kVignetting) == 0) return int32_t(m_pPhotoEffect->GetVignettingPresetCount());
    if (std::strcmp(name, kClut) == 0) return int32_t(m_pPhotoEffect->GetClutPresetCount());
    return 0;
}

void FreeCameraModule::SetRenderedWorld(RenderLib::Base3dWorld* world)
{
    // A world left keeps no pointer into this module's or its cameras' after-effects.
    if (m_pWorld && m_pWorld != world && m_pHandedAfx && m_pWorld->GetPendingAfterEffects() == m_pHandedAfx)
        m_pWorld->SetPendingAfterEffects(nullptr, nullptr);
    m_pHandedAfx = nullptr;
    m_pWorld = world;
}

void FreeCameraModule::HandAfterEffects(const RenderLib::CXR_AfterEffectsConfig* config)
{
    m_pWorld->SetPendingAfterEffects(config, nullptr);
    m_pHandedAfx = config;
}

void FreeCameraModule::ResetCamera()
{
    cameralib::CXR_Camera* camera = CurrentPhotoCamera();
    if (!camera || !m_pManager) return;
    camera->Activate(m_pManager->GetContext());
}

bool FreeCameraModule::IsCentringCar() const { return !IsCameraFree(); }

void FreeCameraModule::SetCentringCar(bool on) { SetCameraFree(!on); }

void FreeCameraModule::RestoreCameras()
{
    ResetAfterEffects();
    if (!m_pPhotoEffect) return;
    m_pPhotoEffect->SetClutPreset(0);
    m_pPhotoEffect->SetVignettingPreset(0);
}
