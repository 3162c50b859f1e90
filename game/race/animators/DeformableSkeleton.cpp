// Denting a car body on its skeleton, and carrying the dents in replays, to peers and to
// the offsets file.
#include "game/race/animators/DeformableSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/race/animators/SegmentMath.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Log.h"

namespace PhysicsAnimators {

ZUN_METADATA_DEFINE(DeformableSkeletonProperties, "PhysicsAnimators::DeformableSkeleton::Properties")
{
    using P = DeformableSkeletonProperties;
    // The id is the one GetClassId returns; the two must stay equal.
    c.Parent<Physics::VehicleElement::Properties>().StructId(P::kClassId);
    c.Member("ImpulseToRadiusFactor", &P::ImpulseToRadiusFactor);
    c.Member("MinRadius", &P::MinRadius);
    c.Member("MaxRadius", &P::MaxRadius);
    c.Member("SphereOffset", &P::SphereOffset);
    c.Member("HighFreqFactor", &P::HighFreqFactor);
    c.Member("StrainMultiplier", &P::StrainMultiplier);
    c.Member("DamageFactor", &P::DamageFactor);
}

ZUN_METADATA_DEFINE(DeformableSkeleton, "PhysicsAnimators::DeformableSkeleton")
{
    c.Parent<Physics::VehicleElement>().StructId(ZUN::Hash64("DeformableSkeleton"));
    c.Member("Points", &DeformableSkeleton::Points);
    c.Member("DamageLevel", &DeformableSkeleton::DamageLevel);
}

namespace {

const ZUN::LogContext g_skeletonLog("Physics/DeformableSkeleton");

// One text per thread, so vehicles created on different threads do not overwrite each other's
// reason. The next CreateElement on the same thread clears it.
std::string& LastRefusal()
{
    thread_local std::string text;
    return text;
}

bool Finite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void SetError(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
}

} // namespace

// ---- properties ----

const std::string& DeformableSkeletonProperties::GetLastRefusal() { return LastRefusal(); }

Physics::VehicleElement::Properties* DeformableSkeletonProperties::Clone() const
{
    return MemNew<DeformableSkeletonProperties>(*this);
}

// Returns null with an empty refusal when the model names no skeleton, and null with a reason when
// the file fails. A skeleton can also come back with a text set, because Init reports a missing
// DamageFactor the same way.
Physics::VehicleElement* DeformableSkeletonProperties::CreateElement(Physics::Vehicle& vehicle) const
{
    LastRefusal().clear();
    const Physics::VehicleProperties* model = vehicle.GetVehicleProperties();
    if (!model || model->deformableSkeletonFile.empty()) return nullptr;
    // The body frame is centred on the centre of mass, which sits this high and this far
    // forward in the model.
    DeformableSkeleton* skeleton =
        MemNew<DeformableSkeleton>(model->deformableSkeletonFile.c_str(), vehicle.m_vCM.y, vehicle.m_vCM.z);
    if (!skeleton) return nullptr;
    if (!skeleton->IsLoaded()) {
        // The reason is copied out before the skeleton that owns it is deleted.
        LastRefusal() = "the deformable skeleton " + skeleton->GetLoadError();
        g_skeletonLog.Log(1, "%s", LastRefusal().c_str());
        MemDeleteObject(skeleton);
        return nullptr;
    }
    skeleton->Init(vehicle, *this);
    return skeleton;
}

// ---- construction ----

DeformableSkeleton::DeformableSkeleton(const char* fileName, float offsetY, float offsetZ)
{
    DeformableSkeletonFile file;
    if (!fileName || !*fileName) {
        m_loadError = "no file is named";
        return;
    }
    // After a failed load the arrays stay empty and m_bLoaded stays false, so the loops over the
    // points do nothing.
    if (!file.Load(fileName, m_loadError)) return;
    Build(file, offsetY, offsetZ);
}

DeformableSkeleton::DeformableSkeleton(const DeformableSkeletonFile& file, float offsetY, float offsetZ)
{
    Build(file, offsetY, offsetZ);
}

// Ends the subscription taken in Init before any member is destroyed.
DeformableSkeleton::~DeformableSkeleton() { m_collisions.Detach(); }

// Both constructors fill the skeleton here. The rest points, masses, limits, current and previous
// points, records and state offsets all get n entries and share one index; no method here resizes
// them later.
void DeformableSkeleton::Build(const DeformableSkeletonFile& file, float offsetY, float offsetZ)
{
    // Points past the limit are dropped. BlendChangedPoints relies on this, as its tables have
    // kMaxPoints entries.
    const size_t n = std::min<size_t>(file.points.size(), kMaxPoints);
    m_restPoints.reserve(n);
    m_masses.reserve(n);
    m_maxDisplacements.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const DeformableSkeletonFile::Point& p = file.points[i];
        // Moves the point into the body frame: a height of 0.9 with an offsetY of 0.5 rests at
        // 0.4. m_modelOffset keeps the same shift for the way back.
        m_restPoints.push_back({p.x, p.y - offsetY, p.z - offsetZ});
        m_masses.push_back(p.mass);
        m_maxDisplacements.push_back(p.maxDisplacement);
    }
    Points.Reserve(n);
    for (const ZUN::GVector3& p : m_restPoints) Points.PushBack(p);
    m_previousPoints.assign(n, ZUN::GVector3{});
    m_records.assign(n, DeformationRecord{});
    m_state.boneCount = uint32_t(n);
    m_state.restPositions = m_restPoints;
    m_state.offsets.assign(n, ZUN::GVector4{});
    m_state.changed = 1;
    m_modelOffset = {0.0f, offsetY, offsetZ};
    m_links.reserve(file.links.size());
    m_linkRecords.reserve(file.links.size());
    for (const DeformableSkeletonFile::Link& l : file.links) {
        // A link to a point that does not exist or was dropped is skipped, so later code can index
        // by its ends without a check.
        if (l.a >= n || l.b >= n) continue;
        // The contact step in OnCollision walks this list, so a link left out of the relaxation
        // below can still be pushed by a collision.
        m_links.push_back(l);
        LinkRecord r;
        r.a = uint8_t(l.a);
        r.b = uint8_t(l.b);
        r.restLength = Length(Sub(m_restPoints[l.b], m_restPoints[l.a]));
        const float total = m_masses[l.a] + m_masses[l.b];
        // A link without length gives no direction, one without mass no share: it holds
        // nothing together and is left out.
        if (!(r.restLength > 0.0f) || !(total > 0.0f)) continue;
        // Each end takes the other's part of the mass, so the lighter end moves more. Masses of 1
        // and 3 give shares of 0.75 and 0.25.
        r.shareA = m_masses[l.b] / total;
        r.shareB = m_masses[l.a] / total;
        m_linkRecords.push_back(r);
    }
    // Both lists hold distinct point indices, so n entries are the most they need.
    m_changed.reserve(n);
    m_pending.reserve(n);
    m_bLoaded = true;
}

// Must stay the same hash as the StructId in the metadata above.
uint64_t DeformableSkeleton::GetClassId() const { return ZUN::Hash64("DeformableSkeleton"); }

void DeformableSkeleton::Init(Physics::Vehicle& vehicle, const Physics::VehicleElement::Properties& properties)
{
    // Properties of another type are ignored and the defaults stay in force.
    if (const Properties* own = dynamic_cast<const Properties*>(&properties)) m_oProperties = *own;
    // Replaced before the base class gets the properties, so it receives a finite factor.
    if (!std::isfinite(m_oProperties.DamageFactor)) {
        LastRefusal() = "\"DamageFactor\" of the deformable skeleton is not given: its dents do not damage the car";
        g_skeletonLog.Log(1, "%s", LastRefusal().c_str());
        m_oProperties.DamageFactor = 0.0f;
    }
    VehicleElement::Init(vehicle, m_oProperties);
    vehicle.SubscribeCollisions(m_collisions);
    // Also brings the records and the damage level in line with the properties just taken.
    ResetPoints();
}

// ---- shape ----

void DeformableSkeleton::ResetPoints()
{
    for (size_t i = 0; i < m_restPoints.size(); ++i) Points[i] = m_restPoints[i];
    // A straight body has nothing to send.
    m_changed.clear();
    Recompute();
}

// Derives the records, the graphics offsets and the damage level from Points. The methods that
// change the shape call it once the points are in place; otherwise the graphics and the damage
// model would keep the previous shape.
void DeformableSkeleton::Recompute()
{
    // The level is summed anew from the whole shape, so calling this twice does not add damage
    // twice. With a factor of 10, two points displaced by 10 cm give 0.1 each, 0.2 in all.
    float level = 0.0f;
    // A skeleton used without Init still has the NaN default, which would otherwise spread into
    // the level.
    const float factor = std::isfinite(m_oProperties.DamageFactor) ? m_oProperties.DamageFactor : 0.0f;
    for (size_t i = 0; i < m_restPoints.size(); ++i) {
        const ZUN::GVector3 o = Sub(Points[i], m_restPoints[i]);
        const float q = o.Dot(o);
        // The weight grows with the square of the displacement: at the default factor of 100, 5 cm
        // gives 0.25 and 10 cm or more gives 1.
        m_records[i] = {o.x, o.y, o.z, std::min(1.0f, m_oProperties.HighFreqFactor * q)};
        m_state.offsets[i] = {o.x, o.y, o.z, m_records[i].weight};
        level += factor * q;
    }
    m_state.changed = 1;
    DamageLevel = std::min(1.0f, level);
}

// Pulls a point back along its own offset until it lies at its limit. With a limit of 0.10 and an
// offset of 0.25 the excess is 0.15, so 0.6 of the offset is taken off.
void DeformableSkeleton::LimitDisplacement(size_t i)
{
    const ZUN::GVector3 o = Sub(Points[i], m_restPoints[i]);
    const float length = Length(o);
    const float excess = length - m_maxDisplacements[i] * m_oProperties.StrainMultiplier;
    if (excess > 0.0f && length > 0.0f) Points[i] = AddScaled(Points[i], o, -excess / length);
}

void DeformableSkeleton::InsertChanged(uint8_t index)
{
    // The binary search keeps the list ascending and free of duplicates, the order
    // WriteChangedPoints sends it in.
    auto at = std::lower_bound(m_changed.begin(), m_changed.end(), index);
    if (at == m_changed.end() || *at != index) m_changed.insert(at, index);
}

// Pushes the links near a vertical line through the contact away from it, lets the links pull back
// towards their rest lengths, then updates the outputs and marks the points that moved.
void DeformableSkeleton::OnCollision(const Physics::CollisionReport& report)
{
    // Without a vehicle there is no tilt to test, and the dent goes ahead.
    if (m_vehicle) {
        const ZUN::GMatrix& m = m_vehicle->m_oReference.m_mRotation;
        ZUN::GVector3 up{m.m[1][0], m.m[1][1], m.m[1][2]};
        const float upLength = Length(up);
        if (upLength > 0.0f) {
            up = {up.x / upLength, up.y / upLength, up.z / upLength};
            // What is left of the world's vertical after removing its part along the body's up
            // axis; its length is the sine of the angle between them. An up.y of 0.8 leaves 0.6,
            // which is over the limit.
            const ZUN::GVector3 side = AddScaled({0.0f, 1.0f, 0.0f}, up, -up.y);
            if (Length(side) > kMaxTiltSine) return;
        }
    }
    const ZUN::GVector3& c = report.localPoint;
    // A NaN here would reach the points and stay in the shape.
    if (!Finite(c)) return;
    const float radiusOfImpulse = m_oProperties.ImpulseToRadiusFactor * report.impulse;
    // Written as a negation so that a NaN impulse is refused too. With the defaults an impulse of
    // 2000 gives 0.1 and is ignored, 6000 gives 0.3, and 10000 gives 0.5, cut to 0.4.
    if (!(radiusOfImpulse >= m_oProperties.MinRadius)) return;
    const float r = std::min(radiusOfImpulse, m_oProperties.MaxRadius);
    const float cl = Length(c);
    const float outward = cl > 0.0f ? m_oProperties.SphereOffset / cl : 0.0f;
    // Only x and z are needed, because the contact acts as a vertical line and its height plays no
    // part.
    const float x = c.x + c.x * outward, z = c.z + c.z * outward;

    // The shape before this collision, against which the movement is measured at the end.
    for (size_t i = 0; i < m_restPoints.size(); ++i) m_previousPoints[i] = Points[i];

    for (const DeformableSkeletonFile::Link& l : m_links) {
        // Read from the current points, so a link sees what earlier links in the list have already
        // pushed; the order of the links affects the result.
        const ZUN::GVector3 a = Points[l.a], b = Points[l.b];
        const ZUN::GVector3 q0{x, a.y - 5.0f, z}, q1{x, b.y + 5.0f, z};
        float s = 0.0f, t = 0.0f;
        ClosestPoints(a, b, q0, q1, s, t);
        const ZUN::GVector3 p = AddScaled(a, Sub(b, a), s);
        const ZUN::GVector3 q = AddScaled(q0, Sub(q1, q0), t);
        const ZUN::GVector3 away = Sub(p, q);
        const float d = Length(away);
        const float pen = d - r;
        // A contact line through the link itself gives no direction to push along.
        if (!(pen < 0.0f) || !(d > 0.0f)) continue;
        const ZUN::GVector3 n{away.x / d, away.y / d, away.z / d};
        // The push is split by where the nearest point lies on the link. With r = 0.3, d = 0.1 and
        // s = 0.25 the depth is 0.2: end a moves 0.15 and end b 0.05.
        Points[l.a] = AddScaled(Points[l.a], n, (1.0f - s) * -pen);
        LimitDisplacement(l.a);
        Points[l.b] = AddScaled(Points[l.b], n, s * -pen);
        LimitDisplacement(l.b);
    }

    // Correcting one link disturbs its neighbours, so the list is walked several times to spread
    // the remaining error.
    for (int pass = 0; pass < kRelaxPasses; ++pass)
        for (const LinkRecord& l : m_linkRecords) {
            const ZUN::GVector3 v = Sub(Points[l.b], Points[l.a]);
            const float length = Length(v);
            if (!(length > 0.0f)) continue;
            // Positive when the link is too long and negative when too short, so the ends are
            // drawn together or pushed apart. A link of 1.2 with a rest length of 1.0 is corrected
            // by 0.2, split by the two shares.
            const float stretch = (length - l.restLength) / length;
            Points[l.a] = AddScaled(Points[l.a], v, stretch * l.shareA);
            Points[l.b] = AddScaled(Points[l.b], v, -stretch * l.shareB);
        }

    Recompute();
    for (size_t i = 0; i < m_restPoints.size(); ++i) {
        const ZUN::GVector3 moved = Sub(Points[i], m_previousPoints[i]);
        // Compares squares, so no root is needed: a move of 3 cm gives 0.0009 and is marked, 2 cm
        // gives 0.0004 and is not. Marks from earlier collisions stay until ResetPoints or
        // BlendChangedPoints clears them.
        if (moved.Dot(moved) >= kChangedThreshold) InsertChanged(uint8_t(i));
    }
}

void DeformableSkeleton::ApplyOffsets(const ZUN::GVector3* offsets, size_t count)
{
    const size_t n = std::min(count, m_restPoints.size());
    // A null array moves nothing, but the outputs are still recomputed.
    for (size_t i = 0; offsets && i < n; ++i) Points[i] = AddScaled(m_restPoints[i], offsets[i], 1.0f);
    Recompute();
}

// ---- streams ----

void DeformableSkeleton::WriteChangedPoints(NET::BitStream& stream) const
{
    stream.WriteByte(uint8_t(m_changed.size()));
    for (uint8_t index : m_changed) {
        stream.WriteByte(index);
        // Positions in the body frame are sent, not offsets from rest, so the reader needs the
        // same skeleton. Three changed points take 1 + 3 * 13 = 40 bytes.
        const ZUN::GVector3& p = Points[index];
        uint8_t bytes[12];
        std::memcpy(bytes, &p.x, 4);
        std::memcpy(bytes + 4, &p.y, 4);
        std::memcpy(bytes + 8, &p.z, 4);
        stream.WriteBytes12(bytes);
    }
}

// Fills only the caller's record and leaves the skeleton alone, which is what lets the callers
// refuse a stream without undoing anything. After a failure the record may be partly filled.
bool DeformableSkeleton::ReadStream(NET::BitStream& stream, StreamRecord& out, std::string* error) const
{
    // A byte counts to 255 at most, so the 256 entries of the record cannot overflow.
    out.count = stream.ReadByte();
    for (uint32_t i = 0; i < out.count && !stream.ReadFailed(); ++i) {
        PendingPoint& e = out.entries[i];
        e.index = stream.ReadByte();
        uint8_t bytes[12];
        stream.ReadBytes12(bytes);
        std::memcpy(&e.position.x, bytes, 4);
        std::memcpy(&e.position.y, bytes + 4, 4);
        std::memcpy(&e.position.z, bytes + 8, 4);
        // Checked before the values are judged, so that a short record is reported as short and
        // not as a bad point.
        if (stream.ReadFailed()) break;
        if (e.index >= m_restPoints.size()) {
            SetError(error, "changed point " + std::to_string(i) + " names point " + std::to_string(e.index) +
                                " of a skeleton of " + std::to_string(m_restPoints.size()));
            return false;
        }
        if (!Finite(e.position)) {
            SetError(error, "changed point " + std::to_string(i) + " has a position that is not finite");
            return false;
        }
    }
    // Covers both a failure inside the loop and one on the count byte itself.
    if (stream.ReadFailed()) {
        SetError(error, "the changed points run past the end of the record");
        return false;
    }
    return true;
}

bool DeformableSkeleton::ReadChangedPoints(NET::BitStream& stream, bool defer, std::string* error)
{
    StreamRecord record;
    if (!ReadStream(stream, record, error)) return false;
    for (uint32_t i = 0; i < record.count; ++i) {
        const PendingPoint& e = record.entries[i];
        auto at = std::lower_bound(m_pending.begin(), m_pending.end(), e.index,
                                   [](const PendingPoint& p, uint8_t index) { return p.index < index; });
        // A later record wins for a point that is already waiting. Pending points 2 and 7 followed
        // by a record of 7 and 9 become 2, 7 and 9, with the newer position for 7.
        if (at != m_pending.end() && at->index == e.index)
            at->position = e.position;
        else
            m_pending.insert(at, e);
    }
    if (!defer) ApplyPendingPoints();
    return true;
}

void DeformableSkeleton::ApplyPendingPoints()
{
    // The pending points describe a whole shape, not a change to the current one: a point they do
    // not name goes back to rest. With nothing pending the body becomes straight.
    for (size_t i = 0; i < m_restPoints.size(); ++i) Points[i] = m_restPoints[i];
    for (const PendingPoint& p : m_pending) {
        Points[p.index] = p.position;
        // Marked as changed so that WriteChangedPoints passes the point on.
        InsertChanged(p.index);
    }
    m_pending.clear();
    Recompute();
}

bool DeformableSkeleton::BlendChangedPoints(NET::BitStream& a, NET::BitStream& b, float t, std::string* error)
{
    StreamRecord recordA, recordB;
    // The second stream is not read when the first is refused.
    if (!ReadStream(a, recordA, error) || !ReadStream(b, recordB, error)) return false;
    if (!std::isfinite(t)) {
        SetError(error, "the blend factor is not finite");
        return false;
    }
    // Each record is spread over a full table of rest positions, because a point may be named in
    // only one of them. A point 0.08 from rest in a and absent in b lies 0.06 from rest at t =
    // 0.25.
    ZUN::GVector3 tableA[kMaxPoints], tableB[kMaxPoints];
    const size_t n = m_restPoints.size();
    for (size_t i = 0; i < n; ++i) tableA[i] = tableB[i] = m_restPoints[i];
    for (uint32_t i = 0; i < recordA.count; ++i) tableA[recordA.entries[i].index] = recordA.entries[i].position;
    for (uint32_t i = 0; i < recordB.count; ++i) tableB[recordB.entries[i].index] = recordB.entries[i].position;
    // Cleared only now that nothing can be refused any more. The list is rebuilt in ascending
    // order, so appending is enough.
    m_changed.clear();
    for (size_t i = 0; i < n; ++i) {
        // The factor is not clamped: a t outside 0 to 1 continues the line past the recorded
        // shapes.
        Points[i] = AddScaled(tableA[i], Sub(tableB[i], tableA[i]), t);
        const ZUN::GVector3 o = Sub(Points[i], m_restPoints[i]);
        // Measured from rest, unlike in OnCollision, where the shape before the collision is the
        // reference.
        if (o.Dot(o) >= kChangedThreshold) m_changed.push_back(uint8_t(i));
    }
    Recompute();
    return true;
}

// ---- offsets file ----

namespace {

// The path is set only on success; without a save root both saving and loading stop here.
bool OffsetsPath(std::string& path, std::string* error)
{
    const std::string root = ZUN::GetSaveRoot();
    if (root.empty()) {
        SetError(error, "no save folder is set for the deformation offsets");
        return false;
    }
    path = root + "/" + DeformableSkeleton::kOffsetsFileName;
    return true;
}

} // namespace

bool DeformableSkeleton::SaveOffsets(std::string* error) const
{
    std::string path;
    if (!OffsetsPath(path, error)) return false;
    ZUN::GFile* file = ZUN::fopen(path.c_str(), ZUN::kFileWrite);
    if (!file) {
        SetError(error, path + ": cannot be written (" + ZUN::GetLastFileError() + ")");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < m_records.size() && ok; ++i) {
        char line[160];
        // The names count from 1, so point 0 is written as BONE_v1. The offsets are those of the
        // last Recompute.
        const int length = std::snprintf(line, sizeof line, "\"BONE_v%zu\"; %.4f; %.4f; %.4f\n", i + 1,
                                         double(m_records[i].dx), double(m_records[i].dy), double(m_records[i].dz));
        // snprintf returns the length the full text would need, so a value at or past the buffer
        // size means a cut line and counts as a failure.
        ok = length > 0 && size_t(length) < sizeof line && ZUN::fwrite(line, 1, size_t(length), file) == size_t(length);
    }
    ZUN::fclose(file);
    if (!ok) SetError(error, path + ": cannot be written");
    return ok;
}

bool DeformableSkeleton::LoadOffsets(std::string* error)
{
    std::string path;
    if (!OffsetsPath(path, error)) return false;
    ZUN::GFile* file = ZUN::fopen(path.c_str(), ZUN::kFileRead);
    if (!file) {
        SetError(error, path + ": cannot be opened (" + ZUN::GetLastFileError() + ")");
        return false;
    }
    std::vector<ZUN::GVector3> offsets;
    offsets.reserve(m_restPoints.size());
    char line[256];
    bool ok = true;
    // Stops once every point has its line; further lines in the file are not read.
    while (ok && offsets.size() < m_restPoints.size()) {
        // The end of the file is no error yet; the count after the loop decides.
        if (!ZUN::fgets(line, sizeof line, file)) break;
        // The bone name is not compared: values belong to points by their order.
        const char* p = line;
        while (*p == ' ' || *p == '\t') ++p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
        float v[3];
        for (int k = 0; k < 3 && ok; ++k) {
            char* end = nullptr;
            v[k] = std::strtof(p, &end);
            // strtof leaves end at p when it finds no number. It also accepts texts such as nan
            // and inf, hence the test for a finite value.
            ok = end != p && std::isfinite(v[k]);
            p = end;
            if (ok && k < 2) {
                // The first two values must be followed directly by a semicolon; what comes after
                // the third is not looked at.
                ok = *p == ';';
                ++p;
            }
        }
        // Each accepted line adds one entry, so the size plus one is the number of the line being
        // read.
        if (!ok) SetError(error, path + ": line " + std::to_string(offsets.size() + 1) + " is not three offsets");
        else offsets.push_back({v[0], v[1], v[2]});
    }
    ZUN::fclose(file);
    if (!ok) return false;
    if (offsets.size() < m_restPoints.size()) {
        SetError(error, path + ": " + std::to_string(offsets.size()) + " lines for " +
                            std::to_string(m_restPoints.size()) + " points");
        return false;
    }
    // Reached only with one offset for each point, so the shape changes as a whole or not at all.
    ApplyOffsets(offsets.data(), offsets.size());
    return true;
}

} // namespace PhysicsAnimators
