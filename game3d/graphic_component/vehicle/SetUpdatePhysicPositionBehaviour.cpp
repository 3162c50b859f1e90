/*
 * Copies the input's world matrix to the objects of the behaviour's items on each Update, through
 * ApplyMatrixToItem, which other code can also call with a matrix of its own.
 */
#include "game3d/graphic_component/vehicle/SetUpdatePhysicPositionBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, SetUpdatePhysicPositionBehaviour> s_registerPlacement(
    SetUpdatePhysicPositionBehaviour::kClassId);
} // namespace

void ApplyMatrixToItem(const GraphicItem* item, const ZUN::GMatrix& matrix)
{
    if (!item) return;
    // Entries without a controller are passed over, and a null item is ignored above, so callers
    // need not filter either.
    for (size_t i = 0; i < item->GetObjectCount(); ++i)
        if (BufferController* c = item->GetEntry(i).controller) c->SetMatrix(matrix, 0);
}

void SetUpdatePhysicPositionBehaviour::Update(BehaviourInput* input)
{
    if (!input) return;
    for (size_t i = 0; i < GetItemCount(); ++i) ApplyMatrixToItem(GetItem(i), input->m_mWorld);
}

} // namespace GCLib
