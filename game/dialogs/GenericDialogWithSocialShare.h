// A message dialog with a share button beside its choices ("PCBTN_EXTRA3", the icon
// "icon_extra3" of the PC navigation icons): the button starts hidden; what shows it and what
// its answer does belongs to the dialog's definition and the dialog manager.
#pragma once
#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/widget/Button.h"
#include "libs/widget/DialogView.h"

class GenericDialogWithSocialShare : public Widgets::DialogView {
public:
    static constexpr ZUN::TypeDescriptor kType{"GenericDialogWithSocialShare", &Widgets::DialogView::kType};
    static constexpr const char* kShareButton = "PCBTN_EXTRA3";
    static constexpr const char* kShareText = "SNS_FB_STORY_SHARE";
    static constexpr const char* kShareIcon = "icon_extra3";
    static constexpr const char* kIconLibrary = "GfxPak/IconsBtnNavPC.lib";

    explicit GenericDialogWithSocialShare(CXR_ZFlashFile* movie = nullptr);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;

    Widgets::Button& GetShareButton() { return m_oShare; }
    AsyncMessageResponse& GetShareResponse() { return m_oShareResponse; }

private:
    Widgets::Button m_oShare;
    AsyncMessageResponse m_oShareResponse;
};
