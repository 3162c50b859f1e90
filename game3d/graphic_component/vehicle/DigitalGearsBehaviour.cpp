/*
 * Shows one gear item at a time on the cockpit indicator. Initialize sorts the items by name into
 * the switches; Update hides the whole group, shows the item for the current gear and lastly moves
 * flickering objects off screen.
 */
#include "game3d/graphic_component/vehicle/DigitalGearsBehaviour.h"

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "game3d/graphic_component/vehicle/DigitalReadoutNames.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DigitalGearsBehaviour> s_registerDigitalGears(
    DigitalGearsBehaviour::kClassId);
} // namespace

bool DigitalGearsBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    for (size_t k = GetItemCount(); k-- > 0;) {
        GraphicItem* item = GetItem(k);
        const ZUN::TString& name = item->GetName();
        uint32_t n = 0;
        if (name == "DigitalGears") {
            m_pAllItem = item;
            // The flicker gets one slot per object of the whole indicator, in the same order,
            // because Update uses one index for both.
            m_Flicker.Resize(item->GetObjectCount());
            m_All.Set(item);
        } else if (name == "GearReverse") {
            m_Reverse.Set(item);
        } else if (ReadoutNames::ReadNumber(name, "Gear", &n) && n < kGears) {
            // "Gear10" and above would lie past the gears: ignored.
            m_Gears[n].Set(item);
        }
    }
    Reset();
    return true;
}

void DigitalGearsBehaviour::Update(BehaviourInput* input)
{
    // The class id test is what makes the cast below valid.
    if (!input || input->GetClassId() != CockpitBehaviourInput::kClassId || !input->m_bFlag2) return;
    const auto& in = *static_cast<const CockpitBehaviourInput*>(input);
    // Hiding comes first so that the Show below has the last word: gear -1 shows reverse, 0 shows
    // m_Gears[0], and 12 leaves the indicator blank.
    m_All.Hide();
    if (in.Gear < 0)
        m_Reverse.Show();
    else if (uint32_t(in.Gear) < kGears)
        m_Gears[in.Gear].Show();
    // Runs after the gear is chosen, so that a flickering object ends up off screen even if it was
    // just shown.
    if (m_Flicker.Draw(in.ShortCircuit) && m_pAllItem) {
        for (size_t j = 0; j < m_pAllItem->GetObjectCount() && j < m_Flicker.GetCount(); ++j) {
            m_Flicker.Step(j, in.ShortCircuit);
            if (m_Flicker.IsSet(j)) SetObjectMatrix(m_pAllItem->GetEntry(j).object, OffscreenMatrix);
        }
    }
}

} // namespace GCLib
