/*
 * Runs the menu page that lists the challenges of one academy and turns the chosen row into the
 * player's choices for the game. ReadInputPackage settles which academy is shown, Rebuild refills
 * the one list object that the page reads under its published name, and HandleEvent tracks the
 * selected row and fires the labels that move the flow on. Rows are plain indexes into that list,
 * so they are checked against its size before use. Cheats change the progress of the selected row
 * and then rebuild the list.
 */
#include "game/menu/controllers/AcademyChallengesController.h"

#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/gamedata/config/AcademyProgress.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "game/menu/controllers/AcademyController.h"
#include "game/menu/controllers/AcademyList.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"
#include "libs/db/CheatManager.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"

ZUN_METADATA_DEFINE(AcademyChallengesController, "AcademyChallengesController")
{
    c.Member("InitialFocus", &AcademyChallengesController::m_iInitialFocus);
    c.Member("MenuBarQuery", &AcademyChallengesController::m_szMenuBarQuery);
}

AcademyChallengesController::AcademyChallengesController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                         IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // Filled with the first academy before it is published, so a page that looks it up before the
    // input package arrives finds rows and not an empty list.
    BuildChallengeList();
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    m_published.Publish(kListName, &m_list);
    // Each cheat's callback holds this controller's pointer, so every number registered here has
    // to be unregistered by the destructor, or a later cheat would call into a destroyed object.
    for (const Cheat& cheat : kCheats)
        CheatManager::GetInstance().Register(
            CheatAction(cheat.number, cheat.action, [this](int32_t number) { RunCheat(number); }, nullptr, 0));
}

AcademyChallengesController::~AcademyChallengesController()
{
    for (const Cheat& cheat : kCheats) CheatManager::GetInstance().Unregister(cheat.number);
}

void AcademyChallengesController::BuildChallengeList() { AcademyList::FillChallengesOf(m_list, 0); }

void AcademyChallengesController::Rebuild()
{
    // A negative academy falls back to the first. It must be caught before the cast, which would
    // turn -1 into a huge index.
    AcademyList::FillChallengesOf(m_list, m_iCurrentAcademy < 0 ? 0 : size_t(m_iCurrentAcademy));
}

void AcademyChallengesController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (const auto* academy = package.HasProperty(AcademyController::kPackageMember)
                                  ? static_cast<const int32_t*>(package.GetProperty(AcademyController::kPackageMember))
                                  : nullptr) {
        m_iCurrentAcademy = *academy;
    } else {
        m_iCurrentAcademy = 0;
        // The package names no academy, so the one holding the currently chosen challenge is
        // searched for. The first match wins; with no match, or no choices module, academy 0
        // stays.
        const IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
        const ZUN::CObjectId chosen = choices ? choices->GetChallengeKey() : ZUN::CObjectId();
        for (size_t i = 0; i < DB::GetChallengeCategoryCount(); ++i) {
            const DB::ChallengeCategory* academy = DB::GetChallengeCategory(i);
            bool holds = false;
            if (academy)
                for (const ZUN::CObjectId& challenge : academy->m_aChallenge) holds = holds || challenge.IsEqual(chosen);
            if (holds) {
                m_iCurrentAcademy = int32_t(i);
                break;
            }
        }
    }
    // The list has to be refilled before the page is refreshed, or the page would draw the rows of
    // the previous academy.
    Rebuild();
    m_iInitialFocus = 0;
    FrontEnd::RefreshPage(*this);
}

bool AcademyChallengesController::SetChoices(const DataView::Challenge& challenge)
{
    IPlayerChoices* choices = FrontEnd::GetModule<IPlayerChoices>(*this);
    if (!choices) return false;
    // The roster is set before the challenge and stays set even when the challenge is refused. The
    // preset is optional: without a track or ideal settings the earlier one is kept and the call
    // still succeeds.
    if (const DB::Roster* roster = DB::GetRosterAt(0)) choices->SetRoster(roster->GetId());
    if (!choices->SetChallenge(challenge.Key)) return false;
    const DB::Track* track = DB::FindTrack(challenge.Stage.Key);
    if (const DB::IIdealSettings* preset = track ? DB::FindIdealSettings(track->m_oIdealPreset) : nullptr)
        choices->SetPreset(GameData::DynamicPreset(*preset));
    return true;
}

void AcademyChallengesController::RunCheat(int32_t number)
{
    // A cheat can arrive with no row selected or with an index past the end of a shorter list; it
    // then does nothing.
    if (m_iSelected < 0 || size_t(m_iSelected) >= m_list.Challenge.Count()) return;
    for (const Cheat& cheat : kCheats)
        if (cheat.number == number) AcademyProgress::SetStatus(m_list.Challenge[size_t(m_iSelected)].Key, cheat.status);
    Rebuild();
    FrontEnd::RefreshPage(*this);
}

void AcademyChallengesController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iSelected = value.GetInt();
        m_iInitialFocus = m_iSelected;
    } else if (EventIs(name, "MenuBarItemSelected")) {
        m_iSelected = value.GetInt();
        m_iInitialFocus = m_iSelected;
        if (m_iSelected < 0 || size_t(m_iSelected) >= m_list.Challenge.Count()) return;
        const DataView::Challenge& challenge = m_list.Challenge[size_t(m_iSelected)];
        // The locked test comes first, so a locked challenge never touches the player's choices.
        // If either test stops here, no label is fired and the page stays.
        if (challenge.State == DataView::LOCKED || !SetChoices(challenge)) return;
        // Seen: no longer new, not yet tried.
        if (challenge.New) AcademyProgress::SetStatus(challenge.Key, AcademyProgress::kSeen);
        FrontEnd::FireLabel(*this, "CHALLENGE_SELECTED");
    } else if (EventIs(name, "BACK")) {
        // The page's back button: the flow goes back.
        FrontEnd::FireLabel(*this, "BACK");
    }
    // Runs for every event that gets this far, known or not; the early returns of a refused
    // selection skip it.
    FrontEnd::HandleDescriptionRequest(name, value);
}
