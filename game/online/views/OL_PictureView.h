// The online photo page's full-screen picture, the list page's child view "OL_PictureView":
// the selected photo's downloaded picture shown in "IMG_photo" under the id of its "BigIcon",
// and the nav bar ("MOV_BTN_NAV" of the "NavBar" plug-in) whole for two idle seconds, fading
// over the third and hidden after it; any input brings it back. Back, or the exit
// clip's end label "FRM_exit_end", returns to the list ("GO_BACK_FROM_VIEW"). The list page
// turns the view's navigation on only while the picture is shown.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
}

inline constexpr ZUN::TypeDescriptor kOL_PictureViewTypeDescriptor{"OL_PictureView", &Widgets::View::kType};

class OL_PictureView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_PictureViewTypeDescriptor;

    OL_PictureView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_PictureView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the nav bar's hints and the picture.
    void OnShow() override;
    // The registered picture is let go.
    void OnDetach() override;
    // "Controller/Photo": a loaded picture with its texture is registered under its
    // "BigIcon" (a picture registered under another name is let go first) and shown.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The idle time and the nav bar's fade.
    void Update(float dt) override;
    // Every input restarts the idle time; back's press returns to the list, and back is
    // taken.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    int32_t OnFrameLabel(const char* label) override;

    float GetIdleTime() const { return m_fIdle; }
    // The id of the picture registered now (the empty id: none) and how often one was.
    const ZUN::CObjectId& GetShownPicture() const { return m_oRegistered; }
    int32_t GetPicturesRegistered() const { return m_iRegistered; }
    // The nav bar's alpha now, -1 while hidden.
    int32_t GetNavBarAlpha() const { return m_iAlpha; }

    // The view shown now (none) and how often one was shown, for the run's report.
    static const OL_PictureView* GetShown() { return s_pShown; }
    static int32_t GetShownCount() { return s_iShown; }
    // How often a view went back to the list.
    static int32_t GetBackCount() { return s_iBacks; }

private:
    void ApplyFade();
    void ReleasePicture();
    void GoBack();

    ZUN::CObjectId m_oRegistered;
    int32_t m_iRegistered = 0;
    Widgets::Bitmap* m_pPicture = nullptr;
    Widgets::Widget* m_pNavButtons = nullptr;
    float m_fIdle = 0.0f;
    int32_t m_iAlpha = 255;
    static const OL_PictureView* s_pShown;
    static int32_t s_iShown;
    static int32_t s_iBacks;
};
