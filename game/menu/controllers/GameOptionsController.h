// The game options page: the driving style and its aids, the opponents' level, the damage,
// the rewind effect and the look-to-apex camera. The page edits its own copy ("Game");
// a single value changed makes the player's custom style of the record, and "CONFIRM"
// writes the copy to the race options, which a running race then takes.
#pragma once
#include <cstddef>

#include "game/menu/controllers/OptionsController.h"

class IRaceOptionsModule;
class IDynamicGameStyleModule;

class GameOptionsController : public OptionsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameOptionsControllerType;

    GameOptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                          IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "CONFIRM", "DRIVING_STYLE_CHANGED" and the single-value changes; every event then
    // refreshes the page, but a style chosen while no style exists.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    const DataView::GameOptions& GetGame() const { return m_Game; }

    ZUN_METADATA_DECLARE(GameOptionsController);

private:
    // The record from the race options; kept as it starts without them.
    void ReadValues();
    void WriteValues();
    // False when no game style exists (nothing changed).
    bool SelectStyle(const ZUN::CObjectId& style);
    // A single value changed by its event; false for any other event.
    bool ChangeValue(const char* name, const ZUN::GVariant& value);
    // The record becomes the player's custom style, which the record then names.
    void StoreCustomStyle();
    IRaceOptionsModule* RaceOptions() const;

    DataView::GameOptions m_Game;
};
