// The stage results page after an online stage (and the head-to-head super special stage):
// the standings, whether the player may go on or ask for a rematch, the head-to-head pair's
// car pictures and points, the countdown to the next race, the sectors button and whether
// the stage was a power stage.
#pragma once
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "game/online/ResultsProceedState.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_SpecialStageResultsControllerTypeDescriptor{
    "OL_SpecialStageResultsController", &kOL_BaseResultsControllerTypeDescriptor};

class OL_SpecialStageResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SpecialStageResultsControllerTypeDescriptor;

    OL_SpecialStageResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_SpecialStageResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLSpecialStageStandings& GetStandings() { return m_Standings; }
    ResultsProceedState& GetProceedState() { return m_proceed; }

    // Fills the tables from the current online match.
    void OnActivate() override;

    ZUN_METADATA_DECLARE(OL_SpecialStageResultsController);

private:
    ResultsProceedState m_proceed;
    DataView::OLSpecialStageStandings m_Standings;
    const char16_t* m_szP1Logo = nullptr;
    const char16_t* m_szP2Logo = nullptr;
    int32_t m_iP1Pts = 0;
    int32_t m_iP2Pts = 0;
    bool m_bShowScores2P = false;
    bool m_bCountdownVisible = false;
    int32_t m_iCountdownTimer = 0;
    bool m_bShowSectorButton = false;
    bool m_bIsPowerStage = false;
    OnlinePages::PublishedController m_published;
};
