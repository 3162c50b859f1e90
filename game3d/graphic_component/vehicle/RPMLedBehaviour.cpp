/*
 * Turns the shift-light ratio of the cockpit input into a row of lit LEDs plus one shift light.
 * Initialize binds the items by name and sizes the flicker state, which Update then uses to invert
 * single LEDs during a short circuit.
 */
#include "game3d/graphic_component/vehicle/RPMLedBehaviour.h"

#include <algorithm>

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DigitalReadoutNames.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, RPMLedBehaviour> s_registerRpmLed(RPMLedBehaviour::kClassId);
} // namespace

bool RPMLedBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    for (size_t k = GetItemCount(); k-- > 0;) {
        GraphicItem* item = GetItem(k);
        const ZUN::TString& name = item->GetName();
        uint32_t n = 0;
        if (name == "RpmAll") {
            m_All.Set(item);
            // Objects past the twelfth have no LED switch: they are not counted.
            m_uiLedCount = std::min<uint32_t>(uint32_t(item->GetObjectCount()), kMaxLeds);
            m_Flicker.Resize(m_uiLedCount);
        } else if (name == "GearLed") {
            m_ShiftLight.Set(item);
        } else if (ReadoutNames::ReadNumber(name, "OverDrive", &n) && n >= 1 && n <= kMaxLeds) {
            m_Leds[n - 1].Set(item);
        }
    }
    Reset();
    return true;
}

uint32_t RPMLedBehaviour::LitCount(uint32_t count, float ratio)
{
    const double product = double(count + 1) * double(ratio);
    // Written as a negated test so that a NaN ratio also lights nothing. With 12 LEDs, a ratio of
    // 0.5 gives 6.5 and lights 6; all are lit from 12/13, about 0.923.
    if (!(product >= 1.0)) return 0;
    return product >= double(count) ? count : uint32_t(product);
}

void RPMLedBehaviour::Update(BehaviourInput* input)
{
    // The class id must match before the cast below, as other behaviour inputs lack the cockpit
    // fields.
    if (!input || input->GetClassId() != CockpitBehaviourInput::kClassId || !input->m_bFlag2) return;
    const auto& in = *static_cast<const CockpitBehaviourInput*>(input);
    const bool flickers = m_Flicker.Draw(0.1f * in.ShortCircuit);
    if (flickers)
        for (size_t i = 0; i < m_Flicker.GetCount(); ++i) m_Flicker.Step(i, in.ShortCircuit);
    const uint32_t lit = LitCount(m_uiLedCount, in.ShiftLight);
    // Everything is hidden first because the loop does not hide an unlit LED that has no flicker.
    m_All.Hide();
    for (uint32_t i = 0; i < m_uiLedCount; ++i) {
        if (flickers && m_Flicker.IsSet(i)) {
            if (i < lit)
                m_Leds[i].Hide();
            else
                m_Leds[i].Show();
        } else if (i < lit) {
            m_Leds[i].Show();
        }
    }
    // With no LEDs, lit and the count are both 0; the first test keeps the shift light off in that
    // case.
    if (m_uiLedCount > 0 && lit == m_uiLedCount)
        m_ShiftLight.Show();
    else
        m_ShiftLight.Hide();
}

} // namespace GCLib
