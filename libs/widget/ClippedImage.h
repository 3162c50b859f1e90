// A picture shown only up to a fraction of its width and/or height (gauges, sliders): a copy
// of the shape's rectangle with its far edge moved in, and its texture coordinates cut at
// that edge so the picture is cut rather than squeezed (unless asked to squeeze).
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include <cstdint>
#include <memory>

#include "libs/plixplayer/DrawInterface.h"
#include "libs/plixplayer/Mesh.h"
#include "libs/widget/Image.h"

namespace Widgets {

class ClippedImage : public Image {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kClippedImageTypeDescriptor;
    // Directions of stretchDirections.
    static constexpr uint8_t kVertical = 1, kHorizontal = 2;

    class ClippedImageDraw : public CXR_ZDrawInterface {
    public:
        explicit ClippedImageDraw(ClippedImage* owner) : m_pOwner(owner) {}
        // Draws the cut copy in place of the object; always false.
        bool PreDraw(float dt) override;
        void PostDraw(float dt) override {}

    private:
        ClippedImage* m_pOwner;
    };

    // directionY set: the vertical cut keeps the bottom rather than the top.
    ClippedImage(const char* name, bool directionY, uint8_t stretchDirections);
    ~ClippedImage() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void Update(float dt) override { ApplyClip(); }
    uint8_t NeedsUpdate() override { return 1; }
    CXR_ZDrawInterface* GetDrawInterface() override { return &m_oDraw; }
    bool Attach(CXR_ZPlacedObj* object) override;
    // The widget's five, then "Percentage" and "StretchDirection".
    void RegisterDataProperties() override;

    void SetPercentage(float x, float y);
    // Set: the picture is squeezed into the cut area instead of cut.
    void SetClipFlag(bool keepTextureCoordinates) { m_bKeepTextureCoordinates = keepTextureCoordinates; }
    void SetDirectionY(bool on) { m_bDirectionY = on; }
    // "Y" vertical, "X" horizontal, "XY"/"YX" both; another word changes nothing (false).
    bool SetStretchDirectionByName(const char* word);
    void SetStretchDirections(uint8_t directions) { m_uiStretch = directions; }
    // Rebuilds the copy when the shape's mesh changed, then cuts it.
    void ApplyClip();

    float GetFractionX() const { return m_fFractionX; }
    float GetFractionY() const { return m_fFractionY; }
    // The fractions the cut applies: 1 (whole) on an axis the directions leave alone.
    float GetShownHorizontal() const { return (m_uiStretch & kHorizontal) ? m_fFractionX : 1.0f; }
    float GetShownVertical() const { return (m_uiStretch & kVertical) ? m_fFractionY : 1.0f; }
    bool IsKeepingTextureCoordinates() const { return m_bKeepTextureCoordinates; }
    bool IsChanged() const { return m_bChanged; }
    uint8_t GetStretchDirections() const { return m_uiStretch; }
    bool IsDirectionY() const { return m_bDirectionY; }
    const CXR_ZMesh* GetClippedMesh() const { return m_pCopy.get(); }

protected:
    void Unregister(CXR_ZPlacedObj* object) override;

private:
    bool OnPercentageData(DataView::IModel* model);
    bool OnStretchDirectionData(DataView::IModel* model);

    bool m_bChanged = false;
    bool m_bKeepTextureCoordinates = false;
    float m_fFractionX = 1.0f;
    float m_fFractionY = 1.0f;
    bool m_bDirectionY;
    uint8_t m_uiStretch;
    const CXR_ZMesh* m_pSource = nullptr;
    std::unique_ptr<CXR_ZMesh> m_pCopy;
    ClippedImageDraw m_oDraw{this};
};

} // namespace Widgets
