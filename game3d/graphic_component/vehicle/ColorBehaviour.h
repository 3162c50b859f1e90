// Tints a car's materials: the colours and factors of the vehicle input, written into the
// material channels named by the items' tags whenever they change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"

namespace GCLib {

class ColorBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x5D8E1F9Au;
    static constexpr size_t kChannelCount = 6;
    // "DIFFUSE", "AMBIENT", "SPECULAR", "ENV_REFLECTIVITY", "FADING_COLOR", "FADING_RATIO".
    static const char* const kChannelTags[kChannelCount];
    static const uint32_t kChannelIds[kChannelCount];

    ColorBehaviour() { Reset(); }
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    // The next differing input writes everything again (the specular colour is kept).
    void Reset() override;

    const std::vector<MaterialStore::Handle>& GetHandles(size_t channel) const { return m_handles[channel]; }

private:
    void WriteChannel(size_t channel, const float* values, size_t count);

    std::vector<MaterialStore::Handle> m_handles[kChannelCount];
    MaterialStore* m_pStore = nullptr;
    float m_diffuse[4] = {};
    float m_ambient[4] = {};
    float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fading[4] = {};
    float m_fEnvReflectivity = 1.0f;
    float m_fFadingRatio = 0.0f;
};

} // namespace GCLib
