// The career shop's page of liveries: a buy page over the liveries on sale.
#pragma once
#include "game/careerpages/CareerShopBuyController.h"

// Fixes the shared buy page to liveries by passing kLiveries to the base constructor; the class
// itself adds only its type descriptor.
inline constexpr ZUN::TypeDescriptor kCareerShopLiveryMainControllerType{"CareerShopLiveryMainController",
                                                                     &CareerShopBuyController::kType};

class CareerShopLiveryMainController : public CareerShopBuyController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopLiveryMainControllerType;

    CareerShopLiveryMainController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner)
        : CareerShopBuyController(CareerShopItems::kLiveries, page, registry, target, owner)
    {
    }
    // Must return this class's kType, or the page would be taken for a plain buy page.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
