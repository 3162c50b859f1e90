// The catalogue of the career shop's cars, beside their buy page.
#pragma once
#include "game/careerpages/CareerShopCatalogueController.h"

inline constexpr ZUN::TypeDescriptor kCareerShopCarControllerType{"CareerShopCarController",
                                                                &CareerShopCatalogueController::kType};

class CareerShopCarController : public CareerShopCatalogueController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopCarControllerType;

    CareerShopCarController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                            IFSMTransitionHandler* target, CMacroController* owner)
        : CareerShopCatalogueController(CareerShopItems::kCars, page, registry, target, owner)
    {
    }
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // "SelectedCategory": the category whose cars the catalogue shows, as its buy page.
    void ReadInputPackage(DataPackage& package) override;
};
