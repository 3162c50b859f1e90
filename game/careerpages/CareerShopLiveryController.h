// The catalogue of the career shop's liveries, beside their buy page.
#pragma once
#include "game/careerpages/CareerShopCatalogueController.h"

// Fixes the shared catalogue to liveries: kLiveries, passed to the base constructor, decides which
// records are listed, which icons are loaded and which two action names are answered.
inline constexpr ZUN::TypeDescriptor kCareerShopLiveryControllerType{"CareerShopLiveryController",
                                                                 &CareerShopCatalogueController::kType};

class CareerShopLiveryController : public CareerShopCatalogueController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopLiveryControllerType;

    CareerShopLiveryController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* target, CMacroController* owner)
        : CareerShopCatalogueController(CareerShopItems::kLiveries, page, registry, target, owner)
    {
    }
    // Gives the livery catalogue's own descriptor even when called through a base pointer.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
