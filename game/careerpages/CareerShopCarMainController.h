// The career shop's page of cars: a buy page over the cars on sale.
#pragma once
#include "game/careerpages/CareerShopBuyController.h"

inline constexpr ZUN::TypeDescriptor kCareerShopCarMainControllerType{"CareerShopCarMainController",
                                                                     &CareerShopBuyController::kType};

class CareerShopCarMainController : public CareerShopBuyController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopCarMainControllerType;

    CareerShopCarMainController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                 IFSMTransitionHandler* target, CMacroController* owner)
        : CareerShopBuyController(CareerShopItems::kCars, page, registry, target, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "SelectedCategory": the category whose cars the page sells (none: every category).
    void ReadInputPackage(DataPackage& package) override;
};
