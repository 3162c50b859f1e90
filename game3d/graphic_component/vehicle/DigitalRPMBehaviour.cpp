/*
 * Drives a LED bar and a five-digit number from the engine speed. ScanItems sorts the items by
 * name into LEDs, digits and the whole number; Update turns the speed into a count of lit LEDs,
 * then into digits. One flicker draw per Update serves both parts.
 */
#include "game3d/graphic_component/vehicle/DigitalRPMBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DigitalReadoutNames.h"
#include "libs/genericlib/MathUtils.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DigitalRPMBehaviour> s_registerDigitalRpm(
    DigitalRPMBehaviour::kClassId);
} // namespace

bool DigitalRPMBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    ScanItems();
    Reset();
    return true;
}

void DigitalRPMBehaviour::ScanItems()
{
    // The first pass counts the LED items, since the vector and its flicker must have their size
    // before the second pass fills them.
    uint32_t n = 0;
    size_t count = 0;
    for (size_t i = 0; i < GetItemCount(); ++i)
        if (ReadoutNames::ReadNumber(GetItem(i)->GetName(), "DigitalRPM", &n)) ++count;
    m_Leds.assign(count, ItemSwitch());
    m_LedFlicker.Resize(count);
    m_LedsInUse = 0;
    for (size_t k = GetItemCount(); k-- > 0;) {
        GraphicItem* item = GetItem(k);
        const ZUN::TString& name = item->GetName();
        if (ReadoutNames::ReadNumber(name, "DigitalRPM", &n)) {
            // LED numbers have to lie below the count: items 0, 1 and 5 make a count of 3, and
            // item 5 is left out.
            if (n < count) {
                m_Leds[n].Set(item);
                if (!m_Leds[n].IsEmpty()) ++m_LedsInUse;
            }
        } else if (name == "DigitalNumberRPM") {
            m_pNumberItem = item;
            m_NumberFlicker.Resize(item->GetObjectCount());
            m_Number.Set(item);
        } else if (ReadoutNames::ReadNumber(name, "RPM", &n) && n < 10) {
            // "RPM7xxx" has a run of three, which gives place 1, so it lands in m_Digits[1][7].
            m_Digits[ReadoutNames::DigitPlace(name, kPlaces)][n].Set(item);
        }
    }
}

void DigitalRPMBehaviour::Reset()
{
    m_LedFlicker.Clear();
    m_NumberFlicker.Clear();
}

void DigitalRPMBehaviour::Update(BehaviourInput* input)
{
    if (!input || input->GetClassId() != CockpitBehaviourInput::kClassId || !input->m_bFlag2) return;
    const auto& in = *static_cast<const CockpitBehaviourInput*>(input);
    const float level = in.ShortCircuit;

    float r = float((double(in.EngineRpm) - in.FloorRpm) / (double(in.MaxRpm) - in.FloorRpm));
    // A range without width (or a speed that is no number) lights nothing.
    if (!(r >= 0.0f)) r = 0.0f;
    // Adding 0.5 before truncating rounds to the nearest LED. With a floor of 1000, a top of 9000
    // and 10 LEDs in use, 5000 gives 0.5 and 5 lit, while 4400 gives 0.425, then 4.75, and 4 lit.
    const int32_t lit = TruncateToInt32(double(r) * double(m_LedsInUse) + 0.5);

    for (size_t i = 0; i < m_LedFlicker.GetCount(); ++i) m_LedFlicker.Step(i, level);
    const bool flickers = m_LedFlicker.Draw(level);

    const int32_t count = int32_t(m_Leds.size());
    // Flicker inverts a LED: here, above the lit part, it turns one on; in the loop below it turns
    // one off.
    for (int32_t i = count - 1; i >= lit && i >= 0; --i) {
        if (flickers && m_LedFlicker.IsSet(size_t(i)))
            m_Leds[size_t(i)].Show();
        else
            m_Leds[size_t(i)].Hide();
    }
    // A speed past the top makes lit larger than the bar, so the minimum keeps the index inside
    // m_Leds.
    for (int32_t i = std::min(lit, count) - 1; i >= 0; --i) {
        if (flickers && m_LedFlicker.IsSet(size_t(i)))
            m_Leds[size_t(i)].Hide();
        else
            m_Leds[size_t(i)].Show();
    }

    m_Number.Hide();
    const int32_t v = TruncateToInt32(in.EngineRpm);
    // 7350 shows 0, 7, 3, 5, 0, leading zero included. A negative speed or one of six digits
    // leaves the number blank, as a digit index would leave its row.
    if (v >= 0 && v < 100000) {
        const int32_t digits[kPlaces] = {v / 10000, v % 10000 / 1000, v % 1000 / 100, v % 100 / 10, v % 10};
        for (int p = 0; p < kPlaces; ++p) m_Digits[p][digits[p]].Show();
    }

    // Reuses the draw made for the LEDs, so the number flickers only in frames where the bar may
    // flicker too.
    if (m_pNumberItem && flickers) {
        for (size_t j = 0; j < m_pNumberItem->GetObjectCount() && j < m_NumberFlicker.GetCount(); ++j) {
            m_NumberFlicker.Step(j, level);
            if (m_NumberFlicker.IsSet(j)) SetObjectMatrix(m_pNumberItem->GetEntry(j).object, OffscreenMatrix);
        }
    }
}

} // namespace GCLib
