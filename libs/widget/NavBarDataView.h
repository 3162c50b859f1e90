// The bottom navigation bar every menu page shares: the description of the focused item,
// the bar's buttons and the switch that puts their states back. The layer manager keeps
// the one instance under the class id "NavBarDataView".
#pragma once
#include "libs/text/TextEntry.h"
#include "libs/widget/ButtonListModel.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace Widgets::DataView {

class NavBarDataView : public IModel {
public:
    NavBarDataView();
    // The id the page factory makes it by and the pages' "DataView" names.
    static const ZUN::CObjectId& ClassId();

    WrappedProperty<TextLib::TextEntry> Description;
    // The bar's buttons, filled from the button list a menu state names.
    ButtonList Buttons;
    WrappedProperty<bool> ResetButtonState;
};

// The shared nav-bar data view from the page factory's data-view source, or null when
// there is no factory, no source, or the source keeps no nav bar under that class id.
NavBarDataView* GetNavBarDataView();
// The shared nav bar scrolls that text: its "Description" is set and the bar commits. False
// without the shared bar.
bool SetNavBarDescription(const TextLib::TextEntry& text);
// The shared nav bar's button of that name shows or hides: its entry's "Visible" is set and
// the bar commits. False without the shared bar or such a button.
bool SetNavBarButtonShown(const char* name, bool shown);

} // namespace Widgets::DataView
