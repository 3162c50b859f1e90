// The information overlay shown over a race's page: inside its clip "MOV_info_overlay" the
// team, the driver's name and the credits, and up to three icons.
#pragma once
#include <array>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class InfoOverlayView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kInfoOverlayViewType;
    static constexpr size_t kIconCount = 3;

    InfoOverlayView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "TXT_team", "TXT_name", "TXT_credits" and "IMG_icon1" to "IMG_icon3" inside
    // "MOV_info_overlay", when the page has that clip.
    void OnShow() override;

    Widgets::Widget* GetTeam() const { return m_pTeam; }
    Widgets::Widget* GetName() const { return m_pName; }
    Widgets::Widget* GetCredits() const { return m_pCredits; }
    Widgets::Widget* GetIcon(size_t i) const { return i < kIconCount ? m_apIcons[i] : nullptr; }

private:
    Widgets::Widget* m_pTeam = nullptr;
    Widgets::Widget* m_pName = nullptr;
    Widgets::Widget* m_pCredits = nullptr;
    std::array<Widgets::Widget*, kIconCount> m_apIcons{};
};
