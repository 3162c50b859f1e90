// The page on which the players of a hot-seat party say how many take part: two, three or
// four. Its menu bar (the shared "DynamicMenuBarDataView") lists the three counts, the
// focus starts on the count already chosen, and a pick stores the count last highlighted
// in the player's choices and fires "NUMBER_SELECTED". The page's own menu bar reads the
// counts published as "Controller.PlayerNumberList" ("Controller/MenuBarQuery").
#pragma once
#include <cstdint>

#include "game/dataviews/VehicleRecords.h"
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/GrowableArray.h"

class PlayerNumberSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kPlayerNumberSelectionControllerType;
    // A count the page offers.
    struct Choice {
        int32_t players = 0;
    };

    PlayerNumberSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                    IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The menu bar lists the counts and focuses the one chosen.
    void OnActivate() override;
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    int32_t GetFocus() const { return m_iFocus; }
    int32_t GetPlayers() const { return m_iPlayers; }
    const ZUN::CGrowableArray<Choice>& GetChoices() const { return m_aChoices; }

    ZUN_METADATA_DECLARE(PlayerNumberSelectionController);

private:
    int32_t m_iFocus = -1;
    int32_t m_iPlayers = 2;
    ZUN::CGrowableArray<Choice> m_aChoices;
    // The counts as the menu bar lists them.
    DataView::DriverNumberList m_shown;
    const char* m_szMenuBarQuery = "Controller.PlayerNumberList/DriverNumber";
    FrontEnd::PublishedNames m_published;
};
