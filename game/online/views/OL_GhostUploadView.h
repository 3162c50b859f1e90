// The upload page of a time attack's ghost: the upload's progress text "TXT_info" as the
// page's controller gives it ("Controller/InfoText"), its cancel button "PCBTN_back" (the PC
// navigation icon "icon_back") shown and usable only while "Controller/ShowCancel" holds, the
// level bar "MOV_level_bar"/"IMG_barra" kept hidden, and the page's movie hidden while
// "Controller/HideUploadPage" holds (a question of the upload is up).
#pragma once
#include <cstdint>

#include "libs/widget/View.h"

inline constexpr ZUN::TypeDescriptor kOL_GhostUploadViewTypeDescriptor{"OL_GhostUploadView", &Widgets::View::kType};

class OL_GhostUploadView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_GhostUploadViewTypeDescriptor;
    static constexpr const char* kIconLibrary = "GfxPak/IconsBtnNavPC.lib";

    OL_GhostUploadView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    // What the pages of this kind showed, for the run's report: the page data taken, the
    // last progress text's row (-1: none), the deliveries that showed the cancel and those
    // that hid the page.
    struct Shown {
        int32_t deliveries = 0;
        int32_t infoRow = -1;
        int32_t cancelShown = 0;
        int32_t pageHidden = 0;
    };
    static const Shown& GetShown() { return s_shown; }

private:
    static Shown s_shown;
    Widgets::Widget* m_pBack = nullptr;
    Widgets::Widget* m_pInfo = nullptr;
};
