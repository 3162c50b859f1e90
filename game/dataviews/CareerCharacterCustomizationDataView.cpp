// The character customisation page's properties by name, in the order the page binds them.
#include "game/dataviews/CareerCharacterCustomizationDataView.h"

namespace DataView {

const ZUN::CObjectId& CareerCharacterCustomizationDataView::ClassId()
{
    static const ZUN::CObjectId kId("CareerCharacterCustomizationDataView");
    return kId;
}

CareerCharacterCustomizationDataView::CareerCharacterCustomizationDataView()
    : NationalityFlag(nullptr), Gender(0), IconGender(nullptr)
{
    RegisterProperty("PageTitle", &PageTitle);
    RegisterProperty("Name", &Name);
    RegisterProperty("Surname", &Surname);
    RegisterProperty("NationalityName", &NationalityName);
    RegisterProperty("NationalityFlag", &NationalityFlag);
    RegisterProperty("Gender", &Gender);
    RegisterProperty("IconGender", &IconGender);
}

} // namespace DataView
