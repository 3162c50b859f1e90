// The rally's standings page after each stage of a rally: the rally table with the stage
// just run and its trends, the stage time, restart, replay and record saving. Its data is
// built once, when the page opens. Published as "Controller".
#pragma once
#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class RallyStandingsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kRallyStandingsControllerType;

    RallyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The save dialog's label, a frame after it was asked.
    void Update(float dt) override;
    // "SAVE_RECORD_DIALOG"; "RECORD_NO_SAVE" and "SAVE_RECORD ..." fire "CONFIRM_AFTER_SAVE";
    // "CONFIRM" goes on to the race flow as its label.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const DataView::RallyStandings& GetStandings() const { return m_Standings; }
    const DataView::StageTime& GetStageTime() const { return m_StageTime; }
    bool IsPlayerRetired() const { return m_bPlayerRetired; }
    bool IsRestartEnabled() const { return m_bEnableRestart; }
    bool IsReplayEnabled() const { return m_bEnableReplay; }

    ZUN_METADATA_DECLARE(RallyStandingsController);

protected:
    bool m_bPlayerRetired = false;
    bool m_bEnableRestart = true;
    bool m_bEnableReplay = true;
    bool m_bSaveDialogRequested = false;
    DataView::RallyStandings m_Standings;
    DataViewFiller m_filler;
    DataView::StageTime m_StageTime;
    FrontEnd::PublishedNames m_published;
};
