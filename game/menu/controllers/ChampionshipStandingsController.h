// The championship's table between its rallies: points, places gained or lost and the
// power-stage place of the rally just run, with the stage time; built once, when the page
// opens; restart and replay are never offered here. Published as "Controller".
#pragma once
#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/DataViewFiller.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class ChampionshipStandingsController : public ViewController {
public:
    static constexpr ZUN::TypeDescriptor kType{"ChampionshipStandingsController", &ViewController::kType};

    ChampionshipStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                    IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The stage time and the table from the modules.
    void FillStandings();

    const DataView::ChampionshipStandings& GetStandings() const { return m_Standings; }
    bool IsRestartEnabled() const { return m_bEnableRestart; }
    bool IsReplayEnabled() const { return m_bEnableReplay; }
    bool HasCurrentRallyAPowerStage() const { return m_bHasCurrRallyAPowerStage; }

    ZUN_METADATA_DECLARE(ChampionshipStandingsController);

private:
    bool m_bEnableRestart = false;
    bool m_bEnableReplay = false;
    DataView::ChampionshipStandings m_Standings;
    DataView::StageTime m_StageTime;
    bool m_bHasCurrRallyAPowerStage = false;
    DataViewFiller m_filler;
    FrontEnd::PublishedNames m_published;
};
