// The identities of the front-end page controllers: each class's descriptor (the id of
// its name, the key its creator is registered under, and its direct base) that its
// GetTypeDescriptor returns. Constant data, there before any page opens; a controller
// class built later names its descriptor here as its kType.
//
// NationListController, PresetListController, the three car set-up controllers and
// ChallengeResultsMainController are given ViewController as their parent: each is a
// ViewController, and without the parent an "is a ViewController" test would fail on it.
#pragma once
#include <array>

#include "fsm/ViewController.h"
#include "libs/genericlib/TypeDescriptor.h"

namespace FrontEnd {

// Descriptors refer to each other by address, and inline gives each one a single address across
// the whole program, so a kType bound in one source file and a pointer in the table below mean the
// same object. The string is the class's identity: renaming the constant leaves the id alone,
// while changing the string changes it.
inline constexpr ZUN::TypeDescriptor kAcademyControllerType{"AcademyController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kCalendarSelectionControllerType{"CalendarSelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kCreditsControllerType{"CreditsController", &ViewController::kType};
// The parent is ViewController in spite of the name, so this class does not pass a test for
// OptionsController.
inline constexpr ZUN::TypeDescriptor kControllerOptionsControllerType{"ControllerOptionsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kDefaultDescriptionUpdaterMainControllerType{"DefaultDescriptionUpdaterMainController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kDefaultNoDescriptionSetterMainControllerType{"DefaultNoDescriptionSetterMainController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kDialogDlcLoadingControllerType{"DialogDlcLoadingController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kDriverSelectionControllerType{"DriverSelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kEndRaceControllerType{"EndRaceController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kGameManualControllerType{"GameManualController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kGameModeSelectionControllerType{"GameModeSelectionController", &ViewController::kType};
// Parent of the game, gamma, audio and video option pages. It has to stand before the first of
// them, because their initializers take its address and a name must be declared before it is used.
inline constexpr ZUN::TypeDescriptor kOptionsControllerType{"OptionsController", &ViewController::kType};
// A descriptor names its direct base only; the rest follows from the chain. Here it runs from
// GameOptionsController to OptionsController to ViewController, so the class counts as both.
inline constexpr ZUN::TypeDescriptor kGameOptionsControllerType{"GameOptionsController", &kOptionsControllerType};
inline constexpr ZUN::TypeDescriptor kGameStatsControllerType{"GameStatsController", &ViewController::kType};
// If the parent were ViewController here, code that asks for an options page would no longer
// recognise this one, although a ViewController test would still pass.
inline constexpr ZUN::TypeDescriptor kGammaCorrectionControllerType{"GammaCorrectionController", &kOptionsControllerType};
inline constexpr ZUN::TypeDescriptor kGhostSelectionControllerType{"GhostSelectionController", &ViewController::kType};
// Declared ahead of its alphabetical place because the in-championship variant that follows points
// to it.
inline constexpr ZUN::TypeDescriptor kRallyStandingsControllerType{"RallyStandingsController", &ViewController::kType};
// The relation works one way: this class passes a test for RallyStandingsController, but a plain
// RallyStandingsController does not pass one for this class.
inline constexpr ZUN::TypeDescriptor kInChampRallyStandingsControllerType{"InChampRallyStandingsController", &kRallyStandingsControllerType};
// Another options page outside the OptionsController family; its chain goes straight to
// ViewController.
inline constexpr ZUN::TypeDescriptor kInRaceOptionsControllerType{"InRaceOptionsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kLoadingControllerType{"LoadingController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kMainMenuControllerType{"MainMenuController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kManagePhotoControllerType{"ManagePhotoController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kNationListControllerType{"NationListController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kNavBarControllerType{"NavBarController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kOpponentSelectionControllerType{"OpponentSelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kOrbitControllerType{"OrbitController", &ViewController::kType};
// Unrelated to RallyStandingsController as far as the descriptors go: the two share only
// ViewController.
inline constexpr ZUN::TypeDescriptor kPartyStandingsControllerType{"PartyStandingsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kPauseDialogControllerType{"PauseDialogController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kPhotoModeFramesControllerType{"PhotoModeFramesController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kPictureGalleryControllerType{"PictureGalleryController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kPlayerNumberSelectionControllerType{"PlayerNumberSelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kPresetListControllerType{"PresetListController", &ViewController::kType};
// Root of the race menus. Four classes name it as their direct parent, and the time attack menu
// reaches it through the single stage menu, so one test against this descriptor covers all five.
// Comparing a descriptor's address with this one would match the base class alone.
inline constexpr ZUN::TypeDescriptor kRaceMenuControllerType{"RaceMenuController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRaceMenuChampControllerType{"RaceMenuChampController", &kRaceMenuControllerType};
inline constexpr ZUN::TypeDescriptor kRaceMenuRallyControllerType{"RaceMenuRallyController", &kRaceMenuControllerType};
// Both a child and a parent: it must follow the race menu root and precede the time attack menu.
inline constexpr ZUN::TypeDescriptor kRaceMenuSingleStageControllerType{"RaceMenuSingleStageController", &kRaceMenuControllerType};
// The longest chain in the table, three steps up to ViewController: RaceMenuSingleStageController,
// RaceMenuController, ViewController. Anything that handles single stage menus by an is-a test
// therefore takes this one as well, so a case meant for time attack alone has to be tested first.
inline constexpr ZUN::TypeDescriptor kRaceMenuTimeAttackControllerType{"RaceMenuTimeAttackController", &kRaceMenuSingleStageControllerType};
// Hangs directly under the race menu root, so a test for the single stage menu does not include
// it.
inline constexpr ZUN::TypeDescriptor kRaceMenuTournamentControllerType{"RaceMenuTournamentController", &kRaceMenuControllerType};
inline constexpr ZUN::TypeDescriptor kRallyCalendarControllerType{"RallyCalendarController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRallyDurationControllerType{"RallyDurationController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRallyOverviewControllerType{"RallyOverviewController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRallySelectionControllerType{"RallySelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRecordStatsControllerType{"RecordStatsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRecordUploadControllerType{"RecordUploadController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRepairCarControllerType{"RepairCarController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kReplayControllerType{"ReplayController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRewindControllerType{"RewindController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kSSStageSelectionControllerType{"SSStageSelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kShowRoomControllerType{"ShowRoomController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kSocialShareControllerType{"SocialShareController", &ViewController::kType};
// The result pages have no common base of their own. This one, the time attack, tournament and
// main challenge result pages meet only at ViewController, so code that wants them all has to name
// each.
inline constexpr ZUN::TypeDescriptor kSpecialStageResultsControllerType{"SpecialStageResultsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kStageSelectionControllerType{"StageSelectionController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kStartPageControllerType{"StartPageController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kStyleSelectionControllerType{"StyleSelectionController", &ViewController::kType};
// No link to RaceMenuTimeAttackController: the shared words in the names carry no relation, only
// the parent pointer does.
inline constexpr ZUN::TypeDescriptor kTimeAttackResultsControllerType{"TimeAttackResultsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kTournamentResultsControllerType{"TournamentResultsController", &ViewController::kType};
// A sibling of the rally standings, not a child, so it is not picked up where
// RallyStandingsController is asked for.
inline constexpr ZUN::TypeDescriptor kTournamentStandingsControllerType{"TournamentStandingsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kVictoryPageControllerType{"VictoryPageController", &ViewController::kType};
// Belongs to the options family declared much earlier; position in the table says nothing about
// kinship.
inline constexpr ZUN::TypeDescriptor kVideoOptionsControllerType{"VideoOptionsController", &kOptionsControllerType};
// Differs from the line above in its parent: an OptionsController test accepts the video page and
// refuses this one.
inline constexpr ZUN::TypeDescriptor kWheelOptionsControllerType{"WheelOptionsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kWreckDialogControllerType{"WreckDialogController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kAcademyChallengesControllerType{"AcademyChallengesController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kBoxRally3dControllerType{"BoxRally3dController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kCategorySelectionControllerType{"CategorySelectionController", &ViewController::kType};
// The last of the four children of OptionsController.
inline constexpr ZUN::TypeDescriptor kAudioOptionsControllerType{"AudioOptionsController", &kOptionsControllerType};
// The three car set-up pages are siblings. Making this one a child of CarSettingsController would
// mean moving it below that descriptor first, since its address cannot be taken before it is
// declared.
inline constexpr ZUN::TypeDescriptor kCarSettingsAdvancedControllerType{"CarSettingsAdvancedController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kCarSettingsControllerType{"CarSettingsController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kCarSettingsPresetControllerType{"CarSettingsPresetController", &ViewController::kType};
// ChallengeResultsMainController binds its kType to this object by reference, so the descriptor it
// returns has the same address as the table entry. A descriptor added after this one also needs an
// entry in the array below and a larger size there: too many entries for the size fail to compile,
// but too few compile and leave null pointers at the end. Controllers that define kType in their
// own class, such as ChallengeResultsController, are not listed.
inline constexpr ZUN::TypeDescriptor kChallengeResultsMainControllerType{"ChallengeResultsMainController", &ViewController::kType};

// Every controller class above, in the order of the table.
inline constexpr std::array<const ZUN::TypeDescriptor*, 69> kFrontEndControllerTypes{
    &kAcademyControllerType,
    &kCalendarSelectionControllerType,
    &kCreditsControllerType,
    &kControllerOptionsControllerType,
    &kDefaultDescriptionUpdaterMainControllerType,
    &kDefaultNoDescriptionSetterMainControllerType,
    &kDialogDlcLoadingControllerType,
    &kDriverSelectionControllerType,
    &kEndRaceControllerType,
    &kGameManualControllerType,
    &kGameModeSelectionControllerType,
    &kOptionsControllerType,
    &kGameOptionsControllerType,
    &kGameStatsControllerType,
    &kGammaCorrectionControllerType,
    &kGhostSelectionControllerType,
    &kRallyStandingsControllerType,
    &kInChampRallyStandingsControllerType,
    &kInRaceOptionsControllerType,
    &kLoadingControllerType,
    &kMainMenuControllerType,
    &kManagePhotoControllerType,
    &kNationListControllerType,
    &kNavBarControllerType,
    &kOpponentSelectionControllerType,
    &kOrbitControllerType,
    &kPartyStandingsControllerType,
    &kPauseDialogControllerType,
    &kPhotoModeFramesControllerType,
    &kPictureGalleryControllerType,
    &kPlayerNumberSelectionControllerType,
    &kPresetListControllerType,
    &kRaceMenuControllerType,
    &kRaceMenuChampControllerType,
    &kRaceMenuRallyControllerType,
    &kRaceMenuSingleStageControllerType,
    &kRaceMenuTimeAttackControllerType,
    &kRaceMenuTournamentControllerType,
    &kRallyCalendarControllerType,
    &kRallyDurationControllerType,
    &kRallyOverviewControllerType,
    &kRallySelectionControllerType,
    &kRecordStatsControllerType,
    &kRecordUploadControllerType,
    &kRepairCarControllerType,
    &kReplayControllerType,
    &kRewindControllerType,
    &kSSStageSelectionControllerType,
    &kShowRoomControllerType,
    &kSocialShareControllerType,
    &kSpecialStageResultsControllerType,
    &kStageSelectionControllerType,
    &kStartPageControllerType,
    &kStyleSelectionControllerType,
    &kTimeAttackResultsControllerType,
    &kTournamentResultsControllerType,
    &kTournamentStandingsControllerType,
    &kVictoryPageControllerType,
    &kVideoOptionsControllerType,
    &kWheelOptionsControllerType,
    &kWreckDialogControllerType,
    &kAcademyChallengesControllerType,
    &kBoxRally3dControllerType,
    &kCategorySelectionControllerType,
    &kAudioOptionsControllerType,
    &kCarSettingsAdvancedControllerType,
    &kCarSettingsControllerType,
    &kCarSettingsPresetControllerType,
    &kChallengeResultsMainControllerType,
};

} // namespace FrontEnd
