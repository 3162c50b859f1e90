// The picture gallery's full-size photo, the gallery page's child view "PictureView": the
// selected photo's big picture becomes a sprite under the id of its "BigIcon", the counter
// "TXT_pagecount" reads "num" of "max", and the nav bar ("MOV_BTN_NAV" of the "NavBar"
// plug-in) stays whole for two idle seconds, fades over the third and is then hidden; any
// input brings it back. Back plays "MOV_table_box"'s exit and tells the controller
// "GO_BACK_FROM_VIEW" at its end (without the box, the next frame; a box that never reports
// the end, after a second).
#pragma once
#include <cstdint>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/DynamicMenuBarView.h"

namespace Widgets {
class Label;
}

class PictureView : public Widgets::DynamicMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPictureViewType;
    static constexpr const char* kCorruptTexture = "GfxPak\\dds\\corrupt_photo.dds";
    static constexpr int32_t kFocusRow = 1;
    // The nav bar is whole this long without input, fades over the next second and is then
    // hidden.
    static constexpr float kFadeAfter = 2.0f;
    static constexpr float kHideAfter = 3.0f;
    // The exit clip's end is waited for this long at most.
    static constexpr float kExitTimeout = 1.0f;

    PictureView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~PictureView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    // The list and selection; input locked unless a photo is shown full size; the photos'
    // big pictures; the counter.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The idle time and the nav bar's fade.
    void Update(float dt) override;
    // Nothing while locked or while the big photo loads; any other input restarts the idle
    // time; back leaves the full-size view.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // "FRM_exit_end" (any case): "GO_BACK_FROM_VIEW" and the input unlocked.
    int32_t OnFrameLabel(const char* label) override;

    // The nav bar's alpha for an idle time: 255 to kFadeAfter, a linear fade to 0 at
    // kHideAfter; -1 once hidden.
    static int32_t NavBarAlpha(float idle);

    const std::vector<DataView::Photo*>& GetPhotos() const { return m_photos; }
    float GetIdleTime() const { return m_fIdle; }
    bool IsInputLocked() const { return m_bInputLocked; }
    bool IsLoading() const { return m_bLoading; }
    int32_t GetSelected() const { return m_iSelected; }
    size_t GetSpriteCount() const { return m_uiSprites; }

private:
    void Leave();
    void ApplyFade();

    FrontEnd::RegistryPathReader m_read;
    std::vector<DataView::Photo*> m_photos;
    float m_fIdle = 0.0f;
    bool m_bInputLocked = true;
    bool m_bLoading = false;
    bool m_bLeavePending = false;
    bool m_bExitPlaying = false;
    float m_fLeaveTime = 0.0f;
    int32_t m_iSelected = 0;
    size_t m_uiSprites = 0;
    Widgets::Label* m_pPageCount = nullptr;
    Widgets::Widget* m_pTableBox = nullptr;
    Widgets::Widget* m_pNavButtons = nullptr;
};
