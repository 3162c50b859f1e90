// The page on which the player picks the ghost car that runs with him before a stage: none,
// his own best ghost or a downloaded one. The nav bar's confirm button shows only for an
// entry that can be chosen, and its upload button offers the own ghost when it beats the
// time the player holds for the stage. A pick sets the ghost module's slots and fires
// "GHOST_SELECTED". Published as "Controller", "Controller.PhantomList" and
// "Controller.Upload".
#pragma once
#include <cstdint>

#include "game/dataviews/PhotoRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class GhostSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGhostSelectionControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.PhantomList/Phantoms";
    // The nav bar's buttons the page shows and hides.
    static constexpr const char* kConfirmButton = "PCBTN_confirm";
    static constexpr const char* kUploadButton = "PCBTN_extra2";

    GhostSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The first focus: with "FocusOnLastChoice" the active ghost's entry, else the own
    // ghost, else the downloaded one.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "UPLOAD_GHOST" opens the upload's dialog.
    void OnLayerMessage(const LayerMessage& message) override;

    // The ghost list, the own ghost's upload record and whether the upload is offered.
    virtual void FillLists();
    // The ghost of the entry made the one that runs; entry 0 none. An entry without a
    // ghost, or no ghost module, changes nothing and fires nothing.
    void Choose(int32_t index);

    const DataView::PhantomDataList& GetGhosts() const { return m_ghosts; }
    const DataView::UploadData& GetUpload() const { return m_upload; }
    int32_t GetCurrentSelection() const { return m_iCurrentSelection; }
    int32_t GetInitialFocus() const { return m_iInitialFocus; }
    bool IsUploadOffered() const { return m_bShowUploadButton; }

    ZUN_METADATA_DECLARE(GhostSelectionController);

protected:
    // The confirm button and the description follow the entry; with `upload` the upload
    // button follows the offer.
    void ShowEntry(int32_t index, bool upload);

    int32_t m_iCurrentSelection = 0;
    int32_t m_iInitialFocus = -1;
    bool m_bShowUploadButton = false;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    DataView::PhantomDataList m_ghosts;
    DataView::UploadData m_upload;
    FrontEnd::PublishedNames m_published;
};
