// The online rally's final results page: the standings once its last stage is over.
#pragma once
#include "game/dataviews/OnlineRecords.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

// Being inline, the descriptor is one object with one address in the whole program, so every
// source file that includes this gets the same pointer from GetTypeDescriptor.
inline constexpr ZUN::TypeDescriptor kOL_RallyFinalResultsControllerTypeDescriptor{
    "OL_RallyFinalResultsController", &kOL_BaseResultsControllerTypeDescriptor};

class OL_RallyFinalResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyFinalResultsControllerTypeDescriptor;

    OL_RallyFinalResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_RallyFinalResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Hands out the bound object itself, not a copy; the reference holds as long as the controller
    // lives.
    DataView::OLRallyStandings& GetStandings() { return m_Standings; }

    ZUN_METADATA_DECLARE(OL_RallyFinalResultsController);

private:
    DataView::OLRallyStandings m_Standings;
    // Declared after the standings, so it is destroyed before them and they outlive the
    // publication.
    OnlinePages::PublishedController m_published;
};
