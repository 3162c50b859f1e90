// Chooses the level of detail of the level-of-detail models among its items' objects: the
// level the input asks while the component is shown and seen by a camera, or a forced one.
#pragma once
#include <utility>
#include <vector>

#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "platform/render/Object3d.h"

namespace GCLib {

class LodSelectionBehaviour : public GraphicBehaviourInterface {
public:
    static constexpr uint32_t kClassId = 0x5DB59987u;

    uint32_t GetClassId() const override { return kClassId; }
    void Update(BehaviourInput* input) override;
    void Reset() override;

    // clear = true gives the level back to the input.
    void SetForcedLod(int32_t level, bool clear);
    bool IsForced() const { return m_bForced; }
    int32_t GetForcedLevel() const { return m_iForcedLevel; }
    void SetPropagate(bool propagate) { m_bPropagate = propagate; }
    size_t GetSelectionCount() const { return m_selection.size(); }

    // Only the engine's two level-of-detail model classes carry levels.
    static bool IsLodObject(const ZUN::CObject3d* object);

private:
    void Rebuild();
    void SetLevel(ZUN::CObject3d* object, int32_t level) const;
    static void SetLevelOnDescendants(ZUN::CObject3d* object, int32_t level);

    bool m_bForced = false;
    int32_t m_iForcedLevel = 0;
    bool m_bPropagate = true;
    // (level-of-detail object, its root object)
    std::vector<std::pair<ZUN::TRef<ZUN::CObject3d>, ZUN::TRef<ZUN::CObject3d>>> m_selection;
};

} // namespace GCLib
