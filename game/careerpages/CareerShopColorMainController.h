// The career shop's page of colours: a buy page over the colours on sale.
#pragma once
#include "game/careerpages/CareerShopBuyController.h"

// Fixes the shared buy page to colours by passing kColors to the base constructor, and adds no
// state of its own.
inline constexpr ZUN::TypeDescriptor kCareerShopColorMainControllerType{"CareerShopColorMainController",
                                                                     &CareerShopBuyController::kType};

class CareerShopColorMainController : public CareerShopBuyController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopColorMainControllerType;

    CareerShopColorMainController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner)
        : CareerShopBuyController(CareerShopItems::kColors, page, registry, target, owner)
    {
    }
    // Reports this class's own descriptor, whose parent link leads to the buy page's type.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
