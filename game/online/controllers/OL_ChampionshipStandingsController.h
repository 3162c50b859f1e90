// The online championship standings page between races: the overview of every player's
// points race by race. While the page is up the match's session is heard: a player joining
// or leaving fills the overview again and redraws the page.
#pragma once
#include <cstdint>

#include "fsm/ViewController.h"
#include "game/dataviews/OnlineRecords.h"
#include "game/online/controllers/OLSessionListener.h"
#include "game/online/controllers/PublishedController.h"
#include "libs/genericlib/IObject.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace ONLINE {
class OnlineSessionBase;
}

inline constexpr ZUN::TypeDescriptor kOL_ChampionshipStandingsControllerTypeDescriptor{
    "OL_ChampionshipStandingsController", &ViewController::kType};

class OL_ChampionshipStandingsController : public ViewController, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChampionshipStandingsControllerTypeDescriptor;

    // The page factory's form: the process's online session.
    OL_ChampionshipStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* labelTarget, CMacroController* owner);
    // The overview of that session's match (null: none, nothing heard).
    OL_ChampionshipStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                       IFSMTransitionHandler* labelTarget, CMacroController* owner,
                                       ONLINE::OnlineSessionBase* session);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    DataView::OLChampionshipStandingsOverview& GetStandings() { return m_Standings; }

    // Fills the tables from the session's match.
    void OnActivate() override;
    // "BACK" fires "BACK"; every event goes on to the owner's view sequence.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;
    // How many times a session's notice filled the overview again: its player joined (7) and
    // player left (8) notices fill it and redraw the page. The same over every overview of
    // this process, for the run's report.
    int32_t GetRefillCount() const { return m_listener.GetRefillCount(); }
    static int32_t GetRefillsHeard() { return s_iRefillsHeard; }

    ZUN_METADATA_DECLARE(OL_ChampionshipStandingsController);

private:
    void Refill();

    DataView::OLChampionshipStandingsOverview m_Standings;
    OnlinePages::PublishedController m_published;
    static int32_t s_iRefillsHeard;
    OLSessionListener m_listener;
};
