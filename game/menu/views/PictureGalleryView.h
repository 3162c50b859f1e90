// The picture gallery's thumbnails: a strip of seven cells over the controller's photo list
// ("Controller/MenuBarQuery"), the focus on the middle cell. Each photo's preview becomes a
// sprite under the id of its "Icon" while it is loaded; confirming one lets the controller
// load it full size, and the page's child view "PictureView" then shows it over the strip,
// the page's input handed to it.
// Deleting goes through the cell's "FRM_refresh", which gives the photo's sprite back
// before the controller removes the photo. A clip the movie lacks does not hold the page:
// what its end label would do is done at once.
#pragma once
#include <cstdint>
#include <vector>

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/DynamicMenuBarView.h"

class PictureGalleryView : public Widgets::DynamicMenuBarView {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPictureGalleryViewType;
    static constexpr const char* kPictureViewName = "PictureView";
    // The strip's rows and the one the focus stays on.
    static constexpr int32_t kRows = 7;
    static constexpr int32_t kFocusRow = 3;
    // The strip wraps round from this many photos on.
    static constexpr size_t kWrapFrom = 6;

    PictureGalleryView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~PictureGalleryView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The picture view hidden and without navigation; the strip's focus on the middle row.
    void OnShow() override;
    // The controller's list, selection, lock and full-size switch; the photos' sprites.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // "FRM_photo_stop": the picture view takes over and "GOTO_PHOTO" is sent; "FRM_refresh":
    // the selected photo's sprite is given back and "DO_DELETE_PHOTO" sent. Any case.
    int32_t OnFrameLabel(const char* label) override;
    // Nothing while the controller locks the input; the picture view's while it shows a photo.
    bool OnInputPress(const SInputMessage& message) override;
    bool OnInputRelease(const SInputMessage& message) override;
    // What a clip the movie lacks would have reached by now: the picture view's take-over or
    // the deleted photo's refresh.
    void Update(float dt) override;

    const std::vector<DataView::Photo*>& GetPhotos() const { return m_photos; }
    int32_t GetSelected() const { return m_iSelected; }
    bool IsInputLocked() const { return m_bInputLocked; }
    bool IsViewingBigPhoto() const { return m_bViewingBigPhoto; }
    View* GetPictureView() const { return m_pPicture; }
    // The sprites registered now, by photo icon.
    size_t GetSpriteCount() const { return m_uiSprites; }

private:
    void ShowPicture();
    void RefreshDeleted();
    // The focused cell's clip (item 0 of its row), or null.
    Widgets::Widget* FocusedCellClip() const;
    bool AddPreview(DataView::Photo& photo);
    void ReleaseTexture(const char* icon);

    FrontEnd::RegistryPathReader m_read;
    std::vector<DataView::Photo*> m_photos;
    View* m_pPicture = nullptr;
    Widgets::Widget* m_pLoadMain = nullptr;
    Widgets::Widget* m_pNoPhoto = nullptr;
    int32_t m_iSelected = 0;
    bool m_bInputLocked = true;
    bool m_bViewingBigPhoto = false;
    bool m_bPicturePending = false;
    bool m_bRefreshPending = false;
    size_t m_uiSprites = 0;
};
