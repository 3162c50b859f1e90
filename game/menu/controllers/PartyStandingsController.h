// The party standings page of the hot-seat modes: the podium and every human player's row,
// and which human stands best on the podium with his name. Built when the page opens.
// Published as "Controller".
#pragma once
#include <cstdint>

#include "game/dataviews/ResultRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/text/TextEntry.h"

class PartyStandingsController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPartyStandingsControllerType;
    // No human on the podium.
    static constexpr int32_t kNoPlayerOnPodium = 4;
    static constexpr uint32_t kPodium = 3;

    PartyStandingsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The table from the event's standings (the championship's, else the rally's, else the
    // stage's), then the best-placed human of the podium.
    void Refresh();

    const DataView::RallyPartyStandings& GetStandings() const { return m_Standings; }
    int32_t GetFirstPlayerPos() const { return m_iFirstPlayerPos; }
    const TextLib::TextEntry& GetFirstPlayerName() const { return m_FirstPlayerName; }

    ZUN_METADATA_DECLARE(PartyStandingsController);

private:
    DataView::RallyPartyStandings m_Standings;
    int32_t m_iFirstPlayerPos = kNoPlayerOnPodium;
    TextLib::TextEntry m_FirstPlayerName;
    FrontEnd::PublishedNames m_published;
};
