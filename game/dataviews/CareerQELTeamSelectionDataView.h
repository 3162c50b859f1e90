// What the championship team page shows: a slot per team of the shown page of eight (its
// name, logos, how far the player's reputation and the respect of its car's maker reach
// what the team asks, and whether it is new, locked or the career's own), and whether the
// page scrolls either way.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedDataViewArrayProperty.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

// One team slot of the page.
class CareerQELTeam : public Widgets::DataView::IModel {
public:
    CareerQELTeam();

    Widgets::DataView::WrappedProperty<bool> Visible;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    // Percentages, 0 to 100.
    Widgets::DataView::WrappedProperty<uint32_t> Reputation;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> ReputationText;
    Widgets::DataView::WrappedProperty<uint32_t> Respect;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> RespectText;
    Widgets::DataView::WrappedProperty<bool> New;
    Widgets::DataView::WrappedProperty<bool> Locked;
    Widgets::DataView::WrappedProperty<bool> Used;
    Widgets::DataView::WrappedProperty<const char*> Logo;
    Widgets::DataView::WrappedProperty<const char*> BrandLogo;
};

class CareerQELTeamSelectionDataView : public GlobalDataView {
public:
    // Teams on one page.
    static constexpr size_t kTeamsPerPage = 8;
    static const ZUN::CObjectId& ClassId();
    CareerQELTeamSelectionDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedDataViewArrayProperty<CareerQELTeam> TeamInfo;
    Widgets::DataView::WrappedProperty<bool> CanScrollLeft;
    Widgets::DataView::WrappedProperty<bool> CanScrollRight;
};

} // namespace DataView
