// The application object's concrete class: a frame after a frame-time reset runs with a
// step of 0.
#pragma once
#include "game/flow/program/App.h"

namespace ZUN {

class CTMX09App : public CXR_App {
public:
    void Update(float total, float step) override;
};

} // namespace ZUN
