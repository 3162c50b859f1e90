// The page on which the player picks the kind of quick-race event: the menu bar's choice
// becomes a label of the menu flow, its back button's "BACK" the flow's "BACK", and the page's 3D box turns between two faces so that
// the face not on screen gets the new mode before it turns in. Published as "Controller"
// with "CurrentMode" and "DrawingFace".
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"
#include "game/menu/controllers/PublishedNames.h"
#include "libs/genericlib/MetadataRegistration.h"

class GameModeSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kGameModeSelectionControllerType;

    // A menu-bar item and the label it fires.
    struct ModeLabel {
        const char* item;
        const char* label;
    };
    static constexpr ModeLabel kModeLabels[] = {
        {"SINGLE_STAGE", "SSTAGE_SELECTED"},
        {"SINGLE_RALLY", "RALLY_SELECTED"},
        {"CHAMPIONSHIP", "CHAMP_SELECTED"},
        {"TIMEATTACK", "TATTACK_SELECTED"},
        {"SUPER_STAGE", "SUPER_STAGE_SELECTED"},
    };

    GameModeSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                IFSMTransitionHandler* target, CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    int32_t GetCurrentMode() const { return m_iCurrentMode; }
    int32_t GetDrawingFace() const { return m_iDrawingFace; }

    ZUN_METADATA_DECLARE(GameModeSelectionController);

private:
    int32_t m_iCurrentMode = 0;
    int32_t m_iDrawingFace = 0;
    FrontEnd::PublishedNames m_published;
};
