// The front-end rows: the base controller creatable by its class id, and the player's view
// factory giving the dialog tables' views, nothing to the online overprint, and the
// options-file dialog models their views still.
#include "game/registration/FrontEndCreatorRows.h"

#include <gtest/gtest.h>

#include "game/online/dialogs/OLRematchDialog.h"
#include "game/online/dialogs/OL_CarInfo.h"
#include "game/online/dialogs/VotingCountdownDialog.h"

#include "fsm/FSMFactory.h"
#include "fsm/ViewController.h"
#include "game/dialogs/InputDialogKeyboard.h"
#include "game/dialogs/OlDropDownDialogView.h"
#include "game/flow/machine/IRaceMenuHost.h"
#include "game/flow/machine/MacroController.h"
#include "game/menu/controllers/MovieViewFactory.h"
#include "game/menu/controllers/RaceMenuSingleStageController.h"
#include "game/online/controllers/OL_StartingGridController.h"
#include "game/overprints/GenericOverprintView.h"
#include "game/overprints/NavigatorMapView.h"
#include "game/overprints/OverprintVisibility.h"
#include "game/overprints/SingleStageView.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/widget/DialogView.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"

// The controller is made with no registry and no owner, so its construction has to cope with null
// for both. IsA accepts the class or one derived from it, a looser check than the id comparisons
// in the later tests.
TEST(FrontEndCreatorRows, TheBaseControllerIsMadeByItsClassId)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    ViewController* controller =
        factory.CreateController(ZUN::CObjectId("ViewController"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->GetTypeDescriptor()->IsA(ViewController::kType));
    // The factory's caller owns the controller and has to delete it.
    MemDeleteObject(controller);
}

TEST(FrontEndCreatorRows, ThePlayersFactoryGivesEachKnownMovieItsView)
{
    // The creators are kept in static state shared by the whole process. Clearing it first keeps
    // rows left by another test from answering, and the reset at the end leaves none behind for
    // the next.
    FrontEnd::MovieViewFactory::Reset();
    Registration::RegisterMovieViewCreators();
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing. A dynamic_cast of
        // null gives null, so a case that expects a class also fails when no view was made.
        bool (*is)(CXR_ZView*);
    };
    // The spellings differ in case, from menu\DIALOG_NEW.MWF to Menu\drop_down.mwf, so the lookup
    // cannot depend on one fixed spelling. Two movies, SS_overprint and ol_race_overprint, share
    // one view class. The online overprint gives null just as an unknown movie does, so the result
    // alone does not tell the two apart.
    const Case cases[] = {
        {"menu\\DIALOG_NEW.MWF", [](CXR_ZView* v) { return dynamic_cast<Widgets::DialogView*>(v) != nullptr; }},
        {"Menu\\dialog_new_big_err.mwf", [](CXR_ZView* v) { return dynamic_cast<Widgets::DialogView*>(v) != nullptr; }},
        {"Menu\\virtual_keyboard.mwf", [](CXR_ZView* v) { return dynamic_cast<InputDialogKeyboard*>(v) != nullptr; }},
        {"Menu\\drop_down.mwf",
         [](CXR_ZView* v) { return dynamic_cast<Widgets::OlDropDownDialogView*>(v) != nullptr; }},
        {"Menu\\onlineoverprint.mwf", [](CXR_ZView* v) { return v == nullptr; }},
        {"Menu\\SS_overprint.mwf", [](CXR_ZView* v) { return dynamic_cast<SingleStageView*>(v) != nullptr; }},
        {"Menu\\ol_race_overprint.mwf", [](CXR_ZView* v) { return dynamic_cast<SingleStageView*>(v) != nullptr; }},
        {"Menu\\base_overprint.mwf",
         [](CXR_ZView* v) { return dynamic_cast<GenericOverprintView*>(v) != nullptr; }},
        {"Menu\\navigator_map.mwf", [](CXR_ZView* v) { return dynamic_cast<NavigatorMapView*>(v) != nullptr; }},
        {"Menu\\ol_rematch.mwf", [](CXR_ZView* v) { return dynamic_cast<OLRematchDialog*>(v) != nullptr; }},
        {"Menu\\ol_car_info.mwf", [](CXR_ZView* v) { return dynamic_cast<OL_CarInfo*>(v) != nullptr; }},
        {"Menu\\ol_voting_timer.mwf",
         [](CXR_ZView* v) { return dynamic_cast<ONLINE::VotingCountdownDialog*>(v) != nullptr; }},
        {"Menu\\unknown.mwf", [](CXR_ZView* v) { return v == nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXR_ZView* view = Registration::MakeMovieView(nullptr, c.name);
        EXPECT_TRUE(c.is(view));
        // These views are given back with Release, unlike the controllers and pages in this file,
        // which are deleted. The null test is needed because two of the cases rightly make
        // nothing.
        if (view) view->Release();
    }
    FrontEnd::MovieViewFactory::Reset();
}

// One factory serves the whole list, so the names also have to coexist in it: a creator filed over
// another's id would show up as a wrong type id for one of them.
TEST(FrontEndCreatorRows, EachStartAndMenuPageControllerIsMadeByItsClassName)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    for (const char* name : {"StartPageController", "MainMenuController", "GameModeSelectionController",
                             "NavBarController", "LoadingController", "DialogDlcLoadingController",
                             "DefaultNoDescriptionSetterMainController", "BoxRally3dController",
                             "ReplayController", "RewindController"}) {
        SCOPED_TRACE(name);
        ViewController* controller = factory.CreateController(ZUN::CObjectId(name), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(controller, nullptr);
        // The id must match exactly. A creator that made a base class, or a sibling filed under
        // the wrong name, would still give a controller but would fail here.
        EXPECT_TRUE(controller->GetTypeDescriptor()->GetId() == ZUN::CObjectId(name));
        MemDeleteObject(controller);
    }
}

// The names are the ids: each string is hashed or wrapped by CObjectId both for the lookup and for
// the check, so a renamed class has to be renamed in this list as well.
TEST(FrontEndCreatorRows, EachEventSetUpPageControllerIsMadeByItsClassName)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    for (const char* name : {"CategorySelectionController", "RallySelectionController", "StageSelectionController",
                             "SSStageSelectionController", "AcademyController", "AcademyChallengesController",
                             "NationListController"}) {
        SCOPED_TRACE(name);
        ViewController* controller = factory.CreateController(ZUN::CObjectId(name), nullptr, nullptr, nullptr, nullptr);
        // A missing creator ends the test at that name, so the names after it go unchecked in that
        // run. A wrong id is only recorded, and the loop goes on.
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->GetTypeDescriptor()->GetId() == ZUN::CObjectId(name));
        MemDeleteObject(controller);
    }
}

// The in-race controllers are made here with no race running and with null for the registry and
// the owner. A constructor that came to need either of them would break this test first.
TEST(FrontEndCreatorRows, EachInRacePageControllerIsMadeByItsClassName)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    for (const char* name : {"PauseDialogController", "WreckDialogController", "RespawnController",
                             "InRaceOptionsController", "EndRaceController", "VictoryPageController",
                             "SpecialStageResultsController", "RallyStandingsController",
                             "InChampRallyStandingsController", "PartyStandingsController",
                             "RallyOverviewController", "TournamentResultsController",
                             "TournamentStandingsController", "TimeAttackResultsController",
                             "ChampionshipStandingsController", "ChampionshipOverviewController",
                             "ChallengeResultsController", "ChallengeResultsMainController"}) {
        // Adds the class name to a failure's message, since the checks below read the same for
        // every name in the loop.
        SCOPED_TRACE(name);
        ViewController* controller = factory.CreateController(ZUN::CObjectId(name), nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->GetTypeDescriptor()->GetId() == ZUN::CObjectId(name));
        MemDeleteObject(controller);
    }
}

TEST(FrontEndCreatorRows, TheOnlineStartingGridControllerIsMadeByItsClassName)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    ViewController* controller =
        factory.CreateController(ZUN::CObjectId("OL_StartingGridController"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(controller, nullptr);
    // The factory returns the base type, and the grid's own calls need the derived one. The
    // checked cast turns a wrong class into a failed test instead of a call on the wrong object.
    auto* grid = dynamic_cast<OL_StartingGridController*>(controller);
    ASSERT_NE(grid, nullptr);
    // Outside an online race and without a session the grid is empty and the host lost.
    EXPECT_EQ(grid->GetGrid().StartingGridRow.Count(), 0u);
    EXPECT_TRUE(grid->IsHostLost());
    // The controller goes before the pages are made, so the views below are built without it.
    MemDeleteObject(controller);

    // Its two pages, the plain grid and the super special stage's, and the online main page.
    Widgets::Descriptors::CPageFactory pages;
    // Views are filed with a page factory of their own, apart from the controllers' factory, so
    // each kind needs its own registration call.
    Registration::RegisterFrontEndViewCreators(pages);
    for (const char* name : {"OL_StartingGridView", "OL_StartingGridSSSView", "OL_MainView", "OL_SpecialStageResultsView",
                             "OL_RallyResultsView", "OL_ChampionshipResultsView", "OL_SSSResultsView",
                             "OL_SectorsResultsView", "OL_SearchResultInfoView", "CXR_ZVOLSearchResult",
                             "OL_CreateMatchView", "OL_SearchMatchView",
                             "OL_RallyStandingsView", "OL_ChampionshipStandingsView"}) {
        SCOPED_TRACE(name);
        // Looks up the creator and calls it directly, so no descriptor file is read and no movie
        // has to be built. Compare the ASSERT below: an id that was not filed gives a null
        // creator, which must not be called.
        Widgets::Descriptors::ViewCreator create = pages.FindViewCreator(ZUN::CObjectId(name));
        ASSERT_NE(create, nullptr);
        Widgets::View* view = create(nullptr, "Page", nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GetTypeDescriptor()->GetId() == ZUN::CObjectId(name));
        // Holds for the whole list, including CXR_ZVOLSearchResult, whose name lacks the prefix of
        // the others. A page that does not derive from OL_BaseView has to be checked apart, as the
        // final championship page is below.
        EXPECT_TRUE(view->GetTypeDescriptor()->IsA(ZUN::CObjectId("OL_BaseView")));
        MemDeleteObject(view);
    }
    // The final championship results page is a page of the descriptor's columns, no online view.
    {
        // This page has its own block because its base is DynamicModelView; in the list above it
        // would have to pass the OL_BaseView check too.
        Widgets::Descriptors::ViewCreator create = pages.FindViewCreator(ZUN::CObjectId("OL_ChampionshipFinalResultsView"));
        ASSERT_NE(create, nullptr);
        Widgets::View* view = create(nullptr, "Page", nullptr);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GetTypeDescriptor()->GetId() == ZUN::CObjectId("OL_ChampionshipFinalResultsView"));
        EXPECT_TRUE(view->GetTypeDescriptor()->IsA(ZUN::CObjectId("DynamicModelView")));
        MemDeleteObject(view);
    }
    // A closed grid page gives the HUD a show back: the count starts afresh for the others.
    Overprints::ResetVisibility();
}

// Covers views from the start page to the picture gallery. Each is built with null for the first
// and last arguments and deleted at once, so construction and destruction both have to work on a
// page that was never shown.
TEST(FrontEndCreatorRows, EachStartLoadingAndSetUpPageViewIsMadeByItsClassName)
{
    Widgets::Descriptors::CPageFactory pages;
    Registration::RegisterFrontEndViewCreators(pages);
    for (const char* name : {"StartPageView", "DialogDlcResult", "DialogPhoneView", "LoadingBaseView",
                             "LoadingSpecialStageView", "GameModeSelectionView", "StageSelectionView", "GhostSelectionView", "StyleSelectionView", "RallyDurationView", "DriverSelectionView", "PlayerNumberSelectionView",
                             "RespawnView", "AcademyView", "EndRaceView", "VictoryPageView", "ReplayView",
                             "RewindView", "InfoOverlayView", "OrbitView", "PhotoModeFramesView", "ManagePhotoView",
                             "PictureGalleryView", "PictureView"}) {
        SCOPED_TRACE(name);
        Widgets::Descriptors::ViewCreator create = pages.FindViewCreator(ZUN::CObjectId(name));
        ASSERT_NE(create, nullptr);
        Widgets::View* view = create(nullptr, "Page", nullptr);
        ASSERT_NE(view, nullptr);
        // Compares the id of the object made, not the id it was looked up by, so a creator filed
        // under the wrong name is caught.
        EXPECT_TRUE(view->GetTypeDescriptor()->GetId() == ZUN::CObjectId(name));
        MemDeleteObject(view);
    }
}

TEST(FrontEndCreatorRows, TheRaceMenusKindsAreMadeByClassNameAndPublishedWhileTheyLive)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    // An owner that is the race's macro controller is kept; another owner is not.
    struct RaceOwner : CMacroController, IRaceMenuHost {
        const ZUN::TypeDescriptor& GetType() const override { return ZUN::kRaceMacroControllerTypeDescriptor; }
        void SetExitForced() override {}
        void SetExitForcedToMain() override {}
    } race;
    CMacroController other;
    const ZUN::CObjectId singleStage("RaceMenuSingleStageController");
    struct Case {
        const char* name;
        bool singleStage; // a single-stage race menu for a type check
    } cases[] = {{"RaceMenuSingleStageController", true},
                 {"RaceMenuTimeAttackController", true},
                 {"RaceMenuTournamentController", false},
                 {"RaceMenuRallyController", false},
                 {"RaceMenuChampController", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh registry for each case, so a name left by the previous menu cannot answer for
        // this one. It is declared before the menu is made and outlives it, since the menu still
        // takes its name back on deletion.
        ZUN::CXR_MetadataRegistryContext registry;
        ViewController* made = factory.CreateController(ZUN::CObjectId(c.name), nullptr, &registry, nullptr, &race);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId() == ZUN::CObjectId(c.name));
        EXPECT_TRUE(made->GetTypeDescriptor()->IsA(ZUN::CObjectId("RaceMenuController")));
        // The flag is compared both ways: RaceMenuTimeAttackController has to count as a
        // single-stage menu, while RaceMenuRallyController must not, though both are
        // RaceMenuControllers.
        EXPECT_EQ(made->GetTypeDescriptor()->IsA(singleStage), c.singleStage);
        auto* menu = dynamic_cast<RaceMenuController*>(made);
        ASSERT_NE(menu, nullptr);
        // RaceOwner has two bases, so its IRaceMenuHost part may lie at another address than the
        // CMacroController part handed to the factory. The cast names the side the menu is
        // expected to keep.
        EXPECT_EQ(menu->GetRaceOwner(), static_cast<IRaceMenuHost*>(&race));
        // The published entry has to hold the very address the factory returned. Publishing the
        // pointer of another base of the same object could give a different address and fail here.
        EXPECT_EQ(registry.LookupById(ZUN::CObjectId(RaceMenuController::kPublishedName).Get64()).pObject, made);
        // Deleted through its action-provider side, the whole page controller goes and
        // takes its name back.
        Widgets::IActionProvider* provider = made;
        MemDeleteObject(provider);
        EXPECT_FALSE(registry.LookupById(ZUN::CObjectId(RaceMenuController::kPublishedName).Get64()));
    }
    // The single stage's kind is not a time attack's.
    EXPECT_FALSE(FrontEnd::kRaceMenuSingleStageControllerType.IsA(ZUN::CObjectId("RaceMenuTimeAttackController")));
    ZUN::CXR_MetadataRegistryContext registry;
    // The owner here is a real controller but not the race's, so the menu is still made and simply
    // has no race owner. Null therefore has to be expected from GetRaceOwner.
    ViewController* unowned = factory.CreateController(singleStage, nullptr, &registry, nullptr, &other);
    ASSERT_NE(unowned, nullptr);
    // The unchecked cast is sound because the loop above has already shown, with a dynamic_cast,
    // that this same id makes a RaceMenuController.
    EXPECT_EQ(static_cast<RaceMenuController*>(unowned)->GetRaceOwner(), nullptr);
    MemDeleteObject(unowned);
}

// The same class as in the list of set-up pages, made here under the name StagePanel instead of
// Page. The class comes from the id the creator is filed under, so the instance name must not
// change it.
TEST(FrontEndCreatorRows, TheStagePagesPanelIsMadeByItsClassName)
{
    Widgets::Descriptors::CPageFactory pages;
    Registration::RegisterFrontEndViewCreators(pages);
    Widgets::Descriptors::ViewCreator create = pages.FindViewCreator(ZUN::CObjectId("StageSelectionView"));
    ASSERT_NE(create, nullptr);
    Widgets::View* view = create(nullptr, "StagePanel", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetTypeDescriptor()->GetId() == ZUN::CObjectId("StageSelectionView"));
    MemDeleteObject(view);
}

// The bar is filed with the same factory as the full pages and made by the same kind of creator,
// so it needs no registration call of its own.
TEST(FrontEndCreatorRows, TheInRaceMenusInformationBarIsMadeByItsClassName)
{
    Widgets::Descriptors::CPageFactory pages;
    Registration::RegisterFrontEndViewCreators(pages);
    Widgets::Descriptors::ViewCreator create = pages.FindViewCreator(ZUN::CObjectId("RaceMenuInfoBarView"));
    ASSERT_NE(create, nullptr);
    Widgets::View* view = create(nullptr, "Page", nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetTypeDescriptor()->GetId() == ZUN::CObjectId("RaceMenuInfoBarView"));
    MemDeleteObject(view);
}

TEST(FrontEndCreatorRows, TheOnlinePagesControllersAreMadeByClassNameAndBoundAsController)
{
    CFSMFactory factory;
    Registration::RegisterControllerCreators(factory);
    // The class made and the class bound can differ. OL_CreateMatchController and
    // OL_SearchMatchController are both bound as OL_BaseMatchParamsController, and
    // OL_VotingController as VotingController; the other rows bind under their own name. A new row
    // therefore needs both names checked against its controller.
    struct Case {
        const char* name;
        const char* boundClass; // the class the page binds
        const char* member;     // one member the page reads
    } cases[] = {
        {"OL_BaseMatchParamsController", "OL_BaseMatchParamsController", "DLCCheckOptions"},
        {"OL_CreateMatchController", "OL_BaseMatchParamsController", "DLCYesNoOptions"},
        {"OL_SearchMatchController", "OL_BaseMatchParamsController", "DLCList"},
        {"OL_VotingController", "VotingController", "Stages"},
        {"OL_FriendsListController", "OL_FriendsListController", "PasswordResponse"},
        {"OL_SearchResultController", "OL_SearchResultController", "PasswordResponse"},
        {"OL_RallyStandingsController", "OL_RallyStandingsController", "Standings"},
        {"OL_ChampionshipResultsController", "OL_ChampionshipResultsController", "Standings"},
        {"OL_ChampionshipFinalResultsController", "OL_ChampionshipFinalResultsController", "Standings"},
        {"OL_ChampionshipStandingsController", "OL_ChampionshipStandingsController", "Standings"},
        {"OL_RallyResultsController", "OL_RallyResultsController", "Standings"},
        {"OL_RallyFinalResultsController", "OL_RallyFinalResultsController", "Standings"},
        {"OL_MatchOptionsController", "OL_MatchOptionsController", "Options"},
        {"OL_SearchResultInfoController", "OL_SearchResultInfoController", "ShowRaceInfo"},
        {"OL_RemoteImageController", "OL_RemoteImageController", "Photo"},
        {"OL_LeaderboardBaseController", "OL_LeaderboardBaseController", "StageLockId"},
        {"OL_LobbyController", "OL_LobbyController", "OpponentsPhantomVisible"},
        {"OL_SectorsResultsController", "OL_SectorsResultsController", "CanRematch"},
        {"OL_SpecialStageResultsController", "OL_SpecialStageResultsController", "ShowSectorButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every controller here publishes under the one name Controller, so each case gets its own
        // registry, and the null check at the end cannot be upset by another case.
        ZUN::CXR_MetadataRegistryContext registry;
        ViewController* made = factory.CreateController(ZUN::CObjectId(c.name), nullptr, &registry, nullptr, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->GetTypeDescriptor()->GetId() == ZUN::CObjectId(c.name));
        const ZUN::RegistryBinding* bound = registry.Find("Controller");
        ASSERT_NE(bound, nullptr);
        // Compared as an untyped address: the binding has to point at the ViewController the
        // factory returned, as the class beside it is all a reader has to interpret that pointer.
        EXPECT_EQ(bound->pObject, static_cast<void*>(made));
        ASSERT_NE(bound->pClass, nullptr);
        EXPECT_STREQ(bound->pClass->GetName(), c.boundClass);
        // The member is looked up through the bound class, not the class made. For
        // OL_SearchMatchController, DLCList has to be found by way of
        // OL_BaseMatchParamsController, or a page bound to it could not read it.
        EXPECT_NE(bound->pClass->FindProperty(c.member), nullptr);
        // From here on the binding pointer must not be used, since its entry is expected to go
        // with the controller; the check below asks the registry afresh.
        MemDeleteObject(made);
        EXPECT_EQ(registry.Find("Controller"), nullptr) << "the name goes with the controller";
    }
}
