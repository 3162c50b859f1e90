// The garage's team panel: the team's name, its overall level as a number text and the
// garage's three levels (research, development, ability).
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerGarageTeamProperties : public Widgets::DataView::IModel {
public:
    CareerGarageTeamProperties();

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> OverallLevel;
    Widgets::DataView::WrappedProperty<uint32_t> ResearchLevel;
    Widgets::DataView::WrappedProperty<uint32_t> DevelopmentLevel;
    Widgets::DataView::WrappedProperty<uint32_t> AbilityLevel;
};

} // namespace DataView
