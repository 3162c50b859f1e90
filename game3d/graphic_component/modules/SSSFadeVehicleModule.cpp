/*
 * Turns the difference between two cars' distances to the finish into the second car's opacity and
 * visibility. The race set-up hands in both cars first; until then, or while either has no play
 * component, the update leaves the faded car as it was. The graphic component is fetched when the
 * car is set and not per frame, so a car whose component changes has to be set again.
 */
#include "game3d/graphic_component/modules/SSSFadeVehicleModule.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PlayComponent.h"

namespace GraphicModule {

void SSSFadeVehicleModule::SetFadedVehicle(CXR_BaseVehicle* vehicle)
{
    m_pFaded = vehicle;
    m_pFadedComponent = vehicle ? vehicle->GetGraphicComponent() : nullptr;
}

uint8_t SSSFadeVehicleModule::OpacityAt(float gap)
{
    // A gap that is not a number shows the car rather than lose it.
    if (!(gap == gap)) return 255;
    const float capped = std::min(std::fabs(gap), kFadeDistance);
    const float shown = capped >= kMinimumDistance ? capped : 0.0f;
    // The fraction is cut off, not rounded: a gap of 50 gives 127.5 and so 127, and 100 or more
    // gives 255. At exactly 10 the result is 25, so the car drops from faint to hidden in one step
    // just below that.
    return static_cast<uint8_t>(static_cast<int>(shown / kFadeDistance * 255.0f));
}

void SSSFadeVehicleModule::Update(float, float)
{
    if (!m_pReference || !m_pFaded) return;
    const CXR_PlayComponent* own = m_pReference->GetPlayComponent();
    const CXR_PlayComponent* other = m_pFaded->GetPlayComponent();
    if (!own || !other) return;
    const uint8_t opacity = OpacityAt(own->GetDistanceToFinish() - other->GetDistanceToFinish());
    if (m_pFadedComponent) m_pFadedComponent->SetOpacity(opacity);
    // Visibility is set on the car itself, so it follows the gap even when the car has no graphic
    // component to take the opacity.
    m_pFaded->SetVisible(opacity != 0);
}

} // namespace GraphicModule
