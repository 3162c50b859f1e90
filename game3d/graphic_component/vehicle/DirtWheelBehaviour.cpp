/*
 * Binds the materials of each wheel model to slots in the car's dirt component and copies the dirt
 * levels into them. Initialize collects materials and bounding spheres for all the surface sets,
 * while Update, Reset and the geometry writes touch just the set chosen by SetSurfaceSet. Entries
 * lie in one flat array, set after set, with the wheels in the order of kDirtWheels. Each part
 * remembers the amounts it wrote last, so Update writes parameters only on a change, and setting
 * those amounts to -1 forces a fresh write.
 */
#include "game3d/graphic_component/vehicle/DirtWheelBehaviour.h"

#include <algorithm>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, DirtWheelBehaviour> s_registerWheelDirt(DirtWheelBehaviour::kClassId);

// The position in this list is the surface set number, and so the first factor of the index into
// m_entries: set 3, wheel 2 is entry 3 * 4 + 2 = 14.
constexpr const char* kWheelSets[DirtWheelBehaviour::kSetCount] = {"WheelAsph", "WheelAsphD", "WheelAsphW",
                                                                   "WheelGrav", "WheelSnow"};
// The order matters elsewhere: RefreshWheelSources gives parts 0 and 1 the rim's slot and part 2
// the tread's, and Update takes the rim's dirt from part 1.
constexpr const char* kWheelPartTags[DirtWheelBehaviour::kPartCount] = {"RIM_INT", "RIM_EXT", "WHEEL"};
struct WheelNames {
    const char* position;
    const char* side;
    const char* rim;
    const char* tread;
};
// Position and side are tags on the model's objects; rim and tread are part names looked up in the
// dirt properties.
constexpr WheelNames kDirtWheels[DirtWheelBehaviour::kWheelCount] = {
    {"FRONT", "LEFT", "RimFrontLeft", "WheelThreadFrontLeft"},
    {"FRONT", "RIGHT", "RimFrontRight", "WheelThreadFrontRight"},
    {"REAR", "LEFT", "RimRearLeft", "WheelThreadRearLeft"},
    {"REAR", "RIGHT", "RimRearRight", "WheelThreadRearRight"}};

// Tells whether a material takes wheel dirt at all, judged by the own-dirt parameter, whether the
// material lists it as known or unknown. Materials without it are never collected, so Write does
// not reach them.
bool HasWheelDirt(const ZUN::Material* material)
{
    const auto id = ZUN::Graphics::ParamSemantic::FromId(DirtWheelBehaviour::kOwnDirtId);
    return material && (material->HasParam(id) || material->HasUnknownParam(id));
}

} // namespace

bool DirtWheelBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    const bool result = GraphicBehaviourInterface::Initialize(owner);
    if (result) {
        // Catches up on a SetDirtSources call made before set-up, when RefreshWheelSources
        // returned without binding slots.
        RefreshWheelSources();
        MaterialStore* store = owner->GetMaterialStore();
        std::vector<int32_t> materials;
        for (size_t s = 0; s < kSetCount && store; ++s) {
            const GraphicItem* set = FindItem(ZUN::Hash64(kWheelSets[s]));
            if (!set) continue;
            for (size_t w = 0; w < kWheelCount; ++w) {
                // The first tyre in the set that has a mesh gives the sphere. Its position and
                // side tags are not checked, so the wheels of a set share one centre and radius.
                const ZUN::CBoundingSphere* sphere = nullptr;
                for (size_t j = 0; j < set->GetObjectCount() && !sphere; ++j) {
                    const GraphicItem::ObjectEntry& e = set->GetEntry(j);
                    if (e.HasTag(ZUN::CObjectId("WHEEL")) && e.object && e.object->GetMeshArray() &&
                        e.object->GetMeshArray()->front())
                        sphere = &e.object->GetMeshArray()->front()->GetBoundingSphere();
                }
                // Without a sphere the wheel gets no materials either, and later writes for it
                // loop over empty lists.
                if (!sphere) continue;
                WheelDirtEntry& entry = m_entries[s * kWheelCount + w];
                for (size_t j = 0; j < set->GetObjectCount(); ++j) {
                    const GraphicItem::ObjectEntry& e = set->GetEntry(j);
                    if (!e.HasTag(ZUN::CObjectId(kDirtWheels[w].position)) || !e.HasTag(ZUN::CObjectId(kDirtWheels[w].side)))
                        continue;
                    // Centre and radius are filled for all three parts before the tag test, so a
                    // part has them even if no object carries its tag. A sphere of radius 0.5
                    // gives 0.45.
                    for (size_t k = 0; k < kPartCount; ++k) {
                        entry.centres[k] = sphere->GetCenter();
                        entry.radii[k] = 0.9f * sphere->GetRadius();
                        if (!e.HasTag(ZUN::CObjectId(kWheelPartTags[k]))) continue;
                        // Registered first, so that the collecting call below can find store
                        // indices for the object's materials.
                        store->RegisterObjectMaterials(e.object);
                        materials.clear();
                        store->CollectObjectMaterials(e.object, &materials);
                        // Objects of one part can share a material; listing it once avoids writing
                        // it twice per change.
                        std::vector<int32_t>& list = entry.parts[k].materials;
                        for (int32_t index : materials)
                            if (index >= 0 && HasWheelDirt(store->GetMaterial(index)) &&
                                std::find(list.begin(), list.end(), index) == list.end())
                                list.push_back(index);
                    }
                }
            }
        }
    }
    // Harmless after a failed base set-up, since the material lists are then still empty.
    ApplyWheelGeometry();
    return result;
}

void DirtWheelBehaviour::Reset()
{
    // Makes the next Update write the current amounts again, even if the dirt has not changed.
    ResetLastValues();
    ApplyWheelGeometry();
    RefreshWheelSources();
}

void DirtWheelBehaviour::SetSurfaceSet(const int32_t* set)
{
    if (!set) return;
    m_iSurfaceSet = *set;
    // The amounts remembered for the newly chosen set may date from an earlier use, so they are
    // dropped.
    ResetLastValues();
}

void DirtWheelBehaviour::SetDirtSources(const DirtComponent* dirt, const DirtProperties* properties)
{
    if (dirt == m_pDirt && properties == m_pProperties) return;
    m_pDirt = dirt;
    m_pProperties = properties;
    m_pFine = properties ? properties->FindDirtType(ZUN::CObjectId("Fine")) : nullptr;
    m_pCoarse = properties ? properties->FindDirtType(ZUN::CObjectId("Coarse")) : nullptr;
    RefreshWheelSources();
}

void DirtWheelBehaviour::ResetLastValues()
{
    // Also guards the index: kNoSurfaceSet (6) would point past the 20 entries.
    if (!IsActiveSet()) return;
    for (size_t w = 0; w < kWheelCount; ++w)
        for (PartEntry& part : m_entries[size_t(m_iSurfaceSet) * kWheelCount + w].parts)
            part.lastFine = part.lastCoarse = part.lastRimFine = part.lastRimCoarse = -1.0f;
}

void DirtWheelBehaviour::ApplyWheelGeometry()
{
    GraphicComponentInterface* owner = GetOwner();
    if (!IsActiveSet() || !owner) return;
    for (size_t w = 0; w < kWheelCount; ++w) {
        const WheelDirtEntry& entry = m_entries[size_t(m_iSurfaceSet) * kWheelCount + w];
        for (size_t k = 0; k < kPartCount; ++k) {
            const ZUN::GVector3& c = entry.centres[k];
            for (int32_t material : entry.parts[k].materials) {
                owner->SetMaterialParameter(material, kCentreId, MaterialStore::Value::Float4(c.x, c.y, c.z, 1.0f));
                // The radius travels in the fourth component, next to a fixed 1, 0, 0.
                owner->SetMaterialParameter(material, kRadiusId, MaterialStore::Value::Float4(1.0f, 0.0f, 0.0f, entry.radii[k]));
            }
        }
    }
}

void DirtWheelBehaviour::RefreshWheelSources()
{
    if (!IsInitialized()) return;
    const bool bound = m_pDirt && m_pProperties;
    // With either pointer missing, the types go and every slot becomes kNoSlot; GetPart then
    // returns null and Update passes over all parts.
    if (!bound) m_pFine = m_pCoarse = nullptr;
    for (size_t s = 0; s < kSetCount; ++s)
        for (size_t w = 0; w < kWheelCount; ++w)
            for (size_t k = 0; k < kPartCount; ++k) {
                uint32_t index = PartEntry::kNoSlot;
                if (bound) {
                    const char* name = k < 2 ? kDirtWheels[w].rim : kDirtWheels[w].tread;
                    if (const DirtyPartSlot* slot = m_pProperties->FindPart(ZUN::CObjectId(name))) index = slot->index;
                }
                m_entries[s * kWheelCount + w].parts[k].slot = index;
            }
}

const DirtyPart* DirtWheelBehaviour::GetPart(const PartEntry& part) const
{
    return m_pDirt && m_pProperties ? m_pDirt->GetPart(part.slot) : nullptr;
}

float DirtWheelBehaviour::Amount(const DirtyPart* part, const DirtType* type) const
{
    return part && type ? part->GetLevel(type->channel) : 0.0f;
}

void DirtWheelBehaviour::Write(const PartEntry& part, uint32_t id, float coarse, float fine)
{
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return;
    MaterialStore* store = owner->GetMaterialStore();
    for (int32_t material : part.materials) {
        // Only the first two components belong to dirt. The third is carried over, from a value
        // still pending in the store if there is one, because the material itself may not show
        // that value yet.
        float c2 = 0.0f;
        if (const MaterialStore::Value* pending = store ? store->FindParameterPendingValue(material, id) : nullptr) {
            c2 = pending->GetFloat(2);
        } else {
            MaterialStore::Value current;
            if (owner->GetMaterialParameter(material, id, &current)) c2 = current.GetFloat(2);
        }
        owner->SetMaterialParameter(material, id, MaterialStore::Value::Float4(coarse, fine, c2, 0.0f));
        ++m_uiWrites;
    }
}

void DirtWheelBehaviour::Update(BehaviourInput* input)
{
    if (!IsActiveSet()) return;
    const uint8_t hidden = input && input->m_bHidden ? 1 : 0;
    // The first hidden frame is still processed and only the following ones are skipped. A null
    // input counts as visible.
    if (hidden && m_bLastHidden) return;
    m_bLastHidden = hidden;
    for (size_t w = 0; w < kWheelCount; ++w) {
        WheelDirtEntry& entry = m_entries[size_t(m_iSurfaceSet) * kWheelCount + w];
        // Read once per wheel, because the tyre needs the rim's dirt as well as its own.
        const DirtyPart* rim = GetPart(entry.parts[1]);
        const float rimCoarse = Amount(rim, m_pCoarse);
        const float rimFine = Amount(rim, m_pFine);
        for (PartEntry& part : entry.parts) {
            const DirtyPart* own = GetPart(part);
            if (!own) continue;
            const float coarse = Amount(own, m_pCoarse);
            const float fine = Amount(own, m_pFine);
            // Exact comparisons: a NaN always counts as changed.
            if (!(coarse == part.lastCoarse) || !(fine == part.lastFine)) {
                part.lastCoarse = coarse;
                part.lastFine = fine;
                Write(part, kOwnDirtId, coarse, fine);
            }
            // Tested apart from the part's own dirt, so a change in one pair does not rewrite the
            // other. For the tyre, a missing rim counts as amounts of 0.
            if (!(rimCoarse == part.lastRimCoarse) || !(rimFine == part.lastRimFine)) {
                part.lastRimCoarse = rimCoarse;
                part.lastRimFine = rimFine;
                Write(part, kRimDirtId, rimCoarse, rimFine);
            }
        }
    }
}

} // namespace GCLib
