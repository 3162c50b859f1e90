// The page on which the player picks the one rival of a head-to-head super special stage:
// the current roster's drivers without the player's own, as the driver page's carousel of
// cards. A pick stores the opponent with the super special stage's rally group and fires
// "OPPONENT_SELECTED"; "UNDO" and "BACK" both leave the page with "BACK". Published as
// "Controller" and its cards as "Controller.DriverChoiceList" once the page opens.
#pragma once
#include <cstdint>

#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/MetadataRegistration.h"

class OpponentSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kOpponentSelectionControllerType;
    static constexpr const char* kMenuBarQuery = "Controller.DriverChoiceList/DriverChoice";
    // The rally group a head-to-head event runs in.
    static constexpr const char* kRallyGroup = "SuperSingleStageGroup";
    // The page's parameter naming the roster an event without one races.
    static constexpr const char* kRosterParameter = "Roster";

    OpponentSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The roster's drivers without the player's (an event without a roster takes the
    // page's "Roster" first), the cards, and the page published.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const ZUN::CGrowableArray<DataView::Driver>& GetDrivers() const { return m_drivers; }
    const DataView::DriverChoiceList& GetChoices() const { return m_choices; }
    int32_t GetCurrentDriver() const { return m_iCurrentDriver; }
    int32_t GetDrawingFace() const { return m_iCurrentDrawingFace; }

    ZUN_METADATA_DECLARE(OpponentSelectionController);

protected:
    void ShowCarousel();

    int32_t m_iCurrentDriver = 0;
    int32_t m_iInfoPage = 0;
    int32_t m_iCurrentDrawingFace = 0;
    int32_t m_iNumberOfPlayers = 0;
    int32_t m_iCurrentSelectable = 0;
    int32_t m_iInitialFocus = -1;
    ZUN::CGrowableArray<DataView::Driver> m_drivers;
    DataView::DriverChoiceList m_choices;
    const char* m_szMenuBarQuery = kMenuBarQuery;
    FrontEnd::PublishedNames m_published;
};
