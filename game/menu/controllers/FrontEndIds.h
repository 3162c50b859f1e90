// The name ids the front-end pages compare often (layer messages, filters, events and
// named actions), computed once at compile time so that a page compares 64-bit ids only.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace FrontEnd {

// Layer messages the rally calendar page answers.
inline constexpr ZUN::CObjectId kLayerMessageBack{"BACK"};
inline constexpr ZUN::CObjectId kLayerMessageDefaultSettings{"DEFAULT_SETTINGS"};
inline constexpr ZUN::CObjectId kLayerMessageStartRally{"START_RALLY"};
inline constexpr ZUN::CObjectId kLayerMessageConfirmChanges{"CONFIRM_CHANGES"};
// The rally selection page: its filter while none is chosen, and the message that
// changes it.
inline constexpr ZUN::CObjectId kFilterNull{"FILTER_NULL"};
inline constexpr ZUN::CObjectId kLayerMessageChangeFilter{"CHANGE_FILTER"};
// The target of a layer message meant for every open page.
inline constexpr ZUN::CObjectId kEveryPage{"*"};
// The calendar selection page's events.
inline constexpr ZUN::CObjectId kRandomizeEvent{"RANDOMIZE"};
inline constexpr ZUN::CObjectId kOfficialEvent{"OFFICIAL"};
inline constexpr ZUN::CObjectId kStartChampEvent{"START_CHAMP"};
inline constexpr ZUN::CObjectId kEditCurrentRallyEvent{"EDIT_CURRENT_RALLY"};
// The toolkit's go-to-frame action and the category selection object that carries it.
inline constexpr ZUN::CObjectId kGoToFrameAction{"GoToFrameAction"};
inline constexpr ZUN::CObjectId kCategorySelectionContent{"CategorySelectionContent"};

} // namespace FrontEnd
