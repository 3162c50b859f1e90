// The game options page: the driving style and the aids, the opponents' level, the damage,
// the rewind effect and the look-to-apex camera on their switches, from "Controller/Game".
#pragma once
#include "game/menu/views/OptionsPageView.h"

class GameOptionsView : public OptionsPageView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameOptionsViewType;
    GameOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
