// The steps a stage's results page shares with the time attack's: the record-save dialog
// asked for and opened a frame later, the page left once the record is saved or declined
// (on to a restart when the save was asked with one), and the ghost upload: the run stored
// in ghost slot 0, its upload record filled, the confirmation asked and its label fired a
// frame later. While a page holds it, it is the ghost module's upload judge; it takes that
// back when the page closes.
#pragma once
#include "game/dataviews/PhotoRecords.h"
#include "game/menu/controllers/DefaultPhantomUploadFromResultsHelper.h"

class IPhantomModule;
class IPlayerChoices;
class IPlayerCustomDataModule;
class ViewController;

class ResultsRecordSteps {
public:
    explicit ResultsRecordSteps(ViewController& page) : m_page(page) {}
    ~ResultsRecordSteps();
    ResultsRecordSteps(const ResultsRecordSteps&) = delete;
    ResultsRecordSteps& operator=(const ResultsRecordSteps&) = delete;

    // The modules the upload judge reads; with a ghost module the judge is handed to it.
    void Attach(IPlayerChoices* choices, IPlayerCustomDataModule* customData, IPhantomModule* ghosts);
    // Whether the ghost module (when there is one) would take an upload.
    bool CanUpload();

    // The save dialog's label first, else the upload confirmation's; one a frame.
    void Update();
    // "SAVE_RECORD_DIALOG", "RECORD_NO_SAVE", "SAVE_RECORD ..." and "SAVE_RECORD_RESTART ..."
    // (by their first word), "UPLOAD_GHOST", "UPLOAD_CONFIRMED"; false for any other name.
    bool HandleEvent(const char* name);
    // "RESTART_AFTER_SAVE" once a restart was asked with the save, else "CONFIRM_AFTER_SAVE".
    void LeaveAfterSave();

    const DataView::UploadData& GetUpload() const { return m_Upload; }
    DataView::UploadData& GetUpload() { return m_Upload; }
    const IPhantomUploadFromResultsHelper* GetUploadHelper() const { return &m_uploadHelper; }

private:
    ViewController& m_page;
    bool m_bSaveDialogRequested = false;
    bool m_bRestartAfterSave = false;
    bool m_bUploadConfirmed = false;
    DefaultPhantomUploadFromResultsHelper m_uploadHelper;
    DataView::UploadData m_Upload;
    IPhantomModule* m_pGhosts = nullptr;
};
