/*
 * Moves the career tutorial from step to step and answers what the current step shows or permits.
 * The only position kept is the step id in the career record; CurrentStep turns it into a database
 * step, and the getters read from that. A step advances through a direct AdvanceStep call, a
 * matching tag in OnTag, or a menu transition that the observer passes to OnStateTransition. The
 * module can also join the data-query module to supply the driver's and team's names.
 */
#include "game/career/CareerTutorialModule.h"

#include <string_view>

#include "game/career/ICareerCustomCharactersModule.h"
#include "game/career/ICareerCustomTeamModule.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/machine/MacroController.h"
#include "game/gamedata/containers/CareerConfig.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/CareerRecords.h"

CareerTutorialModule::CareerTutorialModule(GameData::CareerConfig* career,
                                           PublisherHelper<FSMMenuStateEventsObserver>* states)
    : m_pCareer(career)
{
    // The subscription was already built around m_observer, so setting the publisher is enough to
    // start receiving transitions. Without one, steps can still advance by tag or by a direct
    // call.
    if (states) m_subscription.SetPublisher(states);
}

// The query module holds a pointer to this object, which has to be taken back before the object
// goes.
CareerTutorialModule::~CareerTutorialModule() { UnregisterAsQueryProvider(); }

// Needs a handler that can find the query module; without one nothing happens and the call can be
// repeated later. Joining the same module again is a no-op, and joining a different one leaves the
// old one first, so the tutorial is registered in one place at a time.
void CareerTutorialModule::RegisterAsQueryProvider()
{
    CMacroController* handler = GetHandler();
    IDataQueryModule* queries = handler ? handler->GetModule<IDataQueryModule>() : nullptr;
    if (!queries || queries == m_pQueries) return;
    UnregisterAsQueryProvider();
    queries->AddQueryProvider(this);
    m_pQueries = queries;
}

void CareerTutorialModule::UnregisterAsQueryProvider()
{
    if (!m_pQueries) return;
    m_pQueries->RemoveQueryProvider(this);
    m_pQueries = nullptr;
}

void CareerTutorialModule::StateMachineObserver::OnStateChanged(const char*, const char* from, const char* to,
                                                                const FSMTagArray&, const FSMTagArray&)
{
    // A null state name becomes an empty string, because a string_view must not be built from a
    // null pointer.
    m_owner.OnStateTransition(ZUN::CObjectId(std::string_view(from ? from : "")),
                              ZUN::CObjectId(std::string_view(to ? to : "")));
}

// Returning to an earlier state is treated like any other transition, so going back in the menus
// can complete a step too.
void CareerTutorialModule::StateMachineObserver::OnStateReturned(const char*, const char* from, const char* to,
                                                                 const FSMTagArray&, const FSMTagArray&)
{
    m_owner.OnStateTransition(ZUN::CObjectId(std::string_view(from ? from : "")),
                              ZUN::CObjectId(std::string_view(to ? to : "")));
}

// Looked up on every call, so a changed step id takes effect at once. Null means no career or an
// id the database doesn't know. A non-null result also proves that m_pCareer is set, which callers
// rely on when they use it unchecked.
const DB::CareerTutorialStep* CareerTutorialModule::CurrentStep() const
{
    return m_pCareer ? DB::FindCareerFirstSteps(m_pCareer->CurrentTutorialStep) : nullptr;
}

bool CareerTutorialModule::IsTutorialActive() const { return m_pCareer && !m_pCareer->IsFirstStepsProgramCompleted; }

// A step holds the player back unless it is marked to move on after an event. Once the first-steps
// program is completed nothing blocks, even if the step id still resolves.
bool CareerTutorialModule::IsBlocking() const
{
    const DB::CareerTutorialStep* step = IsTutorialActive() ? CurrentStep() : nullptr;
    return step && !step->m_bNextStepAfterEvent;
}

const DB::CareerTutorialStep* CareerTutorialModule::AdvanceStep()
{
    return m_pCareer ? m_pCareer->AdvanceTutorialStep() : nullptr;
}

// True means the tag was the one the step waits for and the tutorial was told to advance. Any
// other tag leaves the step as it is.
bool CareerTutorialModule::OnTag(const ZUN::CObjectId& tag)
{
    const DB::CareerTutorialStep* step = CurrentStep();
    if (!step || !step->m_oNextStepOnTag.IsEqual(tag)) return false;
    AdvanceStep();
    return true;
}

ZUN::CObjectId CareerTutorialModule::GetCurrentStepId() const
{
    return m_pCareer ? m_pCareer->CurrentTutorialStep : ZUN::CObjectId();
}

// Generates one getter per menu page, differing only in the field read. Without a step the answer
// is kNoButtonList rather than a default-built id.
#define QEL_TUTORIAL_BUTTONS(Name, field)                                       \
    ZUN::CObjectId CareerTutorialModule::Name() const                           \
    {                                                                           \
        const DB::CareerTutorialStep* step = CurrentStep();                     \
        return step ? step->m_PagesConfig.field : CareerTypes::kNoButtonList;   \
    }
QEL_TUTORIAL_BUTTONS(GetMainMenuButtonList, m_oMainMenuButtonList)
QEL_TUTORIAL_BUTTONS(GetShopButtonList, m_oShopButtonList)
QEL_TUTORIAL_BUTTONS(GetPreRaceButtonList, m_oPreRaceButtonList)
QEL_TUTORIAL_BUTTONS(GetGarageButtonList, m_oGarageButtonList)
QEL_TUTORIAL_BUTTONS(GetEditCarsButtonList, m_oEditCarsButtonList)
QEL_TUTORIAL_BUTTONS(GetOfficeButtonList, m_oOfficeButtonList)
#undef QEL_TUTORIAL_BUTTONS

bool CareerTutorialModule::ShowMainMenuContent() const
{
    const DB::CareerTutorialStep* step = CurrentStep();
    return step && step->m_PagesConfig.m_bMainMenuShowContent;
}

bool CareerTutorialModule::ShowTeamName() const
{
    const DB::CareerTutorialStep* step = CurrentStep();
    return step && step->m_PagesConfig.m_bShowTeamName;
}

// Points into the step record's own string, so it is not the caller's to free. Null means there is
// no step.
const char* CareerTutorialModule::GetFsmLabel() const
{
    const DB::CareerTutorialStep* step = CurrentStep();
    return step ? step->m_szFSMLabel.c_str() : nullptr;
}

ZUN::CObjectId CareerTutorialModule::GetDialog() const
{
    const DB::CareerTutorialStep* step = CurrentStep();
    return step ? step->m_oDialog : ZUN::CObjectId();
}

bool CareerTutorialModule::IsCurrentStepShown() const
{
    const DB::CareerTutorialStep* step = CurrentStep();
    // After the tutorial has ended this answers false even for a dialog that was shown.
    if (!step || m_pCareer->IsTutorialEnded()) return false;
    return m_pCareer->IsTutorialDialogFired(step->GetId());
}

// Returns true only for the call that actually records the step, so a caller can show the dialog
// on true and won't show it twice.
bool CareerTutorialModule::MarkCurrentStepShown()
{
    const DB::CareerTutorialStep* step = CurrentStep();
    if (!step || m_pCareer->IsTutorialDialogFired(step->GetId())) return false;
    m_pCareer->MarkTutorialDialogFired(step->GetId());
    // A full list keeps nothing: the step was not marked.
    return m_pCareer->IsTutorialDialogFired(step->GetId());
}

// Accepts only ids listed in kFirstTimeTriggers and stores them in the same fired list as the step
// dialogs. For a listed trigger the first call returns true and later ones false; an unlisted id
// is always false and is not stored.
bool CareerTutorialModule::IsFirstTime(const ZUN::CObjectId& trigger)
{
    if (!m_pCareer) return false;
    bool known = false;
    for (const ZUN::CObjectId& id : CareerTypes::kFirstTimeTriggers) known = known || id.Get64() == trigger.Get64();
    if (!known || m_pCareer->IsTutorialDialogFired(trigger)) return false;
    m_pCareer->MarkTutorialDialogFired(trigger);
    // Read back rather than assumed, for the same reason as in MarkCurrentStepShown.
    return m_pCareer->IsTutorialDialogFired(trigger);
}

bool CareerTutorialModule::HasCurrentStep() const
{
    CurrentStep();
    return true;
}

bool CareerTutorialModule::HasAppliedRespect() const { return m_pCareer && m_pCareer->ApplyRespectCount != 0; }

bool CareerTutorialModule::HasQelChampionshipWin() const { return m_pCareer && m_pCareer->HasQelChampionshipWin; }

void CareerTutorialModule::MarkTutorialEnd()
{
    if (m_pCareer) m_pCareer->SetTutorialEnded();
}

bool CareerTutorialModule::IsTutorialOver() const { return m_pCareer && m_pCareer->IsTutorialEnded(); }

bool CareerTutorialModule::IsShopLiveryColorAvailable() const
{
    const DB::CareerTutorialStep* step = CurrentStep();
    return step && step->m_bIsShopLiveryColorAvailable;
}

// Both ends of the transition have to match, and kAnyState in the step matches every state on its
// side. A step from kAnyState to the shop state, say, completes on any entry to the shop. One
// transition advances at most one step, since the new step is not tested against it.
void CareerTutorialModule::OnStateTransition(const ZUN::CObjectId& from, const ZUN::CObjectId& to)
{
    const DB::CareerTutorialStep* step = CurrentStep();
    if (!step) return;
    const ZUN::CObjectId expectedFrom(std::string_view(step->m_szFromState.c_str()));
    const ZUN::CObjectId expectedTo(std::string_view(step->m_szToState.c_str()));
    const bool fromMatches = expectedFrom.IsEqual(CareerTypes::kAnyState) || expectedFrom.IsEqual(from);
    const bool toMatches = expectedTo.IsEqual(CareerTypes::kAnyState) || expectedTo.IsEqual(to);
    if (fromMatches && toMatches) AdvanceStep();
}

// Keys are compared exactly, including case. On false the answer is left untouched, so the caller
// can't take it for an empty name.
bool CareerTutorialModule::Query(const char* question, std::u16string& answer) const
{
    CMacroController* handler = GetHandler();
    if (!question || !handler) return false;
    const std::string_view key(question);
    if (key == "DRIVER_NAME") {
        const ICareerCustomCharactersModule* characters = handler->GetModule<ICareerCustomCharactersModule>();
        if (!characters) return false;
        answer.assign(characters->GetDriverName());
        return true;
    }
    if (key == "TEAM_NAME") {
        const ICareerCustomTeamModule* team = handler->GetModule<ICareerCustomTeamModule>();
        if (!team) return false;
        answer.assign(team->GetTeamName());
        return true;
    }
    return false;
}
