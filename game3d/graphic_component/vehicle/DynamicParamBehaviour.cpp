/*
 * Copies the lighting and dirt settings carried by a vehicle or cockpit input into material
 * parameters. The constructor lays out four tables of parameter ids and tags, Initialize fills
 * their entries with material handles found through the items' meshes, and Update turns the
 * settings into float vectors and sends them through those handles. Update finds an entry by
 * arithmetic on its position, so the push order in Fill and the row order of LightingVectors and
 * DirtVectors form one contract. Initialize has to run before Update for a write to reach a
 * material.
 */
#include "game3d/graphic_component/vehicle/DynamicParamBehaviour.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, DynamicParamBehaviour> s_registerLighting(DynamicParamBehaviour::kClassId);

// Position k receives row k of LightingVectors, so reordering one without the other sends values
// to the wrong parameter.
constexpr uint32_t kLightingIds[5] = {0x0A393C63u, 0x2BDCB463u, 0x2F024FE1u, 0x3A653E34u, 0x3933C675u};
constexpr uint32_t kToneMapperId = 0x7C227760u;
// Position k receives row k of DirtVectors: 0 to 2 levels, 3 alphas, 4 hardness, 5 to 7 colours.
constexpr uint32_t kDirtIds[8] = {0x388CB21Bu, 0x59852822u, 0x288FF52Fu, 0x75FE72E9u,
                                  0x56379498u, 0x3AA1DE63u, 0x25699B75u, 0x61EAD83Eu};
// Same order as the classes array in Update's vehicle branch. The strings are hashed and matched
// against item tags, so their spelling must stay as the tags have it.
constexpr const char* kVehicleClasses[3] = {"CHASSIS_LIGHING_PARAM", "TYRE_LIGHING_PARAM", "GLASS_LIGHING_PARAM"};
constexpr const char* kCockpitClasses[5] = {"PLASTIC_LIGHING_PARAM", "DASHBOARD_LIGHING_PARAM", "METAL_LIGHING_PARAM",
                                            "WHEEL_LIGHING_PARAM", "GLASS_LIGHING_PARAM"};
constexpr const char* kEveryItem = "__NullTag__";

// Puts the five lighting entries of class c at c * 5 onwards in four, its tone entry at c in two,
// and the eight dirt entries behind the last class. Three vehicle classes give 23 and 3 entries,
// five cockpit classes 33 and 5.
void Fill(std::vector<DynamicParamBehaviour::TableEntry>& four, std::vector<DynamicParamBehaviour::TableEntry>& two,
          const char* const* classes, size_t count)
{
    for (size_t c = 0; c < count; ++c) {
        const uint64_t tag = ZUN::CObjectId(classes[c]).Get64();
        for (uint32_t id : kLightingIds) four.push_back({id, tag, {}});
        two.push_back({kToneMapperId, tag, {}});
    }
    const uint64_t every = ZUN::CObjectId(kEveryItem).Get64();
    for (uint32_t id : kDirtIds) four.push_back({id, every, {}});
}

} // namespace

DynamicParamBehaviour::DynamicParamBehaviour()
{
    Fill(m_tables[kVehicle4], m_tables[kVehicle2], kVehicleClasses, 3);
    Fill(m_tables[kCockpit4], m_tables[kCockpit2], kCockpitClasses, 5);
}

// Resolves the vehicle and the cockpit tables alike, because the kind of input is not known before
// Update. A missing store still counts as success; Write then does nothing.
bool DynamicParamBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    const bool result = GraphicBehaviourInterface::Initialize(owner);
    if (owner) m_pStore = owner->GetMaterialStore();
    if (!result) return false;
    if (!m_pStore) return true;
    const uint64_t every = ZUN::CObjectId(kEveryItem).Get64();
    for (std::vector<TableEntry>& table : m_tables) {
        for (size_t i = 0; i < GetItemCount(); ++i) {
            const GraphicItem* item = GetItem(i);
            if (!item) continue;
            for (TableEntry& entry : table) {
                // Dirt entries carry the hash of kEveryItem and skip the tag test, so they apply
                // to tagged and untagged items alike.
                if (entry.tag != every && !item->HasTag(ZUN::CObjectId::FromHash(entry.tag))) continue;
                for (size_t j = 0; j < item->GetObjectCount(); ++j) {
                    const ZUN::CObject3d* object = item->GetEntry(j).object;
                    if (!object || !object->GetMeshArray()) continue;
                    for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray()) {
                        const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
                        if (!material) continue;
                        const MaterialStore::Handle h = m_pStore->FindOrAddParameter(
                            m_pStore->FindMaterial(material->GetNameId()), entry.parameterId, nullptr, false);
                        if (h.material == -1 && h.record == -1) continue;
                        // Meshes and items can share a material, and one handle per entry is
                        // enough. The check is per entry: a material reached through two class
                        // tags sits in both, and the later class is written last.
                        if (std::none_of(entry.handles.begin(), entry.handles.end(), [&](const MaterialStore::Handle& o) {
                                return o.material == h.material && o.record == h.record;
                            }))
                            entry.handles.push_back(h);
                    }
                }
            }
        }
    }
    return true;
}

// Rows 0 to 2 hold ambient, diffuse, environment and specular in x to w. Row 3 also carries the
// diffuse exponent in z, and rows 3 and 4 pad w with zero.
void DynamicParamBehaviour::LightingVectors(const RenderLib::LightingParameter& p, float out[5][4])
{
    const float v[5][4] = {
        {p.Ambient.Maximum_Level, p.Diffuse.Maximum_Level, p.Enviroment.Maximum_Level, p.Specular.Maximum},
        {p.Ambient.Minimum_Level_percent, p.Diffuse.Minimum_Level_percent, p.Enviroment.Minimum_Level_percent,
         p.Specular.Minimum},
        {p.Ambient.Falloff, p.Diffuse.Falloff, p.Enviroment.Falloff, p.Specular.Falloff},
        {p.Specular.Glossiness1, p.Specular.Glossiness2, p.Diffuse.Exponent, 0.0f},
        {p.Controller_SH.Multiplier, p.Controller_SH.Bias, p.Controller_SH.DiffusePercentage, 0.0f}};
    std::copy(&v[0][0], &v[0][0] + 20, &out[0][0]);
}

void DynamicParamBehaviour::DirtVectors(const RenderLib::DirtParameters& d, bool vehicle, float out[8][4])
{
    const RenderLib::DirtTransferFunction* layers[3] = {&d.Mud, &d.Dust, &d.Scratch};
    for (int l = 0; l < 3; ++l) {
        const RenderLib::DirtTransferFunction& t = *layers[l];
        const float levels[4] = {t.DiffuseLevel, t.EnvLevel, t.SpecularLevel, t.GlossinessLevel};
        std::copy(levels, levels + 4, out[l]);
        const float a = t.Color.a / 255.0f;
        // For a vehicle the colour is weighted by its own alpha, with about half alpha as neutral:
        // alpha 64 scales by 0.50, 128 by 1.004 and 255 by 2, so components can exceed 1. The
        // alpha component itself is not scaled.
        const float scale = vehicle ? 2.0f * t.Color.a / 255.0f : 1.0f;
        const float colour[4] = {t.Color.r / 255.0f * scale, t.Color.g / 255.0f * scale, t.Color.b / 255.0f * scale, a};
        std::copy(colour, colour + 4, out[5 + l]);
    }
    // Scratch goes in w and z stays zero, unlike the level and colour rows, where the layers are
    // numbered 0, 1, 2.
    const float alphas[4] = {d.Mud.Alpha, d.Dust.Alpha, 0.0f, d.Scratch.Alpha};
    const float hardness[4] = {d.Mud.Hardness, d.Dust.Hardness, 0.0f, d.Scratch.Hardness};
    std::copy(alphas, alphas + 4, out[3]);
    std::copy(hardness, hardness + 4, out[4]);
}

// Sends one value to all handles of an entry. An index past the table is ignored, as is a call
// without a store.
void DynamicParamBehaviour::Write(std::vector<TableEntry>& table, size_t entry, const float* values, int count)
{
    if (!m_pStore || entry >= table.size()) return;
    MaterialStore::Value value = MaterialStore::Value::Float4(values[0], values[1], count > 2 ? values[2] : 0.0f,
                                                              count > 3 ? values[3] : 0.0f);
    // Float4 builds the words for both sizes; the kind is then set so that a tone pair is stored
    // as two floats.
    value.kind = count == 2 ? MaterialStore::kValueFloat2 : MaterialStore::kValueFloat4;
    for (const MaterialStore::Handle& h : table[entry].handles) m_pStore->SetParameterValue(h, value);
}

void DynamicParamBehaviour::Update(BehaviourInput* input)
{
    if (!input) return;
    const RenderLib::LightingParameter* classes[5] = {};
    size_t classCount = 0;
    const RenderLib::DirtParameters* dirt = nullptr;
    bool vehicle = false;
    uint32_t counter = 0;
    // The class id stands in for a runtime type check, so it must be tested before the
    // static_cast.
    if (input->GetClassId() == BehaviourInputVehicle::kClassId) {
        const auto* lighting = static_cast<const BehaviourInputVehicle*>(input)->VehicleLighting;
        if (!lighting) return;
        classes[0] = &lighting->Chassis;
        classes[1] = &lighting->Tyre;
        classes[2] = &lighting->Glasses;
        classCount = 3;
        dirt = &lighting->Dirt;
        vehicle = true;
        counter = lighting->ChangeCounter;
    } else if (input->GetClassId() == CockpitBehaviourInput::kClassId) {
        const auto* in = static_cast<const CockpitBehaviourInput*>(input);
        const RenderLib::CockpitLightingParam* lighting = in->CockpitLighting;
        if (!lighting) return;
        classes[0] = &lighting->Plastic;
        classes[1] = &lighting->Dashboard;
        classes[2] = &lighting->Metals;
        classes[3] = &lighting->Wheels;
        classes[4] = &lighting->Glasses;
        classCount = 5;
        dirt = in->CockpitDirt;
        counter = lighting->ChangeCounter;
    } else {
        return;
    }
    // Settings edited without moving the lighting counter are not picked up, and that includes the
    // cockpit's dirt, which is a separate record. The start value 0xFFFFFFFF lets a first counter
    // of 0 through.
    if (counter == m_uiLastCounter) return;
    m_uiLastCounter = counter;
    std::vector<TableEntry>& four = m_tables[vehicle ? kVehicle4 : kCockpit4];
    std::vector<TableEntry>& two = m_tables[vehicle ? kVehicle2 : kCockpit2];
    for (size_t c = 0; c < classCount; ++c) {
        float v[5][4];
        LightingVectors(*classes[c], v);
        // Cockpit metals are class 2, so their rows land in entries 10 to 14.
        for (size_t k = 0; k < 5; ++k) Write(four, c * 5 + k, v[k], 4);
        const float tone[2] = {classes[c]->EnvToneMapper.Gain, classes[c]->EnvToneMapper.Fader};
        Write(two, c, tone, 2);
    }
    // Can be null for a cockpit; the lighting above is written all the same.
    if (dirt) {
        float d[8][4];
        DirtVectors(*dirt, vehicle, d);
        // Dirt follows the lighting entries: 15 to 22 for a vehicle, 25 to 32 for a cockpit.
        for (size_t k = 0; k < 8; ++k) Write(four, classCount * 5 + k, d[k], 4);
    }
}

} // namespace GCLib
