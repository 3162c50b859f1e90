// The game's lamp item: it finds the lamp's material by the car's decoration and dims or
// lights it, shows or hides the lamp's glow effects, and swaps the whole and the broken
// glass when the lamp breaks or is repaired.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/vehicle/VehicleLightItem.h"
#include "platform/engine/Math.h"

namespace ZUN {
class Material;
class CObject3d;
} // namespace ZUN

class QEL_VehicleLightItem : public VehicleLightItem {
public:
    // The id the item answers. Data reaches it through the graphic-item registry under the
    // hash of its class name (kRegistryId), as every item of a graphic configuration.
    static constexpr uint32_t kClassId = 0xD0CE6786u;
    static const uint32_t kRegistryId;

    // Shader-parameter semantics of the lamp's colour, by kind of lamp.
    static constexpr uint32_t kHeadlightParam = 0x0F3B3468u;
    static constexpr uint32_t kTaillightParam = 0x6918144Bu;
    static constexpr uint32_t kStopLightParam = 0x2D2F7F09u;
    static constexpr uint32_t kBackupLightParam = 0x4B23C9AAu;

    // A part of the lamp's glass: where it rests and the controller that moves it.
    struct Part {
        ZUN::CObject3d* object = nullptr;
        ZUN::GVector3 rest{0.0f, 0.0f, 0.0f};
        GCLib::BufferController* controller = nullptr;
    };
    static constexpr int kBrokenPart = 0;
    static constexpr int kWholePart = 1;

    QEL_VehicleLightItem() = default;

    uint32_t GetClassId() const override { return kClassId; }
    // Finds the lamp's material, its root, glow effects and glass parts; true (nothing
    // found) for an item without a graphic configuration.
    bool Build() override;
    // 0 dims the lamp and hides its glow; 1 lights it again unless it is broken or cannot
    // shine. Nothing changes for a lamp without its material.
    void SetLightState(int32_t state) override;
    // 1 breaks the lamp (broken glass shown, lamp off); 0 repairs the glass without
    // lighting the lamp again.
    void SetDamageState(int32_t state) override;
    // False while the lamp hangs loose ("SWINGING" false) or is torn off ("ATTACHED"
    // false); a lamp without these properties can shine.
    bool IsUsable() const override;

    // The semantic of the lamp's colour for the item's tags; 0 for none.
    uint32_t GetLightKind() const;
    ZUN::Material* GetLightMaterial() const { return m_pLightMaterial; }
    uint32_t GetLightParamId() const { return m_uiLightParamId; }
    const ZUN::GVector4& GetLitColour() const { return m_vLitColour; }
    const ZUN::GVector4& GetSavedColour() const { return m_vSavedColour; }
    const std::vector<GCLib::BufferController*>& GetEffectControllers() const { return m_effectControllers; }
    const Part& GetPart(int i) const { return m_parts[i]; }
    ZUN::CObject3d* GetLightRoot() const { return m_pLightRoot; }

    // Where the part not in use is kept: far below the car.
    static constexpr float kHiddenDepth = -10000.0f;

private:
    void FindLightMaterial();
    void Move(const Part& part, const ZUN::GVector3& to) const;

    ZUN::Material* m_pLightMaterial = nullptr;
    uint32_t m_uiLightParamId = 0;
    ZUN::GVector4 m_vLitColour{0.0f, 0.0f, 0.0f, 0.0f};
    ZUN::GVector4 m_vSavedColour{0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<GCLib::BufferController*> m_effectControllers;
    Part m_parts[2];
    // The object whose "SWINGING" and "ATTACHED" properties say whether the lamp can shine;
    // they are read when asked, so a lamp knocked loose later is seen.
    ZUN::CObject3d* m_pLightRoot = nullptr;
};
