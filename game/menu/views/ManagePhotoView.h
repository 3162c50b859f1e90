// The saved-photo panel photo mode opens over its page: the menu bar's eight slots
// ("BTN_slot00" to "BTN_slot07" in "MOV_table") over the controller's photo list
// ("Controller/MenuBarQuery"), the counter "TXT_pagecount" ("num" of "max"), and the panel
// "MOV_info" with the selected photo's rally, driver, date and car ("TXT_track",
// "TXT_driver_name", "TXT_data", "TXT_car"), its picture "IMG_picture" (the "corrupt_photo"
// texture and "TXT_corrupt_photo" for a damaged one) and the clip "MOV_load" while it is read.
// The nav bar's "PCBTN_confirm" (delete, shown while there is a photo) asks
// "ASK_DELETE_PHOTO"; its "PCBTN_back" sends "GO_BACK", and the page then locks itself, empties
// its list and shows "0" of "0" at once, before the controller answers. The panel shows while
// the controller's "Visible" is set and takes input while its "Enabled" is (when it has them).
// A deleted photo's slot plays on to "FRM_refresh", which gives the photo's sprite back and
// sends "DO_DELETE_PHOTO"; a slot without that clip is refreshed the next frame. While
// enabled the panel takes the player's input from the page under it.
#pragma once
#include <cstdint>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/DynamicMenuBarView.h"

namespace Widgets {
class Button;
class Label;
}

class ManagePhotoView : public Widgets::DynamicMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kManagePhotoViewType;
    static constexpr const char* kCorruptTexture = "corrupt_photo";

    ManagePhotoView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~ManagePhotoView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The widgets found; the confirm hidden, the counter "0" of "0", the panel's texts and
    // loading clip hidden.
    void OnShow() override;
    // The list, counter, lock, loading, sprites, panel and the controller's show switches.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Refused while locked; confirm (when its button could be pressed) and back as above.
    bool OnInputPress(const SInputMessage& message) override;
    // "FRM_refresh" (any case): the deleted photo's sprite back, "DO_DELETE_PHOTO" sent.
    int32_t OnFrameLabel(const char* label) override;
    // A refresh the slot's missing clip would have reached.
    void Update(float dt) override;

    const std::vector<DataView::Photo*>& GetPhotos() const { return m_photos; }
    int32_t GetSelected() const { return m_iSelected; }
    bool IsInputLocked() const { return m_bInputLocked; }
    size_t GetSpriteCount() const { return m_uiSprites; }

private:
    void ShowWidget(Widgets::Widget* widget, bool shown);
    void SetCounter(int32_t number, int32_t count);
    void HidePanelTexts();
    void ShowSelected();
    void RefreshDeleted();
    Widgets::Widget* SelectedSlotClip() const;
    // While the controller enables the panel, its movie takes the player's input from the
    // page that has it (held meanwhile), and gives it back after.
    void TakeInputFocus(bool take);

    FrontEnd::RegistryPathReader m_read;
    std::vector<DataView::Photo*> m_photos;
    int32_t m_iSelected = 0;
    bool m_bInputLocked = true;
    bool m_bRefreshPending = false;
    size_t m_uiSprites = 0;
    Widgets::Widget* m_pLoadMain = nullptr;
    Widgets::Button* m_pConfirm = nullptr;
    Widgets::Button* m_pBack = nullptr;
    Widgets::Label* m_pPageCount = nullptr;
    Widgets::Widget* m_pInfo = nullptr;
    Widgets::Label* m_pTrack = nullptr;
    Widgets::Label* m_pDriver = nullptr;
    Widgets::Label* m_pDate = nullptr;
    Widgets::Label* m_pCar = nullptr;
    Widgets::Widget* m_pCorrupt = nullptr;
    Widgets::Widget* m_pPicture = nullptr;
    Widgets::Widget* m_pLoad = nullptr;
    CXR_ZFlashFile* m_pHeldFocus = nullptr;
};
