// The online championship's final results page: the standings once its last race is over.
#pragma once
#include "game/dataviews/OnlineRecords.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

// Names the results base's descriptor as parent, which places this type below
// OL_BaseResultsController in the descriptor chain. It stands outside the class so that kType can
// refer to it.
inline constexpr ZUN::TypeDescriptor kOL_ChampionshipFinalResultsControllerTypeDescriptor{
    "OL_ChampionshipFinalResultsController", &kOL_BaseResultsControllerTypeDescriptor};

class OL_ChampionshipFinalResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipFinalResultsControllerTypeDescriptor;

    OL_ChampionshipFinalResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                          IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_ChampionshipFinalResultsController() override;
    // Without this override, a controller held through a base pointer would report the base's
    // descriptor.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Hands out the member itself, not a copy, so a write through it changes the field registered
    // as "Standings".
    DataView::OLChampionshipStandings& GetStandings() { return m_Standings; }

    ZUN_METADATA_DECLARE(OL_ChampionshipFinalResultsController);

private:
    DataView::OLChampionshipStandings m_Standings;
    // Declared after m_Standings and therefore destroyed before it, while the standings still
    // exist.
    OnlinePages::PublishedController m_published;
};
