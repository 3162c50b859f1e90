#include "game3d/graphic_component/gclib/HiddenBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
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
    m_controllers.clear();
    for (size_t i = 0; i < GetItemCount(); ++i) {
        const GraphicItem* item = GetItem(i);
        for (size_t k = 0; k < item->GetObjectCount(); ++k)
            if (BufferController* controller = item->GetEntry(k).controller) m_controllers.push_back(controller);
    }
    BufferController::SetValueOnAll(m_controllers.data(), m_controllers.size(), value, BufferController::kValueHidden);
}

} // namespace GCLib
