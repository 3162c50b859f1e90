// The race menu's pan bar: the seven summary pictures "IMG_summary1" to "IMG_summary7" of
// the clip "MOV_summary" in its "PanBar" plug-in, found when the bar shows.
#pragma once
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
}

class RaceMenuPanBarView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuPanBarViewType;
    static constexpr int32_t kSummaries = 7;

    RaceMenuPanBarView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The summary pictures (a missing one stays null), then the base.
    void OnShow() override;
    // Summary i from 1 to 7; null when missing or past them.
    Widgets::Bitmap* GetSummary(int32_t i) const { return i >= 1 && i <= kSummaries ? m_apSummaries[i - 1] : nullptr; }

private:
    Widgets::Bitmap* m_apSummaries[kSummaries] = {};
};
