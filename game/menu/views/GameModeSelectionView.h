// The game-mode page's view: its widgets are driven by the toolkit from the page's
// descriptor and its controller's "CurrentMode" and "DrawingFace"; it adds nothing.
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class GameModeSelectionView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameModeSelectionViewType;
    GameModeSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
