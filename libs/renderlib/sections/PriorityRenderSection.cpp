/*
 * Turns a mesh-priority table into drawing orders and draws the visible meshes in the one that
 * suits the camera's angle. Setup flattens the table into known name ids and, for each angle
 * group, a parallel list of order numbers. Render matches the plug-in's draw items to those ids,
 * measures the angle to the reference mesh and lets Order sort again when another angle group
 * applies. The sorted list is kept between frames, so it must be dropped whenever the items or the
 * table behind it change.
 */
#include "libs/renderlib/sections/PriorityRenderSection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SortMeshesByEffect.h"
#include "platform/engine/Hash.h"

namespace RenderLib {

// Runs during static initialisation and merely announces the class; it can be created once
// RegisterWorldConstructionKinds has run.
static TWorldSectionRegistrar<PriorityRenderSection> s_priorityKind(PriorityRenderSection::kClassId);

namespace {

// The id of a decorated mesh name: "<mesh>@<decoration>", cut to 255 characters.
uint64_t DecoratedId(const ZUN::TString& mesh, const ZUN::TString& decoration)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%s@%s", mesh.c_str(), decoration.c_str());
    return ZUN::Hash64(text);
}

const ModelInfo* FindModel(const MeshPriorityXml& xml, const ZUN::TString& name)
{
    // The first match wins. The pointer leads into the table's own storage, so it holds while the
    // table is unchanged.
    for (const ModelInfo& model : xml.Model)
        if (ZUN::EqualsNoCaseAscii(model.Name, name)) return &model;
    return nullptr;
}

const MeshLogicalGroupInfo* FindGroup(const ModelInfo& model, const ZUN::TString& name)
{
    for (const MeshLogicalGroupInfo& group : model.MeshLogicalGroup)
        if (ZUN::EqualsNoCaseAscii(group.Name, name)) return &group;
    return nullptr;
}

ZUN::GVector3 PriorityMatrixRow(const ZUN::GMatrix& m, int row) { return {m(row, 0), m(row, 1), m(row, 2)}; }

} // namespace

int PriorityRenderSection::Initialize(ZUN::CRenderDevice* device, ZUN::CThreadManager* threads, Base3dWorld* world)
{
    return CWorldRenderSection::Initialize(device, threads, world);
}

bool PriorityRenderSection::Setup()
{
    m_knownIds.clear();
    m_angleRanges.clear();
    m_groupOrders.clear();
    m_referenceId = 0;
    // The matches index m_knownIds and m_pCurrentOrder points into m_groupOrders, both just
    // emptied, so they must go too.
    ForgetMatches();
    const MeshPriorityXml* xml = m_pTable ? m_pTable->GetXml() : nullptr;
    if (!xml) return true;
    for (const ModelInfo& model : xml->Model) {
        for (const MeshLogicalGroupInfo& group : model.MeshLogicalGroup) {
            for (const MeshInfo& mesh : group.Mesh) {
                for (const ZUN::TString& decoration : model.Decorations) {
                    const uint64_t id = DecoratedId(mesh.Name, decoration);
                    // The position in this list is the j of every group order and match. Meshes A
                    // and B with decorations x and y give A@x, A@y, B@x, B@y as 0 to 3.
                    m_knownIds.push_back(id);
                    // One id is kept, so a later reference mesh or decoration replaces an earlier
                    // one.
                    if (mesh.bReference) m_referenceId = id;
                }
            }
        }
    }
    m_angleRanges.resize(xml->Group.Count());
    m_groupOrders.resize(xml->Group.Count());
    for (size_t g = 0; g < xml->Group.Count(); ++g) {
        const GroupInfo& info = xml->Group[g];
        m_groupOrders[g].assign(m_knownIds.size(), {0u, 0u});
        for (const Angle& a : info.Angles) m_angleRanges[g].emplace_back(a.minAngle, a.maxAngle);
        uint32_t count = 0;
        for (const GroupMeshes& meshes : info.Meshes) {
            const ModelInfo* model = FindModel(*xml, meshes.ModelName);
            // A name missing from the table is passed over without using up a number.
            if (!model) continue;
            for (const MeshInfo& groupName : meshes.MeshLogicalGroupName) {
                const MeshLogicalGroupInfo* group = FindGroup(*model, groupName.Name);
                if (!group) continue;
                for (const MeshInfo& mesh : group->Mesh) {
                    for (const ZUN::TString& decoration : model->Decorations) {
                        const uint64_t id = DecoratedId(mesh.Name, decoration);
                        for (size_t j = 0; j < m_knownIds.size(); ++j) {
                            // The count runs through the whole group in listing order. With the
                            // ids A@x, A@y, B@x, B@y, a group that lists B before A gives B@x 0,
                            // B@y 1, A@x 2 and A@y 3.
                            if (m_knownIds[j] == id) m_groupOrders[g][j] = {count++, 0u};
                        }
                    }
                }
            }
        }
    }
    return true;
}

void PriorityRenderSection::ForgetMatches()
{
    m_matches.clear();
    m_ordered.clear();
    m_pCurrentOrder = nullptr;
    // The reference mesh's matrix belongs to an object that may be leaving with the others.
    m_pReferenceMatrix = nullptr;
}

void PriorityRenderSection::RenderPhase()
{
    if (HaveObjectsChanged()) ForgetMatches();
    DefaultRenderSection::RenderPhase();
}

int32_t PriorityRenderSection::GetCurrentGroup() const
{
    // Compared by address, since two groups may hold equal numbers.
    for (size_t g = 0; g < m_groupOrders.size(); ++g)
        if (&m_groupOrders[g] == m_pCurrentOrder) return int32_t(g);
    return -1;
}

float PriorityRenderSection::ViewingAngle(const ZUN::GMatrix& reference, const ZUN::GMatrix& camera)
{
    ZUN::GVector3 f = PriorityMatrixRow(reference, 2);
    ZUN::GVector3 c = PriorityMatrixRow(camera, 2);
    f.Normalize();
    c.Normalize();
    ZUN::GVector3 v;
    f.Cross(v, c);
    const float d = f.Dot(c);
    const float s = v.Dot(PriorityMatrixRow(camera, 1)) >= 0.0f ? 1.0f : -1.0f;
    const float length = v.Length();
    // Above 0.9999, about 89.2 degrees, the angle snaps to 90, which also keeps a length rounded
    // above 1 away from asin.
    const float theta = length > 0.9999f ? 90.0f : float(std::asin(length)) * 57.2957763671875f;
    // The arcsine covers just 0 to 90, so the dot product picks the half: a length of 0.5 means 30
    // degrees when the axes agree and 180 - 30 = 150 when they oppose.
    return d >= 0.0f ? s * theta : s * (180.0f - theta);
}

void PriorityRenderSection::Order(const SectionDrawList& list, const std::vector<std::pair<uint32_t, uint32_t>>& order)
{
    m_pCurrentOrder = &order;
    for (const auto& match : m_matches) {
        // A match pairs an index in m_visibleCopy with one in the known ids. Items without a match
        // keep the groupOrder they already had.
        if (match.first < m_visibleCopy.size()) m_visibleCopy[match.first]->groupOrder = order[match.second].first;
    }
    // Works on a copy, so the plug-in's list keeps its order. The items before front are sorted;
    // the rest go to the end as the partition left them.
    m_scratch.assign(list.begin(), list.end());
    SectionDrawItem** first = m_scratch.data();
    SectionDrawItem** front = CSorter::PartitionByMaterial(first, first + m_scratch.size());
    std::sort(first, front, CompareByEffectThenGroupOrder);
    m_batches.clear();
    const uint32_t frontCount = uint32_t(front - first);
    for (uint32_t i = 0; i < frontCount;) {
        uint32_t j = i + 1;
        uint64_t sum = first[i]->groupOrder;
        while (j < frontCount && CSorter::EffectOf(first[j]) == CSorter::EffectOf(first[i]) &&
               CSorter::TechniqueOf(first[j]) == CSorter::TechniqueOf(first[i])) {
            sum += first[j]->groupOrder;
            ++j;
        }
        // A run sharing effect and technique moves as one batch, keyed by the whole part of its
        // mean: orders 2, 3 and 6 give 11 / 3 = 3. The last index is inclusive.
        m_batches.push_back({i, j - 1, uint32_t(sum / (j - i))});
        i = j;
    }
    std::sort(m_batches.begin(), m_batches.end(), [](const Batch& a, const Batch& b) { return a.key < b.key; });
    m_ordered.clear();
    for (const Batch& batch : m_batches) {
        for (uint32_t i = batch.first; i <= batch.last; ++i) {
            first[i]->sortedPosition = batch.key;
            m_ordered.push_back(first[i]);
        }
    }
    for (size_t i = frontCount; i < m_scratch.size(); ++i) m_ordered.push_back(m_scratch[i]);
}

int PriorityRenderSection::Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera, const uint32_t* visibility,
                                  uint32_t firstIndex, float, float)
{
    BeginDrawnRecord();
    if (!(GetEnableFlags() & kEnableRender) || !GetPlugIn()) return 1;
    const bool lowQuality = UsesLowQualityModels();
    // Applied before the list is fetched and undone after drawing; a return added in between would
    // leave the low-quality LODs in place.
    if (lowQuality) ApplyLowQualityLods(camera);
    const uint32_t count = uint32_t(GetObjects().GetSize());
    // The check stops unsigned wrap-around: 3 objects with a first index of 5 give 0, not
    // 4294967294.
    const SectionDrawList& list =
        GetPlugIn()->GetDrawList(visibility, count > firstIndex ? count - firstIndex : 0, firstIndex, device, camera);
    // A plug-in that made its list anew (grown, an object hidden) hands items the matches and
    // the ordered list never saw: both are made again from this one. The reference's matrix
    // is its object's, good while the objects stay, so a hidden reference keeps ordering
    // what is left (the crew in a cockpit view).
    if ((!m_matches.empty() || !m_ordered.empty()) &&
        !std::equal(list.begin(), list.end(), m_visibleCopy.begin(), m_visibleCopy.end())) {
        m_matches.clear();
        m_ordered.clear();
        // Null differs from every group's address, so Order runs again even if the angle group is
        // the same.
        m_pCurrentOrder = nullptr;
    }
    if (m_matches.empty()) {
        // The match indices refer to this copy, and the next call compares its new list with it.
        m_visibleCopy.assign(list.begin(), list.end());
        for (uint32_t k = 0; k < list.size(); ++k) {
            const ZUN::CMesh* mesh = list[k]->mesh;
            if (!mesh) continue;
            for (uint32_t j = 0; j < m_knownIds.size(); ++j)
                if (mesh->GetNameId() == m_knownIds[j]) m_matches.emplace_back(k, j);
            if (!m_pReferenceMatrix && mesh->GetNameId() == m_referenceId) m_pReferenceMatrix = list[k]->worldMatrix;
        }
    }
    if (m_pReferenceMatrix && camera) {
        const float angle = ViewingAngle(*m_pReferenceMatrix, camera->GetWorldMatrix());
        for (const auto& order : m_groupOrders) {
            const auto& ranges = m_angleRanges[size_t(&order - m_groupOrders.data())];
            // Both ends are open: with ranges 0 to 45 and 45 to 90, an angle of exactly 45 is in
            // neither. If no group takes the angle, the last order stays in use.
            const bool inside = std::any_of(ranges.begin(), ranges.end(), [&](const std::pair<float, float>& r) {
                return r.first < angle && angle < r.second;
            });
            if (!inside) continue;
            if (&order != m_pCurrentOrder) Order(list, order);
            break;
        }
    }
    if (!m_ordered.empty()) DrawObjects(m_ordered, device, camera, GetLowResMaterial() != nullptr);
    if (lowQuality) RestoreLods();
    return 1;
}

} // namespace RenderLib
