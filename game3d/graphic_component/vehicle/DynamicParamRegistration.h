// What the dynamic parameter behaviours share: the world's dynamic parameter records as a
// vehicle or cockpit input carries them, and the handles of a parameter id in the materials
// of a behaviour's items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"

namespace GCLib {

class BehaviourInput;
class GraphicBehaviourInterface;
class GraphicItem;

namespace DynamicParams {

using HandleList = std::vector<MaterialStore::Handle>;

// The input's records; null for an input that is neither a vehicle's nor a cockpit's.
const RenderLib::SceneEnvSettings::SDynamicParamValues* ValuesOf(const BehaviourInput* input);
const RenderLib::SceneEnvSettings::SDynamicParamMultipliers* MultipliersOf(const BehaviourInput* input);
const RenderLib::SceneEnvSettings::SDynamicParamOffsets* OffsetsOf(const BehaviourInput* input);

bool Holds(const HandleList& list, const MaterialStore::Handle& h);
// The handle of the id in the material, appended once when valid; the material's current
// value becomes its pending one.
void AddHandle(MaterialStore& store, HandleList& list, int32_t material, uint32_t id);
// Every mesh material index of the item's objects that the store holds.
void CollectItemMaterials(const MaterialStore& store, const GraphicItem& item, std::vector<int32_t>* out);

} // namespace DynamicParams
} // namespace GCLib
