// The class descriptors of the data views the menu pages make by class: each data view
// reports its descriptor as its class id, and the page set-up files its creator under it.
#pragma once
#include "libs/genericlib/TypeDescriptor.h"

namespace DataView {

inline constexpr ZUN::TypeDescriptor kCarShowroomDataViewType{"CarShowroomDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kEndRaceDataViewType{"EndRaceDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kSocialShareDataViewType{"SocialShareDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kTimeAttackResultsDataViewType{"TimeAttackResultsDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kTournamentResultsDataViewType{"TournamentResultsDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kTournamentStandingsDataViewType{"TournamentStandingsDataView", nullptr};
// The two global data views the rally box and the category selection pages share.
inline constexpr ZUN::TypeDescriptor kBoxRally3dDataViewType{"BoxRally3dDataView", nullptr};
inline constexpr ZUN::TypeDescriptor kCategorySelectionDataViewType{"CategorySelectionDataView", nullptr};

} // namespace DataView
