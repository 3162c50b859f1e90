// The saved-photo panel the photo mode opens over its page: it browses the photos of the
// category "DeleteRacePictures" and deletes them, nothing more. The photo mode drives it
// with layer messages (show, hide, enable, disable); leaving it ends its browsing session,
// and once the browser reports the session closed the panel is as new and tells the photo
// mode "BACK_FROM_MANAGE".
//
// Page events (any letter case; ignored before the panel is shown and once it is left):
// "UPDATE_SELECTED_BUTTON" (item index), "ASK_DELETE_PHOTO" (fires "DELETE_PHOTO" for the
// flow to ask the player), "DELETE_PHOTO_YES" (starts the delete), "DO_DELETE_PHOTO" (takes
// the deleted photo's record out), "GO_BACK".
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PhotoBrowsingController.h"
#include "libs/genericlib/MetadataRegistration.h"

class ManagePhotoController : public PhotoBrowsingController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kManagePhotoControllerType;
    static constexpr const char* kCategory = "DeleteRacePictures";

    // `browser`: the content browser to browse with (null: the game's one).
    ManagePhotoController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                          IFSMTransitionHandler* target, CMacroController* owner, ContentBrowser* browser = nullptr);
    ~ManagePhotoController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    void OnLayerMessage(const LayerMessage& message) override;
    void OnSessionClosed() override;

    // The listing is over: the most photos listed goes to the run's tally.
    void OnListingDone() override;

    // What the saved-photo panels of the run did, for the program's run report: times shown,
    // the most photos one listed, photos deleted and sessions closed.
    struct Tally {
        uint32_t shown = 0;
        uint32_t listed = 0;
        uint32_t deleted = 0;
        uint32_t closed = 0;
    };
    static Tally& GetTally();

    bool IsVisible() const { return m_bVisible; }
    bool IsEnabled() const { return m_bEnabled; }

    ZUN_METADATA_DECLARE(ManagePhotoController);

private:
    bool m_bEnabled = false;
    bool m_bVisible = false;
};
