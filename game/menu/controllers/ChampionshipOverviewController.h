// The championship overview page: points per rally of every driver, filled each time the
// page becomes active, from the championship being played or, on the career's main menu, the
// championship the career is running. Published as "Controller".
#pragma once
#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class ChampionshipOverviewController : public ViewController {
public:
    static constexpr ZUN::TypeDescriptor kType{"ChampionshipOverviewController", &ViewController::kType};

    ChampionshipOverviewController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                   IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnActivate() override { FillOverview(); }
    // "BACK" leaves the page (the flow's label).
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // The table built again: on a main menu's page ("MainMenuStandings" true) of a career
    // whose running event is a championship, from that saved championship (its calendar, the
    // player's car and the results the career keeps); of a career running none, from the
    // final standings of the championship it ended last, when it kept them; otherwise from
    // the in-race results of the championship being played.
    void FillOverview();

    const DataView::ChampionshipOverview& GetStandings() const { return m_Standings; }

    ZUN_METADATA_DECLARE(ChampionshipOverviewController);

private:
    bool IsMainMenuStandings() const;

    DataView::ChampionshipOverview m_Standings;
    FrontEnd::PublishedNames m_published;
};
