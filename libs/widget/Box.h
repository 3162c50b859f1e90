// A stretchable frame around a text: a centre, two edges and a top and bottom part fitted
// around the size of a label's laid-out text (never smaller than the centre when fitting).
#pragma once
#include <array>
#include <cstdint>

#include "libs/widget/Label.h"
#include "libs/widget/ToolkitClassDescriptors.h"

namespace Widgets {

class Box : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kBoxTypeDescriptor;
    enum Part : size_t { kLeft = 0, kRight, kTop, kBottom, kCentre, kPartCount };

    Box();
    explicit Box(const char* name);
    ~Box() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Each part in turn; the frame is laid out again after every offer.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // The label whose text the box frames (kept by the caller); then the layout.
    void SetContentLabel(Label* label);
    void SetFit(bool width, bool height)
    {
        m_bFitWidth = width;
        m_bFitHeight = height;
    }
    bool IsFitWidth() const { return m_bFitWidth; }
    bool IsFitHeight() const { return m_bFitHeight; }
    void Relayout() { Layout(); }
    void Layout();

    Widget& GetPart(Part part) { return m_aParts[part]; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }

private:
    void BindParts();

    std::array<Widget, kPartCount> m_aParts;
    Label* m_pLabel = nullptr;
    float m_fWidth = -1.0f;
    float m_fHeight = -1.0f;
    bool m_bFitWidth = true;
    bool m_bFitHeight = true;
};

} // namespace Widgets
