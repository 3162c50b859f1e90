/*
 * Handles the record-save and ghost-upload events for a results page that owns this object.
 * HandleEvent notes requests in flags, and Update fires the matching flow label on a later call;
 * leaving after a save fires at once. Attach has to run before uploads can work.
 */
#include "game/menu/controllers/ResultsRecordSteps.h"

#include <string_view>

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/menu/controllers/ControllerFrame.h"

ResultsRecordSteps::~ResultsRecordSteps()
{
    // The ghost module must never ask a page that has closed.
    if (m_pGhosts && m_pGhosts->GetUploadHelper() == &m_uploadHelper) m_pGhosts->SetUploadHelper(nullptr);
}

void ResultsRecordSteps::Attach(IPlayerChoices* choices, IPlayerCustomDataModule* customData, IPhantomModule* ghosts)
{
    m_uploadHelper.SetModules(choices, customData, ghosts);
    m_pGhosts = ghosts;
    if (m_pGhosts) m_pGhosts->SetUploadHelper(&m_uploadHelper);
}

bool ResultsRecordSteps::CanUpload() { return m_pGhosts && m_pGhosts->CanUploadPhantom(); }

void ResultsRecordSteps::Update()
{
    if (m_bSaveDialogRequested) {
        // The flag is cleared before firing, so one request opens one dialog.
        m_bSaveDialogRequested = false;
        FrontEnd::FireLabel(m_page, "VKB_RECORD_DIALOG");
    } else if (m_bUploadConfirmed) {
        m_bUploadConfirmed = false;
        FrontEnd::FireLabel(m_page, "UPLOAD_CONFIRMED");
    }
}

void ResultsRecordSteps::LeaveAfterSave()
{
    FrontEnd::FireLabel(m_page, m_bRestartAfterSave ? "RESTART_AFTER_SAVE" : "CONFIRM_AFTER_SAVE");
}

bool ResultsRecordSteps::HandleEvent(const char* name)
{
    const std::string_view text = name ? name : "";
    // Text after the first space is ignored, and without a space the whole name is taken. Whole
    // words are compared, so "SAVE_RECORD_RESTART" does not match "SAVE_RECORD".
    const std::string_view first = text.substr(0, text.find(' '));
    if (FrontEnd::EventIs(name, "SAVE_RECORD_DIALOG")) {
        m_bSaveDialogRequested = true;
    } else if (FrontEnd::EventIs(name, "RECORD_NO_SAVE") || first == "SAVE_RECORD") {
        LeaveAfterSave();
    } else if (first == "SAVE_RECORD_RESTART") {
        m_bRestartAfterSave = true;
        LeaveAfterSave();
    } else if (FrontEnd::EventIs(name, "UPLOAD_GHOST")) {
        if (m_pGhosts) {
            // The run has to be stored first, since the upload record is filled from slot 0.
            m_pGhosts->StoreRun(0);
            DataView::UploadData::FillFromPhantom(m_Upload, m_pGhosts->GetGhost(0));
        }
        m_page.HandleEventFromDescriptor("UPLOAD_CONFIRM");
    } else if (FrontEnd::EventIs(name, "UPLOAD_CONFIRMED")) {
        m_bUploadConfirmed = true;
    } else {
        return false;
    }
    return true;
}
