#include "platform/render/InstancingLODModel3d.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace ZUN {

namespace {

// The ball that holds every mesh of the model in its own space, at a copy's scale 1: round
// the middle of the meshes' local boxes (a mesh without a box leaves the copies unbounded:
// they are never culled for lying outside the frustum).
struct InstancedCopyBall {
    GVector3 centre{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
};

InstancedCopyBall InstancedCopyBallOf(const CInstancingLODModel3d& model)
{
    InstancedCopyBall ball;
    bool any = false;
    GBox all{};
    for (uint32_t l = 0; l < model.GetLODCount(); ++l)
        for (uint32_t j = 0; j < model.GetNumLodMeshes(l); ++j) {
            GBox box;
            const CMesh* mesh = model.GetMesh(l, j);
            if (!mesh || !mesh->GetLocalBoundingBoxSingleInstance(&box)) {
                ball.radius = INFINITY;
                return ball;
            }
            if (!any) all = box;
            all.min = {std::min(all.min.x, box.min.x), std::min(all.min.y, box.min.y), std::min(all.min.z, box.min.z)};
            all.max = {std::max(all.max.x, box.max.x), std::max(all.max.y, box.max.y), std::max(all.max.z, box.max.z)};
            any = true;
        }
    if (!any) return ball;
    ball.centre = {0.5f * (all.min.x + all.max.x), 0.5f * (all.min.y + all.max.y), 0.5f * (all.min.z + all.max.z)};
    const float x = 0.5f * (all.max.x - all.min.x), y = 0.5f * (all.max.y - all.min.y), z = 0.5f * (all.max.z - all.min.z);
    ball.radius = std::sqrt(x * x + y * y + z * z);
    return ball;
}

// A point of the model's space turned by a copy's rotation (a quaternion x y z w), as the
// instanced programs turn it.
GVector3 InstancedTurned(const GQuaternion& q, const GVector3& v)
{
    const GVector3 t{2.0f * (q.y * v.z - q.z * v.y), 2.0f * (q.z * v.x - q.x * v.z), 2.0f * (q.x * v.y - q.y * v.x)};
    return {v.x + q.w * t.x + (q.y * t.z - q.z * t.y), v.y + q.w * t.y + (q.z * t.x - q.x * t.z),
            v.z + q.w * t.z + (q.x * t.y - q.y * t.x)};
}

// How much a world matrix stretches a length at most (its longest axis).
float InstancedWorldStretch(const GMatrix& m)
{
    float most = 0.0f;
    for (int r = 0; r < 3; ++r)
        most = std::max(most, std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]));
    return most;
}

// A copy's own scale at most, as its buffer's format carries it.
float InstancedCopyScale(const InstanceData& copy, uint32_t format)
{
    float s = 1.0f;
    if (format & InstanceData::kUniformScale) s *= std::fabs(copy.uniformScale);
    if (format & InstanceData::kScale)
        s *= std::max({std::fabs(copy.scale.x), std::fabs(copy.scale.y), std::fabs(copy.scale.z)});
    return s;
}

} // namespace

void CInstancingLODModel3d::PrepareForRendering(CRenderDevice* device, CCamera* camera)
{
    m_pLastDevice = device;
    m_pLastCamera = camera;
    ++m_preparations;
    const CInstanceBuffer* all = GetDrawnInstanceBuffer();
    if (!camera || !all || m_levels.empty()) return;
    const std::vector<InstanceData>& copies = all->GetEntries();
    const uint32_t format = all->GetFormat();
    const GMatrix& world = GetWorldMatrix();
    const InstancedCopyBall ball = InstancedCopyBallOf(*this);
    const float radius = ball.radius * InstancedWorldStretch(world);
    const GMatrix& eyeMatrix = camera->GetWorldMatrix();
    const GVector3 eye{eyeMatrix.m[3][0], eyeMatrix.m[3][1], eyeMatrix.m[3][2]};
    const CFrustum& frustum = camera->GetFrustum();
    const int32_t levels = int32_t(m_levels.size());
    const int32_t fixed = m_config.m_bFirstSwitch && m_config.m_iLevel >= 0 ? std::min(m_config.m_iLevel, levels - 1) : -1;
    m_chosenLevels.resize(copies.size());
    for (Level& level : m_levels) level.instances = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        int32_t& chosen = m_chosenLevels[i];
        chosen = -1;
        // The ball's middle where the copy puts it, then where the model's world puts that.
        const InstanceData& copy = copies[i];
        GVector3 middle = ball.centre;
        if (format & InstanceData::kUniformScale) middle = middle * copy.uniformScale;
        if (format & InstanceData::kScale) middle = {middle.x * copy.scale.x, middle.y * copy.scale.y, middle.z * copy.scale.z};
        if (format & InstanceData::kRotation) middle = InstancedTurned(copy.rotation, middle);
        if (format & InstanceData::kTranslation)
            middle = {middle.x + copy.translation.x, middle.y + copy.translation.y, middle.z + copy.translation.z};
        GVector3 centre;
        middle.TransformCoord(centre, world);
        const float r = radius * InstancedCopyScale(copy, format);
        if (std::isfinite(r) && !frustum.IntersectsSphere(centre, r)) continue;
        if (m_levelDistances.empty()) {
            chosen = 0;
        } else {
            const float dx = centre.x - eye.x, dy = centre.y - eye.y, dz = centre.z - eye.z;
            const float square = dx * dx + dy * dy + dz * dz;
            for (size_t l = 0; l < m_levelDistances.size(); ++l)
                if (square <= m_levelDistances[l] * m_levelDistances[l]) {
                    chosen = std::min(int32_t(l), levels - 1);
                    break;
                }
            if (chosen < 0) continue;
        }
        if (fixed >= 0) chosen = fixed;
        ++m_levels[size_t(chosen)].instances;
    }
    // Each level's copies one after another, in the order the copies come.
    uint32_t offset = 0;
    for (Level& level : m_levels) {
        level.offset = offset;
        offset += level.instances;
    }
    CInstanceBuffer& selection = *m_selection.Get();
    if (selection.GetFormat() != format) selection.SetFormat(format);
    std::vector<InstanceData>& chosenCopies = selection.GetEntries();
    chosenCopies.resize(offset);
    m_levelCursors.clear();
    for (const Level& level : m_levels) m_levelCursors.push_back(level.offset);
    for (size_t i = 0; i < copies.size(); ++i)
        if (m_chosenLevels[i] >= 0) chosenCopies[m_levelCursors[size_t(m_chosenLevels[i])]++] = copies[i];
    m_bSelected = true;
}

} // namespace ZUN
