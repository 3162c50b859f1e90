// Short chains of objects that shake: each further object of a chain (up to four) turns
// about its X axis by a sine, each by one more step of the amplitude than the one before.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "libs/genericlib/Metadata.h"

namespace ZUN {
class CObject3d;
}

namespace GCLib {

class VibrationBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xA6E21DFFu;
    static constexpr size_t kMaxBones = 4;
    // Start of the phases' generator, shared by every vibration behaviour: the shaking is
    // decoration no replay carries.
    static constexpr uint32_t kPhaseSeed = 0x6223649Du;

    struct VibratingBones {
        float m_Frequency = 50.0f;
        float m_Amplitude = 0.005f;
        float m_Phase = 0.0f;
        std::vector<ZUN::CObject3d*> m_Objects;
        ZUN::GMatrix m_Rest[kMaxBones] = {ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY, ZUN::GMatrix::IDENTITY,
                                          ZUN::GMatrix::IDENTITY};
        ZUN_METADATA_DECLARE(VibratingBones);
    };

    // Captures each item's chain and rest matrices and draws new phases; always true.
    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;

    std::vector<VibratingBones>& GetBones() { return m_Bones; }
    // The shared generator's state (tests set it).
    static uint32_t& PhaseState();

private:
    std::vector<VibratingBones> m_Bones;
};

} // namespace GCLib
