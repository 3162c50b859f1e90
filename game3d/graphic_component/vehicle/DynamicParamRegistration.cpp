/*
 * Gives the dynamic parameter behaviours their common input lookup and handle collection. The
 * three lookup functions go through FromInput, which picks the concrete input type by class id.
 * For set-up, a behaviour calls CollectItemMaterials per item and passes each index to AddHandle,
 * which filters out repeats.
 */
#include "game3d/graphic_component/vehicle/DynamicParamRegistration.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace GCLib::DynamicParams {

namespace {

// The return type comes from applying get to a vehicle pointer inside decltype, which is not
// evaluated, so the null is never dereferenced. Both input classes need a field of the name used
// in get, with matching pointer types.
template <typename Get>
auto FromInput(const BehaviourInput* input, Get get) -> decltype(get(static_cast<const BehaviourInputVehicle*>(nullptr)))
{
    if (!input) return nullptr;
    if (input->GetClassId() == BehaviourInputVehicle::kClassId)
        return get(static_cast<const BehaviourInputVehicle*>(input));
    if (input->GetClassId() == CockpitBehaviourInput::kClassId)
        return get(static_cast<const CockpitBehaviourInput*>(input));
    return nullptr;
}

} // namespace

const RenderLib::SceneEnvSettings::SDynamicParamValues* ValuesOf(const BehaviourInput* input)
{
    // The generic lambda is instantiated once per input class, so the two need no common base that
    // declares the field. The field itself may be null, and callers cover both cases with one
    // test.
    return FromInput(input, [](const auto* in) { return in->DynamicParamValues; });
}

const RenderLib::SceneEnvSettings::SDynamicParamMultipliers* MultipliersOf(const BehaviourInput* input)
{
    return FromInput(input, [](const auto* in) { return in->DynamicParamMultipliers; });
}

const RenderLib::SceneEnvSettings::SDynamicParamOffsets* OffsetsOf(const BehaviourInput* input)
{
    return FromInput(input, [](const auto* in) { return in->DynamicParamOffsets; });
}

// A handle is identified by material and record together; one material can appear with several
// records.
bool Holds(const HandleList& list, const MaterialStore::Handle& h)
{
    return std::any_of(list.begin(), list.end(), [&](const MaterialStore::Handle& o) {
        return o.material == h.material && o.record == h.record;
    });
}

void AddHandle(MaterialStore& store, HandleList& list, int32_t material, uint32_t id)
{
    const MaterialStore::Handle h = store.FindOrAddParameter(material, id, nullptr, false);
    // A repeat leaves before the value is set again, so the seeding below happens once per list
    // and handle.
    if (!h.IsValid() || Holds(list, h)) return;
    list.push_back(h);
    MaterialStore::Value current;
    // If the value cannot be read, the handle stays listed and later writes still reach it.
    if (store.GetParameterValue(material, id, &current)) store.SetParameterValue(h, current);
}

// Appends without clearing, so callers that reuse the vector clear it between items. Two meshes
// sharing a material push its index twice; AddHandle drops the second.
void CollectItemMaterials(const MaterialStore& store, const GraphicItem& item, std::vector<int32_t>* out)
{
    for (size_t j = 0; j < item.GetObjectCount(); ++j) {
        const ZUN::CObject3d* object = item.GetEntry(j).object;
        if (!object || !object->GetMeshArray()) continue;
        for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray()) {
            const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
            if (!material) continue;
            const int32_t index = store.FindMaterial(material->GetNameId());
            // Index 0 is a valid material; a negative result means the store has none by that
            // name.
            if (index >= 0) out->push_back(index);
        }
    }
}

} // namespace GCLib::DynamicParams
