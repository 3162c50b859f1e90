/*
 * Lets the players pick driver cards in turn, with m_iCurrentDriver as the focused card and
 * m_aStack as the card indices in the order they were picked. The stack's size doubles as the
 * index of the player who picks next, so SelectCurrent and Undo must change the stack and the card
 * marks together. BuildChoices derives cards, marks and stack from the player choices, and
 * therefore runs after LoadDrivers and again after a roster change or a restored package. Page
 * events arrive in HandleEvent and layer messages in OnLayerMessage; both can lead to Undo.
 */
#include "game/menu/controllers/DriverSelectionController.h"

#include <map>

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameAudioModule.h"
#include "game/flow/modules/IOnlinePlayerChoices.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/DriverRoster.h"
#include "game/flow/modules/OnlineModule.h"
#include "libs/db/TableRecords.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"

ZUN_METADATA_DEFINE(DriverSelectionController, "DriverSelectionController")
{
    c.Member("CurrentDrawingFace", &DriverSelectionController::m_iCurrentDrawingFace);
    c.Member("CurrentDriver", &DriverSelectionController::m_iCurrentDriver);
    c.Member("MenuBarQuery", &DriverSelectionController::m_szMenuBarQuery);
    c.Member("NumberOfPlayers", &DriverSelectionController::m_iNumberOfPlayers);
    c.Member("CurrentSelectable", &DriverSelectionController::m_iCurrentSelectable);
    c.Member("InitialFocus", &DriverSelectionController::m_iInitialFocus);
    c.Member("InfoPage", &DriverSelectionController::m_iInfoPage);
}

DriverSelectionController::DriverSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                     IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // BuildChoices needs m_drivers filled first. LoadDrivers is virtual, but a call from this
    // constructor runs this class's version even when a derived object is being built.
    LoadDrivers();
    BuildChoices();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish(kListName, &m_choices);
}

void DriverSelectionController::LoadDrivers() { DriverRoster::LoadDrivers(m_drivers, FrontEnd::GetModule<IPlayerChoices>(*this)); }

void DriverSelectionController::OnActivate()
{
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    ZUN::GVariant roster;
    // A roster already chosen is left alone; the page's parameter is a fallback for an empty key.
    if (!choices || !choices->GetCurrentRosterKey().IsEmpty() || !GetParameter(kRosterParameter, roster)) return;
    const ZUN::CObjectId rosterId(roster.GetString().c_str());
    // An id the database doesn't know returns here, before the player choices are touched.
    if (!DB::FindRoster(rosterId)) return;
    choices->SetRoster(rosterId);
    // The roster hands its first driver to every player; a party's players choose their own.
    if (choices->GetNumPlayers() > 1) choices->ClearPilots();
    // The cards made in the constructor predate this roster, so drivers and cards are rebuilt, in
    // that order, before the page is refreshed.
    LoadDrivers();
    BuildChoices();
    FrontEnd::RefreshPage(*this);
}

void DriverSelectionController::BuildChoices()
{
    const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices) return;
    // The index may come from an event or a restored package, and the driver list may have changed
    // since; anything out of range falls back to the first card before it is used as a subscript.
    if (m_iCurrentDriver < 0 || size_t(m_iCurrentDriver) >= m_drivers.Count()) m_iCurrentDriver = 0;
    // A focus other than 0 is kept by looking for its own key. Index 0 also means no focus yet, so
    // the first player's pilot is looked for instead.
    ZUN::CObjectId reference =
        m_iCurrentDriver != 0 ? m_drivers[size_t(m_iCurrentDriver)].Key : choices->GetPilotKey(0);
    m_iNumberOfPlayers = choices->GetNumPlayers();
    // With both online modules present, the online session's driver for the team category replaces
    // the local reference.
    if (const auto* online = FrontEnd::GetModule<IOnlinePlayerChoices>(*this))
        if (FrontEnd::GetModule<IOnlineModule>(*this)) reference = online->GetDriver(choices->GetTeamCategoryKey());
    m_choices.DriverChoice.Clear();
    // The map sorts by player, while the loop below runs in card order. If player 0 holds card 7
    // and player 1 card 2, the stack becomes 7, 2, so Undo frees card 2 first.
    std::map<int32_t, int32_t> chosen; // player -> driver index
    for (size_t i = 0; i < m_drivers.Count(); ++i) {
        DataView::DriverChoice card;
        card.Driver = m_drivers[i];
        card.PlayerNumber = kNobody;
        const ZUN::CObjectId& key = m_drivers[i].Key;
        // With fewer than two players no card is marked and the stack ends up empty. The kNobody
        // bound keeps player numbers at 0 to 3, as 4 means a free card.
        for (int32_t p = 0; m_iNumberOfPlayers >= 2 && p < m_iNumberOfPlayers && p < kNobody; ++p) {
            const ZUN::CObjectId pilot = choices->GetPilotKey(p);
            const DB::PlayerConfig* config = DB::FindPlayerConfigByNumber(p);
            if (pilot.IsEmpty() || !pilot.IsEqual(key) || !config) continue;
            card.PlayerNumber = config->m_iNumber;
            m_iCurrentSelectable = p + 1;
            chosen[p] = int32_t(i);
            break;
        }
        // A full card list ends the loop, so m_choices can be shorter than m_drivers; code that
        // uses both checks both counts.
        if (!m_choices.DriverChoice.PushBack(card)) break;
        // Without a match m_iInitialFocus keeps its former value, -1 at the start.
        if (!reference.IsEmpty() && reference.IsEqual(key)) m_iCurrentDriver = m_iInitialFocus = int32_t(i);
    }
    m_aStack.Clear();
    for (const auto& [player, index] : chosen) m_aStack.PushBack(index);
}

void DriverSelectionController::ShowCarousel()
{
    DriverRoster::ShowCarousel(FrontEnd::GetModule<IResources3dModule>(*this), FrontEnd::GetModule<IPlayerChoices>(*this),
                               m_drivers, m_iCurrentDriver, true);
}

void DriverSelectionController::PlayIgnition(const DataView::Driver& driver)
{
    IGameAudioModule* audio = FrontEnd::GetModule<IGameAudioModule>(*this);
    if (!audio) return;
    const DB::Vehicle* car = DB::FindVehicle(driver.Car.Key);
    const DB::AudioKit* kit = car ? DB::FindAudioKit(car->m_oAudioKit) : nullptr;
    // A missing car or audio kit still leads to the call, with an empty sound id.
    audio->PlaySoundByName(ZUN::CObjectId(kIgnitionSounds), kit ? kit->m_oEngineIgnition : ZUN::CObjectId());
}

void DriverSelectionController::FocusFirstPlayersDriver(const IPlayerChoices& choices)
{
    const ZUN::CObjectId first = choices.GetPilotKey(0);
    for (size_t i = 0; i < m_drivers.Count(); ++i)
        if (m_drivers[i].Key.IsEqual(first)) m_iCurrentDriver = int32_t(i);
}

void DriverSelectionController::TellOnlineChoices(const IPlayerChoices& choices, const DataView::Driver& driver)
{
    if (auto* online = FrontEnd::GetModule<IOnlinePlayerChoices>(*this))
        online->SetDriver(choices.GetTeamCategoryKey(), driver.Key);
}

// A free card goes to the next player, or ends the choosing once everyone has picked; a marked
// card does something only in the latter case. With two players, picking cards 3 and 5 sets pilots
// 0 and 1 and leaves the stack at 3, 5; the next press on an enabled card fires "DRIVER_SELECTED".
void DriverSelectionController::SelectCurrent()
{
    if (m_iCurrentDriver < 0 || size_t(m_iCurrentDriver) >= m_choices.DriverChoice.Count()) return;
    DataView::DriverChoice& card = m_choices.DriverChoice[size_t(m_iCurrentDriver)];
    if (!card.Driver.Enabled) return;
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices || size_t(m_iCurrentDriver) >= m_drivers.Count()) return;
    const int32_t chosenSoFar = int32_t(m_aStack.Count());
    if (card.PlayerNumber == kNobody) {
        if (m_iNumberOfPlayers < 2 || chosenSoFar < m_iNumberOfPlayers) {
            // Stack, card mark and sound follow only when the choice is accepted; a refused pilot
            // leaves the turn with the same player.
            if (choices->SetPilot(chosenSoFar, card.Driver.Key)) {
                m_aStack.PushBack(m_iCurrentDriver);
                if (m_iNumberOfPlayers < 2) {
                    FrontEnd::FireLabel(*this, "DRIVER_SELECTED");
                } else {
                    if (const DB::PlayerConfig* config = DB::FindPlayerConfigByNumber(m_iCurrentSelectable)) {
                        card.PlayerNumber = config->m_iNumber;
                        ++m_iCurrentSelectable;
                    }
                    FrontEnd::RefreshPage(*this);
                }
                PlayIgnition(card.Driver);
            }
        } else {
            // Focus moves before the carousel is redrawn, because ShowCarousel reads
            // m_iCurrentDriver. The reference card still means the card that was pressed.
            FocusFirstPlayersDriver(*choices);
            ShowCarousel();
            FrontEnd::FireLabel(*this, "DRIVER_SELECTED");
        }
        // Told also after a refused choice: the online session follows the card.
        TellOnlineChoices(*choices, card.Driver);
    } else if (chosenSoFar == m_iNumberOfPlayers) {
        PlayIgnition(card.Driver);
        FocusFirstPlayersDriver(*choices);
        FrontEnd::FireLabel(*this, "DRIVER_SELECTED");
    }
    m_bShowRoom = false;
}

void DriverSelectionController::Undo()
{
    if (m_aStack.Count() == 0) {
        FrontEnd::FireLabel(*this, "BACK");
        return;
    }
    // The freed card's number becomes the next one to hand out, and the shorter stack points
    // SelectCurrent at the same player again, whose next pick then replaces the pilot set before.
    const int32_t index = m_aStack[m_aStack.Count() - 1];
    m_aStack.PopBack();
    if (index >= 0 && size_t(index) < m_choices.DriverChoice.Count()) {
        DataView::DriverChoice& card = m_choices.DriverChoice[size_t(index)];
        m_iCurrentSelectable = card.PlayerNumber;
        card.PlayerNumber = kNobody;
    }
    FrontEnd::RefreshPage(*this);
}

void DriverSelectionController::ShowCarSheet()
{
    if (m_iCurrentDriver < 0 || size_t(m_iCurrentDriver) >= m_drivers.Count()) return;
    TextLib::TextEntry description;
    // A car the database lacks shows an empty description.
    if (!m_sheet.Build(description, DB::FindVehicle(m_drivers[size_t(m_iCurrentDriver)].Car.Key)))
        description.SetText(u"");
    FrontEnd::ChangeNavBarDescription(description);
}

void DriverSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    // "BACK" leaves at once, whatever has been chosen; "UNDO" leaves only when the stack is empty.
    if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    } else if (EventIs(name, "UNDO")) {
        // The page's back button takes a choice back as the layer message does.
        Undo();
    } else if (EventIs(name, "MenuBarItemSelected")) {
        // Stored unchecked; SelectCurrent does the range check.
        m_iCurrentDriver = value.GetInt();
        SelectCurrent();
    } else if (EventIs(name, "VIEW_DISPLAYED")) {
        ShowCarousel();
    } else if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iCurrentDriver = value.GetInt();
        // Flips between the two faces: ~0 & 1 is 1, ~1 & 1 is 0.
        m_iCurrentDrawingFace = ~m_iCurrentDrawingFace & 1;
        ShowCarousel();
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "SWITCH_INFO")) {
        ++m_iInfoPage;
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "DESCRIPTION_CHANGED_REQUEST")) {
        ShowCarSheet();
    }
}

void DriverSelectionController::OnLayerMessage(const LayerMessage& message)
{
    // The showroom flag set here lasts until SelectCurrent gets past its checks, and it travels in
    // the internal package.
    if (message.message.IsEqual(ZUN::CObjectId("UNDO"))) Undo();
    else if (message.message.IsEqual(ZUN::CObjectId("SHOWROOM"))) m_bShowRoom = true;
}

void DriverSelectionController::DeclareInternalPackage(DataPackageBuilder& builder)
{
    builder.AddMember(ZUN::Metadata::Declare<bool>("IsShowRoomInUse"));
    builder.AddMember(ZUN::Metadata::Declare<int32_t>("LastAssignedDriverBackup"));
}

void DriverSelectionController::FillInternalPackage(DataPackage& package)
{
    // The card picked last is saved, or the focused one when the stack is empty;
    // ReadInternalPackage restores it as the focus.
    const int32_t last = m_aStack.Count() > 0 ? m_aStack[m_aStack.Count() - 1] : m_iCurrentDriver;
    package.SetValue("IsShowRoomInUse", &m_bShowRoom);
    package.SetValue("LastAssignedDriverBackup", &last);
}

void DriverSelectionController::ReadInternalPackage(DataPackage& package)
{
    // A member absent from the package leaves the current value in place.
    if (const auto* showRoom = static_cast<const bool*>(package.GetProperty("IsShowRoomInUse"))) m_bShowRoom = *showRoom;
    if (const auto* last = static_cast<const int32_t*>(package.GetProperty("LastAssignedDriverBackup")))
        m_iCurrentDriver = *last;
    // Runs last, as it brings the restored index into range and derives marks and stack afresh
    // from the player choices, which the package doesn't carry.
    BuildChoices();
}
