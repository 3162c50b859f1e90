// The on-screen display options page: the race overlays, the directional assistance and
// the speed unit on their switches, from "Controller/Video", and a preview of the race's
// screen whose clips show what is switched on.
#pragma once
#include <array>

#include "game/menu/views/OptionsPageView.h"

namespace DataView {
struct VideoOptions;
}
namespace Widgets {
class Widget;
}

class VideoOptionsView : public OptionsPageView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kVideoOptionsViewType;
    // The preview's clips, under the movie's "MOV_info_video".
    static constexpr const char* kPreviewRoot = "MOV_info_video";
    static constexpr std::array<const char*, 14> kPreviewClips = {
        "MOV_info", "MOV_arrows", "MOV_map",  "MOV_time",      "MOV_plit_bar", "MOV_opponents", "MOV_damage",
        "MOV_gauge", "MOV_unit",  "IMG_kmh", "IMG_mph", "MOV_semaphore", "MOV_gap",      "MOV_rewind"};

    VideoOptionsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // The switches, then the preview's clips when the movie has the preview.
    void OnShow() override;
    // The focus onto the directional assistance's row starts the preview's arrows and map
    // ("FRM_start"); leaving the row stops them ("FRM_stop"); then the base.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;
    bool IsArrowsPreviewRunning() const { return m_bArrowsRunning; }

    // Whether a preview clip shows for the options; the rewind bar also needs its switch
    // editable.
    static bool IsPreviewShown(const char* clip, const DataView::VideoOptions& video, bool rewindEditable);
    Widgets::Widget* GetPreviewClip(size_t i) const { return m_apClips[i]; }

protected:
    void ShowRecord(const void* record) override;

private:
    // The arrows' and the map's clips play the label (those found).
    void PlayDirectionPreview(const char* label);

    std::array<Widgets::Widget*, kPreviewClips.size()> m_apClips{};
    bool m_bArrowsRunning = false;
};
