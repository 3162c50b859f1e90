// The identities of the front-end page views: each view class's descriptor (its name's
// id and its parent) that its GetTypeDescriptor returns and that "is a" tests compare.
// Constant data, there before any page is made; a view class built later names its
// descriptor here as its kType.
#pragma once
#include <array>

#include "libs/genericlib/TypeDescriptor.h"
#include "libs/widget/ToolkitClassDescriptors.h"

namespace FrontEnd {

// Being inline constexpr, each descriptor is one object shared by all the source files that
// include this header, so it can be compared and linked by address. The parent links are fixed at
// compile time, so no static constructor can run too early to use them.
inline constexpr ZUN::TypeDescriptor kAcademyChallengesViewType{"AcademyChallengesView", &Widgets::kViewTypeDescriptor};
// The parent given here has to follow the C++ base class by hand; nothing in these lines ties the
// two together. If a view is moved to another base, its entry must change too, or type tests will
// disagree with dynamic_cast.
inline constexpr ZUN::TypeDescriptor kAcademyViewType{"AcademyView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kAudioOptionsViewType{"AudioOptionsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kBoxRally3dViewType{"BoxRally3dView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kCalendarSelectionViewType{"CalendarSelectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kCarSettingsViewType{"CarSettingsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kCategorySelectionViewType{"CategorySelectionView", &Widgets::kViewTypeDescriptor};
// The results, overview and standings pages hang from the dynamic model view instead of the plain
// view. There are seven of them, from this one to kSpecialStageResultsViewType.
inline constexpr ZUN::TypeDescriptor kChallengeResultsViewType{"ChallengeResultsView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kChampionshipOverviewViewType{"ChampionshipOverviewView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kChampionshipStandingsViewType{"ChampionshipStandingsView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kControllerOptionsViewType{"ControllerOptionsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kCreditsViewType{"CreditsView", &Widgets::kViewTypeDescriptor};
// The identity comes from the string, not from the constant's name. This string has no "View" at
// its end, and the constant follows it.
inline constexpr ZUN::TypeDescriptor kDialogDlcResultType{"DialogDlcResult", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kDialogPhoneViewType{"DialogPhoneView", &Widgets::kViewTypeDescriptor};
// DriverSelectionView also derives from IObject, but a descriptor has room for one parent, so only
// the View side of the class appears in its chain.
inline constexpr ZUN::TypeDescriptor kDriverSelectionViewType{"DriverSelectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kEndRaceViewType{"EndRaceView", &Widgets::kViewTypeDescriptor};
// The view classes declare kType as a reference to an entry like this one. Taking its address in
// GetTypeDescriptor therefore gives the address of this very object; a kType held by value would
// be a second object with another address.
inline constexpr ZUN::TypeDescriptor kGameManualViewType{"GameManualView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kGameModeSelectionViewType{"GameModeSelectionView", &Widgets::kViewTypeDescriptor};
// GameOptionsView is built on OptionsPageView, which has no entry in this table. The link here
// goes straight to the toolkit's view.
inline constexpr ZUN::TypeDescriptor kGameOptionsViewType{"GameOptionsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kGameStatsViewType{"GameStatsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kGammaCorrectionViewType{"GammaCorrectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kGhostSelectionViewType{"GhostSelectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kInfoOverlayViewType{"InfoOverlayView", &Widgets::kViewTypeDescriptor};
// Four entries take the dynamic menu bar view as their parent: this one, the picture gallery, the
// picture view and the time-attack stage selection.
inline constexpr ZUN::TypeDescriptor kManagePhotoViewType{"ManagePhotoView", &Widgets::kDynamicMenuBarViewTypeDescriptor};
// Four entries take the static menu bar view as their parent: this one, the pause bar, the static
// bar selection and the time-attack bar.
inline constexpr ZUN::TypeDescriptor kOptionsViewType{"OptionsView", &Widgets::kStaticMenuBarViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kOrbitViewType{"OrbitView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kPartyStandingsViewType{"PartyStandingsView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kPauseStaticMenuBarViewType{"PauseStaticMenuBarView", &Widgets::kStaticMenuBarViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kPhotoModeFramesViewType{"PhotoModeFramesView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kPictureGalleryViewType{"PictureGalleryView", &Widgets::kDynamicMenuBarViewTypeDescriptor};
// A sibling of the gallery above, not its child: both link to the same menu bar view, so neither
// passes a test for the other.
inline constexpr ZUN::TypeDescriptor kPictureViewType{"PictureView", &Widgets::kDynamicMenuBarViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kPlayerNumberSelectionViewType{"PlayerNumberSelectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRaceMenuInfoBarViewType{"RaceMenuInfoBarView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRaceMenuPanBarViewType{"RaceMenuPanBarView", &Widgets::kViewTypeDescriptor};
// The entries run alphabetically by their strings, apart from the loading pair at the end. A new
// one goes in the same place here and in the pointer table below, which follows this order.
inline constexpr ZUN::TypeDescriptor kRallyCalendarViewType{"RallyCalendarView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRallyDurationViewType{"RallyDurationView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRallyOverviewViewType{"RallyOverviewView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRallySelectionViewType{"RallySelectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRallyStandingsViewType{"RallyStandingsView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRecordStatsViewType{"RecordStatsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRepairCarViewType{"RepairCarView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kReplayViewType{"ReplayView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kRewindViewType{"RewindView", &Widgets::kViewTypeDescriptor};
// The only entry linked directly to the base widget. Its chain does not pass through the view
// descriptor, so code that expects every entry to be a view must leave room for it.
inline constexpr ZUN::TypeDescriptor kSlideShowType{"SlideShow", &Widgets::Widget::kType};
inline constexpr ZUN::TypeDescriptor kSpecialStageResultsViewType{"SpecialStageResultsView", &Widgets::kDynamicModelViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kStageSelectionViewType{"StageSelectionView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kStartPageViewType{"StartPageView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kStaticBarSelectionViewType{"StaticBarSelectionView", &Widgets::kStaticMenuBarViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kStyleSelectionViewType{"StyleSelectionView", &Widgets::kViewTypeDescriptor};
// Not a relative of kStageSelectionViewType despite the similar name: that one hangs from the
// plain view, this one from the dynamic menu bar view.
inline constexpr ZUN::TypeDescriptor kTimeAttackStageSelectionViewType{"TimeAttackStageSelectionView", &Widgets::kDynamicMenuBarViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kTimeAttackStaticMenuBarViewType{"TimeAttackStaticMenuBarView", &Widgets::kStaticMenuBarViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kVictoryPageViewType{"VictoryPageView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kVideoOptionsViewType{"VideoOptionsView", &Widgets::kViewTypeDescriptor};
inline constexpr ZUN::TypeDescriptor kWheelOptionsViewType{"WheelOptionsView", &Widgets::kViewTypeDescriptor};
// The null parent makes this the root of a chain of its own, so neither loading type counts as a
// toolkit view or widget. It must stay above the next entry, which takes its address.
inline constexpr ZUN::TypeDescriptor kLoadingBaseViewType{"LoadingBaseView", nullptr};
// The only entry whose parent is also in this header; its chain is this type, the loading base,
// then the end. The table below has a fixed size of 56, so a new descriptor needs both a line
// there and a larger count. A count left too large would fill the rest with null pointers, while
// one too small does not compile.
inline constexpr ZUN::TypeDescriptor kLoadingSpecialStageViewType{"LoadingSpecialStageView", &kLoadingBaseViewType};

// Every view class above, in the order of the table (for start-up checks and tools).
inline constexpr std::array<const ZUN::TypeDescriptor*, 56> kFrontEndViewTypes{
    &kAcademyChallengesViewType,
    &kAcademyViewType,
    &kAudioOptionsViewType,
    &kBoxRally3dViewType,
    &kCalendarSelectionViewType,
    &kCarSettingsViewType,
    &kCategorySelectionViewType,
    &kChallengeResultsViewType,
    &kChampionshipOverviewViewType,
    &kChampionshipStandingsViewType,
    &kControllerOptionsViewType,
    &kCreditsViewType,
    &kDialogDlcResultType,
    &kDialogPhoneViewType,
    &kDriverSelectionViewType,
    &kEndRaceViewType,
    &kGameManualViewType,
    &kGameModeSelectionViewType,
    &kGameOptionsViewType,
    &kGameStatsViewType,
    &kGammaCorrectionViewType,
    &kGhostSelectionViewType,
    &kInfoOverlayViewType,
    &kManagePhotoViewType,
    &kOptionsViewType,
    &kOrbitViewType,
    &kPartyStandingsViewType,
    &kPauseStaticMenuBarViewType,
    &kPhotoModeFramesViewType,
    &kPictureGalleryViewType,
    &kPictureViewType,
    &kPlayerNumberSelectionViewType,
    &kRaceMenuInfoBarViewType,
    &kRaceMenuPanBarViewType,
    &kRallyCalendarViewType,
    &kRallyDurationViewType,
    &kRallyOverviewViewType,
    &kRallySelectionViewType,
    &kRallyStandingsViewType,
    &kRecordStatsViewType,
    &kRepairCarViewType,
    &kReplayViewType,
    &kRewindViewType,
    &kSlideShowType,
    &kSpecialStageResultsViewType,
    &kStageSelectionViewType,
    &kStartPageViewType,
    &kStaticBarSelectionViewType,
    &kStyleSelectionViewType,
    &kTimeAttackStageSelectionViewType,
    &kTimeAttackStaticMenuBarViewType,
    &kVictoryPageViewType,
    &kVideoOptionsViewType,
    &kWheelOptionsViewType,
    &kLoadingBaseViewType,
    &kLoadingSpecialStageViewType,
};

} // namespace FrontEnd
