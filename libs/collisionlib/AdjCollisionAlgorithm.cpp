// Contacts between bodies and the track terrain.
#include "libs/collisionlib/AdjCollisionAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btPolyhedralConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btIDebugDraw.h>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapFollower.h"
#include "libs/collisionlib/BulletConvert.h"
#include "libs/collisionlib/BulletObject.h"
#include "libs/collisionlib/GridTerrain.h"
#include "libs/collisionlib/PhysicsBodyRecord.h"
#include "libs/collisionlib/TerrainMeshShape.h"

namespace {

using Physics::FromBt;
using Physics::ToBt;

// Bullet may hand the pair over in either order. This test decides at construction which side is
// the terrain, and processCollision uses it again before casting the shape to btTerrainMeshShape.
bool IsTerrain(const btCollisionObjectWrapper* w) { return w->getCollisionShape()->getShapeType() == kTerrainShapeType; }

// Shape types below this are polyhedra with vertices.
constexpr int kLastPolyhedralType = CUSTOM_POLYHEDRAL_SHAPE_TYPE;

} // namespace

// The order of the pair is fixed here for the life of the algorithm: m_bSwapped is true when the
// terrain came as body0, and the later calls rely on it to tell the two sides apart.
btAdjCollisionAlgorithm::btAdjCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1), m_bSwapped(IsTerrain(body0))
{
    const btCollisionObjectWrapper* convex = m_bSwapped ? body1 : body0;
    const btCollisionObjectWrapper* terrain = m_bSwapped ? body0 : body1;
    // The body goes first and the terrain second, whatever the order of the pair. Bullet's contact
    // normal points from the manifold's second body towards its first, so the terrain's outward
    // normal can be passed on unflipped in both orders.
    m_manifold = m_dispatcher->getNewManifold(convex->getCollisionObject(), terrain->getCollisionObject());
    if (m_manifold) m_manifold->clearManifold();
}

// The algorithm owns its manifold from construction to here, so it must go back to the dispatcher
// that made it. The pointer is null when the dispatcher had none to give.
btAdjCollisionAlgorithm::~btAdjCollisionAlgorithm()
{
    if (!m_manifold) return;
    m_manifold->clearManifold();
    m_dispatcher->releaseManifold(m_manifold);
}

void btAdjCollisionAlgorithm::getAllContactManifolds(btManifoldArray& manifolds)
{
    if (m_manifold) manifolds.push_back(m_manifold);
}

// The memory comes from the dispatcher and the object is built in place, so it ends with an
// explicit destructor call and freeCollisionAlgorithm, not with delete. If the dispatcher has no
// block to give, the result is null.
btCollisionAlgorithm* btAdjCollisionAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1)
{
    void* block = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(btAdjCollisionAlgorithm));
    return block ? new (block) btAdjCollisionAlgorithm(info, body0, body1) : nullptr;
}

// Every contact found directly in this class ends here. The normal points away from the terrain
// and depth is a signed distance along it, so overlap is negative: -0.2 means 0.2 deep. The
// identifiers must be set before addContactPoint, which copies them into the new point.
void btAdjCollisionAlgorithm::AddContact(btManifoldResult* result, const btVector3& normal, const btVector3& point,
                                         btScalar depth, int surfaceIndex)
{
    // The terrain's side of the contact carries the surface: the contact-added callback
    // finds the material by it.
    if (m_bSwapped) result->setShapeIdentifiersA(0, surfaceIndex);
    else result->setShapeIdentifiersB(0, surfaceIndex);
    result->addContactPoint(normal, point, depth);
}

void btAdjCollisionAlgorithm::WallContact(btManifoldResult* result, const btVector3& normal, btScalar wallX,
                                          btScalar wallZ, const btVector3& point, int surfaceIndex)
{
    // Taking the point's own height leaves only a horizontal offset, so height adds nothing to the
    // depth. With normal (1, 0, 0), a wall at x = 10 and a point at x = 9.7, the depth is (9.7 -
    // 10) * 1 = -0.3.
    const btVector3 onWall(wallX, point.y(), wallZ);
    AddContact(result, normal, onWall, (point - onWall).dot(normal), surfaceIndex);
}

// Call this just after an update of the follower has reported a border. Its position is then the
// place on the border where it stopped, and its triangle is the one whose surface the wall takes.
void btAdjCollisionAlgorithm::BorderContact(btManifoldResult* result, const CXR_AdjMapFollower& follower,
                                            const btVector3& point)
{
    const ZUN::GVector3& stop = follower.GetPosition();
    WallContact(result, ToBt(follower.GetBorderNormal()), stop.x, stop.z, point, follower.GetTriangleIndex());
}

// The ground is treated as an endless plane through the point under the centre, so a vertical gap
// shrinks by normal.y: a gap of 0.5 on a slope with normal.y = 0.8 is a distance of 0.4. With
// radius 0.5 that gives a depth of -0.1, at the centre's projection on the plane. A sphere that
// just touches, radius equal to distance, adds nothing.
void btAdjCollisionAlgorithm::GroundSphereContact(btManifoldResult* result, const btVector3& normal,
                                                  btScalar groundHeight, const btVector3& centre, btScalar radius,
                                                  int surfaceIndex)
{
    const btVector3 ground(centre.x(), groundHeight, centre.z());
    const btScalar distance = normal.dot(centre) - normal.dot(ground);
    if (radius > distance) AddContact(result, normal, centre - normal * distance, distance - radius, surfaceIndex);
}

// Picks the route by the kind of terrain: a grid is sampled directly, and anything else goes
// through the body's adjacency follower. With no manifold, no terrain on the expected side or no
// available map, it returns before touching the result.
void btAdjCollisionAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo& dispatchInfo, btManifoldResult* result)
{
    const btCollisionObjectWrapper* convex = m_bSwapped ? body1 : body0;
    const btCollisionObjectWrapper* terrain = m_bSwapped ? body0 : body1;
    if (!m_manifold || !IsTerrain(terrain)) return;
    const auto* shape = static_cast<const btTerrainMeshShape*>(terrain->getCollisionShape());
    const CollisionLib::Terrain* map = shape->GetTerrain();
    if (!map || !map->IsAvailable()) return;
    if (const CollisionLib::GridTerrain* grid = CollisionLib::GridTerrain::FromTerrain(map))
        ProcessHeightMap(convex, terrain, *grid, result);
    else
        ProcessAdjacencyMap(convex, terrain, dispatchInfo, result);
}

// The follower belongs to the body's record and is moved in place, so each call starts its walk
// from where the last one ended. Shapes that are not convex, compounds among them, and bodies
// without a record get no contacts on this route.
void btAdjCollisionAlgorithm::ProcessAdjacencyMap(const btCollisionObjectWrapper* convex,
                                                  const btCollisionObjectWrapper* terrain,
                                                  const btDispatcherInfo& dispatchInfo, btManifoldResult* result)
{
    const btCollisionShape* shape = convex->getCollisionShape();
    Physics::BodyRecord* record = Physics::BulletObject::RecordOf(convex->getCollisionObject());
    if (!shape->isConvex() || !record) return;
    // Bodies of a terrain that is no adjacency map have no adjacency follower to move.
    CXR_AdjMapFollower* follower = record->follower ? record->follower->AsAdjMapFollower() : nullptr;
    if (!follower || !follower->GetAdjMap()) return;
    CXR_AdjMap& map = *follower->GetAdjMap();

    // This has to come before any contact is added, since the result writes its points into the
    // manifold set here.
    result->setPersistentManifold(m_manifold);
    m_manifold->setBodies(convex->getCollisionObject(), terrain->getCollisionObject());
    const btTransform& transform = convex->getWorldTransform();
    const btVector3 origin = transform.getOrigin();

    // A follower with no surface needs a starting triangle before it can walk. The record's
    // triangle index is used if it is valid (-1 means none), with the follower put at that
    // triangle's centroid. Otherwise the map is searched by x and z, and a failed search ends the
    // call.
    if (!follower->HasSurface()) {
        int hint = record->triangleIndex;
        if (hint == -1 || !map.IsValidTriangle(hint)) {
            if (!map.LocateTriangle(*follower, float(origin.x()), float(origin.z()))) return;
        } else {
            follower->PlaceOnTriangle(map.GetTriangle(hint).GetCentroidOnPlane(), hint);
        }
    }
    // Moves the body's follower to the ground under the body's origin. True means the walk was
    // stopped by the border of the drivable area, and the shape tests below then use walls instead
    // of ground.
    const bool border = follower->Update(FromBt(origin));

    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const auto* sphere = static_cast<const btSphereShape*>(shape);
        SphereContact(result, *follower, border, origin, sphere->getRadius());
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        // The ends are walked with a copy, so the body's own follower stays under its origin for
        // the next call. The second end goes on from where the first left the copy.
        CXR_AdjMapFollower ends(*follower);
        const btScalar halfHeight = capsule->getHalfHeight();
        // The end centres lie on the shape's local y axis. With a half height of 1 and a radius of
        // 0.5, they are spheres of 0.5 at local y = -1 and y = 1.
        for (btScalar side : {-halfHeight, halfHeight}) {
            btVector3 end = transform * btVector3(0, side, 0);
            bool endBorder = ends.Update(FromBt(end));
            SphereContact(result, ends, endBorder, end, capsule->getRadius());
        }
        break;
    }
    default:
        // Only shapes that pass both tests are cast to btPolyhedralConvexShape. Implicit convex
        // shapes such as cylinders and cones have no vertex list and are tested against a single
        // triangle.
        if (shape->getShapeType() <= kLastPolyhedralType && shape->isPolyhedral())
            PolyhedronContacts(result, *follower, border, convex);
        else
            TriangleContacts(result, *follower, convex, terrain, dispatchInfo);
        break;
    }
    // The manifold keeps points from earlier calls. This recomputes them for the bodies' present
    // transforms and drops those that have drifted apart.
    result->refreshContactPoints();
}

// The follower must already have been moved to the centre, because its position gives the ground
// height there. A sphere gets either a wall contact or a ground contact from one call, not both.
void btAdjCollisionAlgorithm::SphereContact(btManifoldResult* result, CXR_AdjMapFollower& f, bool border,
                                            const btVector3& centre, btScalar radius)
{
    // Beyond the edge of the drivable area: a vertical wall along the border.
    if (border) BorderContact(result, f, centre);
    else GroundSphereContact(result, ToBt(f.GetTriangle().m_vNormal), f.GetPosition().y, centre, radius,
                             f.GetTriangleIndex());
}

// Takes one of three routes. If the body's origin is past the border, only the deepest vertex
// touches the wall. If a box lies wholly over one triangle, its corners are tested against that
// plane. Otherwise a follower walks round the vertices, finding ground contacts and edges that
// cross the border.
void btAdjCollisionAlgorithm::PolyhedronContacts(btManifoldResult* result, const CXR_AdjMapFollower& f, bool border,
                                                 const btCollisionObjectWrapper* convex)
{
    const auto* poly = static_cast<const btPolyhedralConvexShape*>(convex->getCollisionShape());
    const btTransform& transform = convex->getWorldTransform();
    const int count = poly->getNumVertices();
    if (count <= 0) return;
    // A box's corners are worked out once a call, as the box itself gives them: a half extent
    // with the margin times 1 less itself times 0, or times 0 less itself times 1, is for a
    // positive finite extent the extent or 0 less it, bit for bit. Any other box asks the shape.
    const bool isBox = poly->getShapeType() == BOX_SHAPE_PROXYTYPE && count == 8;
    const btVector3 h = isBox ? static_cast<const btBoxShape*>(poly)->getHalfExtentsWithMargin() : btVector3(0, 0, 0);
    // A zero, negative, huge or NaN extent fails these comparisons, and the vertices are then read
    // from the shape.
    const bool box = isBox && h.x() > 0 && h.y() > 0 && h.z() > 0 && h.x() < BT_LARGE_FLOAT && h.y() < BT_LARGE_FLOAT &&
                     h.z() < BT_LARGE_FLOAT;
    btVector3 corners[8];
    if (box) {
        const btVector3 n = btVector3(0, 0, 0) - h;
        // The bits of i choose the signs, with a set bit meaning negative: i = 5 has bits 1 and 4
        // set and gives (-x, +y, -z). This numbering must match the box's own getVertex, as the
        // order of the contacts depends on it.
        for (int i = 0; i < 8; ++i)
            corners[i] = transform * btVector3((i & 1) ? n.x() : h.x(), (i & 2) ? n.y() : h.y(), (i & 4) ? n.z() : h.z());
    }
    auto vertex = [&](int i) {
        if (box) return corners[i];
        btVector3 v;
        poly->getVertex(i, v);
        return transform * v;
    };
    const btVector3 origin = transform.getOrigin();

    if (border) {
        // The vertex furthest behind the border line touches the wall.
        btVector3 nb = ToBt(f.GetBorderNormal());
        btVector3 r(f.GetPosition().x, origin.y(), f.GetPosition().z);
        btScalar deepest = 0;
        btVector3 deepestVertex;
        bool found = false;
        for (int i = 0; i < count; ++i) {
            btVector3 v = vertex(i);
            // The signed distance from the border along its normal, negative behind it. For
            // vertices at 0.3, -0.1 and -0.4, the one at -0.4 becomes the contact.
            btScalar w = (v - r).dot(nb);
            if (w < 0 && (!found || w < deepest)) {
                deepest = w;
                deepestVertex = v;
                found = true;
            }
        }
        if (found) AddContact(result, nb, deepestVertex, deepest, f.GetTriangleIndex());
        // The ground tests are skipped while the origin is past the border, so the wall contact is
        // the only one added.
        return;
    }

    // A box standing over its follower's triangle, every corner inside it, is where a walk
    // to each corner stays: each corner's ground is that triangle's plane under it, checked
    // in the walk's order (V0, Vn-1, ..., V1), with nothing walked.
    const CXR_StcTriangle& under = f.GetTriangle();
    // Contains needs the triangle's corners, hence the HasVertices check first. One corner outside
    // is enough to fall back to the walk.
    if (box && under.HasVertices()) {
        bool inside = true;
        for (int i = 0; i < 8 && inside; ++i) inside = under.Contains(float(corners[i].x()), float(corners[i].z()));
        if (inside) {
            const btVector3 n = ToBt(under.m_vNormal);
            auto ground = [&](int i) {
                const ZUN::GVector3 p = FromBt(corners[i]);
                const float height = under.GetHeight(p.x, p.z);
                const float d = height - p.y;
                // d is the vertical depth, and multiplying by n.y turns it into depth along the
                // normal: 0.1 under a slope with n.y = 0.8 gives -0.08.
                if (d > 0.0f) AddContact(result, n, ToBt(ZUN::GVector3{p.x, height, p.z}), -d * n.y(), f.GetTriangleIndex());
            };
            // A Bullet manifold holds at most four points, so the order of adding can affect which
            // ones remain. Keeping the walk's order keeps the two routes in agreement.
            ground(0);
            for (int b = 7; b >= 1; --b) ground(b);
            return;
        }
    }

    // Walk one follower around the vertices (V0, Vn-1, ..., V1, back to V0): each step only
    // crosses the triangles between neighbouring vertices. The contacts read the followers'
    // places and triangles, never their surface fields, so those are not refreshed.
    CXR_AdjMapFollower walker(f);
    btVector3 previous = vertex(0);
    // If the first vertex is already past the border, its wall contact stands for the whole shape
    // and the walk is not started.
    if (walker.UpdatePlace(FromBt(previous))) {
        BorderContact(result, walker, previous);
        return;
    }
    // Each turn tests the ground at the previous vertex and then moves on to the current one. With
    // four vertices the moves are V0 to V3, V2, V1 and back to V0, so each vertex is tested once
    // and the closing edge is checked against the border too.
    for (int b = count - 1; b >= 0; --b) {
        const btVector3 current = vertex(b);
        // Read this before the walker moves, while it still stands under the previous vertex.
        const float d = walker.GetHeightDifference();
        if (d > 0.0f) {
            // The previous vertex lies d below the ground.
            btVector3 n = ToBt(walker.GetTriangle().m_vNormal);
            AddContact(result, n, ToBt(walker.GetPosition()), -d * n.y(), walker.GetTriangleIndex());
        }
        if (walker.UpdatePlace(FromBt(current))) {
            // The edge from the previous vertex to this one leaves the drivable area.
            CXR_AdjMapFollower probe(f);
            if (probe.UpdatePlace(FromBt(current))) {
                BorderContact(result, probe, current);
            } else {
                btVector3 p1 = ToBt(walker.GetPosition());
                // The probe now stands at the current vertex and walks back along the edge. If it
                // is stopped as well, p1 and p2 are the border points met from the two ends, and m
                // is the middle of the stretch between them.
                if (probe.UpdatePlace(FromBt(previous))) {
                    btVector3 p2 = ToBt(probe.GetPosition());
                    btVector3 m = (p1 + p2) * 0.5f;
                    CXR_AdjMapFollower middle(f);
                    // Walking from the body towards m brings this follower to the border that juts
                    // in between, so q4 marks how far the wall reaches towards the body.
                    middle.UpdatePlace(FromBt(m));
                    btVector3 q4 = ToBt(middle.GetPosition());
                    btVector3 edge = current - previous;
                    btVector3 n = origin - m;
                    if (edge.length2() > 0) {
                        btVector3 dir = edge.normalized();
                        // Removes the part along the edge, leaving the direction from the edge
                        // towards the body's origin. An edge of zero length has no direction and
                        // is not normalized.
                        n -= dir * n.dot(dir);
                    }
                    n.setY(0);
                    // Once flattened, the direction can vanish when the origin is level with the
                    // edge in x and z. It cannot be normalized then, and no contact is added.
                    if (n.length2() > 0) {
                        n.normalize();
                        btVector3 bvec = m - q4;
                        bvec.setY(0);
                        // Negative when the border lies nearer the body than the edge does: with n
                        // = (1, 0, 0), m.x = 0 and q4.x = 0.2, h is -0.2. If the follower ended at
                        // m itself, h is 0 and there is nothing to add.
                        btScalar h = bvec.dot(n);
                        if (h != 0) AddContact(result, n, btVector3(m.x(), current.y(), m.z()), h, middle.GetTriangleIndex());
                    }
                }
            }
        }
        previous = current;
    }
}

// Lets Bullet's own algorithm for a convex shape and a triangle do the work, on the one triangle
// under the body's origin. Neighbouring triangles are not tested. A triangle without corners, or
// one whose normal has no upward part, is skipped.
void btAdjCollisionAlgorithm::TriangleContacts(btManifoldResult* result, const CXR_AdjMapFollower& f,
                                               const btCollisionObjectWrapper* convex,
                                               const btCollisionObjectWrapper* terrain,
                                               const btDispatcherInfo& dispatchInfo)
{
    const CXR_StcTriangle& t = f.GetTriangle();
    if (!t.HasVertices() || t.m_vNormal.y == 0.0f) return;
    btVector3 corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = ToBt(t.GetCorner(i));
    // Bit 1 is Bullet's wireframe flag, so the tested triangle is drawn only in that mode.
    if (dispatchInfo.m_debugDraw && (dispatchInfo.m_debugDraw->getDebugMode() & 1)) {
        btVector3 colour(1, 1, 0);
        for (int i = 0; i < 3; ++i) dispatchInfo.m_debugDraw->drawLine(corners[i], corners[(i + 1) % 3], colour);
    }
    // The corners are in the map's coordinates, which the rest of this class compares directly
    // with world positions. Here they also pass through the terrain body's transform, and the two
    // agree while that transform is identity.
    btTriangleShape triangle(corners[0], corners[1], corners[2]);
    triangle.setMargin(terrain->getCollisionShape()->getMargin());
    // The triangle stands in for the terrain shape on the terrain body for this one test.
    btCollisionObjectWrapper triangleWrap(terrain, &triangle, terrain->getCollisionObject(),
                                          terrain->getWorldTransform(), -1, f.GetTriangleIndex());
    // The wrapper reports a triangle shape, so the dispatcher picks its algorithm for that type
    // and not this class again. Passing m_manifold puts the contacts in the same manifold as the
    // other routes.
    btCollisionAlgorithm* algorithm =
        m_dispatcher->findAlgorithm(convex, &triangleWrap, m_manifold, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm) return;
    // The result outlives triangleWrap, which is on the stack, so the original wrappers are kept
    // and put back after the test. Without that the result would point at a dead object.
    const btCollisionObjectWrapper* saved0 = result->getBody0Wrap();
    const btCollisionObjectWrapper* saved1 = result->getBody1Wrap();
    if (m_bSwapped) {
        result->setBody0Wrap(&triangleWrap);
        result->setShapeIdentifiersA(-1, f.GetTriangleIndex());
        result->setShapeIdentifiersB(-1, 0);
    } else {
        result->setBody1Wrap(&triangleWrap);
        result->setShapeIdentifiersA(-1, 0);
        result->setShapeIdentifiersB(-1, f.GetTriangleIndex());
    }
    algorithm->processCollision(convex, &triangleWrap, dispatchInfo, result);
    // The dispatcher supplied the memory, so the object is destroyed by hand and the block is then
    // given back.
    algorithm->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(algorithm);
    result->setBody0Wrap(saved0);
    result->setBody1Wrap(saved1);
}

// The grid is sampled by position on each call, so this route needs neither a body record nor a
// follower and carries no walking state over.
void btAdjCollisionAlgorithm::ProcessHeightMap(const btCollisionObjectWrapper* convex,
                                               const btCollisionObjectWrapper* terrainWrap,
                                               const CollisionLib::GridTerrain& grid, btManifoldResult* result)
{
    result->setPersistentManifold(m_manifold);
    m_manifold->setBodies(convex->getCollisionObject(), terrainWrap->getCollisionObject());
    const btTransform& transform = convex->getWorldTransform();
    const btCollisionShape* shape = convex->getCollisionShape();
    // An empty compound has no shape to test. Otherwise its first child stands for the whole.
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() == 0) return;
        shape = compound->getChildShape(0);
    }
    auto sample = [&](const btVector3& p, CollisionLib::HeightmapSample& s) {
        grid.Sample(float(p.x()), float(p.z()), s);
    };
    // A sample without a material says so, as an adjacency triangle without one does:
    // catalogue material 0 is a real surface with its own friction.
    auto surfaceOf = [](const CollisionLib::HeightmapSample& s) {
        return s.material ? s.material->index : CollisionLib::kNoMaterialIndex;
    };
    const btVector3 boxMin = ToBt(grid.GetBoundsMin()), boxMax = ToBt(grid.GetBoundsMax());
    // Clamping finds the nearest place on the edge of the grid. With x bounds 0 to 100, a point at
    // x = 103 and an edge normal of (-1, 0, 0), the wall stands at x = 100 and the depth is (103 -
    // 100) * -1 = -3.
    auto outsideContact = [&](const btVector3& p, const CollisionLib::HeightmapSample& s) {
        WallContact(result, ToBt(s.edgeNormal), btClamped(p.x(), boxMin.x(), boxMax.x()),
                    btClamped(p.z(), boxMin.z(), boxMax.z()), p, surfaceOf(s));
    };
    // A vertex outside the grid touches the wall, and one inside touches only when strictly below
    // the ground. A vertex 0.2 under a slope with n.y = 0.9 gets a depth of -0.18.
    auto vertexRule = [&](const btVector3& p) {
        CollisionLib::HeightmapSample s;
        sample(p, s);
        if (s.outside) return outsideContact(p, s);
        if (s.height > p.y()) {
            btVector3 n = ToBt(s.normal);
            AddContact(result, n, btVector3(p.x(), s.height, p.z()), -(s.height - p.y()) * n.y(), surfaceOf(s));
        }
    };
    // The grid's counterpart of SphereContact, with a sample in place of the follower.
    auto sphereRule = [&](const btVector3& e, btScalar r) {
        CollisionLib::HeightmapSample s;
        sample(e, s);
        if (s.outside) return outsideContact(e, s);
        GroundSphereContact(result, ToBt(s.normal), s.height, e, r, surfaceOf(s));
    };
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        sphereRule(transform.getOrigin(), static_cast<const btSphereShape*>(shape)->getRadius());
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        sphereRule(transform * btVector3(0, -capsule->getHalfHeight(), 0), capsule->getRadius());
        sphereRule(transform * btVector3(0, capsule->getHalfHeight(), 0), capsule->getRadius());
        break;
    }
    default:
        // Here each vertex is sampled on its own, so one body can have wall and ground contacts in
        // the same call. Shapes that are not a sphere, a capsule or a polyhedron add no contacts
        // on a grid.
        if (shape->getShapeType() <= kLastPolyhedralType && shape->isPolyhedral()) {
            const auto* poly = static_cast<const btPolyhedralConvexShape*>(shape);
            for (int i = 0; i < poly->getNumVertices(); ++i) {
                btVector3 v;
                poly->getVertex(i, v);
                vertexRule(transform * v);
            }
        }
        break;
    }
    result->refreshContactPoints();
}
