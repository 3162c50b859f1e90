// The view of the victory page that celebrates a won event; it adds nothing to the page
// view.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class VictoryPageView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kVictoryPageViewType;

    VictoryPageView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
