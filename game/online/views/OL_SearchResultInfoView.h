// The details page of a found match: the panel "MOV_info_box" (shown while the match's race
// information is) with the rally's online picture "IMG_stage_pic", the rally, stage, series
// progress and match state texts, and the policy and damage settings. The picture is loaded
// into the page's texture set when the details name it and let go when another replaces it
// or the page leaves; without valid details the panel shows the empty texts and the
// picture "no_match_olpic".
#pragma once
#include <cstdint>

#include "game/online/views/OL_BaseView.h"
#include "libs/genericlib/ObjectId.h"

namespace DataView {
struct OLMatchInfo;
}
namespace UI {
class TextureEntry;
}
namespace Widgets {
class Bitmap;
class Label;
} // namespace Widgets

inline constexpr ZUN::TypeDescriptor kOL_SearchResultInfoViewTypeDescriptor{"OL_SearchResultInfoView",
                                                                             &kOL_BaseViewTypeDescriptor};

class OL_SearchResultInfoView : public OL_BaseView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SearchResultInfoViewTypeDescriptor;
    static constexpr const char* kNoMatchPicture = "no_match_olpic";

    OL_SearchResultInfoView(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    ~OL_SearchResultInfoView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The panel's parts are found and show the empty details.
    void OnShow() override;
    // The picture loaded for the details is let go.
    void OnDetach() override;
    // "Controller/ShowRaceInfo" and "Controller/Info".
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // The details shown (null: the empty ones) and whether the panel is up.
    void Show(const DataView::OLMatchInfo* info, bool panelShown);

    // The picture shown now, and its size in the page's textures (0 x 0: not a texture the
    // page holds).
    const ZUN::CObjectId& GetShownPicture() const { return m_oPicture; }
    uint32_t GetPictureWidth() const;
    uint32_t GetPictureHeight() const;
    bool IsPanelShown() const { return m_bPanelShown; }

    // The details view shown now (null when none), for the run's report.
    static const OL_SearchResultInfoView* GetShown() { return s_pShown; }

private:
    void ShowPicture(const char* name);
    void ReleasePicture();
    // The page's texture entry of the picture shown, when the page holds it.
    UI::TextureEntry* PictureEntry() const;

    Widgets::Widget* m_pPanel = nullptr;
    Widgets::Bitmap* m_pPicture = nullptr;
    Widgets::Label* m_pRallyName = nullptr;
    Widgets::Label* m_pStageName = nullptr;
    Widgets::Label* m_pStageOutOf = nullptr;
    Widgets::Label* m_pMatch = nullptr;
    Widgets::Label* m_pPolicy = nullptr;
    Widgets::Label* m_pDamage = nullptr;
    ZUN::CObjectId m_oPicture;
    // The picture the page asked its textures to load (the empty id: none held).
    ZUN::CObjectId m_oHeld;
    bool m_bPanelShown = false;
    static const OL_SearchResultInfoView* s_pShown;
};
