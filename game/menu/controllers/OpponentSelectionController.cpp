/*
 * Builds the list of possible rivals and keeps the carousel in step with the menu bar. OnActivate
 * fills the drivers first, then makes the cards in the same order, so an index from the menu bar
 * means the same driver in both lists. The names are published only after that, when the cards are
 * complete. HandleEvent keeps the index it is given, then either redraws the carousel or stores
 * the pick and fires the label.
 */
#include "game/menu/controllers/OpponentSelectionController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DriverRoster.h"
#include "libs/db/Queries.h"

ZUN_METADATA_DEFINE(OpponentSelectionController, "OpponentSelectionController")
{
    c.Member("CurrentDriver", &OpponentSelectionController::m_iCurrentDriver);
    c.Member("InfoPage", &OpponentSelectionController::m_iInfoPage);
    c.Member("CurrentDrawingFace", &OpponentSelectionController::m_iCurrentDrawingFace);
    c.Member("NumberOfPlayers", &OpponentSelectionController::m_iNumberOfPlayers);
    c.Member("CurrentSelectable", &OpponentSelectionController::m_iCurrentSelectable);
    c.Member("InitialFocus", &OpponentSelectionController::m_iInitialFocus);
    c.Member("MenuBarQuery", &OpponentSelectionController::m_szMenuBarQuery);
}

OpponentSelectionController::OpponentSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
}

void OpponentSelectionController::OnActivate()
{
    // Without the choices module the driver list stays as it was, empty on a first opening, and
    // the page is still published.
    if (IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this)) {
        // An event without a roster yet races the page's "Roster".
        ZUN::GVariant roster;
        if (choices->GetCurrentRosterKey().IsEmpty() && GetParameter(kRosterParameter, roster)) {
            const ZUN::CObjectId rosterId(roster.GetString().c_str());
            // The roster is looked up first, so a parameter naming an unknown one is not stored in
            // the choices.
            if (DB::FindRoster(rosterId)) choices->SetRoster(rosterId);
        }
        DriverRoster::LoadDrivers(m_drivers, choices);
        // The player's own driver is no rival: the first card of his is dropped.
        const ZUN::CObjectId own = choices->GetPilotKey(0);
        for (size_t i = 0; i < m_drivers.Count(); ++i)
            if (m_drivers[i].Key.IsEqual(own)) {
                // Removal moves the later drivers down by one: from A, own, B the list becomes A,
                // B, and index 1 now means B. The cards are therefore built only afterwards.
                m_drivers.RemoveAt(i);
                break;
            }
        m_iNumberOfPlayers = choices->GetNumPlayers();
    }
    m_choices.DriverChoice.Clear();
    for (const DataView::Driver& driver : m_drivers) {
        DataView::DriverChoice card;
        card.Driver = driver;
        // 4 lies just past the player numbers 0 to 3, so the card belongs to no human player.
        card.PlayerNumber = 4;
        if (!m_choices.DriverChoice.PushBack(card)) break;
    }
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // The list is published by address. Opening the page again clears and refills this same
    // object, so the address stays good as long as the controller lives.
    m_published.Publish("Controller.DriverChoiceList", &m_choices);
}

void OpponentSelectionController::ShowCarousel()
{
    DriverRoster::ShowCarousel(FrontEnd::GetModule<IResources3dModule>(*this), FrontEnd::GetModule<IPlayerChoices>(*this),
                               m_drivers, m_iCurrentDriver, false);
}

void OpponentSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "BACK") || EventIs(name, "UNDO")) {
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "MenuBarItemSelected")) {
        m_iCurrentDriver = value.GetInt();
        IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
        // The index is already stored at this point, so CurrentDriver can hold a value outside the
        // list. With five drivers, both -1 and 5 end here without a stored opponent or a label.
        if (!choices || m_iCurrentDriver < 0 || size_t(m_iCurrentDriver) >= m_drivers.Count()) return;
        // A driver the database does not know is stored by nobody; the event goes on.
        choices->SetOpponent(m_drivers[size_t(m_iCurrentDriver)].Key);
        // Opponent and rally group are both stored before the label fires, so whatever the flow
        // starts next can read them.
        choices->SetRally(ZUN::CObjectId(kRallyGroup));
        FrontEnd::FireLabel(*this, "OPPONENT_SELECTED");
    } else if (EventIs(name, "VIEW_DISPLAYED")) {
        ShowCarousel();
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iCurrentDriver = value.GetInt();
        // Switches between the two faces: ~0 & 1 gives 1, and ~1 & 1 gives 0.
        m_iCurrentDrawingFace = ~m_iCurrentDrawingFace & 1;
        ShowCarousel();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "SWITCH_INFO")) {
        ++m_iInfoPage;
        FrontEnd::RefreshPage(*this);
    }
}
