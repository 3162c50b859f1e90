/*
 * Lists the ghosts a player can race, follows the highlighted entry in the nav bar and passes the
 * pick to the ghost module. The constructor fills the lists before publishing them, OnActivate
 * then sets the first focus, and "VIEW_DISPLAYED" shows that entry. List entries and module slots
 * are numbered differently: entry 0 is no ghost, and entries 1 and 2 stand for slots 0 and 1.
 */
#include "game/menu/controllers/GhostSelectionController.h"

#include "game/flow/modules/DefaultPhantomModule.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/GhostUploadOffer.h"
#include "libs/widget/NavBarDataView.h"

ZUN_METADATA_DEFINE(GhostSelectionController, "GhostSelectionController")
{
    c.Member("CurrentSelection", &GhostSelectionController::m_iCurrentSelection);
    c.Member("InitialFocus", &GhostSelectionController::m_iInitialFocus);
    c.Member("ShowUploadButton", &GhostSelectionController::m_bShowUploadButton);
    c.Member("MenuBarQuery", &GhostSelectionController::m_szMenuBarQuery);
}

GhostSelectionController::GhostSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // A virtual call from a constructor runs this class's version, so an override in a derived
    // class is not reached here.
    FillLists();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish("Controller.PhantomList", &m_ghosts);
    m_published.Publish("Controller.Upload", &m_upload);
    m_iInitialFocus = 0;
}

void GhostSelectionController::FillLists()
{
    const IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this);
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    // Without the ghost module both ghost slots are listed empty.
    if (choices)
        DataView::PhantomDataList::Fill(m_ghosts, choices->GetRallyKey(), ghosts ? ghosts->GetGhost(0) : nullptr,
                                        ghosts ? ghosts->GetGhost(1) : nullptr, false);
    if (ghosts) DataView::UploadData::FillFromPhantom(m_upload, ghosts->GetGhost(0));
    // Must follow the filling of the ghost list, because the offer is decided from its entry 1.
    // When nothing can be decided, the flag keeps its earlier value.
    GhostUploadOffer::Decide(m_ghosts, FrontEnd::GetModule<IPlayerCustomDataModule>(*this), choices,
                             m_bShowUploadButton);
}

void GhostSelectionController::OnActivate()
{
    ZUN::GVariant lastChoice;
    if (GetParameter("FocusOnLastChoice", lastChoice) && lastChoice.GetBool()) {
        if (const IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this)) {
            // The visible slot becomes the entry one higher: slot 0 focuses entry 1, slot 1 entry
            // 2, and no slot entry 0. Without the ghost module the focus stays at the
            // constructor's 0.
            const uint32_t active = ghosts->FirstVisibleSlot();
            if (active == 0) m_iInitialFocus = 1;
            else if (active == 1) m_iInitialFocus = 2;
            else if (active == IPhantomModule::kNoSlot) m_iInitialFocus = 0;
        }
    } else if (m_ghosts.Phantoms.Count() >= 3) {
        // The own ghost goes before the downloaded one. With neither present the focus remains on
        // entry 0.
        if (m_ghosts.Phantoms[1].ContainsData) m_iInitialFocus = 1;
        else if (m_ghosts.Phantoms[2].ContainsData) m_iInitialFocus = 2;
    }
    // The selection starts on the focused entry, so "VIEW_DISPLAYED" describes the right one
    // before any "UPDATE_SELECTED_BUTTON" arrives.
    m_iCurrentSelection = m_iInitialFocus;
}

void GhostSelectionController::ShowEntry(int32_t index, bool upload)
{
    Widgets::DataView::NavBarDataView* bar = Widgets::DataView::GetNavBarDataView();
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (!bar || index < 0 || size_t(index) >= m_ghosts.Phantoms.Count()) return;
    const DataView::PhantomData& entry = m_ghosts.Phantoms[size_t(index)];
    if (Widgets::DataView::Button* confirm = bar->Buttons.FindButton(kConfirmButton)) {
        confirm->Visible.Set(entry.ShowEnabled);
    }
    bar->Description.Set(entry.Description);
    if (upload)
        if (Widgets::DataView::Button* offer = bar->Buttons.FindButton(kUploadButton)) {
            offer->Visible.Set(m_bShowUploadButton);
        }
    // Both buttons and the description are set first and then committed together.
    bar->CommitChanges();
}

void GhostSelectionController::Choose(int32_t index)
{
    IPhantomModule* ghosts = FrontEnd::GetModule<IPhantomModule>(*this);
    if (!ghosts) return;
    if (index == 0) {
        ghosts->HideGhosts();
    } else if (index > 0) {
        // An entry outside the list or without a ghost returns before the event is fired, so the
        // page stays where it is.
        if (size_t(index) >= m_ghosts.Phantoms.Count() || !m_ghosts.Phantoms[size_t(index)].ContainsData) return;
        // Entry 1 selects slot 0; a higher entry selects slot 1.
        ghosts->SelectGhost(index == 1 ? 0u : 1u, true);
    } else {
        return;
    }
    FrontEnd::FireLabel(*this, "GHOST_SELECTED");
}

void GhostSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "VIEW_DISPLAYED")) {
        ShowEntry(m_iCurrentSelection, true);
    } else if (EventIs(name, "MenuBarItemSelected")) {
        Choose(value.GetInt());
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iCurrentSelection = value.GetInt();
        // The upload offer does not depend on the highlighted entry, so a move of the highlight
        // leaves that button alone.
        ShowEntry(m_iCurrentSelection, false);
        // The page's panel shows the highlighted ghost.
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "UPLOAD_CONFIRMED")) {
        FrontEnd::FireLabel(*this, "UPLOAD_CONFIRMED");
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
}

void GhostSelectionController::OnLayerMessage(const LayerMessage& message)
{
    if (!message.message.IsEqual(ZUN::CObjectId("UPLOAD_GHOST"))) return;
    // The name is null while the list has no own-ghost entry, and then no dialog is asked for.
    if (const char* dialog = GhostUploadOffer::DialogFor(m_ghosts)) HandleEventFromDescriptor(dialog);
}
