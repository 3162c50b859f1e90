// The wheels' water contacts for the world's water surfaces.
#include "game3d/graphic_component/modules/WaterInteractionModule.h"

#include <algorithm>

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/GameWorld.h"

namespace GraphicModule {

void WaterInteractionModule::AddVehicle(CXR_BaseVehicle* vehicle)
{
    if (!vehicle) return;
    CXR_GraphicsManager::SVehicleFrame frame;
    m_reader(*vehicle, &frame);
    // Read once, at registration: this count fixes the size of the car's block of points for as
    // long as the module holds it.
    const int wheels = frame.m_bHasPhysics ? frame.m_iWheelCount : kDefaultWheels;
    // The two lists share an index and the points are laid out in the same order, so they must
    // grow together.
    m_vehicles.push_back(vehicle);
    m_wheelCounts.push_back(wheels);
    m_points.resize(m_points.size() + size_t(wheels), ZUN::GVector4{});
}

void WaterInteractionModule::Update(float, float)
{
    if (!m_pWorld) return;
    size_t first = 0;
    CXR_GraphicsManager::SVehicleFrame frame;
    for (size_t v = 0; v < m_vehicles.size(); ++v) {
        m_reader(*m_vehicles[v], &frame);
        // A vehicle's points stay its own, whatever its wheel count does after registration.
        const int wheels = frame.m_bHasPhysics ? std::min(frame.m_iWheelCount, m_wheelCounts[v]) : 0;
        for (int w = 0; w < wheels; ++w) {
            const ZUN::GVector3& p = frame.m_aWheels[w].m_vContactBump;
            // The fourth component carries the car's speed, the same for each of its wheels.
            m_points[first + size_t(w)] = ZUN::GVector4{p.x, p.y, p.z, frame.m_fSpeed};
        }
        // Steps by the points kept, not by those written. If the first of two four-wheeled cars
        // loses its physics, its points 0 to 3 keep their last values and the second car still
        // starts at 4.
        first += size_t(m_wheelCounts[v]);
    }
    m_pWorld->SetWaterInteractionPoints(m_points.data(), m_points.size());
}

} // namespace GraphicModule
