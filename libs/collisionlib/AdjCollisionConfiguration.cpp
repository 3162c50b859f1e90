// The collision configuration that routes terrain pairs to the terrain algorithm.
#include "libs/collisionlib/AdjCollisionConfiguration.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

#include "libs/collisionlib/AdjCollisionAlgorithm.h"
#include "libs/collisionlib/TerrainMeshShape.h"

// Builds one create function for the terrain algorithm and returns that same object from both of
// Bullet's lookups when either proxy type is the terrain's. Pairs without terrain go to the
// default configuration. The object belongs to this configuration, so it must outlive any
// dispatcher that still holds the pointer.
btAdjCollisionConfiguration::btAdjCollisionConfiguration(const btDefaultCollisionConstructionInfo& info)
    : btDefaultCollisionConfiguration(info)
{
    // A failed allocation leaves the pointer null, which IsComplete reports.
    if (void* block = btAlignedAlloc(sizeof(btAdjCollisionAlgorithm::CreateFunc), 16))
        m_adjCreateFunc = new (block) btAdjCollisionAlgorithm::CreateFunc;
}

btAdjCollisionConfiguration::~btAdjCollisionConfiguration()
{
    if (!m_adjCreateFunc) return;
    // Placement new built the object in Bullet's aligned memory, so its destructor runs by hand
    // before the block is freed; delete would not match.
    m_adjCreateFunc->~btCollisionAlgorithmCreateFunc();
    btAlignedFree(m_adjCreateFunc);
}

btCollisionAlgorithmCreateFunc* btAdjCollisionConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                            int proxyType1)
{
    if (proxyType0 == kTerrainShapeType || proxyType1 == kTerrainShapeType) return m_adjCreateFunc;
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1);
}

btCollisionAlgorithmCreateFunc* btAdjCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(int proxyType0,
                                                                                                int proxyType1)
{
    if (proxyType0 == kTerrainShapeType || proxyType1 == kTerrainShapeType) return m_adjCreateFunc;
    return btDefaultCollisionConfiguration::getClosestPointsAlgorithmCreateFunc(proxyType0, proxyType1);
}
