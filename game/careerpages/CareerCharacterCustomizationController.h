// The page where the player makes the career's driver; once the driver is made the career
// goes on to its next event.
#pragma once
#include "fsm/ViewController.h"

inline constexpr ZUN::TypeDescriptor kCareerCharacterCustomizationControllerType{"CareerCharacterCustomizationController",
                                                                                 &ViewController::kType};

class CareerCharacterCustomizationController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerCharacterCustomizationControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Starts the event the career's programme runs next, unless the tutorial holds it back:
    // an event not yet running is started first; then its next race is prepared and the
    // flow goes to the race ("START_GAME") or to the simulation page
    // ("LAYERS_SIMULATE_EVENT"). Nothing without the programme module, without an event that
    // runs, or for a race that is neither raced nor simulated.
    void StartNextCareerEvent();
};
