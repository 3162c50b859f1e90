/*
 * Lets the package that opens the page narrow it to one category; an absent or null property
 * leaves m_oCategory unchanged.
 */
#include "game/careerpages/CareerShopCarMainController.h"

#include "fsm/DataPackage.h"

void CareerShopCarMainController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (!package.HasProperty("SelectedCategory")) return;
    if (const auto* category = static_cast<const ZUN::CObjectId*>(package.GetProperty("SelectedCategory")))
        m_oCategory = *category;
}
