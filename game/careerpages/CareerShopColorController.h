// The catalogue of the career shop's colours, beside their buy page.
#pragma once
#include "game/careerpages/CareerShopCatalogueController.h"

// Fixes the shared catalogue to colours: the base constructor gets kColors and derives the list,
// the pictures and the two action names from it.
inline constexpr ZUN::TypeDescriptor kCareerShopColorControllerType{"CareerShopColorController",
                                                                 &CareerShopCatalogueController::kType};

class CareerShopColorController : public CareerShopCatalogueController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerShopColorControllerType;

    CareerShopColorController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                              IFSMTransitionHandler* target, CMacroController* owner)
        : CareerShopCatalogueController(CareerShopItems::kColors, page, registry, target, owner)
    {
    }
    // Without this override the object would report the type of the base catalogue.
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
};
