/*
 * Shows the car's speed as three digits in the units of the current race. Initialize sorts the
 * items by name into the whole number and its digits; Update hides the number, shows the digits of
 * the converted speed and then moves flickering objects off screen.
 */
#include "game3d/graphic_component/vehicle/DigitalSpeedBehaviour.h"

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DigitalReadoutNames.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DigitalSpeedBehaviour> s_registerDigitalSpeed(
    DigitalSpeedBehaviour::kClassId);

// Both factors apply to metres per second; 3.6 is 3600 seconds over 1000 metres.
constexpr float kToKmh = 3.6f;
constexpr float kToMph = 2.2374146f;
} // namespace

bool DigitalSpeedBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    for (size_t k = GetItemCount(); k-- > 0;) {
        GraphicItem* item = GetItem(k);
        const ZUN::TString& name = item->GetName();
        uint32_t n = 0;
        if (name == "DigitalSpeed") {
            m_pNumberItem = item;
            m_Flicker.Resize(item->GetObjectCount());
            m_Number.Set(item);
        } else if (ReadoutNames::ReadNumber(name, "Speed", &n) && n < 10) {
            m_Digits[ReadoutNames::DigitPlace(name, kPlaces)][n].Set(item);
        }
    }
    Reset();
    return true;
}

// Cuts the fraction off instead of rounding: 27.7 m/s is 99.72 km/h and reads 99, or 61 in
// imperial units.
int32_t DigitalSpeedBehaviour::Reading(float metresPerSecond, bool imperial)
{
    return TruncateToInt32(double(metresPerSecond) * double(imperial ? kToMph : kToKmh));
}

bool DigitalSpeedBehaviour::RaceUsesImperialUnits()
{
    CAbsRace* race = CurrentRace;
    // Without a race or its settings the reading is metric. Update asks anew each time it draws,
    // so no unit is stored here.
    return race && race->GetSettings() && race->GetSettings()->EnglishUnits;
}

void DigitalSpeedBehaviour::Update(BehaviourInput* input)
{
    if (!input || input->GetClassId() != CockpitBehaviourInput::kClassId || !input->m_bFlag2) return;
    const auto& in = *static_cast<const CockpitBehaviourInput*>(input);
    m_Number.Hide();
    const int32_t v = Reading(in.Speed, RaceUsesImperialUnits());
    // 87 shows 0, 8, 7 with its leading zero. A negative reading or one from 1000 up leaves the
    // number blank and keeps the digit indices in range.
    if (v >= 0 && v < 1000) {
        m_Digits[0][v / 100].Show();
        m_Digits[1][v % 100 / 10].Show();
        m_Digits[2][v % 10].Show();
    }
    if (m_Flicker.Draw(in.ShortCircuit) && m_pNumberItem) {
        // The flicker was sized in Initialize while the object count is read now, so the loop
        // stops at the smaller of the two.
        for (size_t j = 0; j < m_pNumberItem->GetObjectCount() && j < m_Flicker.GetCount(); ++j) {
            m_Flicker.Step(j, in.ShortCircuit);
            if (m_Flicker.IsSet(j)) SetObjectMatrix(m_pNumberItem->GetEntry(j).object, OffscreenMatrix);
        }
    }
}

} // namespace GCLib
