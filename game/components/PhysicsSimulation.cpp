// The race's fixed physics step.
#include "game/components/PhysicsSimulation.h"

#include "game/race/trackobjects/CollidableObjectManager.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"

// A world passed in is owned from here on and deleted by the destructor, just like one from the
// factory.
PhysicsSimulation::PhysicsSimulation(size_t capacity, Physics::World* world) : m_pWorld(world)
{
    if (!m_pWorld)
        if (Physics::WorldFactory* factory = Physics::WorldFactory::GetInstance()) m_pWorld = factory->CreateWorld();
    m_vehicles.Reserve(capacity);
    m_stepping.Reserve(capacity);
}

PhysicsSimulation::~PhysicsSimulation()
{
    // The cloth listens to the track objects and the world.
    m_pCloth.reset();
    MemDeleteObject(m_pCollidableObjects);
    // The manager's pools held the objects too; the scene's list goes after them.
    for (CDeformableCollidableObj3d* object : m_sceneObjects) ZUN::ObjectRef::Release(object);
    m_sceneObjects.clear();
    // The world goes after the cloth, the manager and the scene's references.
    MemDeleteObject(m_pWorld);
    m_vehicles.Destroy();
    m_stepping.Destroy();
}

void PhysicsSimulation::Init(void* race, float stepLength, int collidableFlag)
{
    // Kept for CreateCollidableObjects, which hands it to the manager, so Init has to come first.
    m_pRace = race;
    SetTimeStep(stepLength);
    // The race makes the track objects (CreateCollidableObjects) and hands over its cloth.
    (void)collidableFlag;
}

// The result tells whether the vehicle was there before: false for one just added, and also for
// null, which is not added.
bool PhysicsSimulation::AddVehicle(SimulatedVehicle* vehicle)
{
    if (!vehicle) return false;
    for (SimulatedVehicle* v : m_vehicles)
        if (v == vehicle) return true;
    if (Physics::Vehicle* physics = vehicle->GetSimulatedPhysics(); physics && m_pWorld) physics->SetWorld(m_pWorld);
    m_vehicles.PushBack(vehicle);
    // Room for every vehicle is made here, so that filling the list in Step needs no growth.
    m_stepping.Reserve(m_vehicles.Count());
    return false;
}

// The world holds the step length when there is one; the member serves only without a world and
// starts at 0.04 s.
float PhysicsSimulation::GetTimeStep() const { return m_pWorld ? m_pWorld->GetFixedStep() : m_fStepWithoutWorld; }

void PhysicsSimulation::SetTimeStep(float seconds)
{
    if (m_pWorld)
        m_pWorld->SetFixedStep(seconds);
    else
        m_fStepWithoutWorld = seconds;
}

void PhysicsSimulation::Step()
{
    const float dt = GetTimeStep();
    // Track objects slide their bodies with the followed car before anything moves.
    if (m_pCollidableObjects) m_pCollidableObjects->Step();
    // The list is rebuilt each step, because vehicles can become active or inactive between steps.
    m_stepping.Clear();
    for (SimulatedVehicle* v : m_vehicles) {
        if (!v->IsSimulationActive()) continue;
        v->PhysicsPreStep(dt);
        // A vehicle without physics is left out of the stepper but still gets its pre-step and
        // post-step.
        if (Physics::Vehicle* physics = v->GetSimulatedPhysics()) m_stepping.PushBack(physics);
    }
    Physics::VehicleStepper::Step(m_pWorld, m_stepping.Data(), m_stepping.Count(), dt);
    // Activity is asked again here, so a vehicle that went inactive during the step gets no
    // post-step.
    for (SimulatedVehicle* v : m_vehicles)
        if (v->IsSimulationActive()) v->PhysicsPostStep(dt);
    // The wind moves on before the animators, as the cloth reads it in the same step.
    if (m_pWorld) m_pWorld->UpdateWind(dt);
    UpdateAnimators(dt);
}

void PhysicsSimulation::ResetAnimators(bool restart)
{
    if (m_pCollidableObjects) m_pCollidableObjects->ClearReplayState(restart);
}

CollidableObjectManager* PhysicsSimulation::CreateCollidableObjects(const CXR_SampledSpline* spline, void* splineData,
                                                                    bool online)
{
    // Later calls return the first manager and ignore their arguments.
    if (!m_pCollidableObjects && m_pWorld)
        m_pCollidableObjects = MemNew<CollidableObjectManager>(m_pWorld, m_pRace, spline, splineData, online);
    return m_pCollidableObjects;
}

bool PhysicsSimulation::SetUpCollidableObjects(Physics::Vehicle* followed, const CollidableObjectScene& scene,
                                               bool staticOnly)
{
    if (!m_pCollidableObjects || m_bSceneGiven) return false;
    // Set before any work, so a second scene is refused from here on; nothing in this class clears
    // it.
    m_bSceneGiven = true;
    m_sceneObjects.reserve(scene.objectCount);
    for (size_t i = 0; i < scene.objectCount; ++i) {
        CDeformableCollidableObj3d* object = scene.objects[i];
        // Null entries are dropped, so the count is taken from the kept list: five objects with
        // two nulls are passed on as three.
        if (!object) continue;
        ZUN::ObjectRef::AddRef(object);
        m_sceneObjects.push_back(object);
    }
    CollidableObjectScene kept = scene;
    // The manager is given a pointer into this vector, so the vector must not grow or shrink while
    // the manager reads it. The pointer is taken only after the last object is added.
    kept.objects = m_sceneObjects.data();
    kept.objectCount = m_sceneObjects.size();
    m_pCollidableObjects->BindFollowedVehicle(followed);
    m_pCollidableObjects->ProcessScene(kept, staticOnly);
    return true;
}

bool PhysicsSimulation::CaptureCollidableDynamics(NET::BitStream& stream)
{
    // No manager counts as failure here, unlike in RestoreCollidableObjects.
    return m_pCollidableObjects && m_pCollidableObjects->CaptureDynamics(stream);
}

bool PhysicsSimulation::RestoreCollidableDynamics(NET::BitStream& stream)
{
    return m_pCollidableObjects && m_pCollidableObjects->RestoreDynamics(stream);
}

void PhysicsSimulation::CaptureCollidableGraphics(NET::BitStream& stream)
{
    if (m_pCollidableObjects) m_pCollidableObjects->CaptureGraphics(stream);
}

void PhysicsSimulation::RestoreCollidableGraphics(NET::BitStream& stream)
{
    if (m_pCollidableObjects) m_pCollidableObjects->RestoreGraphics(stream);
}

void PhysicsSimulation::InterpolateCollidableGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward,
                                                      bool rewindEffect)
{
    if (m_pCollidableObjects) m_pCollidableObjects->InterpolateGraphics(a, b, t, forward, rewindEffect);
}

void PhysicsSimulation::CaptureCollidableObjects(NET::BitStream& stream)
{
    if (m_pCollidableObjects) m_pCollidableObjects->CaptureObjects(stream);
}

bool PhysicsSimulation::RestoreCollidableObjects(NET::BitStream& stream, bool skip)
{
    // Without a manager there is nothing to restore and the call succeeds, leaving the stream
    // unread.
    return !m_pCollidableObjects || m_pCollidableObjects->RestoreObjects(stream, skip);
}

void PhysicsSimulation::ResetWorld()
{
    // The world is reset before the track objects restart, since they build on it.
    if (m_pWorld) m_pWorld->ResetTerrainFollowers();
    // The track objects rebuild their first windows on the reset world.
    if (m_pCollidableObjects) m_pCollidableObjects->Restart();
}

void PhysicsSimulation::WriteClothInstances(NET::BitStream& stream) const
{
    if (m_pCloth)
        m_pCloth->WriteTornBits(stream);
    else
        stream.WriteInt16(0);
}

bool PhysicsSimulation::ReadClothInstances(NET::BitStream& stream)
{
    if (m_pCloth) return m_pCloth->ReadTornBits(stream);
    // Without cloth only a count of 0 fits; a short stream or any other count is refused.
    const int16_t count = stream.ReadInt16();
    return !stream.ReadFailed() && count == 0;
}

void PhysicsSimulation::UpdateAnimators(float time)
{
    if (!m_pCloth) return;
    // Without a followed car nothing touches the cloth; it still hangs and blows.
    ZUN::GVector3 point{1e9f, 1e9f, 1e9f}, forward{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
    Physics::Vehicle* followed = m_pFocus ? m_pFocus->GetSimulatedPhysics() : nullptr;
    // With no focus, no physics or no body, the far point and default axes set above stay in use.
    if (followed && followed->GetBody()) {
        ZUN::GQuaternion rotation;
        followed->GetBody()->GetPose(point, rotation);
        ZUN::GMatrix m;
        m.MakeTransformation(ZUN::GVector3{1.0f, 1.0f, 1.0f}, rotation, point);
        // Rows 2 and 1 of the matrix are the body's forward and up axes. The scale of 1 keeps them
        // at unit length, and an unrotated body gives the same axes as the defaults.
        forward = ZUN::GVector3{m.m[2][0], m.m[2][1], m.m[2][2]};
        up = ZUN::GVector3{m.m[1][0], m.m[1][1], m.m[1][2]};
    }
    // The cloth gets a null wind when there is no world to take it from.
    m_pCloth->Update(time, point, forward, up, m_pWorld ? &m_pWorld->GetWind() : nullptr);
}
