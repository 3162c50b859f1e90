// The page after a single stage, a super special stage or a power stage: the stage's
// standings with the rows under the super-rally rule, the stage time with its record rank,
// and buttons to restart, watch the replay, save the record and upload the ghost. Its data
// is built once, when the page opens; afterwards it only answers the save and upload
// events. Published as "Controller" and "Controller.Upload"; while it is open it is the
// ghost module's upload judge, and it takes that back when it closes.
#pragma once
#include <cstdint>

#include "game/dataviews/PhotoRecords.h"
#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "game/menu/controllers/ResultsRecordSteps.h"
#include "libs/genericlib/MetadataRegistration.h"

class SpecialStageResultsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kSpecialStageResultsControllerType;
    static constexpr int32_t kSuperRallyRows = 4;

    SpecialStageResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                  IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Fires the pending label: the save dialog's first, else the upload confirmation's; at
    // most one a frame.
    void Update(float dt) override;
    // "SAVE_RECORD_DIALOG", "RECORD_NO_SAVE", "SAVE_RECORD ..." and "SAVE_RECORD_RESTART ..."
    // (compared by their first word), "UPLOAD_GHOST", "UPLOAD_CONFIRMED"; "CONFIRM" goes on
    // to the race flow as its label; other names are the descriptor's.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // "RESTART_AFTER_SAVE" once a restart was asked with the save, else "CONFIRM_AFTER_SAVE".
    void LeaveAfterSave();

    const DataView::SpecialStageStandings& GetStandings() const { return m_Standings; }
    const DataView::StageTime& GetStageTime() const { return m_StageTime; }
    const DataView::UploadData& GetUpload() const { return m_record.GetUpload(); }
    const int32_t* GetSuperRallyRuleRows() const { return m_aSuperRallyRuleRows; }
    bool IsRestartEnabled() const { return m_bEnableRestart; }
    bool IsReplayEnabled() const { return m_bEnableReplay; }
    bool ArePowerStageResults() const { return m_bArePowerStageResults; }
    bool AreFinalResults() const { return m_bAreFinalResults; }
    bool IsUploadShown() const { return m_bShowUploadButton; }
    const IPhantomUploadFromResultsHelper* GetUploadHelper() const { return m_record.GetUploadHelper(); }

    ZUN_METADATA_DECLARE(SpecialStageResultsController);

protected:
    DataView::StageTime m_StageTime;
    DataView::SpecialStageStandings m_Standings;
    DataViewFiller m_filler;
    bool m_bEnableRestart = true;
    bool m_bEnableReplay = true;
    bool m_bArePowerStageResults = false;
    bool m_bAreFinalResults = true;
    bool m_bShowUploadButton = false;
    int32_t m_aSuperRallyRuleRows[kSuperRallyRows] = {-1, -1, -1, -1};
    ResultsRecordSteps m_record{*this};
    FrontEnd::PublishedNames m_published;
};
