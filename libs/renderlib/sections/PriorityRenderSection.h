// Draws the cars and their crews in an order that depends on the viewing angle: the
// mesh-priority table groups each model's meshes and gives, per range of angles between
// the camera and the car's reference mesh, the order in which the groups are drawn
// (glass after the interior when seen from outside, before it from the cockpit side).
#pragma once
#include <cstdint>
#include <vector>

#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/DefaultRenderSection.h"

namespace RenderLib {

class MeshPriorityTable;

class PriorityRenderSection : public DefaultRenderSection {
public:
    static constexpr uint32_t kClassId = kSectionPriority;

    struct Batch {
        uint32_t first;
        uint32_t last;
        uint32_t key;
    };

    uint32_t GetClassId() const override { return kClassId; }
    int Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world) override;
    int Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility, uint32_t firstIndex,
               float time, float elapsed) override;
    void RenderPhase() override;

    // The table the race set-up loaded (not owned).
    void SetMeshPriorityTable(MeshPriorityTable* table) { m_pTable = table; }
    MeshPriorityTable* GetMeshPriorityTable() const { return m_pTable; }
    // Names every decorated mesh of the table and each angle group's drawing order. True.
    bool Setup();

    // The viewing angle in degrees between the reference mesh's forward axis and the
    // camera's, signed by the side the camera is on; in (-180, 180].
    static float ViewingAngle(const ZUN::GMatrix& reference, const ZUN::GMatrix& camera);

    size_t GetKnownIdCount() const { return m_knownIds.size(); }
    uint64_t GetKnownId(size_t i) const { return m_knownIds[i]; }
    uint64_t GetReferenceMeshId() const { return m_referenceId; }
    const ZUN::GMatrix* GetReferenceMatrix() const { return m_pReferenceMatrix; }
    size_t GetMatchCount() const { return m_matches.size(); }
    size_t GetAngleGroupCount() const { return m_groupOrders.size(); }
    // The order group g gives known id j (0 for names not in its order).
    uint32_t GetGroupOrder(size_t g, size_t j) const { return m_groupOrders[g][j].first; }
    // The angle group in use; -1 for none.
    int32_t GetCurrentGroup() const;
    const SectionDrawList& GetOrderedList() const { return m_ordered; }
    const std::vector<Batch>& GetBatches() const { return m_batches; }

private:
    void ForgetMatches();
    void Order(const SectionDrawList& list, const std::vector<std::pair<uint32_t, uint32_t>>& order);

    MeshPriorityTable* m_pTable = nullptr;
    std::vector<std::vector<std::pair<float, float>>> m_angleRanges;
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> m_groupOrders;
    std::vector<uint64_t> m_knownIds;
    std::vector<std::pair<uint32_t, uint32_t>> m_matches;
    const std::vector<std::pair<uint32_t, uint32_t>>* m_pCurrentOrder = nullptr;
    uint64_t m_referenceId = 0;
    const ZUN::GMatrix* m_pReferenceMatrix = nullptr;
    SectionDrawList m_ordered;
    SectionDrawList m_visibleCopy;
    SectionDrawList m_scratch;
    std::vector<Batch> m_batches;
};

} // namespace RenderLib
