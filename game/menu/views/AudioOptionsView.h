// The audio options page: the co-driver's timing and the four volumes on their switches,
// from "Controller/Audio".
#pragma once
#include "game/menu/views/OptionsPageView.h"

class AudioOptionsView : public OptionsPageView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kAudioOptionsViewType;
    AudioOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
