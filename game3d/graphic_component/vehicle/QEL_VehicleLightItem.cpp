/*
 * Binds one car lamp to its scene objects and then drives it through two linked states, light and
 * damage. Build gathers the material, the glow controllers, the root object and the two glass
 * parts, and the other methods work from those stored pointers. The light state writes a colour
 * into the material and toggles the glow, while the damage state moves one glass part into place
 * and the other out of sight. Breaking the lamp also switches it off, and a broken or unusable
 * lamp refuses to be lit.
 */
#include "game3d/graphic_component/vehicle/QEL_VehicleLightItem.h"

#include <string>

#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"
#include "libs/genericlib/Registry.h"
#include "platform/engine/Hash.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

// Must stay above the registrar below: objects in one source file that need run-time
// initialisation are initialised in order of definition, and the registrar takes this value when
// it is constructed.
const uint32_t QEL_VehicleLightItem::kRegistryId = ZUN::Hash32("QEL_VehicleLightItem");

namespace {
const ZUN::TRegistrar<GCLib::GraphicItem, QEL_VehicleLightItem> s_registerLightItem(QEL_VehicleLightItem::kRegistryId);

const ZUN::CObjectId kLampLeft("LEFT");
const ZUN::CObjectId kLampLight("LIGHT");
const ZUN::CObjectId kLampFront("FRONT");
const ZUN::CObjectId kLampRear("REAR");
const ZUN::CObjectId kLampStop("LIGHT_STOP");
const ZUN::CObjectId kLampBackup("LIGHT_BACKUP");
const ZUN::CObjectId kLampRoot("LIGHT_ROOT");
const ZUN::CObjectId kLampEffect("LIGHT_EFFECT");
const ZUN::CObjectId kLampBroken("Broken");
const ZUN::CObjectId kLampWhole("Whole");
const uint64_t kLampSwinging = ZUN::CObjectId::HashOf("SWINGING");
const uint64_t kLampAttached = ZUN::CObjectId::HashOf("ATTACHED");

ZUN::Graphics::ParamSemantic LampSemantic(uint32_t id) { return ZUN::Graphics::ParamSemantic::FromId(id); }

// A property that is there and false.
bool IsLampPropertyFalse(const ZUN::CObject3d* object, uint64_t hash)
{
    const ZUN::GVariant* value = ZUN::GetObjPropertyByHash(object, hash);
    return value && !value->GetBool();
}
} // namespace

uint32_t QEL_VehicleLightItem::GetLightKind() const
{
    // The first match wins, so a lamp tagged LIGHT, FRONT and LIGHT_STOP counts as a headlight.
    // LIGHT without FRONT or REAR is not enough by itself and falls through to the later tests.
    if (HasTag(kLampLight) && HasTag(kLampFront)) return kHeadlightParam;
    if (HasTag(kLampLight) && HasTag(kLampRear)) return kTaillightParam;
    if (HasTag(kLampStop)) return kStopLightParam;
    if (HasTag(kLampBackup)) return kBackupLightParam;
    return 0;
}

void QEL_VehicleLightItem::FindLightMaterial()
{
    const ZUN::CObject3d* lamp = FindObjectForId(kLampLight);
    const auto* meshes = lamp ? lamp->GetMeshArray() : nullptr;
    if (!meshes) return;
    // The lamp's material is named after its side and the car it belongs to.
    std::string name = HasTag(kLampLeft) ? "L_Light@" : "R_Light@";
    // With the decoration "X", a lamp tagged LEFT looks for "L_Light@X"; without that tag it
    // counts as a right lamp and looks for "R_Light@X".
    name += GetGraphicConfig()->GetDecoration();
    const uint64_t materialId = ZUN::CObjectId::HashOf(name);
    for (const auto& mesh : *meshes) {
        ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        if (!material || material->GetNameId() != materialId) continue;
        m_pLightMaterial = material;
        m_uiLightParamId = GetLightKind();
        // Takes the lit colour from the material itself, so it has to run before SetLightState(0)
        // overwrites that parameter with the dark colour; switching on writes this stored value
        // back.
        material->FindVector4Param(LampSemantic(m_uiLightParamId), &m_vLitColour);
        m_vSavedColour = m_vLitColour;
        return;
    }
}

bool QEL_VehicleLightItem::Build()
{
    if (!GetGraphicConfig()) return true;
    FindLightMaterial();
    m_pLightRoot = FindObjectForId(kLampRoot);
    std::vector<ObjectEntry> effects;
    CollectEntriesForId(&effects, kLampEffect);
    for (const ObjectEntry& e : effects)
        if (GCLib::BufferController* c = GCLib::BufferController::Get(e.object)) m_effectControllers.push_back(c);
    // The order must match kBrokenPart (0) and kWholePart (1), because the loop index is also the
    // index into m_parts.
    const ZUN::CObjectId* partTags[2] = {&kLampBroken, &kLampWhole};
    for (int i = 0; i < 2; ++i) {
        ZUN::CObject3d* object = FindObjectForId(*partTags[i]);
        if (!object) continue;
        const ZUN::GMatrix& local = object->GetLocalMatrix();
        m_parts[i].object = object;
        // Row 3 of the local matrix is the translation. It is kept now because SetDamageState
        // later moves the part away and needs this position to bring it back.
        m_parts[i].rest = ZUN::GVector3{local.m[3][0], local.m[3][1], local.m[3][2]};
        m_parts[i].controller = GCLib::BufferController::Get(object);
    }
    return true;
}

void QEL_VehicleLightItem::SetLightState(int32_t state)
{
    if (!m_pLightMaterial) return;
    // The base receives the request even when a lamp that is broken or unusable is not lit below.
    VehicleLightItem::SetLightState(state);
    if (state == 0) {
        const ZUN::GVector4 dark{0.0f, 0.0f, 0.0f, 1.0f};
        m_pLightMaterial->SetVector4Param(LampSemantic(m_uiLightParamId), &dark);
        for (GCLib::BufferController* c : m_effectControllers) c->SetValue(1, GCLib::BufferController::kValueHidden);
    } else if (state == 1 && GetDamageState() != 1 && IsUsable()) {
        m_pLightMaterial->SetVector4Param(LampSemantic(m_uiLightParamId), &m_vLitColour);
        for (GCLib::BufferController* c : m_effectControllers) c->SetValue(0, GCLib::BufferController::kValueHidden);
    }
}

// Uses the controller without a check; SetDamageState calls it only after finding both controllers
// present.
void QEL_VehicleLightItem::Move(const Part& part, const ZUN::GVector3& to) const { part.controller->SetTranslation(to); }

void QEL_VehicleLightItem::SetDamageState(int32_t state)
{
    if (state == GetDamageState()) return;
    // The base gets the new state before the controllers are checked, so it is passed on even for
    // a lamp whose glass cannot be moved.
    VehicleLightItem::SetDamageState(state);
    const Part& broken = m_parts[kBrokenPart];
    const Part& whole = m_parts[kWholePart];
    if (!broken.controller || !whole.controller) return;
    // Replaces the part's translation rather than adding to its rest position: the unused glass
    // goes to (0, -10000, 0).
    const ZUN::GVector3 away{0.0f, kHiddenDepth, 0.0f};
    if (state == 1) {
        Move(broken, broken.rest);
        Move(whole, away);
        SetLightState(0);
    } else if (state == 0) {
        Move(whole, whole.rest);
        Move(broken, away);
    }
}

bool QEL_VehicleLightItem::IsUsable() const
{
    return !IsLampPropertyFalse(m_pLightRoot, kLampSwinging) && !IsLampPropertyFalse(m_pLightRoot, kLampAttached);
}
