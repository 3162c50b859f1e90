/*
 * Keeps a list of the level-of-detail models found in the behaviour's items and sets one level on
 * them at each update. The list is rebuilt when the items have changed, from Reset or at the start
 * of Update. The level comes from SetForcedLod while forcing is on, otherwise from the input, and
 * may be passed down to the models' descendants.
 */
#include "game3d/graphic_component/gclib/LodSelectionBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"
#include "platform/render/LODModel3d.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, LodSelectionBehaviour> s_registerLodSelection(LodSelectionBehaviour::kClassId);
}

bool LodSelectionBehaviour::IsLodObject(const ZUN::CObject3d* object)
{
    if (!object) return false;
    const uint32_t id = object->GetClassId();
    return id == ZUN::CLODModel3d::kClassLODModel || id == ZUN::CLODModel3d::kClassLODModelSecond;
}

// Takes effect at the next Update. Clearing ignores the level argument and keeps the old forced
// level, which then has no effect.
void LodSelectionBehaviour::SetForcedLod(int32_t level, bool clear)
{
    if (clear) {
        m_bForced = false;
        return;
    }
    m_bForced = true;
    m_iForcedLevel = level;
}

void LodSelectionBehaviour::Rebuild()
{
    m_selection.clear();
    for (size_t i = 0; i < GetItemCount(); ++i) {
        const GraphicItem* item = GetItem(i);
        for (size_t j = 0; j < item->GetObjectCount(); ++j) {
            ZUN::CObject3d* object = item->GetEntry(j).object;
            if (IsLodObject(object)) m_selection.emplace_back(object, object->GetRoot());
        }
    }
    // The changed mark goes down once the list matches the items; left up, it would cause a
    // rebuild at each update.
    ClearItemsChanged();
}

void LodSelectionBehaviour::Reset()
{
    if (HaveItemsChanged()) Rebuild();
}

// Recursion also passes through children that carry no level, so a model below a plain node is
// still reached.
void LodSelectionBehaviour::SetLevelOnDescendants(ZUN::CObject3d* object, int32_t level)
{
    for (size_t i = 0; i < object->GetChildCount(); ++i) {
        ZUN::CObject3d* child = object->GetChild(i);
        if (IsLodObject(child)) SetObjectLod(child, level);
        SetLevelOnDescendants(child, level);
    }
}

void LodSelectionBehaviour::SetLevel(ZUN::CObject3d* object, int32_t level) const
{
    SetObjectLod(object, level);
    if (m_bPropagate) SetLevelOnDescendants(object, level);
}

void LodSelectionBehaviour::Update(BehaviourInput* input)
{
    // Must come before the empty test, since new items may fill an empty list.
    if (HaveItemsChanged()) Rebuild();
    if (m_selection.empty()) return;
    int32_t level = 0;
    if (m_bForced) {
        // Forcing skips the tests below: forced level 2 is set even with a null input or a hidden
        // component.
        level = m_iForcedLevel;
    } else {
        // Hidden models keep the level they were hidden with; without a camera nothing
        // says which level fits.
        if (!input || input->m_bHidden || !input->GetCamera()) return;
        level = input->m_iLodLevel;
    }
    for (const auto& pair : m_selection) SetLevel(pair.first.Get(), level);
}

} // namespace GCLib
