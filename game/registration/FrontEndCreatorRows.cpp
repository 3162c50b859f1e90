/*
 * Fills the three registries that the front end's screens are made from: page controllers, page
 * views and movie views, and picks the factory that answers a request for a movie view by file
 * name. The first two registrations work on the factory passed in, while the third takes no
 * argument and sets creators through static calls, so its effect is shared by the whole program.
 * Nothing in this file calls the registrations, so the start-up code has to run them before the
 * first screen is requested. The rows name concrete classes, which is why the include list is so
 * long.
 */
#include "game/registration/FrontEndCreatorRows.h"

#include <new>

#include "fsm/FSMCreators.h"
#include "fsm/FSMFactory.h"
#include "fsm/ViewController.h"
#include "game/dialogs/DialogViewFactory.h"
#include "game/dialogs/CDUN_ZView.h"
#include "game/dialogs/GenericDialogWithSocialShare.h"
#include "game/dialogs/InputDialogKeyboard.h"
#include "game/dialogs/OlDropDownDialogView.h"
#include "game/menu/controllers/BoxRally3dController.h"
#include "game/menu/controllers/CarSettingsAdvancedController.h"
#include "game/menu/controllers/CarSettingsController.h"
#include "game/menu/controllers/CarSettingsPresetController.h"
#include "game/menu/controllers/DefaultNoDescriptionSetterMainController.h"
#include "game/menu/controllers/DialogDlcLoadingController.h"
#include "game/menu/controllers/DynamicMenuBarController.h"
#include "game/menu/controllers/GameModeSelectionController.h"
#include "game/menu/controllers/LoadingController.h"
#include "game/menu/controllers/MainMenuController.h"
#include "game/menu/controllers/ManagePhotoController.h"
#include "game/menu/controllers/PhotoModeFramesController.h"
#include "game/menu/controllers/MovieViewFactory.h"
#include "game/menu/controllers/NavBarController.h"
#include "game/menu/controllers/PageControllerCreator.h"
#include "game/menu/controllers/PictureGalleryController.h"
#include "game/menu/controllers/PresetListController.h"
#include "game/menu/controllers/RaceMenuChampController.h"
#include "game/menu/controllers/RaceMenuRallyController.h"
#include "game/menu/controllers/RaceMenuSingleStageController.h"
#include "game/menu/controllers/RaceMenuTimeAttackController.h"
#include "game/menu/controllers/RaceMenuTournamentController.h"
#include "game/menu/controllers/RecordStatsController.h"
#include "game/menu/controllers/RepairCarController.h"
#include "game/menu/controllers/ReplayController.h"
#include "game/menu/controllers/RewindController.h"
#include "game/menu/controllers/ShowRoomController.h"
#include "game/menu/controllers/StartPageController.h"
// The event set-up pages.
#include "game/menu/controllers/AcademyChallengesController.h"
#include "game/menu/controllers/AcademyController.h"
#include "game/menu/controllers/CreditsController.h"
#include "game/menu/controllers/GameManualController.h"
#include "game/menu/controllers/GameStatsController.h"
#include "game/menu/controllers/CategorySelectionController.h"
#include "game/menu/controllers/RallySelectionController.h"
#include "game/menu/controllers/SSStageSelectionController.h"
#include "game/menu/controllers/StageSelectionController.h"
// The options pages.
#include "game/menu/controllers/AudioOptionsController.h"
#include "game/menu/controllers/ControllerOptionsController.h"
#include "game/menu/controllers/GameOptionsController.h"
#include "game/menu/controllers/GammaCorrectionController.h"
#include "game/menu/controllers/OptionsController.h"
#include "game/menu/controllers/VideoOptionsController.h"
#include "game/menu/controllers/WheelOptionsController.h"
#include "game/menu/views/AudioOptionsView.h"
#include "game/menu/views/ControllerOptionsView.h"
#include "game/menu/views/GameOptionsView.h"
#include "game/menu/views/OptionsView.h"
#include "game/menu/views/GammaCorrectionView.h"
#include "game/menu/views/VideoOptionsView.h"
#include "game/menu/views/WheelOptionsView.h"
// The pages over a running race.
#include "game/menu/controllers/EndRaceController.h"
// The results and standings pages.
#include "game/menu/controllers/SpecialStageResultsController.h"
#include "game/menu/controllers/RallyStandingsController.h"
#include "game/menu/controllers/InChampRallyStandingsController.h"
#include "game/menu/controllers/PartyStandingsController.h"
#include "game/menu/controllers/RallyOverviewController.h"
#include "game/menu/controllers/TournamentResultsController.h"
#include "game/menu/controllers/TournamentStandingsController.h"
#include "game/menu/controllers/TimeAttackResultsController.h"
#include "game/menu/controllers/ChampionshipStandingsController.h"
#include "game/menu/controllers/ChampionshipOverviewController.h"
#include "game/menu/controllers/ChallengeResultsController.h"
#include "game/menu/controllers/ChallengeResultsMainController.h"
// The pages over a running race.
#include "game/menu/controllers/InRaceOptionsController.h"
#include "game/menu/controllers/VictoryPageController.h"
#include "game/menu/controllers/PauseDialogController.h"
#include "game/menu/controllers/WreckDialogController.h"
// Who drives: the party's player count, the drivers, the opponent, the driving style,
// the rally's length and the ghost.
#include "game/menu/controllers/DriverSelectionController.h"
#include "game/menu/controllers/GhostSelectionController.h"
#include "game/menu/controllers/NationListController.h"
#include "game/menu/controllers/OpponentSelectionController.h"
#include "game/menu/controllers/PlayerNumberSelectionController.h"
#include "game/menu/controllers/RallyDurationController.h"
#include "game/menu/controllers/StyleSelectionController.h"
// The championship's calendar and the rally calendar, their pages and the in-race menu bars.
#include "game/menu/controllers/CalendarSelectionController.h"
#include "game/menu/controllers/RallyCalendarController.h"
#include "game/menu/views/CalendarSelectionView.h"
#include "game/menu/views/PauseStaticMenuBarView.h"
#include "game/menu/views/RaceMenuPanBarView.h"
#include "game/menu/views/RallyCalendarView.h"
#include "game/menu/views/StaticBarSelectionView.h"
#include "game/menu/views/TimeAttackStaticMenuBarView.h"
#include "game/menu/views/DialogDlcResult.h"
#include "game/menu/views/AcademyView.h"
#include "game/menu/views/EndRaceView.h"
#include "game/menu/views/InfoOverlayView.h"
#include "game/menu/views/ManagePhotoView.h"
#include "game/menu/views/OrbitView.h"
#include "game/menu/views/PhotoModeFramesView.h"
#include "game/menu/views/PictureGalleryView.h"
#include "game/menu/views/PictureView.h"
#include "game/menu/views/ReplayView.h"
#include "game/menu/views/CarSettingsView.h"
#include "game/menu/views/RepairCarView.h"
#include "game/menu/views/RewindView.h"
#include "game/menu/views/VictoryPageView.h"
#include "game/menu/views/CreditsView.h"
#include "game/menu/views/GameManualView.h"
#include "game/menu/views/GameStatsView.h"
#include "game/menu/views/RecordStatsView.h"
#include "game/menu/views/DialogPhoneView.h"
#include "game/menu/views/DriverSelectionView.h"
#include "game/menu/views/GameModeSelectionView.h"
#include "game/menu/views/GhostSelectionView.h"
#include "game/menu/views/LoadingBaseView.h"
#include "game/menu/views/LoadingSpecialStageView.h"
#include "game/menu/views/PlayerNumberSelectionView.h"
#include "game/menu/views/RaceMenuInfoBarView.h"
#include "game/menu/views/BoxRally3dView.h"
#include "game/menu/views/RallyDurationView.h"
#include "game/menu/views/StageSelectionView.h"
#include "game/menu/views/StartPageView.h"
#include "game/menu/views/CategorySelectionView.h"
#include "game/menu/views/StyleSelectionView.h"
#include "game/menu/views/SpecialStageResultsView.h"
#include "game/menu/views/RallyStandingsView.h"
#include "game/menu/views/ChampionshipStandingsView.h"
#include "game/menu/views/ChallengeResultsView.h"
#include "game/menu/views/ChampionshipOverviewView.h"
#include "game/menu/views/PartyStandingsView.h"
#include "game/menu/views/RallyOverviewView.h"
#include "game/online/controllers/OL_ChampionshipFinalResultsController.h"
#include "game/online/controllers/OL_ChampionshipResultsController.h"
#include "game/online/controllers/OL_ChampionshipStandingsController.h"
#include "game/online/controllers/OL_CreateMatchController.h"
#include "game/online/controllers/OL_FriendsListController.h"
#include "game/online/controllers/OL_LeaderboardBaseController.h"
#include "game/online/controllers/OL_LevelUPLoadingController.h"
#include "game/online/controllers/OL_LobbyController.h"
#include "game/online/controllers/OL_LobbyLoadController.h"
#include "game/online/controllers/OL_MatchOptionsController.h"
#include "game/online/controllers/OL_ProgressionTableController.h"
#include "game/online/controllers/OL_RallyFinalResultsController.h"
#include "game/online/controllers/OL_RallyResultsController.h"
#include "game/online/controllers/OL_RallyStandingsController.h"
#include "game/online/controllers/OL_RemoteImageController.h"
#include "game/online/controllers/OL_SearchMatchController.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/controllers/OL_SearchResultInfoController.h"
#include "game/online/controllers/OL_SectorsResultsController.h"
#include "game/online/controllers/OL_SpecialStageResultsController.h"
#include "game/online/controllers/OL_StartingGridController.h"
#include "game/online/controllers/OL_VotingController.h"
#include "game/online/dialogs/CXR_ZVOLWaitDialog.h"
#include "game/online/dialogs/OLRematchDialog.h"
#include "game/online/dialogs/OL_CarInfo.h"
#include "game/online/dialogs/OL_ChatDialog.h"
#include "game/online/dialogs/VotingCountdownDialog.h"
#include "game/online/views/CXR_ZVOLLobbyStd.h"
#include "game/online/views/CXR_ZVOLSearchResult.h"
#include "game/online/views/OL_ChampionshipFinalResultsView.h"
#include "game/online/views/OL_ChampionshipResultsView.h"
#include "game/online/views/OL_ChampionshipStandingsView.h"
#include "game/online/views/OL_CreateMatchView.h"
#include "game/online/views/OL_FriendsListView.h"
#include "game/online/views/OL_GhostUploadView.h"
#include "game/online/views/OL_LeaderboardGhostView.h"
#include "game/online/views/OL_LeaderboardRankingView.h"
#include "game/online/views/OL_LeaderboardSSSView.h"
#include "game/online/views/OL_LevelUPLoadingView.h"
#include "game/online/views/OL_LobbyLoadView.h"
#include "game/online/views/OL_LobbyStaticMenuBarView.h"
#include "game/online/views/OL_MainView.h"
#include "game/online/views/OL_MatchOptionsView.h"
#include "game/online/views/OL_PictureView.h"
#include "game/online/views/OL_ProgressionTable.h"
#include "game/online/views/OL_RallyResultsView.h"
#include "game/online/views/OL_RallyStandingsView.h"
#include "game/online/views/OL_RemoteImageView.h"
#include "game/online/views/OL_SSSResultsView.h"
#include "game/online/views/OL_SearchMatchView.h"
#include "game/online/views/OL_SearchResultInfoView.h"
#include "game/online/views/OL_SectorsResultsView.h"
#include "game/online/views/OL_SpecialStageResultsView.h"
#include "game/online/views/OL_StartingGridSSSView.h"
#include "game/online/views/OL_VotingView.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/SingleStageView.h"
// The race's start lights, dashboard gauge and respawn page, and the hot-seat and challenge HUDs.
#include "game/overprints/ChallengeView.h"
#include "game/overprints/HotSeatView.h"
#include "game/overprints/RespawnController.h"
#include "game/overprints/RespawnView.h"
#include "game/overprints/ZVGOGaugeDynamicRPM.h"
#include "game/overprints/ZVGOStartingGrid.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/PageCreators.h"
#include "libs/widget/PageFactory.h"

namespace Registration {

namespace {

// A view the player releases by deleting it: null when no block could be had, and a
// failing constructor gives its block back.
template <typename T>
CXR_ZView* MakeView(CXR_ZFlashFile* movie, const char* /*argument*/) noexcept
{
    // The function is noexcept, so an exception leaving it would end the program through
    // std::terminate. std::nothrow covers only the allocation of the view itself; a constructor
    // can still throw, for instance when a member cannot get memory, and the catch turns that into
    // null as well.
    try {
        // When the allocation fails the constructor is not run, and the null T* becomes a null
        // CXR_ZView*. That conversion also makes the compiler refuse a T that is not derived from
        // CXR_ZView. As the view is later deleted through the base pointer, the base needs a
        // virtual destructor.
        return new (std::nothrow) T(movie);
    } catch (...) {
        // The cause is dropped here: a caller cannot tell a constructor that threw from a lack of
        // memory, and has only the null pointer to test.
        return nullptr;
    }
}

// The dialog background takes the factory's argument, the second movie it names.
CXR_ZView* MakeDialogBackground(CXR_ZFlashFile* movie, const char* argument) noexcept
{
    // Separate from MakeView because this constructor takes two arguments, while the signature
    // stays the same so that SetCreator accepts both functions. The argument is passed on unread,
    // so whatever the factory supplies, null included, reaches the constructor. Failures end as
    // null here too.
    try {
        return new (std::nothrow) CDUN_ZView(movie, argument);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

// The type argument is the whole entry: no name or id is given beside it, so renaming a controller
// class needs no second edit in its row. Each class is listed once. The career's controllers are
// not in this list; they are filed by RegisterCareerControllerCreators, which works on the same
// kind of factory and has to be run as well.
void RegisterControllerCreators(CFSMFactory& factory)
{
    // ViewController comes from the fsm folder, not from a game page, and is filed like any other
    // class so that it can be created under its own type.
    FrontEnd::RegisterPageController<ViewController>(factory);
    FrontEnd::RegisterPageController<StartPageController>(factory);
    // MainMenuController has no view of the matching name in RegisterFrontEndViewCreators. The two
    // lists are not pairs: some controllers have no namesake there, and some views have no
    // namesake here. Adding a row to one list therefore does nothing for the other, and a page
    // that needs both a new controller and a new view needs two rows.
    FrontEnd::RegisterPageController<MainMenuController>(factory);
    FrontEnd::RegisterPageController<GameModeSelectionController>(factory);
    FrontEnd::RegisterPageController<NavBarController>(factory);
    // This controller faces two loading views in the page factory's list, LoadingBaseView and
    // LoadingSpecialStageView, each filed under its own id.
    FrontEnd::RegisterPageController<LoadingController>(factory);
    FrontEnd::RegisterPageController<DialogDlcLoadingController>(factory);
    FrontEnd::RegisterPageController<DefaultNoDescriptionSetterMainController>(factory);
    FrontEnd::RegisterPageController<BoxRally3dController>(factory);
    // DynamicMenuBarController is filed here, but RegisterFrontEndViewCreators files no dynamic
    // menu bar view; the bars at the end of that list are the pan bar and the static ones.
    FrontEnd::RegisterPageController<DynamicMenuBarController>(factory);
    // The race menu has five controller classes, for the single stage, time attack, tournament,
    // rally and championship. Each row passes on just the class it names, so a sixth class would
    // need a row of its own even if it derived from one of these.
    FrontEnd::RegisterPageController<RaceMenuSingleStageController>(factory);
    FrontEnd::RegisterPageController<RaceMenuTimeAttackController>(factory);
    FrontEnd::RegisterPageController<RaceMenuTournamentController>(factory);
    FrontEnd::RegisterPageController<RaceMenuRallyController>(factory);
    FrontEnd::RegisterPageController<RaceMenuChampController>(factory);
    FrontEnd::RegisterPageController<OL_StartingGridController>(factory);
    // No include at the top carries this class's name, so its definition arrives through another
    // header. Removing an include that looks unrelated can therefore break this row.
    FrontEnd::RegisterPageController<OL_BaseMatchParamsController>(factory);
    FrontEnd::RegisterPageController<OL_CreateMatchController>(factory);
    FrontEnd::RegisterPageController<OL_SearchMatchController>(factory);
    // The progression table, filled from the player's statistics row.
    FrontEnd::RegisterPageController<OL_ProgressionTableController>(factory);
    FrontEnd::RegisterPageController<OL_VotingController>(factory);
    FrontEnd::RegisterPageController<OL_FriendsListController>(factory);
    FrontEnd::RegisterPageController<OL_SearchResultController>(factory);
    // The prefix matters here. OL_RallyStandingsController and RallyStandingsController, further
    // down, are two classes, and both are visible in this file. Dropping the prefix by mistake
    // would still compile, but it would register the offline class twice and the online one not at
    // all. The same goes for OL_SpecialStageResultsController.
    FrontEnd::RegisterPageController<OL_RallyStandingsController>(factory);
    FrontEnd::RegisterPageController<OL_ChampionshipResultsController>(factory);
    FrontEnd::RegisterPageController<OL_ChampionshipFinalResultsController>(factory);
    FrontEnd::RegisterPageController<OL_ChampionshipStandingsController>(factory);
    FrontEnd::RegisterPageController<OL_RallyResultsController>(factory);
    // The final rally results have a controller of their own but no view of the matching name,
    // whereas the championship's final results have both.
    FrontEnd::RegisterPageController<OL_RallyFinalResultsController>(factory);
    FrontEnd::RegisterPageController<OL_MatchOptionsController>(factory);
    FrontEnd::RegisterPageController<OL_SearchResultInfoController>(factory);
    FrontEnd::RegisterPageController<OL_RemoteImageController>(factory);
    // The only leaderboard controller in this list, against three leaderboard views in the page
    // factory's: the ghost records, the players ranking and the super special stage ranking.
    FrontEnd::RegisterPageController<OL_LeaderboardBaseController>(factory);
    FrontEnd::RegisterPageController<OL_LobbyController>(factory);
    FrontEnd::RegisterPageController<OL_LobbyLoadController>(factory);
    FrontEnd::RegisterPageController<OL_LevelUPLoadingController>(factory);
    FrontEnd::RegisterPageController<OL_SectorsResultsController>(factory);
    FrontEnd::RegisterPageController<OL_SpecialStageResultsController>(factory);
    // The three photo controllers from here each have a view of the matching name. PictureView,
    // the gallery's full-size photo, is a fourth view without a controller of that name.
    FrontEnd::RegisterPageController<ManagePhotoController>(factory);
    FrontEnd::RegisterPageController<PhotoModeFramesController>(factory);
    FrontEnd::RegisterPageController<PictureGalleryController>(factory);
    FrontEnd::RegisterPageController<RecordStatsController>(factory);
    FrontEnd::RegisterPageController<ReplayController>(factory);
    FrontEnd::RegisterPageController<RewindController>(factory);
    // The car set-up pages, the preset list, the service park's repair page and the showroom.
    FrontEnd::RegisterPageController<CarSettingsController>(factory);
    // CarSettingsController has a namesake in CarSettingsView, but the advanced and preset
    // controllers have none. A search for CarSettingsAdvancedView or CarSettingsPresetView among
    // the view rows finds nothing.
    FrontEnd::RegisterPageController<CarSettingsAdvancedController>(factory);
    FrontEnd::RegisterPageController<CarSettingsPresetController>(factory);
    FrontEnd::RegisterPageController<PresetListController>(factory);
    FrontEnd::RegisterPageController<RepairCarController>(factory);
    FrontEnd::RegisterPageController<ShowRoomController>(factory);
    // The event set-up pages: category, rally, stage, super special stage, academy.
    FrontEnd::RegisterPageController<CategorySelectionController>(factory);
    FrontEnd::RegisterPageController<RallySelectionController>(factory);
    FrontEnd::RegisterPageController<StageSelectionController>(factory);
    // Of the four selection controllers in this group, the category and stage ones have views
    // named after them, while the rally and super special stage ones do not.
    FrontEnd::RegisterPageController<SSStageSelectionController>(factory);
    FrontEnd::RegisterPageController<AcademyController>(factory);
    // A class apart from AcademyController, with its own row. The views have a single academy
    // entry, AcademyView, which shows the challenge previews.
    FrontEnd::RegisterPageController<AcademyChallengesController>(factory);
    // The in-race respawn page.
    FrontEnd::RegisterPageController<RespawnController>(factory);
    // The options pages: the hub, game, audio, display, gamma, wheel and controls options.
    FrontEnd::RegisterPageController<OptionsController>(factory);
    // The seven options controllers, the hub included, each have a view of the matching name in
    // the page factory's list. An options page added to only one of the two lists would break that
    // one-to-one match.
    FrontEnd::RegisterPageController<GameOptionsController>(factory);
    FrontEnd::RegisterPageController<AudioOptionsController>(factory);
    FrontEnd::RegisterPageController<VideoOptionsController>(factory);
    FrontEnd::RegisterPageController<GammaCorrectionController>(factory);
    FrontEnd::RegisterPageController<WheelOptionsController>(factory);
    FrontEnd::RegisterPageController<ControllerOptionsController>(factory);
    // The extras: the credits, the manual and the statistics.
    FrontEnd::RegisterPageController<CreditsController>(factory);
    FrontEnd::RegisterPageController<GameManualController>(factory);
    FrontEnd::RegisterPageController<GameStatsController>(factory);
    // The pages over a running race.
    FrontEnd::RegisterPageController<PauseDialogController>(factory);
    FrontEnd::RegisterPageController<WreckDialogController>(factory);
    // A third options entry point, separate from OptionsController and GameOptionsController. None
    // of the three controllers in this group has a view of the matching name; the closest is
    // PauseStaticMenuBarView, the pause menu's bar.
    FrontEnd::RegisterPageController<InRaceOptionsController>(factory);
    // Who drives: the party's player count, the drivers, the opponent, the driving style,
    // the rally's length and the ghost.
    FrontEnd::RegisterPageController<PlayerNumberSelectionController>(factory);
    FrontEnd::RegisterPageController<DriverSelectionController>(factory);
    // The exception in this group: the other five controllers have views named after them in the
    // page factory's list, the opponent's has not.
    FrontEnd::RegisterPageController<OpponentSelectionController>(factory);
    FrontEnd::RegisterPageController<StyleSelectionController>(factory);
    FrontEnd::RegisterPageController<RallyDurationController>(factory);
    FrontEnd::RegisterPageController<GhostSelectionController>(factory);
    // The nations' flags on the menu bar.
    FrontEnd::RegisterPageController<NationListController>(factory);
    // The note about the nations' flags covers only the row before this one. The end of the stage
    // and the victory belong with the pages over a race, as their views are grouped in
    // RegisterFrontEndViewCreators.
    FrontEnd::RegisterPageController<EndRaceController>(factory);
    FrontEnd::RegisterPageController<VictoryPageController>(factory);
    // The results and standings pages.
    FrontEnd::RegisterPageController<SpecialStageResultsController>(factory);
    FrontEnd::RegisterPageController<RallyStandingsController>(factory);
    // The standings of a rally driven within a championship have a separate controller, so a
    // change made to the RallyStandingsController row does not reach this one. There is no view
    // named after it.
    FrontEnd::RegisterPageController<InChampRallyStandingsController>(factory);
    FrontEnd::RegisterPageController<PartyStandingsController>(factory);
    FrontEnd::RegisterPageController<RallyOverviewController>(factory);
    // The tournament's two controllers and the time attack one have no views of matching names, so
    // the rows for the results tables further down do not mention them.
    FrontEnd::RegisterPageController<TournamentResultsController>(factory);
    FrontEnd::RegisterPageController<TournamentStandingsController>(factory);
    FrontEnd::RegisterPageController<TimeAttackResultsController>(factory);
    FrontEnd::RegisterPageController<ChampionshipStandingsController>(factory);
    FrontEnd::RegisterPageController<ChampionshipOverviewController>(factory);
    FrontEnd::RegisterPageController<ChallengeResultsController>(factory);
    // Two controllers, ChallengeResultsController and this one, stand against the single
    // ChallengeResultsView.
    FrontEnd::RegisterPageController<ChallengeResultsMainController>(factory);
    // The championship's calendar and the rally calendar.
    FrontEnd::RegisterPageController<CalendarSelectionController>(factory);
    FrontEnd::RegisterPageController<RallyCalendarController>(factory);
}

// Each row files the address of CreateViewObject for one class under the id held by that class's
// kType. The class is written twice and the compiler does not compare the two. With
// CreateViewObject<OptionsView> beside GameOptionsView::kType the row would still build, and a
// request for the GameOptionsView id would produce an OptionsView. When copying a row, change both
// halves.
void RegisterFrontEndViewCreators(Widgets::Descriptors::CPageFactory& factory)
{
    using Widgets::Descriptors::CreateViewObject;
    // Only the function's address is taken, so no view is built during registration; construction
    // waits until the factory calls the creator. kType is read through the class, which also needs
    // no object, so these rows can run before any movie or page exists.
    factory.RegisterViewFactory(&CreateViewObject<StartPageView>, StartPageView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<DialogDlcResult>, DialogDlcResult::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<DialogPhoneView>, DialogPhoneView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<LoadingBaseView>, LoadingBaseView::kType.GetId());
    // A view derived from another registered view needs a kType of its own. Without one, the name
    // would resolve to the base's kType with no error, and two rows would carry the same id.
    factory.RegisterViewFactory(&CreateViewObject<LoadingSpecialStageView>, LoadingSpecialStageView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<GameModeSelectionView>, GameModeSelectionView::kType.GetId());
    // As with OL_BaseMatchParamsController, no include at the top is named after this class; its
    // definition comes in through another header, which has to stay for kType to be found.
    factory.RegisterViewFactory(&CreateViewObject<OL_StartingGridView>, OL_StartingGridView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_MainView>, OL_MainView::kType.GetId());
    // The time records with their ghosts.
    factory.RegisterViewFactory(&CreateViewObject<OL_LeaderboardGhostView>, OL_LeaderboardGhostView::kType.GetId());
    // The players ranking and the super special stage ranking.
    factory.RegisterViewFactory(&CreateViewObject<OL_LeaderboardRankingView>, OL_LeaderboardRankingView::kType.GetId());
    // The third of the leaderboard views. Each has its own id, so a page chooses its table by the
    // id it asks for, not by a setting on a common view.
    factory.RegisterViewFactory(&CreateViewObject<OL_LeaderboardSSSView>, OL_LeaderboardSSSView::kType.GetId());
    // The player's levels, ranks and lifetime counts.
    factory.RegisterViewFactory(&CreateViewObject<OL_ProgressionTable>, OL_ProgressionTable::kType.GetId());
    // The friends list.
    factory.RegisterViewFactory(&CreateViewObject<OL_FriendsListView>, OL_FriendsListView::kType.GetId());
    // The player's photos on the online service.
    factory.RegisterViewFactory(&CreateViewObject<OL_RemoteImageView>, OL_RemoteImageView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_SearchResultInfoView>, OL_SearchResultInfoView::kType.GetId());
    // The id comes from kType, not from the C++ name, so this class can keep a different prefix
    // from its neighbours without affecting the lookup.
    factory.RegisterViewFactory(&CreateViewObject<CXR_ZVOLSearchResult>, CXR_ZVOLSearchResult::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_CreateMatchView>, OL_CreateMatchView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_MatchOptionsView>, OL_MatchOptionsView::kType.GetId());
    // The ghost upload page has no controller of the matching name among the rows of
    // RegisterControllerCreators.
    factory.RegisterViewFactory(&CreateViewObject<OL_GhostUploadView>, OL_GhostUploadView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_SearchMatchView>, OL_SearchMatchView::kType.GetId());
    // Not the same class as PictureView, which has its own row near the picture gallery. Both
    // names are visible here, so a lost prefix would compile and leave this view unregistered.
    factory.RegisterViewFactory(&CreateViewObject<OL_PictureView>, OL_PictureView::kType.GetId());
    // The lobby's loading page, the lobby page around its menu bar and the lobby itself.
    factory.RegisterViewFactory(&CreateViewObject<OL_LobbyLoadView>, OL_LobbyLoadView::kType.GetId());
    // The level-up loading page is a separate view from LoadingBaseView and
    // LoadingSpecialStageView, and has its own controller, OL_LevelUPLoadingController.
    factory.RegisterViewFactory(&CreateViewObject<OL_LevelUPLoadingView>, OL_LevelUPLoadingView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_LobbyStaticMenuBarView>,
                                OL_LobbyStaticMenuBarView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<CXR_ZVOLLobbyStd>, CXR_ZVOLLobbyStd::kType.GetId());
    // Registered beside OL_StartingGridView under a separate id, although the controllers have one
    // online starting grid entry, OL_StartingGridController.
    factory.RegisterViewFactory(&CreateViewObject<OL_StartingGridSSSView>, OL_StartingGridSSSView::kType.GetId());
    // The online results pages.
    factory.RegisterViewFactory(&CreateViewObject<OL_SpecialStageResultsView>,
                                OL_SpecialStageResultsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_VotingView>, OL_VotingView::kType.GetId());
    // The super special stage's results have a view of their own apart from
    // OL_SpecialStageResultsView, but no controller named after it.
    factory.RegisterViewFactory(&CreateViewObject<OL_SSSResultsView>, OL_SSSResultsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_SectorsResultsView>, OL_SectorsResultsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_RallyResultsView>, OL_RallyResultsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_ChampionshipResultsView>,
                                OL_ChampionshipResultsView::kType.GetId());
    // Unlike the rally, the championship has a separate view for its final results, so three
    // championship rows stand here against two for the rally.
    factory.RegisterViewFactory(&CreateViewObject<OL_ChampionshipFinalResultsView>,
                                OL_ChampionshipFinalResultsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_RallyStandingsView>, OL_RallyStandingsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<OL_ChampionshipStandingsView>,
                                OL_ChampionshipStandingsView::kType.GetId());
    // The race menu's information bar, which does not belong to the online results pages listed
    // before it. The race menu's pan bar is filed apart from it, near the end of the list.
    factory.RegisterViewFactory(&CreateViewObject<RaceMenuInfoBarView>, RaceMenuInfoBarView::kType.GetId());
    // The event set-up pages' information panels.
    factory.RegisterViewFactory(&CreateViewObject<StageSelectionView>, StageSelectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<BoxRally3dView>, BoxRally3dView::kType.GetId());
    // This group mixes the event set-up pages with those about who drives, which the controller
    // list keeps under two headings. Look in both places when tracing a page from its controller
    // to its view.
    factory.RegisterViewFactory(&CreateViewObject<GhostSelectionView>, GhostSelectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<StyleSelectionView>, StyleSelectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<CategorySelectionView>, CategorySelectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<RallyDurationView>, RallyDurationView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<DriverSelectionView>, DriverSelectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<PlayerNumberSelectionView>, PlayerNumberSelectionView::kType.GetId());
    // The in-race respawn page.
    factory.RegisterViewFactory(&CreateViewObject<RespawnView>, RespawnView::kType.GetId());
    // The options pages.
    factory.RegisterViewFactory(&CreateViewObject<GameOptionsView>, GameOptionsView::kType.GetId());
    // The order of the options rows differs from the controller list, where the hub comes first.
    // Every row carries its own id, so a row's position says nothing about which controller it
    // belongs to.
    factory.RegisterViewFactory(&CreateViewObject<OptionsView>, OptionsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<AudioOptionsView>, AudioOptionsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<VideoOptionsView>, VideoOptionsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<GammaCorrectionView>, GammaCorrectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<WheelOptionsView>, WheelOptionsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<ControllerOptionsView>, ControllerOptionsView::kType.GetId());
    // The academy page's challenge previews.
    factory.RegisterViewFactory(&CreateViewObject<AcademyView>, AcademyView::kType.GetId());
    // The pages over a race: the end of the stage, the victory, the replay and rewind bars,
    // the information overlay.
    factory.RegisterViewFactory(&CreateViewObject<EndRaceView>, EndRaceView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<VictoryPageView>, VictoryPageView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<ReplayView>, ReplayView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<RewindView>, RewindView::kType.GetId());
    // The race pages named in the heading are interrupted here by the car set-up, repair, orbit
    // and photo views; the information overlay, the last one named, comes only after the picture
    // gallery.
    factory.RegisterViewFactory(&CreateViewObject<CarSettingsView>, CarSettingsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<RepairCarView>, RepairCarView::kType.GetId());
    // OrbitView, like InfoOverlayView further down, has no controller of the matching name, so it
    // can be traced only through its type id.
    factory.RegisterViewFactory(&CreateViewObject<OrbitView>, OrbitView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<PhotoModeFramesView>, PhotoModeFramesView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<ManagePhotoView>, ManagePhotoView::kType.GetId());
    // The picture gallery's strip and its full-size photo.
    factory.RegisterViewFactory(&CreateViewObject<PictureGalleryView>, PictureGalleryView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<PictureView>, PictureView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<InfoOverlayView>, InfoOverlayView::kType.GetId());
    // The extras: the credits and the statistics.
    factory.RegisterViewFactory(&CreateViewObject<CreditsView>, CreditsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<GameStatsView>, GameStatsView::kType.GetId());
    // The manual belongs to the extras too, with GameManualController as its counterpart, though
    // the heading names only the credits and the statistics.
    factory.RegisterViewFactory(&CreateViewObject<GameManualView>, GameManualView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<RecordStatsView>, RecordStatsView::kType.GetId());
    // The standings and results pages' tables.
    factory.RegisterViewFactory(&CreateViewObject<SpecialStageResultsView>, SpecialStageResultsView::kType.GetId());
    // The offline table, filed under its own id beside the online OL_RallyStandingsView. The
    // in-championship standings have a controller but no separate entry among these tables.
    factory.RegisterViewFactory(&CreateViewObject<RallyStandingsView>, RallyStandingsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<ChampionshipStandingsView>, ChampionshipStandingsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<ChampionshipOverviewView>, ChampionshipOverviewView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<PartyStandingsView>, PartyStandingsView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<RallyOverviewView>, RallyOverviewView::kType.GetId());
    // The last of the tables. The tournament and time attack results have no view rows named after
    // them, though their controllers are registered.
    factory.RegisterViewFactory(&CreateViewObject<ChallengeResultsView>, ChallengeResultsView::kType.GetId());
    // The championship's calendar and the rally calendar.
    factory.RegisterViewFactory(&CreateViewObject<CalendarSelectionView>, CalendarSelectionView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<RallyCalendarView>, RallyCalendarView::kType.GetId());
    // The in-race menu's bars: the pan bar and the pause, time attack and selection bars.
    factory.RegisterViewFactory(&CreateViewObject<RaceMenuPanBarView>, RaceMenuPanBarView::kType.GetId());
    // The pause and time attack bars are separate classes with separate ids.
    // OL_LobbyStaticMenuBarView, the online lobby's bar, is filed with the lobby pages instead of
    // here.
    factory.RegisterViewFactory(&CreateViewObject<PauseStaticMenuBarView>, PauseStaticMenuBarView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<TimeAttackStaticMenuBarView>,
                                TimeAttackStaticMenuBarView::kType.GetId());
    factory.RegisterViewFactory(&CreateViewObject<StaticBarSelectionView>, StaticBarSelectionView::kType.GetId());
}

// These creators are filed by text, not by a type id. The compiler cannot check that a key agrees
// with the class in MakeView, so renaming a class leaves its key unchanged, and a mistyped key
// shows up only when a lookup by the right name finds no creator.
void RegisterMovieViewCreators()
{
    using FrontEnd::MovieViewFactory;
    // The key includes the namespace, as it does for VotingCountdownDialog and
    // OlDropDownDialogView. It is ordinary text, so writing it without the prefix would make a
    // different key.
    MovieViewFactory::SetCreator("Widgets::DialogView", &MakeView<Widgets::DialogView>);
    MovieViewFactory::SetCreator("InputDialogKeyboard", &MakeView<InputDialogKeyboard>);
    MovieViewFactory::SetCreator("GenericDialogWithSocialShare", &MakeView<GenericDialogWithSocialShare>);
    // The only row that does not go through MakeView: the background needs the creator's second
    // argument, which MakeView ignores. Using MakeView<CDUN_ZView> here would lose the second
    // movie's name.
    MovieViewFactory::SetCreator("CDUN_ZView", &MakeDialogBackground);
    MovieViewFactory::SetCreator("OL_ChatDialog", &MakeView<OL_ChatDialog>);
    // The online pages' wait dialog.
    MovieViewFactory::SetCreator("CXR_ZVOLWaitDialog", &MakeView<CXR_ZVOLWaitDialog>);
    // The rematch question after a head-to-head online race.
    MovieViewFactory::SetCreator("OLRematchDialog", &MakeView<OLRematchDialog>);
    // The count-down shown when a vote of the lobby is announced.
    MovieViewFactory::SetCreator("ONLINE::VotingCountdownDialog", &MakeView<ONLINE::VotingCountdownDialog>);
    // The sheet of a time records row's car.
    MovieViewFactory::SetCreator("OL_CarInfo", &MakeView<OL_CarInfo>);
    // OlDropDownDialogView comes from the dialogs folder, not from the online ones, and its key
    // carries the Widgets namespace like that of DialogView.
    MovieViewFactory::SetCreator("Widgets::OlDropDownDialogView", &MakeView<Widgets::OlDropDownDialogView>);
    // From here on the rows are views drawn over the race, no longer dialogs. They share one set
    // of creators with the dialogs, so a key has to be unique across both kinds.
    MovieViewFactory::SetCreator("SingleStageView", &MakeView<SingleStageView>);
    MovieViewFactory::SetCreator("GenericOverprintView", &MakeView<GenericOverprintView>);
    MovieViewFactory::SetCreator("NavigatorMapView", &MakeView<NavigatorMapView>);
    // The start lights and the dashboard gauge of the race.
    MovieViewFactory::SetCreator("CXR_ZVGOStartingGrid", &MakeView<CXR_ZVGOStartingGrid>);
    // The header is called ZVGOGaugeDynamicRPM.h, but the class and the key both begin with CXR_,
    // as they do for the starting grid. The key follows the class name, not the file name.
    MovieViewFactory::SetCreator("CXR_ZVGOGaugeDynamicRPM", &MakeView<CXR_ZVGOGaugeDynamicRPM>);
    MovieViewFactory::SetCreator("HotSeatView", &MakeView<HotSeatView>);
    MovieViewFactory::SetCreator("ChallengeView", &MakeView<ChallengeView>);
}

// Chooses between two factories by file name. A name listed in either table of MovieViewFactory
// goes to CreateMovieView, and any other name goes to the dialog factory. Both receive the same
// movie and name, and this function neither builds nor keeps a view itself.
CXR_ZView* MakeMovieView(CXR_ZFlashFile* movie, const char* fileName)
{
    using FrontEnd::MovieViewFactory;
    // The overprint table is searched only when the movie table has no row for the name. Once a
    // row is found the choice is final: if CreateMovieView returns null, that null goes back to
    // the caller, and the dialog factory is not tried as a second chance.
    if (MovieViewFactory::FindMovieViewRow(fileName) || MovieViewFactory::FindOverprintViewRow(fileName))
        return FrontEnd::CreateMovieView(movie, fileName);
    // Reached for every name absent from both tables, so a misspelt movie name also arrives here
    // and its outcome is whatever the dialog factory returns.
    return DialogViewFactory::MakeDialogView(movie, fileName);
}

} // namespace Registration
