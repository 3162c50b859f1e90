// The physics world on Bullet: construction, stepping, bodies, the terrain body, contact
// reports and the process-wide contact callbacks.
#include "libs/collisionlib/BulletWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "libs/collisionlib/AdjCollisionAlgorithm.h"
#include "libs/collisionlib/AdjCollisionConfiguration.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/BulletCollisionShape.h"
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/Constraint.h"
#include "libs/collisionlib/ConstraintProperties.h"
#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/HingeConstraint.h"
#include "libs/collisionlib/ObjectProperties.h"
#include "libs/collisionlib/PhysicsLog.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/collisionlib/RaceDynamicsWorld.h"
#include "libs/collisionlib/Ragdoll.h"
#include "libs/collisionlib/SpringConstraint.h"
#include "libs/collisionlib/TerrainMeshShape.h"
#include "libs/collisionlib/TerrainFollower.h"

namespace Physics {

namespace {

// The terrain body's own values; terrain contacts whose material is known use the
// material's instead.
constexpr float kTerrainFriction = 1.5f;
constexpr float kTerrainRestitution = 0.001f;
// Driven bodies move fast: continuous collision (a sweep of the body's centre) once a step
// moves the body by more than half its smallest half-extent. Below that the body overlaps
// anything it would pass through in some step, and the discrete contacts stop it; the sweeps
// then only cost time. Never below 1/120 m.
constexpr float kMinDrivenCcdThreshold = 0.0083333f;

float DrivenCcdThreshold(const btRigidBody& body)
{
    const btCollisionShape* shape = body.getCollisionShape();
    if (!shape) return kMinDrivenCcdThreshold;
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    const float halfExtent = 0.5f * float(std::min(size.x(), std::min(size.y(), size.z())));
    return std::isfinite(halfExtent) ? std::max(kMinDrivenCcdThreshold, 0.5f * halfExtent) : kMinDrivenCcdThreshold;
}
// Bullet's limit on combined friction.
constexpr float kMaxCombinedFriction = 10.0f;

BulletWorld* g_currentWorld = nullptr;

const btTerrainMeshShape* TerrainShapeOf(const btCollisionObject* body)
{
    const btCollisionShape* shape = body ? body->getCollisionShape() : nullptr;
    return shape && shape->getShapeType() == kTerrainShapeType ? static_cast<const btTerrainMeshShape*>(shape) : nullptr;
}

// The catalogue material of a terrain surface index (a triangle of an adjacency map, a
// material number of a height map); null when the terrain kind is not known.
const CollisionLib::MaterialEntry* TerrainMaterial(const CollisionLib::Terrain& terrain, int index, bool& o_known)
{
    o_known = true;
    if (const CXR_AdjMap* map = CXR_AdjMap::FromTerrain(&terrain)) {
        if (!map->IsAvailable() || !map->IsValidTriangle(index)) return nullptr;
        return map->GetSurfaceMaterial(map->GetTriangle(index));
    }
    if (CollisionLib::GridTerrain::FromTerrain(&terrain)) {
        const CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
        if (!catalog || index < 0 || size_t(index) >= catalog->GetMaterials().Count()) return nullptr;
        return &catalog->GetMaterials()[size_t(index)];
    }
    o_known = false;
    return nullptr;
}

// A loose track object (a cone, a pole a car knocks over) bounces off what hits it as lively as
// the livelier of the two materials: the product of two modest restitutions leaves a cone stuck
// upright to a car's front, pushed along the road instead of thrown.
bool IsLooseObject(const btCollisionObject* body)
{
    const BulletObject* object = BulletObject::FromBody(body);
    return object && (object->GetCollisionBehaviourType() & kBehaviourResting);
}

// A loose object once knocked loose is pushed aside, to the side of the hitter's centre it
// stands on: the contact's normal leans that way, so that the object slips off the hitter's
// front and comes to rest behind it instead of riding ahead of it, hit again and again (hit
// dead centre it takes one side).
void ThrowAside(btManifoldPoint& point, const btCollisionObject* loose, const btCollisionObject* hitter)
{
    constexpr btScalar kLean = 3.0f; // about 35 degrees off the hit's line
    // Still standing (kinematic until a strong hit), it takes the hit as it comes: the hit's
    // strength is what knocks it loose. Bullet gives a lasting contact a fresh normal each step
    // (through this callback), so the lean never adds up.
    if (loose->isStaticOrKinematicObject()) return;
    const btVector3 n = point.m_normalWorldOnB;
    btVector3 across = n.cross(btVector3(0.0f, 1.0f, 0.0f));
    if (across.length2() < 1e-6f) return; // a hit from above or below has no side
    across.normalize();
    const btVector3 offset = loose->getWorldTransform().getOrigin() - hitter->getWorldTransform().getOrigin();
    // The normal's sense that pushes the loose body away from the hitter.
    const btScalar away = n.dot(offset) >= 0.0f ? 1.0f : -1.0f;
    const btScalar side = offset.dot(across) >= 0.0f ? 1.0f : -1.0f;
    const btVector3 push = (n * away + across * (kLean * side)).normalized();
    if (!std::isfinite(push.x()) || !std::isfinite(push.y()) || !std::isfinite(push.z())) return;
    point.m_normalWorldOnB = push * away;
}

bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                  const btCollisionObjectWrapper* wrap1, int, int index1)
{
    const btCollisionObject* body0 = wrap0->getCollisionObject();
    const btCollisionObject* body1 = wrap1->getCollisionObject();
    const btScalar f0 = body0->getFriction(), f1 = body1->getFriction();
    const btScalar r0 = body0->getRestitution(), r1 = body1->getRestitution();
    const btTerrainMeshShape* terrainShape;
    int terrainIndex;
    btScalar otherFriction, otherRestitution;
    if ((terrainShape = TerrainShapeOf(body0))) {
        terrainIndex = index0;
        otherFriction = f1;
        otherRestitution = r1;
    } else if ((terrainShape = TerrainShapeOf(body1))) {
        terrainIndex = index1;
        otherFriction = f0;
        otherRestitution = r0;
    } else {
        point.m_combinedFriction = btClamped(f0 * f1, -kMaxCombinedFriction, kMaxCombinedFriction);
        const bool loose0 = IsLooseObject(body0), loose1 = IsLooseObject(body1);
        point.m_combinedRestitution = loose0 || loose1 ? std::max(r0, r1) : r0 * r1;
        if (loose0 != loose1) ThrowAside(point, loose0 ? body0 : body1, loose0 ? body1 : body0);
        return true;
    }
    const CollisionLib::Terrain* terrain = terrainShape->GetTerrain();
    if (!terrain) return false;
    bool known = false;
    const CollisionLib::MaterialEntry* material = TerrainMaterial(*terrain, terrainIndex, known);
    if (!known) return false;
    point.m_userPersistentData = const_cast<CollisionLib::MaterialEntry*>(material);
    BulletWorld* world = BulletWorld::GetCurrent();
    const MaterialPhysicsProperties* entry = world ? world->GetMaterialPhysics(material) : nullptr;
    if (entry) {
        point.m_combinedFriction = btClamped(entry->friction * otherFriction, -kMaxCombinedFriction, kMaxCombinedFriction);
        point.m_combinedRestitution = entry->restitution * otherRestitution;
    }
    return true;
}

void TickCallback(btDynamicsWorld*, btScalar)
{
    if (g_currentWorld) g_currentWorld->ReportCollisions();
}

// Bullet clears a contact's stored material when this reports success.
bool ContactDestroyed(void*) { return true; }

// The material of the other party of a contact, seen from one of its bodies.
CollisionLib::MaterialEntry MaterialSeenFrom(const btCollisionObject* body, const btManifoldPoint& point)
{
    const CollisionLib::MaterialEntry* material;
    BulletObject* object = BulletObject::FromBody(body);
    if (TerrainShapeOf(body) || !object)
        material = static_cast<const CollisionLib::MaterialEntry*>(point.m_userPersistentData);
    else
        material = object->GetMaterial();
    return material ? *material : CollisionLib::MaterialEntry{};
}

} // namespace

BulletWorld* BulletWorld::GetCurrent() { return g_currentWorld; }

namespace {

std::atomic<uint64_t> g_filtersEpoch{0};

} // namespace

void BulletWorld::NoteFiltersChanged() { g_filtersEpoch.fetch_add(1, std::memory_order_relaxed); }

bool BulletWorld::AnyBodyTakesRays(int mask)
{
    const int count = m_poDynamicsWorld->getNumCollisionObjects();
    const uint64_t epoch = g_filtersEpoch.load(std::memory_order_relaxed);
    if (!m_bRayGroupsValid || count != m_iRayGroupsBodyCount || epoch != m_uRayGroupsEpoch) {
        int groups = 0;
        const btCollisionObjectArray& objects = m_poDynamicsWorld->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
            if (proxy && (proxy->m_collisionFilterMask & kDefaultGroup)) groups |= proxy->m_collisionFilterGroup;
        }
        m_iRayGroups = groups;
        m_iRayGroupsBodyCount = count;
        m_uRayGroupsEpoch = epoch;
        m_bRayGroupsValid = true;
    }
    return (m_iRayGroups & mask) != 0;
}

BulletWorld::BulletWorld(WorldData* data, int collisionAlgorithmPoolSize, int persistentManifoldPoolSize) : World(data)
{
    m_bStepEnabled = true;
    m_bDynamicsEnabled = true;
    gContactAddedCallback = ContactAdded;
    gContactDestroyedCallback = ContactDestroyed;

    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = persistentManifoldPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = collisionAlgorithmPoolSize;
    // The terrain algorithm must fit the collision-algorithm pool's elements.
    info.m_customCollisionAlgorithmMaxElementSize = int(sizeof(btAdjCollisionAlgorithm));
    m_poCollisionConfiguration = MakeBullet<btAdjCollisionConfiguration>(info);
    if (m_poCollisionConfiguration && m_poCollisionConfiguration->IsComplete())
        m_poDispatcher = MakeBullet<btCollisionDispatcher>(m_poCollisionConfiguration.get());
    m_poBroadphase = MakeBullet<btDbvtBroadphase>(nullptr);
    m_poSolver = MakeBullet<btSequentialImpulseConstraintSolver>();
    if (!m_poDispatcher || !m_poBroadphase || !m_poSolver) {
        g_physicsLog.Log(1, "BulletWorld: the Bullet world could not be built");
        return;
    }
    m_poDynamicsWorld = MakeBullet<btRaceDynamicsWorld>(m_poDispatcher.get(), m_poBroadphase.get(), m_poSolver.get(),
                                                        m_poCollisionConfiguration.get());
    if (!m_poDynamicsWorld) return;
    m_poDynamicsWorld->setInternalTickCallback(TickCallback, nullptr);
    m_poDynamicsWorld->setGravity(btVector3(0, -m_fGravity, 0));
}

BulletWorld::~BulletWorld()
{
    // Ragdolls hold bodies and joints in the dynamics world; the members go afterwards.
    for (Ragdoll* ragdoll : m_oRagdolls) MemDeleteObject(ragdoll);
    m_oRagdolls.Destroy();
    RemoveTerrain(nullptr);
    if (g_currentWorld == this) g_currentWorld = nullptr;
}

void WorldBodyDeleter::operator()(btRigidBody* body) const
{
    if (world && body) world->removeRigidBody(body);
    BulletWorld::NoteFiltersChanged();
    BulletDelete(body);
}

void BulletWorld::SetDebugDrawer(btIDebugDraw* drawer)
{
    if (m_poDynamicsWorld) m_poDynamicsWorld->setDebugDrawer(drawer);
}

World* BulletWorld::Builder::Build(WorldData* data)
{
    BulletWorld* world = MemNew<BulletWorld>(data, m_iCollisionAlgorithmPoolSize, m_iPersistentManifoldPoolSize);
    if (!world) return nullptr;
    if (!world->IsReady()) {
        MemDeleteObject(world);
        return nullptr;
    }
    if (m_poDebugDrawer) world->SetDebugDrawer(m_poDebugDrawer);
    return world;
}

void BulletWorld::ResetTerrainFollowers()
{
    btCollisionObjectArray& objects = m_poDynamicsWorld->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        BodyRecord* record = BulletObject::RecordOf(objects[i]);
        if (record && record->follower) record->follower->Reset();
    }
}

void BulletWorld::StepFor(float seconds)
{
    g_currentWorld = this;
    if (!m_bStepEnabled || !(seconds > 0.0f)) return;
    for (BulletObject* object : m_oDrivenObjects) object->PushReferenceFrame();
    // Bodies released by hits and the like are seen again from this step on.
    m_bRayGroupsValid = false;
    // Exactly one internal step per call, so the report routine runs once per call.
    m_poDynamicsWorld->stepSimulation(seconds, 1, seconds);
    if (m_bDynamicsEnabled)
        for (BulletObject* object : m_oDrivenObjects) object->PullReferenceFrame();
}

void BulletWorld::AddObject(Object* object, bool registerForReports, int)
{
    BulletObject* bullet = BulletObject::From(object);
    btRigidBody* body = bullet ? bullet->GetBody() : nullptr;
    if (!body) return;
    if (object->GetReferenceFrame()) {
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setCcdMotionThreshold(DrivenCcdThreshold(*body));
        // The owner applies gravity itself.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_oDrivenObjects.PushBack(bullet);
    } else if (!body->isStaticObject()) {
        body->forceActivationState(WANTS_DEACTIVATION);
    }
    if (body->getCollisionShape() && body->getCollisionShape()->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
        body->setContactProcessingThreshold(0);
    int behaviour = object->GetCollisionBehaviourType();
    if (behaviour & (kBehaviourResting | kBehaviourFragile)) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    m_poDynamicsWorld->addRigidBody(body);
    NoteFiltersChanged();
    if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
        // The ray bits only select bodies for camera and wheel rays; bodies never collide
        // through them.
        proxy->m_collisionFilterMask &= ~(kCameraRayGroup | kWheelRayGroup);
        proxy->m_collisionFilterGroup |= object->GetCollisionGroupType() & (kCameraRayGroup | kWheelRayGroup);
    }
    if (registerForReports) {
        bool found = false;
        const size_t at = FindRegistration(body, found);
        if (found) m_oBodyToObject[at].second = object;
        else m_oBodyToObject.InsertAt(at, {body, object});
    }
}

size_t BulletWorld::FindRegistration(const btCollisionObject* body, bool& o_bFound) const
{
    auto less = [](const Registration& e, const btCollisionObject* b) {
        return std::less<const btCollisionObject*>()(e.first, b);
    };
    const Registration* at = std::lower_bound(m_oBodyToObject.begin(), m_oBodyToObject.end(), body, less);
    o_bFound = at != m_oBodyToObject.end() && at->first == body;
    return size_t(at - m_oBodyToObject.begin());
}

void BulletWorld::RemoveObject(Object* object)
{
    BulletObject* bullet = BulletObject::From(object);
    if (!bullet) return;
    size_t at = m_oDrivenObjects.IndexOf(bullet);
    if (at < m_oDrivenObjects.Count()) m_oDrivenObjects.RemoveAt(at);
    btRigidBody* body = bullet->GetBody();
    if (!body) return;
    m_poDynamicsWorld->removeRigidBody(body);
    NoteFiltersChanged();
    // The body may be freed next: a stale entry would route reports of a later body that
    // happens to get the same address to a deleted object.
    bool found = false;
    const size_t entry = FindRegistration(body, found);
    if (found) m_oBodyToObject.RemoveAt(entry);
}

Object* BulletWorld::FindRegisteredObject(const btCollisionObject* body) const
{
    bool found = false;
    const size_t at = FindRegistration(body, found);
    return found ? m_oBodyToObject[at].second : nullptr;
}

void BulletWorld::AddConstraint(Constraint* constraint)
{
    if (constraint && constraint->bulletConstraint) m_poDynamicsWorld->addConstraint(constraint->bulletConstraint, true);
}

void BulletWorld::RemoveConstraint(Constraint* constraint)
{
    if (constraint && constraint->bulletConstraint) m_poDynamicsWorld->removeConstraint(constraint->bulletConstraint);
}

void BulletWorld::SetTerrain(CollisionLib::Terrain* terrain)
{
    RemoveTerrain(m_poTerrain);
    m_sTerrainError.clear();
    if (!terrain) return;
    auto refuse = [this](const char* why) {
        m_sTerrainError = why;
        g_physicsLog.Log(1, "BulletWorld: terrain refused: %s", why);
    };
    BulletPtr<btTerrainMeshShape> shape = MakeBullet<btTerrainMeshShape>(terrain);
    if (!shape) return refuse("no memory for the terrain shape");
    // A terrain whose triangles could not be indexed would answer ray queries wrongly.
    if (!shape->GetIndexError().empty()) return refuse(shape->GetIndexError().c_str());
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get(), btVector3(0, 0, 0));
    info.m_friction = kTerrainFriction;
    info.m_restitution = kTerrainRestitution;
    std::unique_ptr<btRigidBody, WorldBodyDeleter> body(BulletNew<btRigidBody>(info), WorldBodyDeleter{});
    if (!body) return refuse("no memory for the terrain body");
    // Every contact with the terrain goes through the contact-added callback.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    m_poDynamicsWorld->addRigidBody(body.get());
    NoteFiltersChanged();
    body.get_deleter().world = m_poDynamicsWorld.get();
    m_poTerrainShape = std::move(shape);
    m_poTerrainBody = std::move(body);
    m_poTerrain = terrain;
}

void BulletWorld::RemoveTerrain(CollisionLib::Terrain*)
{
    m_poTerrain = nullptr;
    // The body first: it refers to the shape.
    m_poTerrainBody.reset();
    m_poTerrainShape.reset();
}

Object* BulletWorld::CreateObject(const ObjectProperties& properties, CIReference* referenceFrame)
{
    BulletObject* object = MemNew<BulletObject>(m_poTerrain, referenceFrame);
    if (object && !object->Create(properties)) {
        MemDeleteObject(object);
        return nullptr;
    }
    return object;
}

CollisionShape* BulletWorld::CreateCollisionShape(const CollisionShapeProperties& properties)
{
    return CreateBulletCollisionShape(properties);
}

Constraint* BulletWorld::CreateConstraint(Object* objectA, Object* objectB, const ConstraintProperties& properties)
{
    BulletObject* a = BulletObject::From(objectA);
    BulletObject* b = BulletObject::From(objectB);
    if (!a || !b || !a->GetBody() || !b->GetBody()) return nullptr;
    const ZUN::CObjectId& type = properties.GetType();
    if (type == GetHingeTypeId())
        return HingeConstraint::Create(*a, *b, static_cast<const HingeConstraintProperties&>(properties));
    if (type == GetSpringTypeId())
        return SpringConstraint::Create(*a, *b, static_cast<const SpringConstraintProperties&>(properties));
    return nullptr;
}

void BulletWorld::ReportCollisions()
{
    btDispatcher* dispatcher = m_poDynamicsWorld->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        BulletObject* object0 = BulletObject::FromBody(body0);
        BulletObject* object1 = BulletObject::FromBody(body1);
        Object* registered0 = FindRegisteredObject(body0);
        Object* registered1 = FindRegisteredObject(body1);
        const btRigidBody* rigid0 = btRigidBody::upcast(body0);
        const ZUN::GVector3 velocity0 = rigid0 ? FromBt(rigid0->getLinearVelocity()) : ZUN::GVector3::ZERO;
        const int contacts = manifold->getNumContacts();
        for (int i = 0; i < contacts; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            if (object0) ReleaseOnHit(float(point.getAppliedImpulse()), object0, object0->GetBody(), body1);
            if (object1) ReleaseOnHit(float(point.getAppliedImpulse()), object1, object1->GetBody(), body0);
            if (registered0) {
                CollisionReport report;
                report.localPoint = FromBt(point.m_localPointA);
                report.worldPoint = FromBt(point.getPositionWorldOnA());
                report.velocity = velocity0;
                report.normal = FromBt(-point.m_normalWorldOnB);
                report.impulse = float(point.getAppliedImpulse());
                report.material = MaterialSeenFrom(body1, point);
                report.thisObject = object0;
                report.otherObject = object1;
                registered0->GetCollisionPublisher()->NotifyAll(&VehicleCollisionsObserver::OnCollision, report);
                if (object1 && (object1->GetCollisionBehaviourType() & kBehaviourTrigger)) NotifyObjectActivated(object1);
            }
            if (registered1) {
                CollisionReport report;
                report.localPoint = FromBt(point.m_localPointB);
                report.worldPoint = FromBt(point.getPositionWorldOnB());
                report.velocity = velocity0;
                report.normal = FromBt(point.m_normalWorldOnB);
                report.impulse = float(point.getAppliedImpulse());
                report.material = MaterialSeenFrom(body0, point);
                report.thisObject = object1;
                report.otherObject = object0;
                registered1->GetCollisionPublisher()->NotifyAll(&VehicleCollisionsObserver::OnCollision, report);
                if (object0 && (object0->GetCollisionBehaviourType() & kBehaviourTrigger)) NotifyObjectActivated(object0);
            }
        }
    }
}

void BulletWorld::ReleaseOnHit(float appliedImpulse, BulletObject* object, btRigidBody* body,
                               const btCollisionObject* hitter)
{
    if (!body || !body->isKinematicObject()) return;
    if (!(object->GetCollisionBehaviourType() & kBehaviourFragile)) {
        // A resting object needs a strong hit: more than twice its mass in impulse.
        btScalar inverseMass = body->getInvMass();
        if (!(inverseMass > 0) || !(appliedImpulse > 2 / inverseMass)) return;
    }
    object->MakeDynamic();
    object->SetGravity({0.0f, -m_fGravity, 0.0f});
    ThrowOffPath(*body, hitter);
    NotifyObjectActivated(object);
}

void BulletWorld::ThrowOffPath(btRigidBody& body, const btCollisionObject* hitter)
{
    // A loose object knocked loose by a moving body flies off to the side of that body's
    // path, on the side of its centre it stood (a fixed one when hit dead centre), half
    // along the path and half across at the hitter's speed: it comes to rest beside the
    // road instead of ahead of the car, to be hit again.
    const btRigidBody* moving = btRigidBody::upcast(hitter);
    if (!moving || moving->isStaticOrKinematicObject() || (body.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT))
        return;
    const btVector3 v = moving->getLinearVelocity();
    const btVector3 level(v.x(), 0.0f, v.z());
    const btScalar speed = level.length();
    if (!(speed > 1.0f) || !std::isfinite(speed)) return;
    const btVector3 along = level / speed;
    btVector3 across(along.z(), 0.0f, -along.x());
    const btVector3 offset = body.getWorldTransform().getOrigin() - hitter->getWorldTransform().getOrigin();
    if (offset.dot(across) < 0.0f) across = -across;
    const btVector3 thrown = (along * 0.7f + across * 0.7f) * speed + btVector3(0.0f, 0.2f * speed, 0.0f);
    body.setLinearVelocity(thrown);
    body.activate(true);
}

bool BulletWorld::RayTest(const ZUN::GVector3& from, const ZUN::GVector3& to, ZUN::GVector3& o_point,
                          ZUN::GVector3& o_normal, int mask)
{
    if (mask & m_iQueryExclusionMask) return false;
    const int rayMask = mask ? mask : kStaticGroup;
    if (!AnyBodyTakesRays(rayMask)) return false;
    btVector3 a = ToBt(from), b = ToBt(to);
    btCollisionWorld::ClosestRayResultCallback result(a, b);
    result.m_collisionFilterGroup = kDefaultGroup;
    result.m_collisionFilterMask = rayMask;
    m_poDynamicsWorld->rayTest(a, b, result);
    if (!result.hasHit()) return false;
    btVector3 normal = result.m_hitNormalWorld;
    if (normal.length2() > 0) normal.normalize();
    o_point = FromBt(result.m_hitPointWorld);
    o_normal = FromBt(normal);
    return true;
}

namespace {

// Whether any contact of the placed body has its partner's origin closer than the radius.
struct ContactResult : public btCollisionWorld::ContactResultCallback {
    explicit ContactResult(float radius) : distanceLimitSquared(radius * radius) {}

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override
    {
        btVector3 d = wrap0->getCollisionObject()->getWorldTransform().getOrigin() -
                      wrap1->getCollisionObject()->getWorldTransform().getOrigin();
        if (d.length2() < distanceLimitSquared) hit = true;
        return 0;
    }

    bool hit = false;
    btScalar distanceLimitSquared;
};

} // namespace

bool BulletWorld::IsPlaceOccupied(Object* object, const ZUN::GVector3& position, float radius,
                                  const ZUN::GVector3& forward, const ZUN::GVector3& side, const ZUN::GVector3& up)
{
    BulletObject* bullet = BulletObject::From(object);
    btRigidBody* body = bullet ? bullet->GetBody() : nullptr;
    if (!body) return false;
    ZUN::GVector3 savedPosition;
    ZUN::GQuaternion savedRotation;
    bullet->GetPose(savedPosition, savedRotation);

    ZUN::GMatrix axes = ZUN::GMatrix::IDENTITY;
    const ZUN::GVector3* rows[3] = {&side, &up, &forward};
    for (int r = 0; r < 3; ++r) {
        axes.m[r][0] = rows[r]->x;
        axes.m[r][1] = rows[r]->y;
        axes.m[r][2] = rows[r]->z;
    }
    ZUN::GQuaternion rotation;
    D3DXQuaternionRotationMatrix(&rotation, &axes);
    bullet->Teleport(position, rotation);
    ContactResult contacts(radius);
    m_poDynamicsWorld->contactTest(body, contacts);
    bullet->Teleport(savedPosition, savedRotation);
    if (contacts.hit) return true;

    const btCollisionShape* shape = body->getCollisionShape();
    if (!shape) return false;
    // The footprint a tenth of the way up the body: its four edges must cross nothing static.
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    const float y = float(mn.y() + (mx.y() - mn.y()) * 0.1f);
    const ZUN::GVector3 local[4] = {{float(mn.x()), y, float(mn.z())},
                                    {float(mn.x()), y, float(mx.z())},
                                    {float(mx.x()), y, float(mx.z())},
                                    {float(mx.x()), y, float(mn.z())}};
    ZUN::GVector3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = position + side * local[i].x + up * local[i].y + forward * local[i].z;
    for (int j = 0; j < 4; ++j) {
        ZUN::GVector3 point, normal;
        if (RayTest(corners[j], corners[(j + 1) % 4], point, normal, 0)) return true;
    }
    return false;
}

int BulletWorld::CreateRagdoll(void* owner)
{
    Ragdoll* ragdoll = MemNew<Ragdoll>(m_poDynamicsWorld.get(), m_poTerrain, owner);
    if (!ragdoll) return -1;
    ragdoll->LoadData();
    ragdoll->CollectConstraints();
    if (!m_oRagdolls.PushBack(ragdoll)) {
        MemDeleteObject(ragdoll);
        return -1;
    }
    return int(m_oRagdolls.Count()) - 1;
}

Ragdoll* BulletWorld::GetRagdoll(int index) const
{
    return index >= 0 && size_t(index) < m_oRagdolls.Count() ? m_oRagdolls[size_t(index)] : nullptr;
}

// Every ragdoll operation checks its indices: an index the find operations did not return
// does nothing (or answers -1).
void BulletWorld::AddRagdollBinding(int ragdoll, const char* name, const ZUN::GMatrix& matrix,
                                    const ZUN::GVector3& offset)
{
    if (Ragdoll* r = GetRagdoll(ragdoll)) r->AddBinding(name, matrix, offset);
}

int BulletWorld::FindRagdollBinding(int ragdoll, const char* name) const
{
    const Ragdoll* r = GetRagdoll(ragdoll);
    return r ? r->FindBinding(name) : -1;
}

int BulletWorld::FindRagdollBody(int ragdoll, const char* boneName) const
{
    const Ragdoll* r = GetRagdoll(ragdoll);
    return r ? r->FindBody(boneName) : -1;
}

void BulletWorld::GetRagdollBodyMatrix(int ragdoll, int body, ZUN::GMatrix& o_matrix) const
{
    const Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBody(body)) r->GetBodyMatrix(body, o_matrix);
}

void BulletWorld::SetRagdollBodyMatrix(int ragdoll, int body, const ZUN::GMatrix& matrix)
{
    Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBody(body)) r->SetBodyMatrix(body, matrix);
}

void BulletWorld::AddRagdollBody(int ragdoll, int body)
{
    Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBody(body)) r->AddBody(body);
}

void BulletWorld::RemoveRagdollBody(int ragdoll, int body)
{
    Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBody(body)) r->RemoveBody(body);
}

void BulletWorld::AddRagdollConstraints(int ragdoll)
{
    if (Ragdoll* r = GetRagdoll(ragdoll)) r->AddConstraints();
}

void BulletWorld::RemoveRagdollConstraints(int ragdoll)
{
    if (Ragdoll* r = GetRagdoll(ragdoll)) r->RemoveConstraints();
}

void BulletWorld::SetRagdollBindingMatrix(int ragdoll, int binding, const ZUN::GMatrix& matrix)
{
    Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBinding(binding)) r->SetBindingMatrix(binding, matrix);
}

void BulletWorld::ApplyRagdollForce(int ragdoll, int body, const ZUN::GVector3& force)
{
    Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBody(body)) r->ApplyForce(body, force);
}

void BulletWorld::SetRagdollBodyVelocity(int ragdoll, int body, const ZUN::GVector3& velocity)
{
    Ragdoll* r = GetRagdoll(ragdoll);
    if (r && r->IsValidBody(body)) r->SetBodyVelocity(body, velocity);
}

void BulletWorld::LoadRagdollData(int ragdoll, int)
{
    if (Ragdoll* r = GetRagdoll(ragdoll)) r->LoadData();
}

void BulletWorld::CollectRagdollConstraints(int ragdoll)
{
    if (Ragdoll* r = GetRagdoll(ragdoll)) r->CollectConstraints();
}

} // namespace Physics
