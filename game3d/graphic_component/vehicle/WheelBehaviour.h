// A car's wheels: each tyre turns by its wheel's spin angle, scaled to the physics wheel's
// radius and placed at the wheel centre; each brake follows the wheel's steering and
// suspension at the hub. Also shows the wheel variant that suits the track surface.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/vehicle/WheelsBehaviourInterface.h"

namespace GCLib {

class BufferController;

class WheelBehaviour : public WheelsBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0xCB1C1593u;
    static constexpr uint32_t kVariantCount = 5;
    // The wheel variant items by surface index.
    static const char* const kVariantNames[kVariantCount];
    // The most part matrices written under one taking of the buffer controllers' lock.
    static constexpr size_t kMatrixBatch = 8;

    struct WheelEntry {
        uint64_t wheelId = 0;
        BufferController* brake = nullptr;
        BufferController* tyre = nullptr;
    };

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override { HideSurfaceVariants(); }

    // Chooses the variant shown from the next update on: the attached item named by the
    // index (0 to 4), or null (and nothing changed) when there is none.
    GraphicItem* BindSurfaceVariant(uint32_t index);

    const std::vector<WheelEntry>& GetWheelEntries() const { return m_WheelEntries; }
    // The objects of the variant chosen last.
    const std::vector<ZUN::CObject3d*>& GetVariantObjects() const { return m_VariantObjects; }

private:
    void HideSurfaceVariants();

    uint32_t m_uiMaxAnimatedLevel = 2;
    std::vector<ZUN::CObject3d*> m_VariantObjects;
    // Their buffer controllers, found when the variant is chosen (an object that had none
    // then is looked at again at the next update).
    std::vector<BufferController*> m_VariantControllers;
    // How many of them are still null.
    size_t m_uiMissingControllers = 0;
    bool m_bResetPending = true;
    std::vector<WheelEntry> m_WheelEntries;
};

} // namespace GCLib
