/*
 * Makes the game-flow state classes known to the flow factory in two passes. The first registers a
 * creator for each class under its type id, so that a state object can be made from the id alone.
 * The second fills the factory's property register: a class takes over its base's properties and
 * then adds its own, each as a name, a setter and a text value. The second pass depends on order,
 * since a base listed here has to be complete before a class derived from it takes its properties.
 */
#include "game/flow/director/GameFlowStateRows.h"

#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "game/flow/states/GameState.h"
#include "game/flow/states/OnlineGameState.h"
#include "game/flow/states/CareerInRaceMessage.h"
#include "game/flow/states/OL_GameViewState.h"
#include "game/flow/states/OL_LayeredGameViewState.h"
#include "game/flow/states/OL_PauseRaceGameState.h"
#include "game/flow/director/InitPhasePostIntro.h"
#include "game/flow/director/InitPhaseStates.h"
#include "game/flow/states/LegalsViewState.h"
#include "game/flow/states/LoadingDuringLegalsState.h"
#include "game/flow/states/LoadingPageCloseState.h"
#include "game/flow/states/LoadingPageOpenState.h"
#include "game/flow/states/PollingPreLegalsState.h"
#include "game/flow/modules/SaveSystemState.h"
#include "game/flow/states/StartRaceState.h"
#include "game/flow/states/TaskPollingState.h"
#include "game/flow/states/VideoState.h"
#include "game/flow/states/WaitPendingWorks.h"
#include "game/flow/states/FinishLineGameState.h"
#include "game/flow/states/LeaveRaceState.h"
#include "game/flow/states/OL_PrepareRaceState.h"
#include "game/flow/states/PauseRaceGameState.h"
#include "game/flow/states/PrepareRaceState.h"
#include "game/flow/states/RaceExitPhase.h"
#include "game/flow/states/RaceInitPhase.h"
#include "game/flow/states/RestartStageState.h"
#include "game/flow/states/WaitBeforeRace.h"
#include "game/flow/states/CheckOnlineLoginState.h"
#include "game/flow/states/OnlineJoinInviteState.h"
#include "game/flow/states/OnlineLeaveMatchState.h"
#include "libs/genericlib/PropertiesRegister.h"

namespace GameFlow {

namespace {

// T must be a complete class with a static kType, which is why the header of each state is
// included above. The creator is passed as a plain function pointer and no state object is made
// here; the id of T::kType is the key it is registered under.
template <typename T>
void AddCreator(CFSMFactory& factory)
{
    factory.RegisterStateCreator(&CreateStateObject<T>, T::kType.GetId());
}

} // namespace

// The generic bases used below, DefaultState, ProceedState, SavedState, ViewState and
// LayeredViewState, get no rows here, so their own rows have to be in the register before this
// runs.
void RegisterStateCreators(CFSMFactory& factory)
{
    // Each class in this list also has an InheritProperties row further down. A new state needs
    // both: the creator row alone gives it none of its base's descriptor properties.
    AddCreator<InitPhasePreIntro>(factory);
    AddCreator<InitPhasePreLegals>(factory);
    AddCreator<InitPhasePostLegals>(factory);
    AddCreator<InitPhasePostIntro>(factory);
    AddCreator<PollingPreLegalsState>(factory);
    AddCreator<LegalsViewState>(factory);
    AddCreator<LoadingDuringLegalsState>(factory);
    AddCreator<CheckInviteState>(factory);
    AddCreator<EnableOnlineErrorState>(factory);
    AddCreator<Trigger3dState>(factory);
    AddCreator<VideoState>(factory);
    AddCreator<LoadingPageOpenState>(factory);
    AddCreator<LoadingPageCloseState>(factory);
    AddCreator<TaskPollingState>(factory);
    AddCreator<TaskPollingViewState>(factory);
    AddCreator<SaveSystemState>(factory);
    AddCreator<GameState>(factory);
    AddCreator<WaitPendingWorks>(factory);
    AddCreator<StartRaceState>(factory);
    AddCreator<RaceInitPhase>(factory);
    AddCreator<PrepareRaceState>(factory);
    AddCreator<OL_PrepareRaceState>(factory);
    AddCreator<WaitBeforeRace>(factory);
    AddCreator<RaceExitPhase>(factory);
    AddCreator<RestartStageState>(factory);
    AddCreator<LeaveRaceState>(factory);
    AddCreator<PauseRaceGameState>(factory);
    AddCreator<FinishLineGameState>(factory);
    AddCreator<OnlineGameState>(factory);
    AddCreator<CareerInRaceMessage>(factory);
    AddCreator<OL_GameViewState>(factory);
    AddCreator<OL_LayeredGameViewState>(factory);
    AddCreator<OL_PauseRaceGameState>(factory);
    AddCreator<CheckOnlineLoginState>(factory);
    AddCreator<OnlineLeaveMatchState>(factory);
    AddCreator<OnlineJoinInviteState>(factory);

    // Held by reference, so the rows below go into the factory's own register and not into a copy.
    CPropertiesRegister& properties = factory.GetPropertiesRegister();
    properties.InheritProperties<DefaultState, InitPhasePreIntro>();
    properties.InheritProperties<DefaultState, InitPhasePreLegals>();
    properties.InheritProperties<DefaultState, InitPhasePostLegals>();
    properties.InheritProperties<DefaultState, InitPhasePostIntro>();
    properties.InheritProperties<DefaultState, CheckInviteState>();
    // This state and Trigger3dState take their properties from ProceedState, unlike the
    // DefaultState rows before them; the base named here decides which inherited names a
    // descriptor can use.
    properties.InheritProperties<ProceedState, EnableOnlineErrorState>();
    properties.InheritProperties<ProceedState, Trigger3dState>();
    properties.RegisterProperty("Trigger", &Trigger3dState::SetTrigger, "");

    // TaskPollingState is completed with its "Task" before PollingPreLegalsState takes its
    // properties on the row after. Swapping those rows would have the derived class inherit from a
    // base that does not have "Task" yet.
    properties.InheritProperties<SavedState, TaskPollingState>();
    properties.RegisterProperty("Task", &TaskPollingState::SetTask, "");
    properties.InheritProperties<TaskPollingState, PollingPreLegalsState>();
    properties.InheritProperties<ViewState, TaskPollingViewState>();
    // "Task" is registered a second time because this class takes its properties from ViewState,
    // not from TaskPollingState, and so does not get the name by inheritance.
    properties.RegisterProperty("Task", &TaskPollingViewState::SetTask, "");
    properties.InheritProperties<ViewState, LegalsViewState>();

    properties.InheritProperties<DefaultState, LoadingDuringLegalsState>();
    // Values are written as text, numbers included: "5000" is 5000 milliseconds, or five seconds.
    properties.RegisterProperty("MinDurationMillis", &LoadingDuringLegalsState::SetMinDurationMillis, "5000");

    // The video's "ExitTransition" is its own end label, in place of the machine's meaning.
    properties.InheritProperties<DefaultState, VideoState>();
    // Registered with the register's null marker where the string properties around it use an
    // empty text; "SaveOperation" below, the other property bound to an Add method, does the same.
    properties.RegisterProperty("MovieList", &VideoState::AddMovie, CPropertiesRegister::kNullValue);
    properties.RegisterProperty("ExitTransition", &VideoState::SetExitTransition, "");
    properties.RegisterProperty("SkipAction", &VideoState::SetSkipAction, "");
    properties.RegisterProperty("Loop", &VideoState::SetLoop, "false");
    properties.RegisterProperty("Audio", &VideoState::SetAudio, "true");

    properties.InheritProperties<DefaultState, LoadingPageOpenState>();
    // The page comes from the state class's own constant, so changing it there changes this row as
    // well.
    properties.RegisterProperty("ViewControllerPair", &LoadingPageOpenState::SetViewControllerPair,
                                LoadingPageOpenState::kDefaultPage);
    properties.InheritProperties<DefaultState, LoadingPageCloseState>();
    properties.InheritProperties<DefaultState, GameState>();
    properties.InheritProperties<ViewState, WaitPendingWorks>();
    properties.InheritProperties<DefaultState, StartRaceState>();
    properties.InheritProperties<DefaultState, RaceInitPhase>();
    properties.InheritProperties<DefaultState, PrepareRaceState>();
    // Has to stay after the PrepareRaceState row, its base. It adds no property of its own, so the
    // online variant is described with the same names.
    properties.InheritProperties<PrepareRaceState, OL_PrepareRaceState>();
    // Gets "Task" through TaskPollingState, so this row depends on the two TaskPollingState rows
    // much further up.
    properties.InheritProperties<TaskPollingState, WaitBeforeRace>();
    properties.InheritProperties<SavedState, RaceExitPhase>();
    properties.InheritProperties<DefaultState, RestartStageState>();
    properties.InheritProperties<ProceedState, LeaveRaceState>();
    properties.InheritProperties<LayeredViewState, PauseRaceGameState>();
    properties.InheritProperties<LayeredViewState, FinishLineGameState>();
    properties.InheritProperties<DefaultState, OnlineGameState>();
    // "3000" is three seconds, in milliseconds. RegisterProperty is not told the class by name;
    // the setter's type, here a member of OnlineGameState, ties the property to it.
    properties.RegisterProperty("EndSceneLengthMillis", &OnlineGameState::SetEndSceneLengthMillis, "3000");
    properties.InheritProperties<DefaultState, CareerInRaceMessage>();
    properties.InheritProperties<ViewState, OL_GameViewState>();
    // Comes before OL_PauseRaceGameState, which inherits from this class. PauseRaceGameState is
    // not in that chain: it takes LayeredViewState directly, so a property added here would reach
    // the online pause state but not the other one.
    properties.InheritProperties<LayeredViewState, OL_LayeredGameViewState>();
    properties.InheritProperties<OL_LayeredGameViewState, OL_PauseRaceGameState>();

    properties.InheritProperties<DefaultState, SaveSystemState>();
    properties.RegisterProperty("SaveOperation", &SaveSystemState::AddOperation, CPropertiesRegister::kNullValue);
    // The two switches are given as the text "false", so a descriptor has to name them to turn
    // them on.
    properties.RegisterProperty("GoOnAfterDelete", &SaveSystemState::SetGoOnAfterDelete, "false");
    properties.RegisterProperty("DisableCameraInput", &SaveSystemState::SetDisableCameraInput, "false");

    properties.InheritProperties<DefaultState, CheckOnlineLoginState>();
    properties.InheritProperties<DefaultState, OnlineJoinInviteState>();
    properties.InheritProperties<DefaultState, OnlineLeaveMatchState>();
    // Only the leave-match state has this switch; the login and invite states above add nothing to
    // what DefaultState gives them.
    properties.RegisterProperty("OnlineMenuMode", &OnlineLeaveMatchState::SetOnlineMenuMode, "false");
}

} // namespace GameFlow
