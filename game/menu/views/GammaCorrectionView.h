// The gamma page: left and right step the gamma down and up (the page's arrow shows pressed
// while held) and the indicator on the bar "MOV_bar_gamma" sits at the published fraction
// between the bar's start and end marks.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

namespace Widgets {
class Widget;
}

class GammaCorrectionView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGammaCorrectionViewType;

    GammaCorrectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the bar's parts; the bar is measured once the movie has placed them (here or in
    // a later update), and once measured the page asks for its data once.
    void OnShow() override;
    void Update(float dt) override;
    // Left sends "GAMMA_-", right "GAMMA_+"; both are the page's own.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // A measured page places the indicator at the fraction "Controller/CurrentGammaPercentage".
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    bool IsReady() const { return m_bReady; }
    float GetBarLength() const { return m_fLength; }
    // Where the indicator goes for a fraction of the bar.
    float IndicatorX(float fraction) const { return m_fRestX + m_fLength * fraction; }

private:
    void Measure();

    Widgets::Widget* m_pStart = nullptr;
    Widgets::Widget* m_pEnd = nullptr;
    Widgets::Widget* m_pIndicator = nullptr;
    Widgets::Widget* m_pNext = nullptr;
    Widgets::Widget* m_pPrev = nullptr;
    float m_fRestX = 0.0f;
    float m_fRestY = 0.0f;
    float m_fLength = 0.0f;
    bool m_bReady = false;
};
