/*
 * Draws grass with a shadowed technique near the viewer and a plain one farther off. TryAddObject
 * looks at the active technique of each accepted object's first material and records the shadowed
 * and plain handles in two maps, one for each direction. Render measures the distance to each
 * visible object, sets the matching technique on its material and then lets the base section draw.
 * The choice stays in the material between frames, so a flag remembers that techniques were
 * switched and have to be put back once the optimisation is turned off.
 */
#include "libs/renderlib/sections/GrassPVSRenderSection.h"

#include <cmath>

#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"

namespace RenderLib {

namespace {

TWorldSectionRegistrar<GrassPVSRenderSection> s_grassKind(GrassPVSRenderSection::kClassId);

constexpr uint64_t kGrass = ZUN::Hash64("Grass");
constexpr uint64_t kGrassBillboard = ZUN::Hash64("GrassBillboard");
constexpr uint64_t kGrassNoShadows = ZUN::Hash64("Grass_NoShadows");
constexpr uint64_t kGrassBillboardNoShadows = ZUN::Hash64("GrassBillboard_NoShadows");

// The material of the object's first mesh; null without one (such objects are skipped).
ZUN::Material* FirstMaterial(const ZUN::CObject3d* object)
{
    const auto* meshes = object ? object->GetMeshArray() : nullptr;
    if (!meshes || meshes->empty() || !(*meshes)[0]) return nullptr;
    return (*meshes)[0]->GetMaterial();
}

const void* FindGrassTechnique(const ZUN::CEffect* effect, const char* name)
{
    if (!effect) return nullptr;
    for (size_t i = 0; i < effect->GetTechniqueCount(); ++i)
        if (effect->GetTechnique(i).name == name) return effect->GetTechnique(i).handle;
    return nullptr;
}

// How far the point is from the object's world bounding sphere (0 inside it).
float SphereDistance(const ZUN::CObject3d* object, const ZUN::GVector3& point)
{
    ZUN::GVector3 centre = object->GetWorldPosition();
    float radius = 0.0f;
    ZUN::GBox local;
    if (object->GetLocalBoundingBox(&local)) {
        const ZUN::GBox box = object->GetWorldBoundingBox();
        centre = {(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, (box.min.z + box.max.z) * 0.5f};
        radius = (box.max - centre).Length();
    }
    const float d = (point - centre).Length() - radius;
    return d > 0.0f ? d : 0.0f;
}

} // namespace

bool GrassPVSRenderSection::TryAddObject(ZUN::CObject3d* object)
{
    // An object the base refuses records no techniques. Once the base has accepted it the answer
    // is true on every path below, since grass without a known pair is still drawn, just never
    // switched.
    if (!PVSRenderSection::TryAddObject(object)) return false;
    ZUN::Material* material = FirstMaterial(object);
    if (!material) return true;
    const ZUN::CEffect* effect = material->GetEffect();
    const void* handle = material->GetActiveTechniqueHandle();
    const ZUN::CEffect::Technique* active = effect ? effect->FindTechnique(handle) : nullptr;
    if (!active) return true;
    const uint64_t name = ZUN::Hash64(active->name.c_str());
    const void* shadow = nullptr;
    const void* plain = nullptr;
    // The material may arrive with either half of a pair active, so the other half is looked up by
    // name in the same effect. A half the effect lacks stays null and no pair is recorded.
    if (name == kGrass) {
        shadow = handle;
        plain = FindGrassTechnique(effect, "Grass_NoShadows");
    } else if (name == kGrassBillboard) {
        shadow = handle;
        plain = FindGrassTechnique(effect, "GrassBillboard_NoShadows");
    } else if (name == kGrassNoShadows) {
        shadow = FindGrassTechnique(effect, "Grass");
        plain = FindGrassTechnique(effect, "Grass_NoShadows");
    } else if (name == kGrassBillboardNoShadows) {
        shadow = FindGrassTechnique(effect, "GrassBillboard");
        plain = FindGrassTechnique(effect, "GrassBillboard_NoShadows");
    } else {
        return true;
    }
    // Many objects can share an effect, so a pair is entered once. Testing the shadowed handle as
    // well covers a material that arrived with the plain technique active, whose own handle is
    // never a key of this map.
    if (plain && shadow && m_shadowToPlain.find(handle) == m_shadowToPlain.end() &&
        m_shadowToPlain.find(shadow) == m_shadowToPlain.end()) {
        m_shadowToPlain.emplace(shadow, plain);
        m_plainToShadow.emplace(plain, shadow);
    }
    return true;
}

const void* GrassPVSRenderSection::FindPlainTechnique(const void* shadow) const
{
    auto it = m_shadowToPlain.find(shadow);
    return it == m_shadowToPlain.end() ? nullptr : it->second;
}

// Both maps are searched because Render itself changes the active technique: after a switch to
// plain, the handle is found only in the second map. The material must not be null, and the
// outputs are left untouched when the answer is false.
bool GrassPVSRenderSection::FindPair(const ZUN::Material* material, const void** shadow, const void** plain) const
{
    const void* active = material->GetActiveTechniqueHandle();
    auto it = m_shadowToPlain.find(active);
    if (it != m_shadowToPlain.end()) {
        *shadow = it->first;
        *plain = it->second;
        return true;
    }
    it = m_plainToShadow.find(active);
    if (it == m_plainToShadow.end()) return false;
    *plain = it->first;
    *shadow = it->second;
    return true;
}

int GrassPVSRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                  uint32_t firstIndex, float time, float elapsed)
{
    // Without a world or its environment settings, the values of a default-made settings object
    // apply.
    const SceneEnvSettings* env = GetWorld() ? GetWorld()->GetSceneEnvSettings() : nullptr;
    const bool optimise = env ? env->GrassSettings.EnableOptimization : SceneEnvSettings::SGrassSettings().EnableOptimization;
    const float radius = env ? env->GrassSettings.ShadowRadius : SceneEnvSettings::SGrassSettings().ShadowRadius;
    ZUN::TManager<ZUN::CObject3d>& objects = GetObjects();
    // With no camera, the point from the last call or from SetReferencePoint stays in use.
    if (camera) m_referencePoint = camera->GetWorldPosition();
    if (optimise) {
        const uint32_t* flags = visibility ? visibility : m_flags.Data();
        const size_t first = visibility ? firstIndex : 0;
        const size_t flagCount = visibility ? objects.GetSize() : m_flags.Count();
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            // The flags end with the objects (or with what the section sized them for).
            if (first + i >= flagCount) break;
            // Hidden objects are passed over and keep whichever technique they had last.
            if (!flags || flags[first + i] == 0) continue;
            ZUN::CObject3d* object = objects.GetAt(i);
            ZUN::Material* material = FirstMaterial(object);
            const void *shadow = nullptr, *plain = nullptr;
            if (!material || !FindPair(material, &shadow, &plain)) continue;
            // An object exactly at the radius already takes the plain technique. The shadowed one
            // is set again explicitly, because an earlier frame may have left the plain one
            // active.
            material->SetTechniqueByHandle(SphereDistance(object, m_referencePoint) >= radius ? plain : shadow);
        }
        m_bOptimisationApplied = true;
    } else if (m_bOptimisationApplied) {
        // This walks all objects, not just the visible ones, since a hidden object may still hold
        // the plain technique from an earlier frame. Clearing the flag afterwards makes the
        // restoring pass run once for each switch-off.
        for (size_t i = 0; i < objects.GetSize(); ++i) {
            ZUN::Material* material = FirstMaterial(objects.GetAt(i));
            const void *shadow = nullptr, *plain = nullptr;
            if (material && FindPair(material, &shadow, &plain)) material->SetTechniqueByHandle(shadow);
        }
        m_bOptimisationApplied = false;
    }
    // The base draws with the techniques now active, so this has to follow the switching.
    return PVSRenderSection::Render(device, camera, visibility, firstIndex, time, elapsed);
}

} // namespace RenderLib
