/*
 * Joins a cockpit and a pair of hands into one component and runs the wipers, both on the
 * windscreen and on the lens. Prepare hangs each hand on its cockpit dummy, works out the wiper
 * geometry in the windscreen's texture coordinates and passes the cockpit's controls to the hands.
 * The windscreen sweeps and the lens wipers are two parallel pairs that take the same sweep
 * settings and are switched together. Loading the lens wipers, setting a sweep and starting the
 * wipers can come in any order, because flags remember what was already asked for.
 */
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "game3d/graphic_component/cockpit/HandsBehaviour.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/FloatCompare.h"
#include "libs/renderlib/util/RenderMath.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

const ZUN::CObjectId GameCockpitGraphicComponent::kCockpitKey("CockpitTag");
const ZUN::CObjectId GameCockpitGraphicComponent::kHandsKey("HandTag");

GameCockpitGraphicComponent::GameCockpitGraphicComponent(GCLib::GraphicComponentInterface* cockpit,
                                                         GCLib::GraphicComponentInterface* hands)
{
    if (cockpit) AddChild(cockpit, kCockpitKey);
    if (hands) AddChild(hands, kHandsKey);
}

bool GameCockpitGraphicComponent::Prepare()
{
    if (!GraphicComponentComposite::Prepare()) return false;
    GCLib::GraphicComponentInterface* cockpit = FindChildComponent(kCockpitKey);
    GCLib::GraphicComponentInterface* hands = FindChildComponent(kHandsKey);
    if (!cockpit) return true;
    const char* const handNames[2] = {"LeftHand", "RightHand"};
    const char* const dummyNames[2] = {"LeftHandPosition", "RightHandPosition"};
    // Without hands the loop is skipped, but the wiper frames below are still computed.
    for (int side = 0; hands && side < 2; ++side) {
        ZUN::CObject3d* hand = hands->FindObject3d(ZUN::CObjectId(handNames[side]));
        ZUN::CObject3d* dummy = cockpit->FindObject3d(ZUN::CObjectId(dummyNames[side]));
        if (!hand || !dummy) continue;
        // The hand stands where the dummy stood and moves with it from now on.
        hand->SetLocalMatrix(dummy->GetLocalMatrix());
        // The dummy is reset only after the hand has copied its matrix. With the dummy at
        // identity, the hand's own matrix alone gives the offset, so it is not applied twice.
        dummy->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
        dummy->AddChild(hand);
    }
    ComputeWiperFrames(cockpit);
    if (hands) BindHandControls(cockpit, hands);
    return true;
}

void GameCockpitGraphicComponent::ComputeWiperFrames(GCLib::GraphicComponentInterface* cockpit)
{
    if (!cockpit->FindBehaviour(m_WiperBehaviourName.Get64())) return;
    const char* const names[2][3] = {{"WIPER_L", "WIPER_L_START", "WIPER_L_END"},
                                     {"WIPER_R", "WIPER_R_START", "WIPER_R_END"}};
    for (int index = 0; index < 2; ++index) {
        ZUN::CObject3d* pivot = cockpit->FindObject3d(ZUN::CObjectId(names[index][0]));
        ZUN::CObject3d* start = cockpit->FindObject3d(ZUN::CObjectId(names[index][1]));
        ZUN::CObject3d* end = cockpit->FindObject3d(ZUN::CObjectId(names[index][2]));
        // One missing marker drops this wiper only; the other side is still tried.
        if (!pivot || !start || !end) continue;
        ZUN::CObject3d* windscreen = FindWindscreenObject();
        if (!windscreen) continue;
        ComputeWiperFrame(index, windscreen, pivot->GetWorldPosition(), start->GetWorldPosition(),
                          end->GetWorldPosition());
    }
}

ZUN::CObject3d* GameCockpitGraphicComponent::FindWindscreenObject() const
{
    GCLib::GraphicComponentInterface* cockpit = FindChildComponent(kCockpitKey);
    if (!cockpit) return nullptr;
    std::vector<GCLib::GraphicItem*> items;
    cockpit->CollectItemsWithTag(m_WindscreenTag, &items);
    // The first object of the first tagged item stands for the whole windscreen; later ones are
    // ignored.
    if (items.empty() || !items[0] || items[0]->GetObjectCount() == 0) return nullptr;
    return items[0]->GetEntry(0).object;
}

void GameCockpitGraphicComponent::ComputeWiperFrame(int index, ZUN::CObject3d* windscreen, const ZUN::GVector3& pivot,
                                                    const ZUN::GVector3& start, const ZUN::GVector3& end)
{
    if (index < 0 || index > 1 || !windscreen) return;
    // Into the windscreen's own space: the rows of a rigid world matrix are its axes, so the
    // inverse rotation is a dot product with each row.
    const ZUN::GMatrix& world = windscreen->GetWorldMatrix();
    // A world point is the rotated local point plus t, so going back means rotating p minus t. The
    // two halves are rotated separately, which lets `back` be computed once for all three points.
    // The axes must have unit length: with a scale of 2 the result would be four times the local
    // coordinate.
    const ZUN::GVector3 t = ZUN::GVector3().Set(world.m[3][0], world.m[3][1], world.m[3][2]);
    const ZUN::GVector3 back = RotateByRows(ZUN::GVector3().Set(-t.x, -t.y, -t.z), world);
    const auto toLocal = [&](const ZUN::GVector3& p) {
        const ZUN::GVector3 r = RotateByRows(p, world);
        return ZUN::GVector3().Set(r.x + back.x, r.y + back.y, r.z + back.z);
    };
    const auto* meshes = windscreen->GetMeshArray();
    const ZUN::GVector2 p = ProjectToWindscreen(toLocal(pivot), meshes);
    const ZUN::GVector2 s = ProjectToWindscreen(toLocal(start), meshes);
    const ZUN::GVector2 e = ProjectToWindscreen(toLocal(end), meshes);

    WindscreenWiperSweep& sweep = m_Sweeps[index];
    // Offsets from the pivot, still in texture coordinates. The stretch below changes only the u
    // of the end: with toStartU at -0.3 and toEndU at 0.2, the span is 0.5 and the end moves to
    // 0.3.
    float toStartU = s.x - p.x, toStartV = s.y - p.y;
    float toEndU = e.x - p.x, toEndV = e.y - p.y;
    // The blade's far end reaches a fifth further across than the sweep's span, so that the
    // wiped area covers the glass out to its edge.
    toEndU = toEndU + 0.2f * (toEndU - toStartU);
    // Maps the texture range 0 to 1 onto -1 to 1, so a pivot at 0.25 becomes -0.5.
    sweep.pivot[0] = 2.0f * p.x - 1.0f;
    sweep.pivot[1] = 2.0f * p.y - 1.0f;
    // Differences need only the doubling, since the shift by 1 cancels out: 0.3 becomes 0.6.
    sweep.toStart[0] = 2.0f * toStartU;
    sweep.toStart[1] = 2.0f * toStartV;
    sweep.toEnd[0] = 2.0f * toEndU;
    sweep.toEnd[1] = 2.0f * toEndV;
}

ZUN::GVector2 GameCockpitGraphicComponent::ProjectToWindscreen(const ZUN::GVector3& point,
                                                              const std::vector<ZUN::TRef<ZUN::CMesh>>* meshes)
{
    ZUN::GVector2 result;
    result.x = kNoHitUV;
    result.y = kNoHitUV;
    if (!meshes) return result;
    float best = std::numeric_limits<float>::max();
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes) {
        float distance = 0.0f;
        ZUN::GVector2 uv;
        // The nearest hit over all meshes wins, and a tie keeps the earlier mesh. A mesh can
        // succeed without one usable triangle; its distance is then the largest float, which
        // cannot be below `best`, so its uv is not taken.
        if (FindNearestTriangleUV(point, mesh.Get(), &distance, &uv) && distance < best) {
            best = distance;
            result = uv;
        }
    }
    return result;
}

namespace {

// The three floats at `offset` of vertex `i`.
ZUN::GVector3 ReadFloat3(const uint8_t* data, uint32_t stride, uint32_t offset, uint32_t i)
{
    float f[3];
    // Strides and offsets need not suit float alignment, so the bytes are copied instead of being
    // read through a float pointer. Widening i first keeps the product from wrapping at 32 bits
    // where size_t is larger.
    std::memcpy(f, data + static_cast<size_t>(i) * stride + offset, sizeof f);
    return ZUN::GVector3().Set(f[0], f[1], f[2]);
}

ZUN::GVector2 ReadFloat2(const uint8_t* data, uint32_t stride, uint32_t offset, uint32_t i)
{
    float f[2];
    std::memcpy(f, data + static_cast<size_t>(i) * stride + offset, sizeof f);
    ZUN::GVector2 v;
    v.x = f[0];
    v.y = f[1];
    return v;
}

// The element exists and holds `bytes` bytes within one vertex.
bool FitsInVertex(const ZUN::IVertexBuffer* buffer, const ZUN::SVertexElement* element, uint32_t bytes)
{
    // For 12 bytes at offset 8 the stride must be at least 20. The type's size is tested too,
    // because a smaller element could pass the stride test and still leave part of the read in its
    // neighbour.
    return element && element->offset + bytes <= buffer->GetStride() &&
           ZUN::CVertexDeclaration::GetTypeSize(element->type) >= bytes;
}

} // namespace

// Goes through the mesh's triangles for the spot closest to `point` and blends the texture
// coordinates of usage index 2 there. The uv is written whenever a triangle improves on the best
// so far, the distance once at the end. When the result is false, neither has been touched.
bool GameCockpitGraphicComponent::FindNearestTriangleUV(const ZUN::GVector3& point, ZUN::CMesh* mesh, float* distance,
                                                        ZUN::GVector2* uv)
{
    if (!mesh || mesh->GetVertexBufferCount() == 0) return false;
    ZUN::IVertexBuffer* positions = mesh->FindVertexBuffer(ZUN::CVertexDeclaration::kUsagePosition, 0);
    ZUN::IVertexBuffer* texture = mesh->FindVertexBuffer(ZUN::CVertexDeclaration::kUsageTexCoord, 2);
    ZUN::IIndexBuffer* indices = mesh->GetIndexBuffer();
    if (!positions || !texture || !indices) return false;
    const ZUN::SVertexElement* position = positions->FindElement(ZUN::CVertexDeclaration::kUsagePosition, 0);
    const ZUN::SVertexElement* coordinates = texture->FindElement(ZUN::CVertexDeclaration::kUsageTexCoord, 2);
    if (!FitsInVertex(positions, position, 12) || !FitsInVertex(texture, coordinates, 8)) return false;

    // The checks that need no buffer data come before the first lock, so those early returns have
    // nothing to unlock.
    const void* indexData = indices->Lock(ZUN::IIndexBuffer::kLockReadOnly);
    if (!indexData) return false;
    const auto* positionData = static_cast<const uint8_t*>(positions->Lock(ZUN::IVertexBuffer::kLockReadOnly));
    const uint8_t* textureData = positionData;
    // Positions and texture coordinates may share one buffer, which is then locked once here and
    // unlocked once below.
    if (texture != positions) textureData = static_cast<const uint8_t*>(texture->Lock(ZUN::IVertexBuffer::kLockReadOnly));
    const bool locked = positionData && textureData;
    float best = std::numeric_limits<float>::max();
    if (locked) {
        // Triangles as a list: three indices each, never more than the buffer holds.
        const uint32_t count = std::min(mesh->GetNumIndices(), indices->GetIndexCount()) / 3;
        // One index addresses both buffers, so the smaller count is the limit.
        const uint32_t vertices = std::min(positions->GetVertexCount(), texture->GetVertexCount());
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t i[3] = {indices->ReadIndex(indexData, 3 * k), indices->ReadIndex(indexData, 3 * k + 1),
                                   indices->ReadIndex(indexData, 3 * k + 2)};
            // An index past the end skips this triangle alone, before any of its vertices is read.
            if (i[0] >= vertices || i[1] >= vertices || i[2] >= vertices) continue;
            const uint32_t stride = positions->GetStride();
            ZUN::GVector3 weights;
            const float d = ClosestPointOnTriangle(ReadFloat3(positionData, stride, position->offset, i[0]),
                                                   ReadFloat3(positionData, stride, position->offset, i[1]),
                                                   ReadFloat3(positionData, stride, position->offset, i[2]), point,
                                                   &weights);
            // Written as a negation so that a NaN distance is skipped as well; testing d >= best
            // would let it through.
            if (!(d < best)) continue;
            const uint32_t uvStride = texture->GetStride();
            const ZUN::GVector2 a = ReadFloat2(textureData, uvStride, coordinates->offset, i[0]);
            const ZUN::GVector2 b = ReadFloat2(textureData, uvStride, coordinates->offset, i[1]);
            const ZUN::GVector2 c = ReadFloat2(textureData, uvStride, coordinates->offset, i[2]);
            // The closest point's corner weights blend the corners' coordinates: weights 0.5, 0.5
            // and 0 with u values 0.2, 0.6 and 0.9 give 0.4.
            uv->x = weights.x * a.x + weights.y * b.x + weights.z * c.x;
            uv->y = weights.x * a.y + weights.y * b.y + weights.z * c.y;
            best = d;
        }
    }
    // Only what was really locked is released, in reverse order, also when one of the vertex locks
    // failed.
    if (textureData && texture != positions) texture->Unlock();
    if (positionData) positions->Unlock();
    indices->Unlock();
    if (!locked) return false;
    *distance = best;
    return true;
}

// The texture goes into the materials of the mirror glass, not onto the object itself, so other
// cockpit parts using the same material are affected too. A cockpit with only one of the two
// glasses is handled.
void GameCockpitGraphicComponent::SetMirrorTexture(ZUN::Object* texture)
{
    GCLib::GraphicComponentInterface* cockpit = FindChildComponent(kCockpitKey);
    if (!cockpit || !cockpit->GetMaterialStore()) return;
    for (const char* glass : {"L_GLASS_MIRROR", "R_GLASS_MIRROR"}) {
        ZUN::CObject3d* object = cockpit->FindObject3d(ZUN::CObjectId(glass));
        if (!object) continue;
        std::vector<int32_t> materials;
        cockpit->GetMaterialStore()->CollectObjectMaterials(object, &materials);
        for (int32_t m : materials) cockpit->SetMaterialTexture(m, kMirrorTextureSlot, texture);
    }
}

void GameCockpitGraphicComponent::BindHandControls(GCLib::GraphicComponentInterface* cockpit,
                                                   GCLib::GraphicComponentInterface* hands)
{
    GCLib::GraphicBehaviourInterface* behaviour = hands->FindBehaviour(ZUN::Hash64("HandsBehaviour"));
    // The static_cast below is meant for these two class ids only, so any other behaviour found
    // under the name is left unbound.
    if (!behaviour || (behaviour->GetClassId() != GCLib::HandsBehaviour::kCarClassId &&
                       behaviour->GetClassId() != GCLib::HandsBehaviour::kBikeClassId))
        return;
    auto* handsBehaviour = static_cast<GCLib::HandsBehaviour*>(behaviour);
    using Bind = void (GCLib::HandsBehaviour::*)(ZUN::CObject3d*);
    const struct {
        const char* name;
        Bind bind;
    } controls[] = {{"LEVER_L", &GCLib::HandsBehaviour::BindLeftLever},
                    {"LEVER_R", &GCLib::HandsBehaviour::BindRightLever},
                    {"GAS", &GCLib::HandsBehaviour::BindThrottleGrip},
                    {"Handbrake", &GCLib::HandsBehaviour::BindHandbrake},
                    {"Gear", &GCLib::HandsBehaviour::BindGearWing},
                    {"GearStick", &GCLib::HandsBehaviour::BindGearStick}};
    // Each control is optional: where the cockpit lacks the object, its bind is not called, so one
    // table serves both kinds of hands.
    for (const auto& control : controls)
        if (ZUN::CObject3d* object = cockpit->FindObject3d(ZUN::CObjectId(control.name))) (handsBehaviour->*control.bind)(object);
}

void GameCockpitGraphicComponent::Update(float time1, float time2, ZUN::CCamera* camera)
{
    // Stopping does not rewind a sweep; it is no longer advanced and goes on from the same place
    // when started again.
    for (WindscreenWiperSweep& sweep : m_Sweeps)
        if (sweep.active) sweep.Advance(time2);
    // A stopped lens wiper is inactive and stays where it is.
    for (RenderLib::CXR_Wiper& wiper : m_LensWipers) wiper.Update(time2);
    GraphicComponentComposite::Update(time1, time2, camera);
}

namespace {

// The key of the lens wiper's first value outside what the drops can take, or null.
const char* LensWiperValueOutOfRange(const RenderLib::CXR_Wiper& w)
{
    // NaN and infinity are refused, while the limits themselves are allowed.
    const auto within = [](float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; };
    const float reach = GameCockpitGraphicComponent::kLensWiperReach;
    if (!within(w.m_vPivotPos.x, -1.0f, 1.0f) || !within(w.m_vPivotPos.y, -1.0f, 1.0f)) return "m_vPivotPos";
    if (!within(w.m_vStartPos.x, -reach, reach) || !within(w.m_vStartPos.y, -reach, reach)) return "m_vStartPos";
    if (!within(w.m_vEndPos.x, -reach, reach) || !within(w.m_vEndPos.y, -reach, reach)) return "m_vEndPos";
    if (!within(w.m_vMaxAngle, 0.0f, 6.2831855f)) return "m_vMaxAngle";
    if (!within(w.m_fSpeed, 0.0f, GameCockpitGraphicComponent::kLensWiperMaxSpeed)) return "m_fSpeed";
    return nullptr;
}

} // namespace

bool GameCockpitGraphicComponent::LoadLensWipers(const char* fileName, std::string* error)
{
    if (error) error->clear();
    ScopedXmlDocument document(fileName);
    // A file that does not load returns false with an empty error, whereas a refused wiper returns
    // false with a text, so a caller can tell the two apart.
    if (!document.IsLoaded()) {
        m_LensWiperFitted[0] = m_LensWiperFitted[1] = false;
        return false;
    }
    return ReadLensWipers(document.GetRoot(), fileName, error);
}

bool GameCockpitGraphicComponent::ReadLensWipers(const CXR_XmlElement* root, const char* fileName, std::string* error)
{
    if (error) error->clear();
    // Cleared up front, so any failure below leaves no lens wiper fitted.
    m_LensWiperFitted[0] = m_LensWiperFitted[1] = false;
    if (!root) return false;
    // Both wipers are read into locals and copied over only at the end, so a refused second one
    // does not leave m_LensWipers half replaced.
    RenderLib::CXR_Wiper read[2];
    bool fitted[2] = {false, false};
    int index = 0;
    for (const CXR_XmlElement* child = root->GetFirstChild(); child && index < 2; child = child->GetNextSibling()) {
        if (!child->IsElement() || child->GetNameView() != u"RenderLib::CXR_Wiper") continue;
        RenderLib::CXR_Wiper wiper;
        XmlMetadataSerializer reader;
        const char* refused = nullptr;
        if (!reader.ReadRootObjectInto(child, &wiper, RenderLib::CXR_Wiper::GetMetaClass())) {
            if (error) *error = std::string(fileName ? fileName : "") + ": " + reader.GetError();
            return false;
        }
        if ((refused = LensWiperValueOutOfRange(wiper)) != nullptr) {
            if (error)
                *error = std::string(fileName ? fileName : "") + ": wiper " + std::to_string(index + 1) + " \"" +
                         refused + "\" is out of range";
            return false;
        }
        // The file's active flag is kept as whether the wiper is fitted, because m_bActive itself
        // tells from here on whether it is running.
        fitted[index] = wiper.m_bActive;
        // Fitted, it waits for the wipers to start; it turns from rest, outwards.
        wiper.m_bActive = false;
        wiper.m_fAngle = 0.0f;
        wiper.m_fDirection = 1.0f;
        read[index++] = wiper;
    }
    for (int i = 0; i < 2; ++i) {
        // A sweep given earlier through SetWiperSweep beats the file's values.
        if (m_SweepSet[i]) {
            read[i].m_vMaxAngle = m_Sweeps[i].angle;
            read[i].m_fSpeed = m_Sweeps[i].speed;
        }
        // With fewer than two wipers in the file, the remaining slots take a default record and
        // count as not fitted.
        m_LensWipers[i] = read[i];
        m_LensWiperFitted[i] = fitted[i];
        // When the wipers are already running, a newly loaded one starts at once.
        m_LensWipers[i].m_bActive = fitted[i] && m_bWipersRunning;
    }
    return true;
}

void GameCockpitGraphicComponent::SetWiperSweep(int index, float angle, float speed)
{
    if (index < 0 || index > 1) return;
    m_Sweeps[index].angle = angle;
    m_Sweeps[index].speed = speed;
    // The car's own sweep is the lens wiper's too.
    m_SweepSet[index] = true;
    // Written directly for wipers already loaded; m_SweepSet makes a later load apply the same
    // values again.
    m_LensWipers[index].m_vMaxAngle = angle;
    m_LensWipers[index].m_fSpeed = speed;
}

void GameCockpitGraphicComponent::StartWipers() { SwitchWipers(true); }

void GameCockpitGraphicComponent::StopWipers() { SwitchWipers(false); }

void GameCockpitGraphicComponent::SwitchWipers(bool on)
{
    if (GCLib::GraphicComponentInterface* cockpit = FindChildComponent(kCockpitKey))
        if (GCLib::GraphicBehaviourInterface* wiper = cockpit->FindBehaviour(m_WiperBehaviourName.Get64()))
            wiper->SetEnabled(on);
    for (WindscreenWiperSweep& sweep : m_Sweeps) sweep.active = on;
    // Starting does not activate a lens wiper that was not marked as fitted.
    for (int i = 0; i < 2; ++i) m_LensWipers[i].m_bActive = on && m_LensWiperFitted[i];
    m_bWipersRunning = on;
}
