/*
 * Draws the sky around the camera. RenderPhase measures a sphere around the sky objects when the
 * object list changed, and Render takes that radius to choose a far plane, so the measuring has to
 * come first. Render then works out the tint, places the objects under the eye and draws them. The
 * camera's depth range is changed before the draw list is asked for and put back at the end,
 * whether or not anything was drawn.
 */
#include "libs/renderlib/sections/SkyboxRenderSection.h"

#include <cmath>

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/settings/MaterialParams.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace RenderLib {

static TWorldSectionRegistrar<SkyboxRenderSection> s_skyboxKind(SkyboxRenderSection::kClassId);

namespace {

struct Sphere {
    ZUN::GVector3 centre{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
};

// The sphere through the corners of the object's local box (a point without a box).
Sphere LocalSphereOf(const ZUN::CObject3d* object)
{
    Sphere s;
    ZUN::GBox box;
    if (!object->GetLocalBoundingBox(&box)) return s;
    s.centre = {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
    const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    // Half the box's diagonal reaches the corners from the centre: a box of 6 by 8 by 0 gives 5.
    s.radius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    return s;
}

// The smallest sphere holding both.
Sphere Grow(const Sphere& a, const Sphere& b)
{
    const ZUN::GVector3 d{b.centre.x - a.centre.x, b.centre.y - a.centre.y, b.centre.z - a.centre.z};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // One sphere may already hold the other; the larger is then returned as it is, which also
    // settles coinciding centres.
    if (distance + b.radius <= a.radius) return a;
    if (distance + a.radius <= b.radius) return b;
    Sphere s;
    s.radius = (distance + a.radius + b.radius) * 0.5f;
    // The centre moves from a towards b by what the radius grew: radii 1 and 2 with centres 5
    // apart give radius 4 and t 0.6, so the new centre lies 3 from a.
    const float t = distance > 0.0f ? (s.radius - a.radius) / distance : 0.0f;
    s.centre = {a.centre.x + d.x * t, a.centre.y + d.y * t, a.centre.z + d.z * t};
    return s;
}

// Sets the camera's near and far distances and re-applies it to the device.
void SetDepthRange(ZUN::CCamera* camera, ZUN::CRenderDevice* device, float zNear, float zFar)
{
    // Ends the camera update the caller has open and begins a new one with the changed projection,
    // so the camera is left begun.
    camera->EndCameraUpdate();
    camera->SetProjection(camera->GetFov(), camera->GetAspect(), zNear, zFar);
    camera->BeginCameraUpdate(device);
}

} // namespace

int SkyboxRenderSection::Update(ZUN::CCamera* camera, float time, float elapsed)
{
    if (!(GetEnableFlags() & kEnableUpdate)) return 1;
    return DefaultRenderSection::Update(camera, time, elapsed);
}

void SkyboxRenderSection::RenderPhase()
{
    if (HaveObjectsChanged()) {
        ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
        Sphere bounds;
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            const Sphere s = LocalSphereOf(objects.GetAt(i));
            // The first sphere is taken as it is: growing from the default one would draw the
            // origin into the bounds.
            bounds = i == 0 ? s : Grow(bounds, s);
        }
        m_skyCentre = bounds.centre;
        m_skyRadius = bounds.radius;
    }
    DefaultRenderSection::RenderPhase();
}

int SkyboxRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                uint32_t firstIndex, float, float)
{
    // Runs before the early return, so a frame without a sky still starts a new record.
    BeginDrawnRecord();
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    if (!(GetEnableFlags() & kEnableRender) || objects.GetSize() == 0 || !camera || !GetPlugIn()) return 1;
    static const SceneEnvSettings::SSky kNoSky{};
    const SceneEnvSettings* env = GetWorld() ? GetWorld()->GetSceneEnvSettings() : nullptr;
    const SceneEnvSettings::SSky& sky = env ? env->m_sSky : kNoSky;

    const ZUN::GVector3 eye = camera->GetWorldPosition();
    const float keptNear = camera->GetNear();
    const float keptFar = camera->GetFar();
    // The objects are placed straight above or below the eye, so the reach is the vertical gap
    // plus the sphere's radius, with a tenth to spare: an eye at 20, a sky at -10 and radius 500
    // give 583.
    const float far = float((double(std::fabs(sky.VerticalOffsetDelta - eye.y)) + double(m_skyRadius)) * 1.1);
    SetDepthRange(camera, device, keptNear, far);

    const uint32_t count = uint32_t(objects.GetSize());
    // A firstIndex past the end gives a count of 0 where the unsigned subtraction would wrap.
    const SectionDrawList& list =
        GetPlugIn()->GetDrawList(visibility, count > firstIndex ? count - firstIndex : 0, firstIndex, device, camera);
    if (!list.empty()) {
        ZUN::GVector3 colour{sky.fDiffuseMultiplierRed, sky.fDiffuseMultiplierGreen, sky.fDiffuseMultiplierBlue};
        if (m_bColourInterpolation) {
            float t;
            if (sky.LuminanceInterpolation) {
                t = GetWorld() ? GetWorld()->GetSkyboxFactor() : 1.0f;
            } else {
                const ZUN::GMatrix& view = camera->GetWorldMatrix();
                const ZUN::GVector3 forward{view(2, 0), view(2, 1), view(2, 2)};
                // Without a section light the direction is vertical and has no part in the XZ
                // plane.
                ZUN::GVector3 light{0.0f, 0.99f, 0.0f};
                if (const ZUN::CObject3d* sectionLight = GetSectionLight()) {
                    const ZUN::GMatrix& m = sectionLight->GetWorldMatrix();
                    light = {m(2, 0), m(2, 1), m(2, 2)};
                }
                t = AngleFactorXZ(forward, light);
            }
            // A negative or unset unlit multiplier stands for the lit one.
            auto unlit = [](float v) { return IsSet(v) && v >= 0.0f ? v : kUnsetFloat; };
            colour.x = BlendTowardsIfSet(t, sky.fDiffuseMultiplierRed, unlit(sky.RedMultNoLight));
            colour.y = BlendTowardsIfSet(t, sky.fDiffuseMultiplierGreen, unlit(sky.GreenMultNoLight));
            colour.z = BlendTowardsIfSet(t, sky.fDiffuseMultiplierBlue, unlit(sky.BlueMultNoLight));
        }
        if (m_bSkyMultiplier) {
            const float k = env ? env->EnvMapping.SkyDiffuseMultiplier : 1.0f;
            colour.x *= k;
            colour.y *= k;
            colour.z *= k;
        }
        // The materials are written when the tint differs from the last one written, which
        // m_skyColour keeps between frames.
        if (!colour.Equals(m_skyColour)) {
            m_skyColour = colour;
            const float value[4] = {colour.x, colour.y, colour.z, 1.0f};
            for (size_t i = 0; i < objects.GetSize(); ++i) {
                const auto* meshes = objects.GetAt(i)->GetMeshArray();
                if (!meshes) continue;
                for (const auto& mesh : *meshes) {
                    if (ZUN::Material* material = mesh->GetMaterial()) {
                        SetMaterialParamRaw(material, kSkyColourSemantic, value, sizeof(value));
                    }
                }
            }
        }
        // Absolute each frame: the sky turns by the environment's angle about the vertical
        // and sits at the sky's height under the camera.
        ZUN::GQuaternion turn;
        // Degrees to radians: 90 becomes about 1.5708.
        MakeQuaternionYawPitchRoll(turn, 0.0f, sky.RotationDelta * 0.01745329f, 0.0f);
        const ZUN::GVector3 at{eye.x, sky.VerticalOffsetDelta, eye.z};
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            ZUN::CObject3d* object = objects.GetAt(i);
            ZUN::GMatrix local = object->GetLocalMatrix();
            local.SetTranslation({0.0f, 0.0f, 0.0f});
            ZUN::GVector3 scale{1.0f, 1.0f, 1.0f};
            // Scale is the one thing kept from the object's own matrix; rotation and translation
            // are replaced, so repeating this each frame adds nothing up.
            local.Decompose(&scale, nullptr, nullptr);
            ZUN::GMatrix placed;
            placed.MakeTransformation(scale, turn, at);
            object->SetLocalMatrix(placed);
            object->GetWorldMatrix(); // the draw items read the stored world matrix
        }
        DrawObjects(list, device, camera, false);
    }
    SetDepthRange(camera, device, keptNear, keptFar);
    return 1;
}

} // namespace RenderLib
