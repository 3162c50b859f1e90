/*
 * Takes the chosen category from the input package after the base class has read it; without one,
 * m_oCategory stays unchanged.
 */
#include "game/careerpages/CareerShopCarController.h"

#include "fsm/DataPackage.h"

void CareerShopCarController::ReadInputPackage(DataPackage& package)
{
    ViewController::ReadInputPackage(package);
    if (!package.HasProperty("SelectedCategory")) return;
    if (const auto* category = static_cast<const ZUN::CObjectId*>(package.GetProperty("SelectedCategory")))
        m_oCategory = *category;
}
