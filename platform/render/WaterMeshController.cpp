/*
 * Runs a damped wave grid over an object's mesh and writes its heights back into the vertices.
 * UpdateMesh builds the grid on its first call, then alternates Step and Press at a fixed rate;
 * PrepareToRender samples the newest heights into the locked vertex buffers. The rest heights tie
 * the two together: BuildGrid records them in ForEachWaterBuffer's order, and PrepareToRender
 * reads them back in that order. While the wave limits are still at their initial 0, the grid
 * stays flat.
 */
#include "platform/render/WaterMeshController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/WaterSimulation.h"

namespace ZUN {

namespace {

// The waves step at a fixed rate, so that a slow frame runs more steps, not larger ones.
constexpr float kStep = 1.0f / 60.0f;
// A frame longer than this (a pause, a load) is not caught up.
constexpr float kLongestUpdate = 0.2f;

// Each mesh's first vertex buffer holding float positions: what the waves move.
template <typename F>
void ForEachWaterBuffer(const CObject3d* object, F&& f)
{
    const std::vector<TRef<CMesh>>* meshes = object ? object->GetMeshArray() : nullptr;
    if (!meshes) return;
    for (const TRef<CMesh>& mesh : *meshes) {
        IVertexBuffer* buffer = mesh ? mesh->GetVertexBuffer(0) : nullptr;
        const SVertexElement* position = buffer ? buffer->FindElement(CVertexDeclaration::kUsagePosition, 0) : nullptr;
        // The same tests run at build and at drawing, so while the layouts stay the same a buffer
        // is skipped in both and the m_rest indices stay aligned. The normal passed on may be
        // null.
        if (!position || position->type != CVertexDeclaration::kTypeFloat3 || buffer->IsPerInstance()) continue;
        f(*buffer, *position, buffer->FindElement(CVertexDeclaration::kUsageNormal, 0));
    }
}

} // namespace

bool WaterMeshController::IsSimulationEnabled() { return WaterSimulation::GetInstance().IsEnabled(); }

bool WaterMeshController::AddFromObject(CObject3d* object)
{
    if (!object || !object->GetMeshArray()) return false;
    if (Of(object)) return true;
    auto* controller = new WaterMeshController();
    ObjectRef::AddRef(controller);
    const bool added = object->AddController(controller);
    ObjectRef::Release(controller);
    return added;
}

WaterMeshController* WaterMeshController::Of(const CObject3d* object)
{
    return object ? dynamic_cast<WaterMeshController*>(object->GetControllerById(kControllerId)) : nullptr;
}

bool WaterMeshController::IsVisible(const GVector3& cameraPosition)
{
    m_cameraPosition = cameraPosition;
    return m_bVisible;
}

float WaterMeshController::GetDistToCamera() const
{
    const GVector3 at = GetOwner() ? GetOwner()->GetWorldPosition() : GVector3{};
    return (at - m_cameraPosition).Length();
}

void WaterMeshController::PrepareToRender()
{
    m_bPrepared = true;
    ++m_prepares;
    // Until UpdateMesh has built the grid the vertices are left alone here, so that BuildGrid
    // reads heights no wave has moved.
    if (!m_bGrid) return;
    // Each vertex stands at its rest height plus the wave under it, facing up the slope's
    // normal (the grid's slope across a cell each way).
    size_t next = 0;
    uint32_t moved = 0;
    ForEachWaterBuffer(GetOwner(), [&](IVertexBuffer& buffer, const SVertexElement& position, const SVertexElement* normal) {
        const size_t first = next;
        // Advanced before the early returns, so a buffer that cannot be locked does not shift the
        // rest heights of those after it.
        next += buffer.GetVertexCount();
        if (next > m_rest.size()) return;
        auto* data = static_cast<uint8_t*>(buffer.Lock(0));
        if (!data) return;
        for (uint32_t i = 0; i < buffer.GetVertexCount(); ++i) {
            uint8_t* vertex = data + size_t(i) * buffer.GetStride();
            float p[3];
            std::memcpy(p, vertex + position.offset, sizeof p);
            const float wave = Sample(p[0], p[2]);
            // Set from the rest height, not added to the current one, so repeated preparations do
            // not pile waves up.
            p[1] = m_rest[first + i] + wave;
            if (wave != 0.0f) ++moved;
            std::memcpy(vertex + position.offset, p, sizeof p);
            if (normal && normal->type == CVertexDeclaration::kTypeFloat3) {
                // Central difference over two cells: heights 0.03 and 0.01 with a cell of 0.1 give
                // a slope of 0.1, and the normal leans away from the rise.
                const float dx = (Sample(p[0] + m_cellX, p[2]) - Sample(p[0] - m_cellX, p[2])) / (2.0f * m_cellX);
                const float dz = (Sample(p[0], p[2] + m_cellZ) - Sample(p[0], p[2] - m_cellZ)) / (2.0f * m_cellZ);
                const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
                const float n[3] = {-dx / length, 1.0f / length, -dz / length};
                std::memcpy(vertex + normal->offset, n, sizeof n);
            }
        }
        buffer.Unlock();
    });
    m_moved = moved;
}

void WaterMeshController::SetWaveLimits(float depth, float height)
{
    constexpr float kMostWave = 2.0f;
    auto held = [](float v, float own, float low, float high) {
        // Replaced before clamping, since the clamp would not turn a NaN into a number. With
        // default parameters a NaN depth becomes -0.2, while a depth of -5 is held to -2.
        if (std::isnan(v)) v = std::isfinite(own) ? own : 0.0f;
        return std::clamp(v, low, high);
    };
    m_waveDepth = held(depth, m_params.values[1], -kMostWave, 0.0f);
    m_waveHeight = held(height, m_params.values[2], 0.0f, kMostWave);
}

void WaterMeshController::AddWheelsPos(const CGrowableArray<GVector4>& positions)
{
    // Replaces the earlier list; these wheels go on pressing after each step until the next
    // hand-over or reset.
    m_wheels.clear();
    for (size_t i = 0; i < positions.Count(); ++i) m_wheels.push_back(positions[i]);
    ++m_handOvers;
}

void WaterMeshController::ResetWheelsPos()
{
    m_wheels.clear();
    ++m_resets;
}


bool WaterMeshController::BuildGrid()
{
    // Set before the outcome is known: a mesh that yields no grid is not tried again.
    m_bGridTried = true;
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY, sumY = 0.0f;
    size_t count = 0;
    ForEachWaterBuffer(GetOwner(), [&](IVertexBuffer& buffer, const SVertexElement& position, const SVertexElement*) {
        const uint8_t* data = buffer.GetData();
        for (uint32_t i = 0; i < buffer.GetVertexCount(); ++i) {
            float p[3];
            std::memcpy(p, data + size_t(i) * buffer.GetStride() + position.offset, sizeof p);
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minZ = std::min(minZ, p[2]);
            maxZ = std::max(maxZ, p[2]);
            sumY += p[1];
            ++count;
        }
    });
    // A surface needs breadth both ways for waves to run over it.
    if (count < 3 || !(maxX - minX > 0.01f) || !(maxZ - minZ > 0.01f)) return false;
    m_minX = minX;
    m_minZ = minZ;
    // 48 points span 47 intervals, so a width of 4.7 gives a cell of 0.1.
    m_cellX = (maxX - minX) / float(kGridSize - 1);
    m_cellZ = (maxZ - minZ) / float(kGridSize - 1);
    m_restY = sumY / float(count);
    m_height.assign(size_t(kGridSize) * kGridSize, 0.0f);
    m_previous = m_height;
    m_next = m_height;
    m_rest.clear();
    ForEachWaterBuffer(GetOwner(), [&](IVertexBuffer& buffer, const SVertexElement& position, const SVertexElement*) {
        const uint8_t* data = buffer.GetData();
        for (uint32_t i = 0; i < buffer.GetVertexCount(); ++i) {
            float y;
            std::memcpy(&y, data + size_t(i) * buffer.GetStride() + position.offset + 4, sizeof y);
            // Non-finite heights are stored too: skipping one would shift the index of each vertex
            // after it.
            m_rest.push_back(y);
        }
    });
    return m_bGrid = true;
}

void WaterMeshController::Press()
{
    const CObject3d* owner = GetOwner();
    if (!owner || m_wheels.empty()) return;
    GMatrix toLocal;
    if (!D3DXMatrixInverse(&toLocal, nullptr, &owner->GetWorldMatrix())) return;
    for (const GVector4& wheel : m_wheels) {
        GVector3 at{wheel.x, wheel.y, wheel.z};
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) continue;
        at.TransformCoordInPlace(toLocal);
        const float fx = (at.x - m_minX) / m_cellX, fz = (at.z - m_minZ) / m_cellZ;
        if (!(fx >= 0.0f && fz >= 0.0f && fx <= float(kGridSize - 1) && fz <= float(kGridSize - 1))) continue;
        const float over = at.y - m_restY;
        if (over > kWheelReach || over < -1.0f) continue;
        // The wheel pushes the water aside: its cell down to the deepest trough.
        const size_t cell = size_t(std::lround(fz)) * kGridSize + size_t(std::lround(fx));
        // For example fx 10.6 and fz 3.2 round to column 11 and row 3, cell 3 * 48 + 11 = 155. A
        // cell that is already deeper keeps its height. m_previous is left alone, so the drop acts
        // as downward speed in the next Step.
        m_height[cell] = std::min(m_height[cell], std::min(0.0f, m_waveDepth));
        m_deepest = std::min(m_deepest, m_height[cell]);
        ++m_presses;
    }
}

void WaterMeshController::Step(float dt)
{
    // The wave equation on the grid: each cell accelerated towards its neighbours' mean,
    // damped, its edges held at rest (the shore).
    const float kx = std::min(0.24f, (kWaveSpeed * dt / m_cellX) * (kWaveSpeed * dt / m_cellX));
    // Both factors are capped because this explicit scheme grows unstable once their sum passes 1.
    // Cells of 0.5 give (3 / 60 / 0.5) squared = 0.01; cells of 0.1 would give 0.25 and are held
    // to 0.24, so waves there run slightly slower than kWaveSpeed.
    const float kz = std::min(0.24f, (kWaveSpeed * dt / m_cellZ) * (kWaveSpeed * dt / m_cellZ));
    // Damping follows time, not step count: 0.35 to the power 1/60 is about 0.983, and sixty such
    // steps multiply to 0.35.
    const float keep = std::pow(kDampingPerSecond, dt);
    const float depth = std::min(0.0f, m_waveDepth), height = std::max(0.0f, m_waveHeight);
    const uint32_t n = kGridSize;
    for (uint32_t z = 0; z < n; ++z)
        for (uint32_t x = 0; x < n; ++x) {
            const size_t i = size_t(z) * n + x;
            if (x == 0 || z == 0 || x == n - 1 || z == n - 1) {
                m_next[i] = 0.0f;
                continue;
            }
            const float h = m_height[i];
            const float across = m_height[i - 1] + m_height[i + 1] - 2.0f * h;
            const float along = m_height[i - n] + m_height[i + n] - 2.0f * h;
            const float v = (h - m_previous[i]) * keep;
            m_next[i] = std::clamp(h + v + kx * across + kz * along, depth, height);
        }
    std::swap(m_previous, m_height);
    // After both swaps m_previous holds the old heights, m_height the new ones, and m_next the
    // oldest, free to be overwritten.
    std::swap(m_height, m_next);
    for (const float h : m_height) {
        m_highest = std::max(m_highest, h);
        m_deepest = std::min(m_deepest, h);
    }
}

float WaterMeshController::Sample(float x, float z) const
{
    if (!m_bGrid) return 0.0f;
    const float fx = std::clamp((x - m_minX) / m_cellX, 0.0f, float(kGridSize - 1));
    const float fz = std::clamp((z - m_minZ) / m_cellZ, 0.0f, float(kGridSize - 1));
    // Capped at 46 so that the neighbours at i + 1 and one row on stay inside the grid; at the far
    // edge x0 is 46 and sx is 1.
    const uint32_t x0 = std::min(uint32_t(fx), kGridSize - 2), z0 = std::min(uint32_t(fz), kGridSize - 2);
    const float sx = fx - float(x0), sz = fz - float(z0);
    const size_t i = size_t(z0) * kGridSize + x0;
    const float a = m_height[i] + (m_height[i + 1] - m_height[i]) * sx;
    const float b = m_height[i + kGridSize] + (m_height[i + kGridSize + 1] - m_height[i + kGridSize]) * sx;
    return a + (b - a) * sz;
}

float WaterMeshController::GetWaveHeightAt(float x, float z) const
{
    if (!m_bGrid) return 0.0f;
    const float fx = (x - m_minX) / m_cellX, fz = (z - m_minZ) / m_cellZ;
    // Sample clamps to the border, so points outside must be turned away here.
    if (!(fx >= 0.0f && fz >= 0.0f && fx <= float(kGridSize - 1) && fz <= float(kGridSize - 1))) return 0.0f;
    return Sample(x, z);
}

void WaterMeshController::UpdateMesh(float elapsed)
{
    ++m_updates;
    m_lastElapsed = elapsed;
    if (!m_bGridTried) BuildGrid();
    if (!m_bGrid || !std::isfinite(elapsed) || elapsed <= 0.0f) return;
    // The remainder carries over: 0.04 s runs two steps and leaves about 0.0067 for the next call.
    // The cap bounds a call to about twelve steps.
    m_pending = std::min(m_pending + elapsed, kLongestUpdate);
    while (m_pending >= kStep) {
        // The wheels hold their cells down after each step: they stand in the trough.
        Step(kStep);
        Press();
        m_pending -= kStep;
    }
}

} // namespace ZUN
