/*
 * Answers the page's events by firing a flow label or by storing the new mode and refreshing the
 * page. Events not named in the chain fall through it, and every event is handed to the
 * description handler at the end.
 */
#include "game/menu/controllers/GameModeSelectionController.h"

#include <string_view>

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"

ZUN_METADATA_DEFINE(GameModeSelectionController, "GameModeSelectionController")
{
    c.Member("CurrentMode", &GameModeSelectionController::m_iCurrentMode);
    c.Member("DrawingFace", &GameModeSelectionController::m_iDrawingFace);
}

GameModeSelectionController::GameModeSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
}

void GameModeSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "MenuBarItemSelected")) {
        const std::string item = value.GetString();
        // "SUPER_STAGE", for example, fires "SUPER_STAGE_SELECTED". An item the table lacks fires
        // nothing.
        for (const ModeLabel& mode : kModeLabels) {
            if (item == mode.item) {
                FrontEnd::FireLabel(*this, mode.label);
                break;
            }
        }
    } else if (EventIs(name, "BACK")) {
        // The page's back button: the flow goes back.
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iCurrentMode = value.GetInt();
        // Flips between 0 and 1. Mode and face are both set before the refresh, so the page reads
        // a matching pair.
        m_iDrawingFace = 1 - m_iDrawingFace;
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "SET_SELECTION_FROM_BAR")) {
        // Takes the mode alone: the face stays, so this event does not ask for a turn.
        m_iCurrentMode = value.GetInt();
        FrontEnd::RefreshPage(*this);
    }
    FrontEnd::HandleDescriptionRequest(name, value);
}
