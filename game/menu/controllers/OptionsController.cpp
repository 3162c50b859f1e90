/*
 * Keeps the hub's button states and turns its menu-bar choices into flow labels. The constructor
 * fills the list before publishing it, so the page never meets it empty. HandleEvent offers an
 * event to HandleCommonEvent first, and one that is used there does not reach the menu-bar choice.
 * A derived page can call HandleCommonEvent alone to get the description line and the way back
 * without the hub's menu bar.
 */
#include "game/menu/controllers/OptionsController.h"

#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"

ZUN_METADATA_DEFINE(OptionsController, "OptionsController")
{
    c.Member("ButtonStateList", &OptionsController::m_ButtonStates);
}

OptionsController::OptionsController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    FillButtonStates();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish("Controller.ButtonStateList", &m_ButtonStates);
}

OptionsController::~OptionsController()
{
    m_published.UnpublishAll();
}

void OptionsController::FillButtonStates()
{
    m_ButtonStates.Buttons.Clear();
    for (size_t i = 0; i < kButtonCount; ++i) {
        DataView::OptionsButtonState state;
        // Indices 0 to 5 get both flags true, 6 and 7 get both false.
        state.Visible = state.Enabled = i < kShownButtons;
        m_ButtonStates.Buttons.PushBack(state);
    }
}

void OptionsController::SetButtonState(size_t index, bool visible, bool enabled)
{
    if (index >= m_ButtonStates.Buttons.Count()) return;
    m_ButtonStates.Buttons[index].Visible = visible;
    m_ButtonStates.Buttons[index].Enabled = enabled;
}

bool OptionsController::HandleCommonEvent(const char* name, const ZUN::GVariant& value)
{
    if (FrontEnd::HandleDescriptionRequest(name, value)) return true;
    if (FrontEnd::EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
        return true;
    }
    return false;
}

void OptionsController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    // A choice whose response is empty or not text fires no label, so such an item leaves the hub
    // open.
    if (HandleCommonEvent(name, value)) return;
    // The hub's menu bar: the chosen item's response names the page the flow opens.
    if (FrontEnd::EventIs(name, "MenuBarItemSelected") && value.IsText() && !value.GetStringRef().empty())
        FrontEnd::FireLabel(*this, value.GetStringRef().c_str());
}
