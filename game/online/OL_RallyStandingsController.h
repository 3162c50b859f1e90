// The online rally standings page's controller: the standings overview of the selected
// stage, browsed stage by stage with the page's left and right events; each move makes
// the page read its values again.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_RallyStandingsControllerTypeDescriptor{"OL_RallyStandingsController",
                                                                                &ViewController::kType};

class OL_RallyStandingsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyStandingsControllerTypeDescriptor;
    // The page sequence the page's events are handed to.
    static constexpr const char* kSequenceName = "OnlineRallyStandingsOverview";

    OL_RallyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_RallyStandingsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "SELECT_STAGE_LEFT" and "SELECT_STAGE_RIGHT" move the selection one stage while one
    // is there, "BACK" fires "BACK"; every event then goes on to the owner's view sequence.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // Selects a stage of the standings; a stage outside 0..count-1 is not taken (false).
    bool SelectStage(int32_t stage);

    DataView::OLRallyStandingsOverview& GetStandings() { return m_Standings; }
    // Opens on the stage last raced of the current online match.
    void OnActivate() override;
    int32_t GetRefreshCount() const { return m_iRefreshes; }

    ZUN_METADATA_DECLARE(OL_RallyStandingsController);

private:
    void RefreshPage();

    DataView::OLRallyStandingsOverview m_Standings;
    bool m_bDoRefresh = false;
    int32_t m_iRefreshes = 0;
    OnlinePages::PublishedController m_published;
};
