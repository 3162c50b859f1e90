// The sectors results page after an online stage: the sector standings, whether the
// player may go on or ask for a rematch, the countdown to the next race and whether the
// stage was a power stage.
#pragma once
#include <cstdint>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "game/online/ResultsProceedState.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_SectorsResultsControllerTypeDescriptor{
    "OL_SectorsResultsController", &kOL_BaseResultsControllerTypeDescriptor};

class OL_SectorsResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_SectorsResultsControllerTypeDescriptor;

    OL_SectorsResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_SectorsResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLSectorsStandings& GetStandings() { return m_Standings; }
    ResultsProceedState& GetProceedState() { return m_proceed; }

    // Fills the tables from the current online match.
    void OnActivate() override;

    ZUN_METADATA_DECLARE(OL_SectorsResultsController);

private:
    ResultsProceedState m_proceed;
    DataView::OLSectorsStandings m_Standings;
    bool m_bCountdownVisible = false;
    int32_t m_iCountdownTimer = 0;
    bool m_bIsPowerStage = false;
    OnlinePages::PublishedController m_published;
};
