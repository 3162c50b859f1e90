// The class descriptors of the career's views, and of the career page controllers whose
// classes hold no descriptor of their own yet. Every career page controller is a page
// controller ("ViewController"), and every career view a "View": the pages are made,
// bound and found by these ids.
#pragma once
#include <array>

#include "fsm/ViewController.h"
#include "libs/genericlib/TypeDescriptor.h"
#include "libs/widget/View.h"

namespace CareerPages {

// The career's views, in the order the page factory files them.
inline constexpr ZUN::TypeDescriptor kInfoOverlayViewType{"CareerInfoOverlayView", &Widgets::View::kType};
inline constexpr ZUN::TypeDescriptor kCharacterCustomizationViewType{"CareerCharacterCustomizationView",
                                                                     &Widgets::View::kType};
inline constexpr ZUN::TypeDescriptor kTeamCustomizationViewType{"CareerTeamCustomizationView", &Widgets::View::kType};
inline constexpr ZUN::TypeDescriptor kRaceResultRewardsViewType{"CareerRaceResultRewardsView", &Widgets::View::kType};
inline constexpr ZUN::TypeDescriptor kSponsorSelectViewType{"CareerSponsorSelectView", &Widgets::View::kType};
inline constexpr ZUN::TypeDescriptor kPrizesViewType{"CareerPrizesView", &Widgets::View::kType};

inline constexpr std::array<const ZUN::TypeDescriptor*, 6> kViewTypes{
    &kInfoOverlayViewType,         &kCharacterCustomizationViewType, &kTeamCustomizationViewType,
    &kRaceResultRewardsViewType,   &kSponsorSelectViewType,          &kPrizesViewType};

// The paint, research and shop-strip controllers: page controllers like every other.
inline constexpr ZUN::TypeDescriptor kPaintColorControllerType{"CareerPaintColorController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kPaintPatternControllerType{"CareerPaintPatternController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kRDControllerType{"CareerRDController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kShopCarMainControllerType{"CareerShopCarMainController", &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kShopColorMainControllerType{"CareerShopColorMainController",
                                                                  &ViewController::kType};
inline constexpr ZUN::TypeDescriptor kShopLiveryMainControllerType{"CareerShopLiveryMainController",
                                                                   &ViewController::kType};

inline constexpr std::array<const ZUN::TypeDescriptor*, 6> kStripControllerTypes{
    &kPaintColorControllerType,    &kPaintPatternControllerType,  &kRDControllerType,
    &kShopCarMainControllerType,   &kShopColorMainControllerType, &kShopLiveryMainControllerType};

} // namespace CareerPages
