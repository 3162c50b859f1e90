/*
 * Offers the player counts 2, 3 and 4 and stores the one picked in IPlayerChoices. The constructor
 * builds the counts and takes the starting focus from the stored number, OnActivate copies them
 * into the shared menu bar, and HandleEvent follows the highlight. A button's index, m_aChoices
 * and m_shown share one order, so an index from the bar leads straight to its count.
 */
#include "game/menu/controllers/PlayerNumberSelectionController.h"

#include <string>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "libs/widget/DynamicMenuBarDataView.h"

ZUN_METADATA_DEFINE(PlayerNumberSelectionController, "PlayerNumberSelectionController")
{
    c.Member("InitialFocus", &PlayerNumberSelectionController::m_iFocus);
    c.Member("MenuBarQuery", &PlayerNumberSelectionController::m_szMenuBarQuery);
}

PlayerNumberSelectionController::PlayerNumberSelectionController(Widgets::View* page,
                                                                 ZUN::CXR_MetadataRegistryContext* registry,
                                                                 IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // Both lists are filled in the same pass to keep their indices equal.
    for (int32_t count : {2, 3, 4}) {
        m_aChoices.PushBack(Choice{count});
        DataView::DriverNumber shown;
        shown.Value = count;
        m_shown.DriverNumber.PushBack(shown);
    }
    // Without the module the page keeps its defaults, two players and focus -1.
    if (IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        m_iPlayers = choices->GetNumPlayers();
        // A party is at least two: a single player is raised to two.
        if (m_iPlayers == 1) {
            m_iPlayers = 2;
            choices->SetNumPlayers(2);
        }
        // Turns a count into its button index: 2 gives 0 and 4 gives 2. A count outside 2 to 4
        // leaves the focus at -1.
        if (m_iPlayers >= 2 && m_iPlayers <= 4) m_iFocus = m_iPlayers - 2;
    }
    FrontEnd::ChangeNavBarDescription(TextLib::TextEntry("SCROLL_BAR_PLAYERS_NUMBER_SELECTION", 0));
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // m_published is declared after m_shown and so destroyed before it, which withdraws this name
    // while the list still exists.
    m_published.Publish("Controller.PlayerNumberList", &m_shown);
}

void PlayerNumberSelectionController::OnActivate()
{
    auto* bar = FrontEnd::ExistingDataView<Widgets::DataView::DynamicMenuBarDataView>();
    if (!bar) return;
    // One button per count, showing the count.
    bar->Buttons.Clear();
    bar->Buttons.Resize(m_aChoices.Count());
    for (size_t i = 0; i < m_aChoices.Count() && i < bar->Buttons.GetCount(); ++i) {
        TextLib::TextEntry count;
        const std::string digits = std::to_string(m_aChoices[i].players);
        // Decimal digits are plain ASCII, so widening each char gives valid UTF-16.
        count.SetText(std::u16string(digits.begin(), digits.end()));
        bar->Buttons.Row(i).Text.Set(count);
    }
    bar->InitialFocus.Set(m_iFocus);
    bar->CommitChanges();
}

// Moving the highlight changes only m_iPlayers; the choices module is written on a pick, which
// uses the last highlighted count and not the event's own value.
void PlayerNumberSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        // An index past the three counts is not one of them: the count stays.
        const int32_t index = value.GetInt();
        // Index 1 gives 3 players.
        if (index >= 0 && size_t(index) < m_aChoices.Count()) m_iPlayers = m_aChoices[size_t(index)].players;
    } else if (EventIs(name, "MenuBarItemSelected")) {
        // Stored before the label is fired, so whatever the label leads to finds the new count.
        if (IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) choices->SetNumPlayers(m_iPlayers);
        FrontEnd::FireLabel(*this, "NUMBER_SELECTED");
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}
