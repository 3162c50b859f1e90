// What the driver and opponent pages share: the current roster's drivers as view records,
// in roster order (the player's own entry last), and the five-car carousel of the menu
// scene around the focused driver.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "game/dataviews/VehicleRecords.h"
#include "libs/genericlib/GrowableArray.h"

class IPlayerChoices;
class IResources3dModule;

class DriverRoster {
public:
    // The carousel shows this many cars, the focused one in the middle.
    static constexpr size_t kCarouselCards = 5;
    static constexpr int32_t kCarouselCentre = 2;

    // The drivers of the current roster; false, the list unchanged, without the choices or
    // the roster.
    static bool LoadDrivers(ZUN::CGrowableArray<DataView::Driver>& drivers, const IPlayerChoices* choices);
    // The cards of the carousel around `current`, wrapped into a list of `count`; false for an
    // empty list (nothing to show).
    static bool CarouselIndices(size_t count, int32_t current, std::array<size_t, kCarouselCards>& out);
    // The menu scene's cars around `current`: each card's roster driver and car (empty ids
    // without the choices or with an empty list); `extraPerCard` hands one extra entry per
    // card, otherwise a single one. Nothing without the 3D resources.
    static void ShowCarousel(IResources3dModule* resources, const IPlayerChoices* choices,
                             const ZUN::CGrowableArray<DataView::Driver>& drivers, int32_t current, bool extraPerCard);
};
