// What the character customisation page shows of one of the team's four people: the page's
// title, the name and surname, the nation's name and flag, and the gender (0 male, 1
// female) with its icon.
#pragma once
#include <cstdint>

#include "game/dataviews/GlobalDataView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/WrappedProperty.h"

namespace DataView {

class CareerCharacterCustomizationDataView : public GlobalDataView {
public:
    static const ZUN::CObjectId& ClassId();
    CareerCharacterCustomizationDataView();
    const ZUN::CObjectId& GetClassId() const override { return ClassId(); }

    Widgets::DataView::WrappedProperty<TextLib::TextEntry> PageTitle;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Name;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> Surname;
    Widgets::DataView::WrappedProperty<TextLib::TextEntry> NationalityName;
    Widgets::DataView::WrappedProperty<const char*> NationalityFlag;
    Widgets::DataView::WrappedProperty<int32_t> Gender;
    Widgets::DataView::WrappedProperty<const char*> IconGender;
};

} // namespace DataView
