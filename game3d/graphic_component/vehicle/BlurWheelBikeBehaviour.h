// A bike's motion-blurred wheels: sharp wheel objects up to spin speed 20, blurred ones from
// 40, cross-faded in between; brake discs and the chain scroll their textures with the wheel.
#pragma once
#include <cstdint>
#include <vector>

#include "game3d/graphic_component/vehicle/WheelsBehaviourInterface.h"
#include "libs/genericlib/ObjectId.h"

namespace GCLib {

// Scroll settings have to be added before the update that rebuilds the entries, or no object is
// linked to them.
class BlurWheelBikeBehaviour : public WheelsBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x24D9AF40u;
    static constexpr uint32_t kDiffuseParameter = 0x7B73FD5Eu;
    static constexpr uint32_t kUvParameter = 0x14155FB2u;
    static constexpr float kBlurStartSpeed = 20.0f;
    static constexpr float kBlurFullSpeed = 40.0f;

    // kStateNone means that no look has been decided yet, so reaching either end of the range
    // always sets the visibility.
    enum State : uint32_t { kStateNone = 0, kStateSharp = 1, kStateBlurred = 2, kStateBlending = 3 };

    // The id, speeds, shifts and threshold come from AddUvScroll; above and the offsets are
    // running values that BlurStep changes.
    struct UvScroll {
        ZUN::CObjectId objectId;
        float speedU = 0.0f, speedV = 0.0f, shiftU = 0.0f, shiftV = 0.0f, threshold = 0.0f;
        bool above = false;
        float offsetU = 0.0f, offsetV = 0.0f;
    };
    struct ObjectMaterials {
        ZUN::CObject3d* object = nullptr;
        std::vector<int32_t> materials;
    };
    // setting is an index into m_UvScrolls, which stays right when the vector grows and moves its
    // elements.
    struct UvLink {
        size_t setting = 0;
        std::vector<int32_t> materials;
    };
    // What one wheel item contributes. The object pointers are borrowed from the item, and the
    // whole list is built anew when the wheels are rebound.
    struct BlurEntry {
        std::vector<ObjectMaterials> blurred;
        std::vector<ObjectMaterials> sharp;
        std::vector<UvLink> uvLinks;
        ZUN::CObject3d* lodReference = nullptr;
        uint64_t wheelId = 0;
        uint32_t state = kStateNone;
    };

    bool Initialize(GraphicComponentInterface* owner) override;
    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    void AddUvScroll(const ZUN::CObjectId& objectId, float speedU, float speedV, float shiftU, float shiftV,
                     float threshold);
    // 0 up to speed 20, 1 from 40; backwards gives 0.
    static float BlurAmount(float spinSpeed);

    bool IsBlendEnabled() const { return m_bBlendEnabled; }
    const std::vector<BlurEntry>& GetBlurEntries() const { return m_BlurEntries; }
    // The index is not checked and must be below GetUvScrollCount().
    const UvScroll& GetUvScroll(size_t i) const { return m_UvScrolls[i]; }
    size_t GetUvScrollCount() const { return m_UvScrolls.size(); }
    // The race's settings go with the race (the next one adds its own).
    void ClearUvScrolls() { m_UvScrolls.clear(); }

private:
    void BlurStep(BlurEntry& entry, float spinSpeed);
    void SetVisible(const std::vector<ObjectMaterials>& objects, bool visible);
    void SetAlpha(const std::vector<ObjectMaterials>& objects, float alpha);
    void CollectMaterials(ZUN::CObject3d* object, std::vector<int32_t>* out) const;

    uint32_t m_uiMaxAnimatedLevel = 3;
    // Initialize can only clear this; it does not turn blending back on.
    bool m_bBlendEnabled = true;
    bool m_bPreviousHidden = false;
    // One slot per wheel of the input: -2 not looked up, -1 no matching entry, otherwise an index
    // into m_BlurEntries.
    std::vector<int32_t> m_WheelIndexCache;
    std::vector<BlurEntry> m_BlurEntries;
    std::vector<UvScroll> m_UvScrolls;
};

} // namespace GCLib
