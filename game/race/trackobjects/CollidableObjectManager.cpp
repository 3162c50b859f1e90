/*
 * Turns the objects of a track scene into collision entries and shares them out among a list of
 * processors. Templates read from the configuration file fill a map keyed by id hash; ProcessScene
 * adds an entry for an object that has none, builds its shape and hands the object to the first
 * processor that accepts it. Step then moves the spline follower along with the vehicle and
 * updates the processors, and SyncGraphics copies moved bodies back to the drawn objects. The
 * capture and restore calls run through the processors in list order, so that order is also the
 * layout of the streams.
 */
#include "game/race/trackobjects/CollidableObjectManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/race/trackobjects/CollidableObjectManagerThreadSync.h"
#include "game/race/trackobjects/CollidableObjectPropertyArray.h"
#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "game/race/trackobjects/DeformableManager.h"
#include "game/race/trackobjects/TrackObjectMath.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/engine/Hash.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Mesh.h"
#include "platform/render/VertexDeclaration.h"

ZUN_METADATA_DEFINE(CollidableObjectManager, "CollidableObjectManager")
{
    // The constructor needs a world and a spline, so metadata cannot create a manager by itself.
    c.NoInstancer();
    c.Member("m_deformableManager", &CollidableObjectManager::m_deformableManager);
    // The map is rebuilt from the configuration file and the scene, so it is left out when the
    // manager is saved.
    c.Member("m_collidableObjectPropertyMap", &CollidableObjectManager::m_collidableObjectPropertyMap).NotSaved();
    c.Action("Reset", &CollidableObjectManager::Restart);
}

namespace {

// The processor's own shape values, because collisionShapeType is written with them here and
// compared against them in BuildCollisionShape.
constexpr int kManagerSphereType = CollidableObjectsProcessor::kShapeSphere;
constexpr int kManagerMeshType = CollidableObjectsProcessor::kShapeMesh;
constexpr int kManagerConvexHullType = CollidableObjectsProcessor::kShapeConvexHull;
constexpr int kManagerCapsuleType = CollidableObjectsProcessor::kShapeCapsule;

const ZUN::CObjectId kDefaultName("default");
const ZUN::CObjectId kClothPoleTemplate("defaultClothPole");
const ZUN::CObjectId kWoodenFenceMaterial("Wooden_Fence");

// The object's property of that name (hashed once per name), or null.
const ZUN::GVariant* Property(const ZUN::CObject3d* object, uint64_t hash)
{
    // A missing object reads like a missing property; the callers below take null as "not set".
    return object ? object->GetProperty(hash) : nullptr;
}

bool TextIs(const ZUN::GVariant* v, const char* text)
{
    // The type is checked before the string is taken, so a number or bool property simply does not
    // match.
    return v && v->GetType() == ZUN::GVariant::kString && v->GetStringRef() == text;
}

// Only a real bool counts: a number 1 or the text "true" is taken as not set.
bool TrueBool(const ZUN::GVariant* v) { return v && v->GetType() == ZUN::GVariant::kBool && v->GetBool(); }

// Longest side of the object's own bounding box, by which processors accept or refuse it. An
// object without a box counts as size 0.
float MaxDimension(const CDeformableCollidableObj3d& object)
{
    ZUN::GBox box;
    if (!object.GetBoundingBox(&box)) return 0.0f;
    const ZUN::GVector3 e = box.max - box.min;
    return std::max({e.x, e.y, e.z});
}

// A copy of a template over the record: everything but the object's own id and the shape
// built for the template's entry.
void CopyTemplate(Physics::ObjectProperties& properties, const Physics::ObjectProperties& from)
{
    // Saved before the assignment below overwrites the whole record.
    const ZUN::CObjectId id = properties.id;
    properties = from;
    // An entry owns its shape and the destructor deletes the shape of each entry, so a shared
    // pointer would be deleted twice. Null also lets BuildCollisionShape build one for this
    // object.
    properties.collisionShape = nullptr;
    properties.id = id;
}

// Positions of the last vertex buffer (searching from the last mesh backwards) that has
// float positions, and the indices of that mesh.
void FillMesh(const CDeformableCollidableObj3d& object, Physics::MeshCollisionShapeProperties& mesh)
{
    // Leaves the mesh empty when nothing fits; the caller checks the vertex count before it makes
    // a shape.
    const ZUN::CObject3d* o = object.GetObject();
    const auto* meshes = o ? o->GetMeshArray() : nullptr;
    if (!meshes) return;
    for (size_t m = meshes->size(); m-- > 0;) {
        const ZUN::CMesh* candidate = (*meshes)[m].Get();
        if (!candidate) continue;
        for (uint32_t b = candidate->GetVertexBufferCount(); b-- > 0;) {
            const ZUN::IVertexBuffer* buffer = candidate->GetVertexBuffer(b);
            const ZUN::SVertexElement* position =
                buffer ? buffer->FindElement(ZUN::CVertexDeclaration::kUsagePosition, 0) : nullptr;
            // The 12 bytes are the three floats of a position, which must lie inside one vertex:
            // an offset of 20 fits a stride of 32, an offset of 24 does not. Locked buffers are
            // passed over as well.
            if (!position || position->type != ZUN::CVertexDeclaration::kTypeFloat3 || !buffer->GetData() ||
                buffer->IsLocked() || uint32_t(position->offset) + 12 > buffer->GetStride())
                continue;
            mesh.vertices.Reserve(buffer->GetVertexCount());
            for (uint32_t v = 0; v < buffer->GetVertexCount(); ++v) {
                ZUN::GVector3 p;
                // Copied bytewise, since a vertex inside an interleaved buffer need not be aligned
                // for a vector.
                std::memcpy(&p, buffer->GetData() + size_t(v) * buffer->GetStride() + position->offset, sizeof p);
                mesh.vertices.PushBack(p);
            }
            if (const ZUN::IIndexBuffer* indices = candidate->GetIndexBuffer(); indices && indices->GetData()) {
                mesh.indices.Reserve(indices->GetIndexCount());
                for (uint32_t i = 0; i < indices->GetIndexCount(); ++i) {
                    // Zeroed first because an index may be narrower than 32 bits: a 2-byte index
                    // fills only the low half on a little-endian machine.
                    uint32_t index = 0;
                    std::memcpy(&index, indices->GetData() + size_t(i) * indices->GetIndexSize(), indices->GetIndexSize());
                    mesh.indices.PushBack(int32_t(index));
                }
            }
            // One vertex buffer is enough. Going on would append positions that the indices
            // already read do not count from.
            return;
        }
    }
}

} // namespace

CollidableObjectManager::CollidableObjectManager(Physics::World* world, void* race, const CXR_SampledSpline* spline,
                                                 void* splineData, bool online)
    : m_bOnline(online), m_pRace(race), m_pSpline(spline), m_pSplineData(splineData), m_pWorld(world)
{
    // Loaded before the manager is published, so whoever finds it in the registry also finds its
    // processors and templates.
    LoadConfiguration();
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry())
        registry->InsertObject(kPublishedName, this);
}

CollidableObjectManager::~CollidableObjectManager()
{
    // Withdrawn from the registry before anything is torn down, so that no lookup finds a
    // half-destroyed manager. The lifecycle observers are told next, while the processors and
    // entries still exist.
    if (ZUN::CXR_MetadataRegistryContext* registry = ::GetGlobalMetadataRegistry()) registry->Unregister(kPublishedName);
    m_oLifecycle.NotifyAll(&CollidableObjectManagerLifecycleObserver::OnManagerDestroyed);
    for (size_t i = 0; i < m_collidableObjectPropertyMap.Count(); ++i) {
        Physics::ObjectProperties& p = m_collidableObjectPropertyMap.At(i).properties;
        MemDeleteObject(p.collisionShape);
        p.collisionShape = nullptr;
    }
    MemDeleteObject(m_deformableManager);
    m_deformableManager = nullptr;
    for (size_t i = m_processors.Count(); i-- > 0;) MemDeleteObject(m_processors[i]);
    m_processors.Destroy();
    m_oLifecycle.Destroy();
    m_collidableObjectPropertyMap.Clear();
    // Released last: the processors were created from its parameters and the map's entries were
    // copied from its templates.
    m_pConfiguration.Reset();
}

// Finds the catalogue entry for materialId and takes friction and restitution from the world's
// data for it. An unknown name falls back to the "default" material while materialId keeps the
// unknown name. Without a catalogue the material is null; without physics data the record keeps
// the friction and restitution it had.
void CollidableObjectManager::ResolveMaterial(Physics::ObjectProperties& properties) const
{
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    const CollisionLib::MaterialEntry* material = catalog ? catalog->FindMaterial(properties.materialId) : nullptr;
    if (!material && catalog) material = catalog->FindMaterial(kDefaultName);
    properties.material = material;
    if (const Physics::MaterialPhysicsProperties* physics = m_pWorld ? m_pWorld->GetMaterialPhysics(material) : nullptr) {
        properties.friction = physics->friction;
        properties.restitution = physics->restitution;
    }
}

void CollidableObjectManager::LoadConfiguration()
{
    // A filled map means the configuration was read before. After a failed load the map is still
    // empty, so another call tries again.
    if (!m_collidableObjectPropertyMap.IsEmpty()) return;
    XmlMetadataSerializer loader;
    auto* loaded = static_cast<CollidableObjectPropertyArray*>(
        loader.LoadObject(kConfigurationFile, CollidableObjectPropertyArray::GetMetaClass()));
    PhysicsAnimators::DeformableManagerSettings settings;
    if (loaded) {
        m_sConfigurationError.clear();
        for (CollidableProcessorParameters* p : loaded->processorParameters) {
            if (!p) continue; // a "ClassID" no processor answers to
            // The pool size is fixed when the processor is created, and online races have their
            // own number.
            CollidableObjectsProcessor* processor =
                p->CreateProcessor(m_pSpline, m_pSplineData, m_bOnline ? p->onlinePoolSize : p->poolSize);
            if (!processor) continue;
            processor->SetNotify(p->notify);
            m_processors.PushBack(processor);
        }
        for (Physics::ObjectProperties& t : loaded->collidableObject) {
            // Resolved before it is copied into the map, so both the map and the kept
            // configuration have the material. Of two templates with the same id the later one
            // stays.
            ResolveMaterial(t);
            m_collidableObjectPropertyMap.InsertOrReplace(t.id.Get64(), t);
        }
        settings = loaded->deformableManagerSettings;
        // The manager keeps the loaded configuration until its destructor.
        m_pConfiguration.Reset(loaded);
    } else {
        // A failed load is not fatal: the error text is kept, no processors are made, and the
        // deformable manager below gets default settings.
        m_sConfigurationError = std::string(kConfigurationFile) + ": " +
                                (loader.GetError().empty() ? std::string("cannot be read") : loader.GetError());
    }
    // The check keeps a repeated load from replacing a manager that already exists.
    if (!m_deformableManager) m_deformableManager = MemNew<PhysicsAnimators::DeformableManager>(settings);
}

// Fills an entry from the object's graphics properties. The order matters, because a template copy
// replaces the whole record but its id: the category comes first, then mass and material, then the
// flags laid over them. Whether the body is dynamic is settled last, from the final mass.
void CollidableObjectManager::DeriveObjectProperties(Physics::ObjectProperties& properties,
                                                     const CDeformableCollidableObj3d& object)
{
    // Function statics, so each name is hashed once and not again for every object in the scene.
    static const uint64_t kCategory = ZUN::Hash64("PhyCategory");
    static const uint64_t kMass = ZUN::Hash64("PhyMass");
    static const uint64_t kMaterial = ZUN::Hash64("PhyMaterial");
    static const uint64_t kType = ZUN::Hash64("PhyType");
    static const uint64_t kShape = ZUN::Hash64("PhyShape");
    static const uint64_t kIgnoreCamera = ZUN::Hash64("PhyIgnoreCameraCollision");
    static const uint64_t kGroup = ZUN::Hash64("PhyGroupType");
    static const uint64_t kCloth = ZUN::Hash64("PhyClothType");
    const ZUN::CObject3d* o = object.GetObject();

    if (const ZUN::GVariant* v = Property(o, kCategory); v && v->IsText())
        if (const Physics::ObjectProperties* t = m_collidableObjectPropertyMap.Find(ZUN::CObjectId(v->GetString()).Get64()))
            CopyTemplate(properties, *t);
    const ZUN::GVariant* mass = Property(o, kMass);
    if (mass && mass->IsNumeric()) properties.mass = mass->GetFloat();
    if (const ZUN::GVariant* v = Property(o, kMaterial); v && v->IsText()) {
        const ZUN::CObjectId name(v->GetString());
        // A material name may also be the id of a template. Then the whole template is taken and
        // replaces what the category gave; otherwise only the material changes.
        if (const Physics::ObjectProperties* t = m_collidableObjectPropertyMap.Find(name.Get64())) {
            CopyTemplate(properties, *t);
            // The object's own mass stays its own over the material's template.
            if (mass && mass->IsNumeric()) properties.mass = mass->GetFloat();
        } else {
            properties.materialId = name;
        }
        // Needed for a bare material name, which so far has only set materialId and still carries
        // the previous friction and restitution.
        ResolveMaterial(properties);
        // Movable wooden fences weigh at least 80: a mass of 25 becomes 80 and 120 stays. Mass 0
        // is left alone, since it marks a static object. The negated comparison also catches a
        // mass that is not a number.
        if (properties.materialId == kWoodenFenceMaterial && properties.mass != 0.0f && !(properties.mass >= 80.0f))
            properties.mass = 80.0f;
    }
    if (const ZUN::GVariant* v = Property(o, kType)) {
        // The three behaviours are added to the template's bits and share 0x08, which SyncGraphics
        // tests. Bits 0x01 and 0x02 tell Bender and Yelder apart, and BuildCollisionShape gives
        // both a zero origin offset.
        if (TextIs(v, "Bender"))
            properties.collisionBehaviourType |= 0x09;
        else if (TextIs(v, "Yelder"))
            properties.collisionBehaviourType |= 0x0A;
        else if (TextIs(v, "Hemisphere"))
            properties.collisionShapeType = kManagerSphereType;
        else if (TextIs(v, "Respawn"))
            properties.collisionBehaviourType |= 0x0C;
    }
    // Read after PhyType, so a shape named here wins over the sphere set by "Hemisphere" there. An
    // unknown text leaves the shape type as it was.
    if (const ZUN::GVariant* v = Property(o, kShape)) {
        if (TextIs(v, "CMesh") || TextIs(v, "Mesh"))
            properties.collisionShapeType = kManagerMeshType;
        else if (TextIs(v, "ConvexHull"))
            properties.collisionShapeType = kManagerConvexHullType;
        else if (TextIs(v, "Hemisphere"))
            properties.collisionShapeType = kManagerSphereType;
        else if (TextIs(v, "Capsule"))
            properties.collisionShapeType = kManagerCapsuleType;
    }
    // Static objects stop the camera unless they carry the ignore flag, which also clears a bit
    // inherited from a template. Movable and special objects keep whatever the template says.
    if (properties.mass == 0.0f && !(properties.collisionBehaviourType & kBehaviourSpecial)) {
        properties.collisionGroupType |= kGroupCameraCollides;
        if (TrueBool(Property(o, kIgnoreCamera))) properties.collisionGroupType &= ~kGroupCameraCollides;
    }
    if (TextIs(Property(o, kGroup), "Ramp")) properties.collisionGroupType |= kGroupRamp;
    if (const ZUN::GVariant* v = Property(o, kCloth)) {
        const bool net = TextIs(v, "Net1") || TextIs(v, "Net2");
        const bool strip = TextIs(v, "Strip1") || TextIs(v, "Strip2");
        if (net || strip) {
            // This copy replaces mass, material and group bits set further up. If the pole
            // template is missing, the record stays as derived so far.
            if (const Physics::ObjectProperties* t = m_collidableObjectPropertyMap.Find(kClothPoleTemplate.Get64()))
                CopyTemplate(properties, *t);
            // Assigned, not added, so behaviour bits from the template or from PhyType do not
            // survive; a wire below keeps them. Nets and strips have bit 0x10 in common.
            properties.collisionBehaviourType = net ? 0x110 : 0x90;
        } else if (TextIs(v, "Wire1")) {
            properties.collisionBehaviourType |= 0x200;
        }
    }
    // Placed at the end because the category, the material, the fence minimum or the cloth
    // template may each have changed the mass. Zero and negative masses do not become dynamic.
    if (properties.mass > 0.0f && !(properties.collisionBehaviourType & kBehaviourNeverDynamic))
        properties.collisionBehaviourType |= kBehaviourDynamic;
}

// Connects the observer to the first processor whose configuration asks for notices. If there is
// none, the observer keeps the publisher it had.
void CollidableObjectManager::SubscribeObserver(SubscriberHelper<ProcessorObserver>& observer)
{
    for (CollidableObjectsProcessor* p : m_processors)
        if (p->GetNotify()) {
            observer.SetPublisher(&p->GetObservers());
            return;
        }
}

// Where the followed vehicle's body is. With no vehicle or no body the default-constructed vector
// comes back, so callers need no check of their own.
ZUN::GVector3 CollidableObjectManager::VehiclePosition() const
{
    ZUN::GVector3 p;
    ZUN::GQuaternion q;
    if (m_pVehicle && m_pVehicle->GetBody()) m_pVehicle->GetBody()->GetPose(p, q);
    return p;
}

void CollidableObjectManager::BindFollowedVehicle(Physics::Vehicle* vehicle)
{
    // Set first, because VehiclePosition reads it for the follower's starting point. Bind the
    // vehicle before ProcessScene, which is where the deformable manager receives it.
    m_pVehicle = vehicle;
    if (m_pSpline) m_oFollower.Initialize(m_pSpline, m_pSplineData, VehiclePosition());
    for (CollidableObjectsProcessor* p : m_processors) p->SetFollowedObject(vehicle);
}

// Box sides times the matrix's row lengths: a 3 x 1 x 4 box under a scale of 2 gives 6, 2, 8. The
// determinant's sign is multiplied in, so a mirroring matrix turns all three negative.
ZUN::GVector3 CollidableObjectManager::ScaledExtents(const CDeformableCollidableObj3d& object)
{
    const ZUN::GMatrix& m = object.GetMatrix();
    const float sign = TrackObjectMath::DeterminantSign(m);
    const ZUN::GVector3 rows = TrackObjectMath::RowLengths(m);
    ZUN::GBox box;
    object.GetBoundingBox(&box);
    return {rows.x * sign * (box.max.x - box.min.x), rows.y * sign * (box.max.y - box.min.y),
            rows.z * sign * (box.max.z - box.min.z)};
}

void CollidableObjectManager::BuildCollisionShape(const CDeformableCollidableObj3d& object)
{
    Physics::ObjectProperties* entry = m_collidableObjectPropertyMap.Find(object.GetObjectIdHash());
    // A shape is built once per entry. Objects with the same id hash share it, sized by the first
    // of them, and a second pass would misread the origin offset that the first one rewrote.
    if (!entry || entry->collisionShape || !m_pWorld) return;
    // Shape data given by the template wins over the shape type, and the origin offset is then
    // left as configured.
    if (entry->collisionShapeProperties) {
        entry->collisionShape = m_pWorld->CreateCollisionShape(*entry->collisionShapeProperties);
        return;
    }
    ZUN::GBox box;
    object.GetBoundingBox(&box);
    const ZUN::GVector3 extents = ScaledExtents(object);
    if (entry->collisionShapeType == kManagerConvexHullType) {
        const ZUN::GVector3 h = extents * 0.5f;
        // On entry the offset is a fraction of the half extents: 0.5 with a half height of 2
        // shifts the vertices down by 1.
        const ZUN::GVector3 o{entry->graphicOriginOffset.x * h.x, entry->graphicOriginOffset.y * h.y,
                              entry->graphicOriginOffset.z * h.z};
        Physics::ConvexHullCollisionShapeProperties hull;
        hull.vertices.PushBack({-h.x - o.x, -h.y - o.y, -h.z - o.z});
        hull.vertices.PushBack({h.x - o.x, -h.y - o.y, h.z - o.z});
        hull.vertices.PushBack({-h.x - o.x, h.y - o.y, -h.z - o.z});
        hull.vertices.PushBack({h.x - o.x, h.y - o.y, h.z - o.z});
        // From here on the offset is a length, the y of the lowest vertices: with the numbers
        // above, -2 - 1 = -3. Its x and z parts are already in the vertices.
        entry->graphicOriginOffset = {0.0f, hull.vertices[0].y, 0.0f};
        entry->collisionShape = m_pWorld->CreateCollisionShape(hull);
    } else if (entry->collisionShapeType == kManagerMeshType) {
        Physics::MeshCollisionShapeProperties mesh;
        FillMesh(object, mesh);
        // Without a readable vertex buffer the entry stays without a shape, and the next object
        // with this id tries again.
        if (mesh.vertices.Count()) entry->collisionShape = m_pWorld->CreateCollisionShape(mesh);
    } else {
        // Taken by any shape type other than hull and mesh that came without shape data of its
        // own.
        Physics::BoxCollisionShapeProperties shape;
        shape.size = extents;
        entry->collisionShape = m_pWorld->CreateCollisionShape(shape);
        // The offset otherwise moves the box's centre to the origin: corners (0, 0, 0) and (2, 4,
        // 2) give (-1, -2, -1). It is taken from the unscaled box, unlike the shape's size.
        if (entry->collisionBehaviourType & 0x03)
            entry->graphicOriginOffset = ZUN::GVector3::ZERO;
        else
            entry->graphicOriginOffset = (box.min + box.max) * -0.5f;
    }
}

void CollidableObjectManager::ProcessScene(const CollidableObjectScene& scene, bool staticOnly)
{
    static const uint64_t kVehicleObject = ZUN::Hash64("IS_VEHICLE_OBJECT");
    // Kept for SyncGraphics, which later writes section radii through it, so the caller's section
    // array has to stay valid.
    m_oScene = scene;
    Physics::ObjectProperties base;
    // An object without an entry starts from the "default" template, or from a plain record if the
    // file has none.
    if (const Physics::ObjectProperties* d = m_collidableObjectPropertyMap.Find(kDefaultName.Get64())) base = *d;
    base.collisionShape = nullptr;
    // Assumes a scene without ramps; the loop clears the flag again at the first ramp it gets to.
    if (m_pWorld) m_pWorld->SetFlags(m_pWorld->GetFlags() | kWorldFlagNoRamp);
    for (size_t i = 0; i < scene.objectCount; ++i) {
        CDeformableCollidableObj3d* object = scene.objects[i];
        if (!object) continue;
        const ZUN::CObject3d* o = object->GetObject();
        // Checked before any entry is made, so vehicle parts and flagged objects leave no trace in
        // the map.
        if ((o && (o->GetFlags() & 1u)) || TrueBool(Property(o, kVehicleObject))) continue;
        const uint64_t key = object->GetObjectIdHash();
        // An id that already has an entry, from the file or an earlier scene, is used as it stands
        // and its graphics properties are not read.
        if (!m_collidableObjectPropertyMap.Find(key)) {
            Physics::ObjectProperties derived = base;
            derived.id = ZUN::CObjectId::FromHash(key);
            DeriveObjectProperties(derived, *object);
            m_collidableObjectPropertyMap.InsertOrReplace(key, derived);
        }
        BuildCollisionShape(*object);
        const Physics::ObjectProperties* entry = m_collidableObjectPropertyMap.Find(key);
        if (!entry) continue;
        // Movable objects are dropped only now, so they already have an entry and a shape although
        // no processor receives them. A movable ramp does not clear the flag below in this mode.
        if (staticOnly && entry->mass != 0.0f) continue;
        if ((entry->collisionGroupType & kGroupRamp) && m_pWorld)
            m_pWorld->SetFlags(m_pWorld->GetFlags() & ~kWorldFlagNoRamp);
        const float size = MaxDimension(*object);
        const uint32_t behaviour = uint32_t(entry->collisionBehaviourType);
        for (CollidableObjectsProcessor* p : m_processors) {
            // The first processor that takes the object keeps it, so the order in the
            // configuration file decides between overlapping ones.
            if (!p->AcceptsSizeAndBehaviour(size, behaviour)) continue;
            // Static objects pass on size and behaviour alone. A positive mass also needs a
            // processor for dynamic objects and a behaviour other than exactly the special one; a
            // negative mass fits nowhere.
            if (!(entry->mass == 0.0f ||
                  (entry->mass > 0.0f && behaviour != uint32_t(kBehaviourSpecial) && p->AcceptsDynamicObjects())))
                continue;
            p->AddObject(object, m_collidableObjectPropertyMap);
            break;
        }
    }
    if (m_deformableManager) m_deformableManager->SetVehicle(m_pVehicle);
    // Runs after the loop, when each processor has its full set of objects.
    for (CollidableObjectsProcessor* p : m_processors) p->Initialize(m_pWorld, m_collidableObjectPropertyMap);
}

void CollidableObjectManager::Restart()
{
    // Restarts the search from where the vehicle stands now, so put the vehicle back before
    // calling this.
    if (m_pVehicle && m_pSpline) m_oFollower.Reset(m_pSpline, VehiclePosition());
    for (CollidableObjectsProcessor* p : m_processors) p->Restart(m_collidableObjectPropertyMap);
}

void CollidableObjectManager::Step()
{
    // The follower moves first, because the processors are handed it for this step. Its spline is
    // checked too, as it has none until a vehicle is bound.
    if (m_pSpline && m_oFollower.GetSpline()) m_oFollower.Update(VehiclePosition(), 10);
    for (CollidableObjectsProcessor* p : m_processors) p->Update(m_collidableObjectPropertyMap, m_oFollower);
}

bool CollidableObjectManager::CaptureDynamics(NET::BitStream& stream)
{
    bool any = false;
    // The |= runs the call for each processor. A short-circuiting || would skip those after the
    // first success and leave their part out of the stream.
    for (CollidableObjectsProcessor* p : m_processors) any |= p->CaptureDynamics(stream);
    return any;
}

bool CollidableObjectManager::RestoreDynamics(NET::BitStream& stream)
{
    bool any = false;
    for (CollidableObjectsProcessor* p : m_processors) {
        // Read in the order CaptureDynamics wrote, and without short-circuit for the same reason.
        // A processor's state is applied before the next one reads.
        any |= p->RestoreDynamics(stream);
        p->ApplyRestoredDynamics(m_collidableObjectPropertyMap);
    }
    return any;
}

void CollidableObjectManager::CaptureGraphics(NET::BitStream& stream)
{
    for (CollidableObjectsProcessor* p : m_processors) p->CaptureGraphics(stream);
}

void CollidableObjectManager::RestoreGraphics(NET::BitStream& stream)
{
    for (CollidableObjectsProcessor* p : m_processors) p->RestoreGraphics(stream);
}

void CollidableObjectManager::InterpolateGraphics(NET::BitStream& a, NET::BitStream& b, float t, bool forward,
                                                  bool rewindEffect)
{
    for (CollidableObjectsProcessor* p : m_processors) p->InterpolateGraphics(a, b, t, forward, rewindEffect);
}

void CollidableObjectManager::CaptureObjects(NET::BitStream& stream)
{
    // The follower's place on the spline goes first, and 0 stands in when it has no sample yet.
    // RestoreObjects reads it back before the processors' parts.
    stream.WriteInt32(m_oFollower.GetCurrentSample() ? m_oFollower.GetCurrentSampleIndex() : 0);
    for (CollidableObjectsProcessor* p : m_processors) p->CaptureObjects(stream);
}

// Restores what CaptureObjects wrote. With skip set the stream is still read through, so the data
// behind it can be reached, but neither the follower nor the objects change.
bool CollidableObjectManager::RestoreObjects(NET::BitStream& stream, bool skip)
{
    const int32_t sample = stream.ReadInt32();
    if (stream.ReadFailed()) return false;
    // Checked before anything is altered: with 200 samples, 0 to 199 pass. On false the processors
    // have read nothing.
    if (m_pSpline && (sample < 0 || sample >= m_pSpline->GetSampleCount())) return false;
    if (!skip && m_pSpline && m_pSpline->GetSampleCount())
        m_oFollower.InitializeAtSample(m_pSpline, &m_pSpline->GetSample(sample), m_pSplineData, VehiclePosition());
    for (CollidableObjectsProcessor* p : m_processors) {
        p->RestoreObjects(stream);
        if (!skip) p->ApplyRestoredObjects(m_collidableObjectPropertyMap);
    }
    return true;
}

void CollidableObjectManager::ClearReplayState(bool full)
{
    for (CollidableObjectsProcessor* p : m_processors) p->ClearReplayState(full);
}

CollidableObjectManagerThreadSync* CollidableObjectManager::MakeThreadSync()
{
    // The manager keeps no pointer to the new object, so the caller has to hold on to it.
    return MemNew<CollidableObjectManagerThreadSync>(this);
}

// Copies the pose of moved bodies to the drawn objects. Resting bodies are left out, which spares
// them the matrix update and the entries in the moved sets.
void CollidableObjectManager::SyncGraphics()
{
    for (CollidableObjectsProcessor* p : m_processors) {
        for (size_t i = 0; i < p->GetPoolSlotCount(); ++i) {
            PoolSlot& slot = p->GetPoolSlot(i);
            CDeformableCollidableObj3d* object = slot.object.Get();
            if (!slot.body || !object) continue;
            const bool special = (slot.body->GetCollisionBehaviourType() & 0x08) != 0;
            // A special body counts as moved when the y part of its up row changes by more than
            // 0.002. For an unscaled upright object that is a tilt of about 3.6 degrees; turning
            // about the vertical axis alone does not register.
            const bool moving = (!slot.body->IsStatic() && !slot.body->IsKinematic() && slot.body->IsActive()) ||
                                (special && std::fabs(slot.body->GetGraphicMatrix().m[1][1] - object->GetMatrix().m[1][1]) >
                                                0.002f);
            if (!moving) continue;
            // Set before the position is read below, so the section's radius is measured from the
            // new place.
            object->SetMatrix(slot.body->GetGraphicMatrix());
            const int32_t section = object->GetSectionIndex();
            if (section >= 0 && size_t(section) < m_oScene.sectionCount && m_oScene.sections) {
                CollidableSceneSection& s = m_oScene.sections[section];
                ZUN::GBox box;
                object->GetBoundingBox(&box);
                const ZUN::GMatrix& m = object->GetMatrix();
                const ZUN::GVector3 at{m.m[3][0], m.m[3][1], m.m[3][2]};
                // The radius only grows, so the section still covers an object pushed outwards: a
                // box with diagonal 2 lying 10 from the centre needs 1 + 10 = 11, which raises 8
                // and leaves 15.
                s.radius = std::max(s.radius, (box.max - box.min).Length() * 0.5f + (at - s.centre).Length());
            }
            if (!special) {
                // Special bodies get their matrix but are not entered in the three sets, which are
                // keyed by entry id and so hold a body once however often it moves.
                p->GraphicsMovedSet().Insert(slot.entryId);
                p->KeyMovedSet().Insert(slot.entryId);
                p->RestoreSet().Insert(slot.entryId);
            }
        }
    }
}
