/*
 * Copies the vehicle input's colours and factors into the materials of the tagged items.
 * Initialize collects, for each channel, handles to the parameters of the materials its items use.
 * Update compares the input with the remembered values and, on a difference, stores the new ones
 * and writes all six channels through WriteChannel.
 */
#include "game3d/graphic_component/vehicle/ColorBehaviour.h"

#include <algorithm>
#include <cstring>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, ColorBehaviour> s_registerColour(ColorBehaviour::kClassId);

// The comparison is exact, so even the smallest change of a value counts as different.
bool SameFloats(const float* a, const float* b, size_t n) { return std::equal(a, a + n, b); }

} // namespace

// Tags, ids and handle lists share one index, and Update uses the same numbers as literals: 3 is
// the reflectivity and 5 the fading ratio. A change of order has to be made in all of them.
const char* const ColorBehaviour::kChannelTags[kChannelCount] = {"DIFFUSE",      "AMBIENT",      "SPECULAR",
                                                                 "ENV_REFLECTIVITY", "FADING_COLOR", "FADING_RATIO"};
const uint32_t ColorBehaviour::kChannelIds[kChannelCount] = {0x7B73FD5Eu, 0x6352236Bu, 0x34C5EF03u,
                                                             0x26B958FCu, 0x48B77717u, 0x65EA6A49u};

bool ColorBehaviour::Initialize(GraphicComponentInterface* owner)
{
    // A repeated call must not collect the handles again.
    if (IsInitialized()) return true;
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    m_pStore = owner->GetMaterialStore();
    // A component without a material store still initializes; Update then does nothing.
    if (!m_pStore) return true;
    // The index is unsigned, so it is tested before it is lowered: the last pass runs with i = 0
    // and the loop ends there.
    for (size_t i = GetItemCount(); i-- > 0;) {
        const GraphicItem* item = GetItem(i);
        if (!item) continue;
        bool channels[kChannelCount] = {};
        // Tags belong to the item, so all materials of its objects get the same channels.
        for (size_t c = 0; c < kChannelCount; ++c) channels[c] = item->HasTag(ZUN::CObjectId(kChannelTags[c]));
        for (size_t j = 0; j < item->GetObjectCount(); ++j) {
            const ZUN::CObject3d* object = item->GetEntry(j).object;
            if (!object || !object->GetMeshArray()) continue;
            for (const ZUN::TRef<ZUN::CMesh>& mesh : *object->GetMeshArray()) {
                const ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
                if (!material) continue;
                const int32_t index = m_pStore->FindMaterial(material->GetNameId());
                if (index < 0) continue;
                for (size_t c = 0; c < kChannelCount; ++c) {
                    if (!channels[c]) continue;
                    const MaterialStore::Handle h = m_pStore->FindOrAddParameter(index, kChannelIds[c], nullptr, false);
                    if (!h.IsValid()) continue;
                    auto& list = m_handles[c];
                    // Meshes and items can share a material; keeping each handle once avoids
                    // writing the same parameter several times.
                    if (std::any_of(list.begin(), list.end(), [&](const MaterialStore::Handle& o) {
                            return o.material == h.material && o.record == h.record;
                        }))
                        continue;
                    list.push_back(h);
                    MaterialStore::Value current;
                    // Stores the material's present value through the handle, because WriteChannel
                    // starts from the stored value.
                    if (m_pStore->GetParameterValue(index, kChannelIds[c], &current)) m_pStore->SetParameterValue(h, current);
                }
            }
        }
    }
    return true;
}

void ColorBehaviour::Reset()
{
    for (float* colour : {m_diffuse, m_ambient, m_fading})
        for (int k = 0; k < 4; ++k) colour[k] = 1.0f;
    m_fEnvReflectivity = 1.0f;
    m_fFadingRatio = 0.0f;
}

void ColorBehaviour::WriteChannel(size_t channel, const float* values, size_t count)
{
    for (const MaterialStore::Handle& h : m_handles[channel]) {
        // Starting from the stored value keeps its kind and the words that are not overwritten: a
        // factor with count 1 replaces only the first word.
        const MaterialStore::Value* stored = m_pStore->GetStoredValue(h);
        MaterialStore::Value value = stored ? *stored : MaterialStore::Value();
        std::memcpy(value.words, values, count * sizeof(float));
        m_pStore->SetParameterValue(h, value);
    }
}

void ColorBehaviour::Update(BehaviourInput* input)
{
    if (!input || input->GetClassId() != BehaviourInputVehicle::kClassId || !m_pStore) return;
    const auto* in = static_cast<const BehaviourInputVehicle*>(input);
    if (SameFloats(in->DiffuseColor, m_diffuse, 4) && SameFloats(in->AmbientColor, m_ambient, 4) &&
        in->EnvReflectivity == m_fEnvReflectivity && SameFloats(in->FadingColor, m_fading, 4) &&
        in->FadingRatio == m_fFadingRatio)
        return;
    // The values are remembered before writing, since the channels are written from these members
    // and the next frame is compared with them.
    std::copy(in->DiffuseColor, in->DiffuseColor + 4, m_diffuse);
    std::copy(in->AmbientColor, in->AmbientColor + 4, m_ambient);
    std::copy(in->SpecularColor, in->SpecularColor + 4, m_specular);
    std::copy(in->FadingColor, in->FadingColor + 4, m_fading);
    m_fEnvReflectivity = in->EnvReflectivity;
    m_fFadingRatio = in->FadingRatio;
    WriteChannel(0, m_diffuse, 4);
    WriteChannel(1, m_ambient, 4);
    WriteChannel(2, m_specular, 4);
    WriteChannel(4, m_fading, 4);
    WriteChannel(3, &m_fEnvReflectivity, 1);
    WriteChannel(5, &m_fFadingRatio, 1);
}

} // namespace GCLib
