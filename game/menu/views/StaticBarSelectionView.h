// A static menu bar that reports its selection: when its state is entered again and its
// saved selection is read back into the bar, the page tells its controller the selected
// index of its "MenuBar" plug-in ("SET_SELECTION_FROM_BAR").
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/StaticMenuBarView.h"

class StaticBarSelectionView : public Widgets::StaticMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStaticBarSelectionViewType;
    static constexpr const char* kSelectionEvent = "SET_SELECTION_FROM_BAR";

    StaticBarSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The base (the child views and plug-ins read theirs), then, with a controller, the
    // bar's selected index to it; nothing without a bar.
    void ReadInternalPackage(ZUN::Metadata::DataPackageClass* package) override;
};
