// Bullet's collision configuration with the terrain collision algorithm for every pair that
// involves the terrain shape, both for the world's contacts and for contact queries (so the
// terrain never reaches Bullet's signed-distance code, which shares its type number).
#pragma once
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

class btAdjCollisionConfiguration : public btDefaultCollisionConfiguration {
public:
    explicit btAdjCollisionConfiguration(const btDefaultCollisionConstructionInfo& info);
    ~btAdjCollisionConfiguration() override;

    // False when the terrain algorithm's create function could not be had: a world must not
    // be built on such a configuration.
    bool IsComplete() const { return m_adjCreateFunc != nullptr; }

    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;
    btCollisionAlgorithmCreateFunc* getClosestPointsAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

private:
    btCollisionAlgorithmCreateFunc* m_adjCreateFunc = nullptr;
};
