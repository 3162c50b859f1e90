// The online championship results page after a race: the championship's standings as they
// stand after it.
#pragma once
#include "game/dataviews/OnlineRecords.h"
#include "game/online/OL_BaseResultsController.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

// The parent given here has to agree with the C++ base class below, as nothing in the descriptor
// itself ties the two together.
inline constexpr ZUN::TypeDescriptor kOL_ChampionshipResultsControllerTypeDescriptor{
    "OL_ChampionshipResultsController", &kOL_BaseResultsControllerTypeDescriptor};

class OL_ChampionshipResultsController : public OL_BaseResultsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipResultsControllerTypeDescriptor;

    OL_ChampionshipResultsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_ChampionshipResultsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The tables hold match data only after the first OnActivate; a caller that reads them earlier
    // gets them as constructed.
    DataView::OLChampionshipStandings& GetStandings() { return m_Standings; }

    // Fills the tables from the current online match.
    void OnActivate() override;

    ZUN_METADATA_DECLARE(OL_ChampionshipResultsController);

private:
    // Registered through a member pointer: renaming this field means changing the registration,
    // while the name "Standings" seen from outside can stay.
    DataView::OLChampionshipStandings m_Standings;
    // Kept below m_Standings, because members are destroyed in reverse order and the publication
    // should end before the data it exposes.
    OnlinePages::PublishedController m_published;
};
