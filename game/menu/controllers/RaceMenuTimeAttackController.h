// The race menu of a time attack: a single-stage race menu (a type check for the
// single-stage kind answers yes) that also offers the ghosts of the stage. Besides the
// race menu's record it publishes the ghost list ("Controller.PhantomList"), the upload
// button ("Controller.UploadButton"), what an upload would name ("Controller.Upload") and
// which entry of the list is the active ghost ("Controller.PhantomStatus").
#pragma once
#include "game/dataviews/PhotoRecords.h"
#include "game/menu/controllers/GhostUploadOffer.h"
#include "game/menu/controllers/RaceMenuSingleStageController.h"

class RaceMenuTimeAttackController : public RaceMenuSingleStageController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRaceMenuTimeAttackControllerType;

    struct UploadButtonStatus {
        bool Show = false;
        ZUN_METADATA_DECLARE(UploadButtonStatus);
    };
    // The list entry of the active ghost: 0 none, 1 ghost slot 0, 2 slot 1; -1 before the
    // first refresh.
    struct PhantomStatus {
        int32_t SelectedPhantom = -1;
        ZUN_METADATA_DECLARE(PhantomStatus);
    };

    RaceMenuTimeAttackController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // A run of this many seconds or more is too slow to upload.
    static constexpr float kSlowestUpload = GhostUploadOffer::kSlowestUpload;

    // The single-stage ticker; then the ghost list of the chosen rally, the upload record of
    // the player's own ghost, the active ghost's entry, and whether the own ghost beats the
    // time last uploaded for the stage (what cannot be read keeps its value).
    void FillTicker() override;
    // "UPLOAD_GHOST" asks the page's dialog of "UPLOAD_TOO_SLOW" for an own ghost of
    // kSlowestUpload or more, else of "UPLOAD_CONFIRM" (nothing before a refresh listed
    // the ghosts); "UPLOAD_CONFIRMED" fires that label. Every event then goes on to the race
    // menu.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const PhantomStatus& GetPhantomStatus() const { return m_status; }
    const DataView::PhantomDataList& GetPhantomList() const { return m_phantoms; }
    const UploadButtonStatus& GetUploadButton() const { return m_button; }
    const DataView::UploadData& GetUpload() const { return m_upload; }

private:
    DataView::PhantomDataList m_phantoms;
    UploadButtonStatus m_button;
    DataView::UploadData m_upload;
    PhantomStatus m_status;
    // Declared last: the names go before the records they name.
    FrontEnd::PublishedNames m_names;
};
