// The picture gallery of the main menus: the player looks through the saved photos of the
// category "RacePictures", opens one full size, and deletes photos. The shared nav bar
// shows the photo counter ("PHOTO_COUNT" with "num" and "max") and only the input hints
// that can act: confirm and extra 3 need a readable, loaded photo.
//
// Page events (any letter case; ignored once the page is left): "UPDATE_SELECTED_BUTTON"
// (item index), "MenuBarItemSelected" (item index: open it full size), "GO_BACK_FROM_VIEW",
// "GOTO_PHOTO", "DELETE_PHOTO_YES", "DO_DELETE_PHOTO". The layer message "GO_BACK" (or the
// page's back button's event of that name) closes the full-size view, or else leaves the
// page; once the browser reports the session closed the page fires "BACK".
//
// Sharing: "SHARE_ONLINE" (or the layer message "UPLOAD_PICTURE") asks whether to upload the
// selected photo; a "YES" posts the upload dialog with its name; the dialog's "OK" closes it,
// its "OVERWRITE_IMAGE" (the site is full) closes it, fires "OVERWRITE_IMAGE" and leaves the
// photo's name for the online picture pages (the online photo state's name slot 1).
#pragma once
#include <memory>
#include <string>

#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PhotoBrowsingController.h"
#include "game/menu/controllers/PhotoShareDialogs.h"
#include "libs/genericlib/MetadataRegistration.h"

class PictureGalleryController : public PhotoBrowsingController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPictureGalleryControllerType;
    static constexpr const char* kCategory = "RacePictures";

    // Opens the browsing session at once. `browser`: the content browser to browse with
    // (null: the game's one).
    PictureGalleryController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner, ContentBrowser* browser = nullptr);
    // Gives back the full-size texture it holds.
    ~PictureGalleryController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnActivate() override;
    // The photo-sharing dialogs' answers.
    void Update(float dt) override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnLayerMessage(const LayerMessage& message) override;
    void OnSessionClosed() override;
    void OnContentReset() override;
    void OnItemData(int32_t index, const void* data, uint64_t size) override;

    // What the gallery pages of the run did, for the program's run report: pages opened, the
    // most photos one listed, photos shown full size and photos deleted.
    struct Tally {
        uint32_t pages = 0;
        uint32_t listed = 0;
        uint32_t shownFullSize = 0;
        uint32_t deleted = 0;
    };
    static Tally& GetTally();

    bool IsViewingBigPhoto() const { return m_bViewingBigPhoto; }
    uint64_t GetPendingBigLoad() const { return m_uiPendingBigLoad; }
    PhotoShareDialogs& GetShareDialogs() { return *m_pShare; }
    const std::string& GetUploadName() const { return m_uploadName; }

    ZUN_METADATA_DECLARE(PictureGalleryController);

protected:
    void OnButtonsChanged() override;
    void OnListingDone() override;
    bool IsOwnOperation(uint64_t operationId) const override;
    void OnOwnOperationDone(uint64_t operationId) override;
    void OnRecordListed(DataView::Photo& record, const ContentItem& item) override;
    void OnRecordLoaded(DataView::Photo& record) override;
    bool LoadedAfterRelease(const ContentItem& item) const override;
    void OnRecordsDropped(DataView::Photo& record) override;

private:
    void Select(int32_t index);
    void OpenBig(int32_t index);
    void CloseBigView();
    void Back();
    void RemoveSelectedPhoto();
    void StartUpload();
    void UpdateCounter();
    void CommitNavBar();
    // Lets go of a record's full-size texture.
    static void DropBig(DataView::Photo& record);

    bool m_bViewingBigPhoto = false;
    uint64_t m_uiPendingBigLoad = 0;
    std::unique_ptr<PhotoShareDialogs> m_pShare = std::make_unique<PhotoShareDialogs>();
    std::string m_uploadName;
};
