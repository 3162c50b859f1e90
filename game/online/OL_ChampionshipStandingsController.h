// The online championship standings page between races: the overview of every player's
// points race by race.
#pragma once
#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/PublishedController.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

inline constexpr ZUN::TypeDescriptor kOL_ChampionshipStandingsControllerTypeDescriptor{
    "OL_ChampionshipStandingsController", &ViewController::kType};

class OL_ChampionshipStandingsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipStandingsControllerTypeDescriptor;

    OL_ChampionshipStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_ChampionshipStandingsController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLChampionshipStandingsOverview& GetStandings() { return m_Standings; }

    // Fills the tables from the current online match.
    void OnActivate() override;
    // "BACK" fires "BACK"; every event goes on to the owner's view sequence.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    ZUN_METADATA_DECLARE(OL_ChampionshipStandingsController);

private:
    DataView::OLChampionshipStandingsOverview m_Standings;
    OnlinePages::PublishedController m_published;
};
