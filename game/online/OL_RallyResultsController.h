// The online rally results page after a stage: the rally's standings as they stand after it.
#pragma once
#include "game/dataviews/OnlineRecords.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

// The second field points to the base controller's descriptor, which makes a chain a type test can
// climb. Inline keeps one address for it in all source files.
inline constexpr ZUN::TypeDescriptor kOL_RallyResultsControllerTypeDescriptor{"OL_RallyResultsController",
                                                                              &kOL_BaseResultsControllerTypeDescriptor};

class OL_RallyResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_RallyResultsControllerTypeDescriptor;

    OL_RallyResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_RallyResultsController() override;
    // Overridden so that a call through a base pointer yields this class's descriptor; a derived
    // class that left it out would report itself as this one.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLRallyStandings& GetStandings() { return m_Standings; }

    // Fills the tables from the current online match.
    void OnActivate() override;

    ZUN_METADATA_DECLARE(OL_RallyResultsController);

private:
    // OnActivate writes into this same object that the metadata binds as "Standings", so a filled
    // row needs no further copy.
    DataView::OLRallyStandings m_Standings;
    OnlinePages::PublishedController m_published;
};
