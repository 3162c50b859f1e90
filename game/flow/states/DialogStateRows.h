// The dialog states of the menu flows by class name: their creators in the flow factory and
// their descriptor properties ("Dialog", "ResponseBinding", "Controller", "Param"; the
// keyboard's "Title", "Text", "MaxTextLength"). The game director runs this after the menu
// flows' own rows, whose "SavedState" keys the dialog states take.
#pragma once

class CFSMFactory;

namespace GameFlow {

void RegisterDialogStateCreators(CFSMFactory& factory);

} // namespace GameFlow
