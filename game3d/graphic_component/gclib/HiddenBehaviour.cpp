/*
 * Turns a class id into one hidden value per update and writes it to the buffer controllers of the
 * behaviour's items. At static initialisation the three ids are registered with creators for the
 * same class, so the id kept at construction alone selects the rule. Update works out the value,
 * then gathers controllers into a stack array that it flushes when full and once more at the end.
 */
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
// A creator receives no argument, so the id is baked in as a template parameter.
template <uint32_t Id>
GraphicBehaviourInterface* MakeHidden()
{
    return MemNew<HiddenBehaviour>(Id);
}
const bool s_hiddenRegistered = [] {
    if (auto* r = ZUN::TRegistry<GraphicBehaviourInterface>::GetInstance()) {
        r->RegisterCreator(HiddenBehaviour::kClassFollowInput, &MakeHidden<HiddenBehaviour::kClassFollowInput>);
        r->RegisterCreator(HiddenBehaviour::kClassAlwaysHidden, &MakeHidden<HiddenBehaviour::kClassAlwaysHidden>);
        r->RegisterCreator(HiddenBehaviour::kClassNeverHidden, &MakeHidden<HiddenBehaviour::kClassNeverHidden>);
    }
    return true;
}();
} // namespace

void HiddenBehaviour::Update(BehaviourInput* input)
{
    int32_t value = 0;
    if (m_uiClassId == kClassAlwaysHidden) value = 1;
    else if (m_uiClassId == kClassFollowInput) value = input && input->m_bHidden ? 1 : 0;
    // The controllers in item and object order, a batch at a time on the stack: the lock is
    // taken once a batch (once an update for nearly every behaviour), nothing is allocated.
    BufferController* batch[kWriteBatch];
    size_t gathered = 0;
    for (size_t i = 0, items = GetItemCount(); i < items; ++i) {
        const GraphicItem* item = GetItem(i);
        for (size_t k = 0, objects = item->GetObjectCount(); k < objects; ++k) {
            BufferController* controller = item->GetEntry(k).controller;
            if (!controller) continue;
            batch[gathered++] = controller;
            // With 150 controllers the writes are 64, 64 and, after the loops, 22.
            if (gathered == kWriteBatch) {
                BufferController::SetValueOnAll(batch, gathered, value, BufferController::kValueHidden);
                gathered = 0;
            }
        }
    }
    if (gathered) BufferController::SetValueOnAll(batch, gathered, value, BufferController::kValueHidden);
}

} // namespace GCLib
