/*
 * Checks what each drawn frame showed and counts the results for the run report. The engine's
 * callback leads to OnFrame, which reads the render device's event log and the race's world and
 * adds to the current race's tally or to the menu's; Print writes the totals. CheckRaceFrame and
 * CheckMenuFrame answer with an empty text when a frame passes, else with the first shortfall they
 * meet. Several counts compare a running counter with its value at the frame before, so frames
 * must be read in order. TimeBaseline has to run before Print for its figures to be printed.
 */
#include "game/flow/reports/RaceFrameWatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "game/flow/reports/RaceEntries.h"
#include "game/audio/EnvironmentSoundComponent.h"
#include "game/audio/MobileSound.h"
#include "game/audio/SoundManager.h"
#include "libs/soundlib/Sound.h"
#include "platform/engine/XSound3D.h"
#include "fsm/FSMMenuState.h"
#include "game/flow/director/GDController.h"
#include "game/flow/machine/MacroController.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/race/OLSemaphoreRaceState.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"
#include "game3d/graphic_component/dressing/TrackGfxZunMng.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/IRaceViewManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/TrackLightProbePlace.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/Bloom.h"
#include "libs/renderlib/afx/Flare.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/afx/Rain.h"
#include "libs/renderlib/scene/DropManager.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/MeshPriorityTable.h"
#include "libs/renderlib/sections/ParticleRenderSection.h"
#include "libs/renderlib/sections/PriorityRenderSection.h"
#include "libs/renderlib/sections/SkyGradientRenderSection.h"
#include "libs/renderlib/scene/PlanarEnvMapScene.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "platform/render/WaterMeshController.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayWindow.h"
#include "platform/render/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderDevice.h"

namespace {

// The engine's callback carries a plain function and an untyped pointer, so both casts rest on
// Install passing the RaceFrameWatch itself. A pointer to another type would not be noticed here.
intptr_t OnFrameDrawn(void* engine, void* watch)
{
    static_cast<RaceFrameWatch*>(watch)->OnFrame(*static_cast<ZUN::CEngine*>(engine));
    return 1;
}

float Distance(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

std::string Text(const ZUN::GVector3& v)
{
    // The buffer holds three coordinates of ordinary size, and snprintf cuts a longer text instead
    // of writing past the end. (1, 2.5, -3) gives "(1.00, 2.50, -3.00)".
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return text;
}

// Whether the frame's log began a scene of that name.
bool BeganScene(const ZUN::CRenderDevice& device, const char* name)
{
    // Names are compared by their letters, not their addresses, and an event without a name is
    // passed over first because strcmp cannot take null.
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kBeginScene && e.name && std::strcmp(e.name, name) == 0) return true;
    return false;
}

// Whether a clear of colour and depth comes before the frame's first scene of that name.
bool ClearedBefore(const ZUN::CRenderDevice& device, const char* name)
{
    // One clear must carry both flags: a clear of colour followed by a separate clear of depth
    // does not count. A frame that did not begin the scene answers false even if it was cleared,
    // so callers ask BeganScene first to tell the two apart.
    bool cleared = false;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kBeginScene && e.name && std::strcmp(e.name, name) == 0) return cleared;
        if (e.kind == ZUN::RenderEventKind::kClear && (e.flags & ZUN::kClearColor) && (e.flags & ZUN::kClearDepth))
            cleared = true;
    }
    return false;
}

// The world's effect switches that are off, by the names the launcher gives those it offers
// (the effect mixer and the rain have no launcher switch), in the switches' order; "all on"
// when none is off.
std::string SwitchedOff(const RenderLib::Base3dWorld::EffectSwitches& s)
{
    // The word "off" is added once, after the whole list: with bloom and rain at 0 and the rest
    // set, the text is "bloom, rain off".
    const std::pair<uint8_t, const char*> named[] = {
        {s.fog, "fog"},          {s.depthOfField, "depth of field"}, {s.waterDrops, "wet effects"},
        {s.bloom, "bloom"},      {s.shadows, "dynamic shadows"},     {s.effectMixer, "effect mixer"},
        {s.particles, "particles"}, {s.motionBlur, "motion blur"},     {s.rain, "rain"}};
    std::string off;
    for (const auto& [on, name] : named)
        if (!on) off += (off.empty() ? "" : ", ") + std::string(name);
    return off.empty() ? "all on" : off + " off";
}

// The effects and techniques the frame's materials drew with, each once, sorted.
std::string DrawnTechniques(const ZUN::CRenderDevice& device)
{
    // Materials are told apart by the joined text of effect and technique, so two materials
    // sharing both are listed once. The cast below relies on a technique-begin event carrying a
    // Material as its subject. A material without an effect, or whose technique the effect does
    // not know, still gets an entry, in brackets.
    std::vector<std::string> names;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kTechniqueBegin || !e.subject) continue;
        const auto* material = static_cast<const ZUN::Material*>(e.subject);
        const ZUN::CEffect* effect = material->GetEffect();
        const ZUN::CEffect::Technique* technique = effect ? effect->FindTechnique(material->GetTechnique()) : nullptr;
        std::string name = effect ? effect->GetName() + " " + (technique ? technique->name : "(none)") : "(no effect)";
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text.empty() ? "none" : text;
}

// Whether the race's active camera sits in the car (the bonnet's, the cockpit's).
bool SeenFromInside(const CRace& race)
{
    // With another kind of view manager, or with no active camera, the mode falls back to
    // MODE_NONE. The answer is then false, and CheckRaceFrame applies the rules of a chase camera.
    auto* cameras = dynamic_cast<CXR_RaceViewManger*>(race.GetRaceViewManager());
    const cameralib::CXR_Camera* leaf = cameras ? cameras->GetActiveLeafCamera() : nullptr;
    const int mode = leaf ? leaf->GetMode() : cameralib::CXR_Camera::MODE_NONE;
    return mode == cameralib::CXR_Camera::MODE_INSIDE || mode == cameralib::CXR_Camera::MODE_COCKPIT;
}

// The name of the player's camera the race is seen through, "none" while another is shown.
std::string GameCameraName(const CRace& race)
{
    auto* cameras = dynamic_cast<CXR_RaceViewManger*>(race.GetRaceViewManager());
    cameralib::CXR_CameraSet* set = cameras ? cameras->GetGameCameras() : nullptr;
    const int index = cameras ? cameras->GetGameCameraIndex() : -1;
    // The index alone does not prove that the player's camera is on the screen. The manager's
    // current entry must be its camera list and that list's current entry the game set; if either
    // points elsewhere, another camera is shown and the answer is "none".
    if (!set || index < 0 || cameras->GetCurrentEntry() != cameras->GetCameras() ||
        cameras->GetCameras()->GetCurrentEntry() != set)
        return "none";
    const cameralib::CXR_Camera* camera = set->GetEntry(size_t(index));
    return camera && camera->GetParams() ? camera->GetParams()->m_szCameraName : "none";
}

// Walks the whole log at each call, which suits the few single questions about a chassis or a
// wheel. For many questions about one frame, DrawnObjects gathers the list once and AmongDrawn
// searches it. The records the sections keep are not consulted here.
bool DrewObject(const ZUN::CRenderDevice& device, const void* object)
{
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kSelfDraw && e.subject == object) return true;
    return false;
}

// The objects the frame drew, each once.
std::vector<const void*> DrawnObjects(const ZUN::CRenderDevice& device)
{
    std::vector<const void*> drawn;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kSelfDraw && e.subject) drawn.push_back(e.subject);
    // Sorting by address puts doubles side by side for std::unique and lets AmongDrawn search by
    // halves. The order has no other meaning and says nothing of the order of drawing.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    return drawn;
}

// Needs a list sorted as DrawnObjects leaves it. After anything is appended the list has to be
// sorted again, or the binary search may miss an object that is there.
bool AmongDrawn(const std::vector<const void*>& drawn, const void* object)
{
    return std::binary_search(drawn.begin(), drawn.end(), object);
}

// What the sections of the world's drawn scenes drew in their last render, each object once
// per section (the sections record as they draw; the sorting is the check's), in the order
// the scenes draw them.
struct SectionDrawn {
    std::string name;
    std::vector<const void*> objects;
};
std::vector<SectionDrawn> ReadSectionsDrawn(const ZUN::CGameWorld& world)
{
    std::vector<SectionDrawn> out;
    for (size_t i = 0; i < world.GetSceneListCount(); ++i) {
        RenderLib::CWorldScene* scene = world.GetSceneAt(i);
        // A section is read only when the flag value 2 is set at three levels: on its scene here,
        // then on its entry and in its enable flags below. With one of them missing its record is
        // left out.
        if (!scene || !(scene->GetFlags() & 2)) continue;
        for (size_t k = 0; k < scene->GetEntryCount(); ++k) {
            const RenderLib::SceneEntry* entry = scene->GetEntry(k);
            const RenderLib::CWorldRenderSection* section = entry ? entry->section : nullptr;
            if (!section || !(section->GetEntryFlags(*entry) & 2) || !(section->GetEnableFlags() & 2)) continue;
            const std::string name = section->GetName().c_str();
            // Sections are joined by name, so one name met in two scenes gives one record at the
            // place of its first meeting. A section that drew nothing still gets an empty record,
            // which is how "Cars 0" can be printed. The insertion may move the vector's storage,
            // so `at` is taken from its answer.
            auto at = std::find_if(out.begin(), out.end(), [&](const SectionDrawn& d) { return d.name == name; });
            if (at == out.end()) at = out.insert(out.end(), SectionDrawn{name, {}});
            at->objects.insert(at->objects.end(), section->GetDrawnRecord().begin(), section->GetDrawnRecord().end());
        }
    }
    // Doubles can be removed only once the scenes are joined: a section that drew {a, b} in one
    // scene and {b, c} in another ends with {a, b, c}.
    for (SectionDrawn& d : out) {
        std::sort(d.objects.begin(), d.objects.end());
        d.objects.erase(std::unique(d.objects.begin(), d.objects.end()), d.objects.end());
    }
    return out;
}

// "Car TestCar, Driver TestCar, ...": each model of the program's mesh-priority table with
// the decorations the race set-up gave it; "none" without any.
std::string PriorityDecorationsText()
{
    // The table's contents may be null; the outer loop tests that in its condition, and the text
    // is then "none". A model with two decorations is named twice, once with each, and one without
    // any is not named.
    const RenderLib::MeshPriorityXml* xml = RenderLib::MeshPriorityTable::GetInstance()->GetXml();
    std::string text;
    for (size_t m = 0; xml && m < xml->Model.Count(); ++m)
        for (const ZUN::TString& decoration : xml->Model[m].Decorations)
            text += (text.empty() ? "" : ", ") + std::string(xml->Model[m].Name.c_str()) + " " + decoration.c_str();
    return text.empty() ? "none" : text;
}

// The decorated name ("Body@TestCar") of a mesh id the table knows; empty for another.
std::string PriorityMeshName(uint64_t id)
{
    // The mesh carries a hash, which cannot be turned back into a name. So each name the table
    // could give is built from model, decoration and mesh, then hashed until one matches. An
    // unknown id costs a walk through the whole table, and TallyPrioritySection asks this for each
    // drawn item with a mesh.
    const RenderLib::MeshPriorityXml* xml = RenderLib::MeshPriorityTable::GetInstance()->GetXml();
    for (size_t m = 0; xml && m < xml->Model.Count(); ++m)
        for (const ZUN::TString& decoration : xml->Model[m].Decorations)
            for (const RenderLib::MeshLogicalGroupInfo& group : xml->Model[m].MeshLogicalGroup)
                for (const RenderLib::MeshInfo& mesh : group.Mesh) {
                    const std::string name = std::string(mesh.Name.c_str()) + "@" + decoration.c_str();
                    if (ZUN::Hash64(name.c_str()) == id) return name;
                }
    return {};
}

// Whether the drawn list runs in the table's order: the items with a material by their
// runs' keys (each item's sorted position) ascending, and within a run (the same key,
// effect and technique) by their group orders ascending.
bool InPriorityOrder(const RenderLib::SectionDrawList& list)
{
    // Keys 1, 1, 2 with group orders 0, 3, 0 pass, because the fall from 3 to 0 crosses into
    // another key. Keys 1, 1 with orders 3, 0 and the same effect and technique fail. A list
    // without materials passes too, so a caller has to find out by itself whether anything was
    // drawn.
    const RenderLib::SectionDrawItem* previous = nullptr;
    for (const RenderLib::SectionDrawItem* item : list) {
        const ZUN::Material* material = item->mesh ? item->mesh->GetMaterial() : nullptr;
        if (!material) continue;
        if (previous) {
            // The mesh can be read without a test: `previous` is set only after an item's mesh and
            // material were both found.
            const ZUN::Material* before = previous->mesh->GetMaterial();
            if (item->sortedPosition < previous->sortedPosition) return false;
            const bool sameRun = item->sortedPosition == previous->sortedPosition &&
                                 material->GetEffect() == before->GetEffect() &&
                                 material->GetActiveTechniqueHandle() == before->GetActiveTechniqueHandle();
            if (sameRun && item->groupOrder < previous->groupOrder) return false;
        }
        // Items without a material do not get here, so the comparison reaches across them to the
        // last one that had a material.
        previous = item;
    }
    return true;
}

// "Static N, Cars M, ...": the stage's and the cars' sections first, then every other
// section that drew something, in the order drawn.
std::string SectionsDrawnText(const std::vector<SectionDrawn>& sections)
{
    std::string text;
    auto add = [&](const SectionDrawn& d) {
        text += (text.empty() ? "" : ", ") + d.name + " " + std::to_string(d.objects.size());
    };
    // The two named sections are printed even with no object, so a stage or a car that was not
    // drawn shows as a 0. Sections Static with 120, Sky with 1 and Cars with 0 give "Static 120,
    // Cars 0, Sky 1".
    for (const char* first : {"Static", "Cars"})
        for (const SectionDrawn& d : sections)
            if (d.name == first) add(d);
    for (const SectionDrawn& d : sections)
        if (d.name != "Static" && d.name != "Cars" && !d.objects.empty()) add(d);
    return text.empty() ? "none" : text;
}

// Whether the frame drew the object or one of what hangs under it; `withMesh`: only an
// object carrying a mesh counts (a rim's disc, not the rim's empty root).
bool DrewTree(const std::vector<const void*>& drawn, const ZUN::CObject3d* object, bool withMesh)
{
    // Goes down the tree and stops at the first hit. An object that fails the mesh test does not
    // end its branch, since its children are still tried: this is how an empty rim root leads to
    // the disc below it.
    if (!object) return false;
    if ((!withMesh || object->GetMeshArray()) && AmongDrawn(drawn, object)) return true;
    for (size_t i = 0; i < object->GetChildCount(); ++i)
        if (DrewTree(drawn, object->GetChild(i), withMesh)) return true;
    return false;
}

// The wheel variant of the stage's surface, as the race's graphics choose it from the
// stage's terrain (-1 when the race names no stage the graphics know).
int StageSurfaceVariant(const CRace& race, const GCLib::GraphicComponentInterface& body)
{
    const CAbsRaceSettings* settings = race.GetSettings();
    const CTrackGfxZun* track = settings && CTrackGfxZunMng::GetInstance()
                                    ? CTrackGfxZunMng::GetInstance()->FindTrackGfx(settings->Track)
                                    : nullptr;
    if (!track) return -1;
    // SurfaceModeOf is told whether this body holds the asphalt wheel object. The variant
    // therefore belongs to a car and a stage together and cannot be kept for the stage alone.
    static const ZUN::CObjectId s_asphaltWheel(CXR_GraphicsManager::kAsphaltWheelObject);
    return CXR_GraphicsManager::SurfaceModeOf(track->m_szTerrainType.c_str(),
                                              body.FindObject3d(s_asphaltWheel) != nullptr);
}

// Each of the car's wheels drew the tyre and the rim of the stage's surface (a part of the
// surface's wheel set hung under the wheel, a mesh of it drawn) and no other mesh hung under
// it. Empty when so (or when the car has no wheel sets), else why not.
std::string CheckWheelSurfaces(const std::vector<const void*>& drawn, const CRace& race,
                               const GCLib::GraphicComponentVehicle& body)
{
    static const ZUN::CObjectId s_tyre("TYRE_PART"), s_rim("RIM");
    // Three questions are asked in turn: has the car a wheel set for this surface, has the wheel
    // behaviour chosen that set's objects, and did each linked wheel draw a tyre and a rim of it
    // and nothing else. The first "no" is returned, so a later text means that the earlier
    // questions were passed for that behaviour.
    std::vector<GCLib::GraphicBehaviourInterface*> behaviours;
    body.CollectBehavioursByClassId(GCLib::WheelBehaviour::kClassId, &behaviours);
    for (GCLib::GraphicBehaviourInterface* b : behaviours) {
        const auto* wheels = dynamic_cast<const GCLib::WheelBehaviour*>(b);
        if (!wheels) continue;
        bool hasVariants = false;
        // A behaviour that knows none of the variant names is passed over, not failed, because its
        // wheels have no sets to choose between.
        for (const char* name : GCLib::WheelBehaviour::kVariantNames) hasVariants |= wheels->FindItem(ZUN::Hash64(name)) != nullptr;
        if (!hasVariants) continue;
        const int surface = StageSurfaceVariant(race, body);
        // A surface of -1 or past the last variant leaves `shown` null and ends in the return
        // below. The name table is therefore indexed again only once the number is known to be in
        // range.
        const GCLib::GraphicItem* shown =
            surface >= 0 && surface < int(GCLib::WheelBehaviour::kVariantCount)
                ? wheels->FindItem(ZUN::Hash64(GCLib::WheelBehaviour::kVariantNames[surface]))
                : nullptr;
        if (!shown) return "the car has no wheel set of the stage's surface";
        const std::string surfaceName = GCLib::WheelBehaviour::kVariantNames[surface];
        // The behaviour's own choice is compared object by object with the set of the stage's
        // surface. One object of the set missing from the choice is enough to say that another set
        // is shown.
        const std::vector<ZUN::CObject3d*>& chosen = wheels->GetVariantObjects();
        for (size_t k = 0; k < shown->GetObjectCount(); ++k)
            if (std::find(chosen.begin(), chosen.end(), shown->GetEntry(k).object) == chosen.end())
                return "the car's wheels show another wheel set than the stage's surface's (" + surfaceName + ")";
        for (const auto& link : body.GetWheelLinks()) {
            const ZUN::CObject3d* wheel =
                link.m_pItem && link.m_pItem->GetObjectCount() ? link.m_pItem->GetEntry(0).object : nullptr;
            // The first object of a link's item stands for the wheel. A link without one is passed
            // over here, and the later count of links does not notice it either way.
            if (!wheel) continue;
            const std::string which = "wheel " + std::to_string(link.m_uiWheelIndex);
            bool tyre = false, rim = false;
            for (size_t k = 0; k < shown->GetObjectCount(); ++k) {
                const GCLib::GraphicItem::ObjectEntry& e = shown->GetEntry(k);
                // The set holds the parts of several wheels, so a part counts only when it hangs
                // directly under this one. Without the parent test a tyre drawn at one corner
                // would answer for a missing tyre at another.
                if (!e.object || e.object->GetParent() != wheel || !DrewTree(drawn, e.object, true)) continue;
                // Collected with "or" over the parts, since tyre and rim may be separate objects
                // or one object with both tags.
                tyre |= e.HasTag(s_tyre);
                rim |= e.HasTag(s_rim);
            }
            if (!tyre) return which + " drew no tyre of the stage's surface (" + surfaceName + ")";
            if (!rim) return which + " drew no rim of the stage's surface (" + surfaceName + ")";
            // Nothing else hung under the wheel drew a mesh: no other surface's tyre or rim,
            // nor a rim the car always shows.
            for (size_t c = 0; c < wheel->GetChildCount(); ++c) {
                const ZUN::CObject3d* part = wheel->GetChild(c);
                if (std::find(chosen.begin(), chosen.end(), part) != chosen.end() || !DrewTree(drawn, part, true)) continue;
                // This search serves only the message. If the part belongs to several sets, the
                // last of them in the order of kVariantNames is named; a part of none keeps "no
                // wheel set".
                std::string set = "no wheel set";
                for (const char* name : GCLib::WheelBehaviour::kVariantNames)
                    if (const GCLib::GraphicItem* other = wheels->FindItem(ZUN::Hash64(name)))
                        for (size_t k = 0; k < other->GetObjectCount(); ++k)
                            if (other->GetEntry(k).object == part) set = name;
                return which + " drew a part of " + set + " beside the stage's surface's wheel set (" + surfaceName + ")";
            }
        }
    }
    return "";
}

// Whether the object is one of the component's (or of any of a composite's children).
bool HoldsObject(const GCLib::GraphicComponentInterface* component, const ZUN::CObject3d* object)
{
    // A null object answers false, so callers may pass a focus or slot object that is not set.
    // Children are searched first, and a component that is not a GraphicComponent is searched
    // through its children alone.
    if (!component || !object) return false;
    for (size_t i = 0; i < component->GetChildCount(); ++i)
        if (HoldsObject(component->GetChildAt(i), object)) return true;
    const auto* plain = dynamic_cast<const GCLib::GraphicComponent*>(component);
    const GCLib::GraphicItem* all = plain ? plain->GetAllObjectsItem() : nullptr;
    for (size_t i = 0; all && i < all->GetObjectCount(); ++i)
        if (all->GetEntry(i).object == object) return true;
    return false;
}

// Whether the frame drew an object of the component (of any of a composite's children): one
// that drew itself, or one with meshes that the world left shown, itself and what it hangs on
// (the mesh drawer logs its draws by material, not by object, and draws every shown object its
// camera sees); `needsMesh`: only objects with meshes count.
bool DrewObjectOf(const std::vector<const void*>& drawn, const GCLib::GraphicComponentInterface* component,
                  bool needsMesh = false)
{
    // A null component answers false, which lets callers pass the result of FindChildComponent or
    // a car's cockpit straight in, whether the car has that part or not.
    if (!component) return false;
    for (size_t i = 0; i < component->GetChildCount(); ++i)
        if (DrewObjectOf(drawn, component->GetChildAt(i), needsMesh)) return true;
    const auto* plain = dynamic_cast<const GCLib::GraphicComponent*>(component);
    const GCLib::GraphicItem* all = plain ? plain->GetAllObjectsItem() : nullptr;
    for (size_t i = 0; all && i < all->GetObjectCount(); ++i) {
        const ZUN::CObject3d* object = all->GetEntry(i).object;
        if (needsMesh && !object->GetMeshArray()) continue;
        // Two ways to count: the object logged its own draw, or it has meshes and neither it nor
        // an object above it is hidden. With `needsMesh`, an object without meshes was already
        // passed over on the line above, even if it logged a draw.
        if (AmongDrawn(drawn, object) || (object->GetMeshArray() && !object->IsHiddenInHierarchy())) return true;
    }
    return false;
}

} // namespace

// The engine gets this object's address, and OnFrameDrawn casts it back at each call. The watch
// must stay alive and at the same place until Uninstall has cleared the callback.
void RaceFrameWatch::Install(ZUN::CEngine& engine) { engine.SetCallback(ZUN::CEngine::kCallbackFrameDrawn, &OnFrameDrawn, this); }

void RaceFrameWatch::Uninstall(ZUN::CEngine& engine) { engine.SetCallback(ZUN::CEngine::kCallbackFrameDrawn, nullptr, nullptr); }

// Checks from the outside in: the scenes, the camera, the followed car, its wheels. The first
// failure ends the method, so a later step may rely on what the earlier ones found. `memory` is
// written only at the very end; a frame that fails before that, or shows the car from its cockpit,
// leaves the wheel angles and the place of the last frame that got that far.
std::string RaceFrameWatch::CheckRaceFrame(const ZUN::CRenderDevice& device, const CRace& race, CarMemory& memory,
                                           int* carObjects, std::string* placement, std::string* sectionsDrawn)
{
    // The out parameters may be null. They are set before the first return, so a caller does not
    // mistake values from an earlier frame for this one's. "not checked" matters, because an empty
    // placement means that the wheels were found in their places.
    if (carObjects) *carObjects = 0;
    if (placement) *placement = "not checked";
    if (sectionsDrawn) sectionsDrawn->clear();
    // The race world's scenes, each begun in the frame; the planar environment map's draws
    // only in the frames its world asks for it, seen from the race camera's mirror.
    const ZUN::CGameWorld* world = race.GetGameWorld();
    if (!world) return "the race has no world";
    std::vector<const RenderLib::CWorldScene*> scenes;
    for (size_t i = 0; i < world->GetSceneListCount(); ++i) {
        const RenderLib::CWorldScene* scene = world->GetSceneAt(i);
        if (scene && (scene->GetFlags() & 2) && scene->GetClassId() != RenderLib::kScenePlanarEnvMap)
            scenes.push_back(scene);
    }
    if (scenes.empty()) return "the race world has no scene to draw";
    // What the frame drew: the objects that drew themselves and those the sections drew.
    const std::vector<SectionDrawn> bySection = ReadSectionsDrawn(*world);
    if (sectionsDrawn) *sectionsDrawn = SectionsDrawnText(bySection);
    // Two sources are joined: the objects that logged their own draw and those the sections
    // recorded. After the append the list must be sorted and cleared of doubles once more, because
    // CheckWheelSurfaces searches it by halves.
    std::vector<const void*> drawnObjects = DrawnObjects(device);
    for (const SectionDrawn& d : bySection) drawnObjects.insert(drawnObjects.end(), d.objects.begin(), d.objects.end());
    std::sort(drawnObjects.begin(), drawnObjects.end());
    drawnObjects.erase(std::unique(drawnObjects.begin(), drawnObjects.end()), drawnObjects.end());
    // This comes before the test of the clear, since ClearedBefore also answers false for a scene
    // that was not begun, and the text would then name the wrong cause.
    for (const RenderLib::CWorldScene* scene : scenes)
        if (!BeganScene(device, scene->GetName().c_str()))
            return "the race world's scene \"" + std::string(scene->GetName().c_str()) + "\" was not drawn";
    // The picture and depth of the last frame cleared before the race's scenes draw.
    if (!ClearedBefore(device, scenes.front()->GetName().c_str()))
        return "the race's picture was not cleared (colour and depth) before its scenes";

    // Seen through the race camera: the world's camera is the one the race's cameras drive,
    // and each scene drew from their eye.
    IRaceViewManager* views = race.GetRaceViewManager();
    if (!views || !views->IsLoaded()) return "the race has no loaded camera manager";
    // The two cameras must be the same object, not just stand at the same place. Otherwise the
    // world could be drawn through a camera that the race's manager does not move.
    if (!world->GetCurrentCamera() || views->GetViewCamera() != world->GetCurrentCamera())
        return "the race cameras do not drive the race world's camera";
    // This eye is the reference for the rest of the method: the scenes' cameras have to match it
    // to within 0.01, and the car's place is judged against it. The planar map's scene, seen from
    // the mirrored place, would fail that comparison and is therefore not in `scenes`.
    const ZUN::GVector3 eye = views->GetEye();
    for (const RenderLib::CWorldScene* scene : scenes) {
        const ZUN::CCamera* seen = scene->GetRenderCamera();
        if (!seen) return "the race world's scene has no camera";
        if (Distance(seen->GetWorldPosition(), eye) > 0.01f)
            return "the scene was drawn from " + Text(seen->GetWorldPosition()) + ", the race camera stands at " + Text(eye);
    }

    // The followed car: the camera behind and above it, following it.
    const VData* player = race.GetHumanVData(0);
    // Human player 0 is the one followed, here and in the tallies below. The cars of further
    // players are not looked at.
    CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
    const CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr;
    if (!physics) return "the race has no player's car";
    CXR_GraphicsManager::SVehicleFrame frame;
    CXR_GraphicsManager::ReadVehicleFrame(*car, &frame);
    // The body's matrix is read by rows: row 3 holds the place and row 2 the forward axis. Taking
    // columns instead would give wrong values without any error, and the test for "behind the car"
    // would then judge at random.
    const ZUN::GVector3 origin{frame.m_mBody.m[3][0], frame.m_mBody.m[3][1], frame.m_mBody.m[3][2]};
    const ZUN::GVector3 forward{frame.m_mBody.m[2][0], frame.m_mBody.m[2][1], frame.m_mBody.m[2][2]};
    // The sign of toEye.Dot(forward) tells behind from before. For a car at the origin facing (0,
    // 0, 1), an eye at (0, 2, -5) gives -5 and passes; one at (0, 2, 5) gives 5 and fails unless
    // the player looks back.
    const ZUN::GVector3 toEye{eye.x - origin.x, eye.y - origin.y, eye.z - origin.z};
    if (SeenFromInside(race)) {
        // A camera in the car: at the car, whichever way it looks.
        if (Distance(eye, origin) > kInsideDistance)
            return "the race camera at " + Text(eye) + " is not in the car at " + Text(origin);
    } else {
        // A chase camera behind and above the car; looking back, it may stand before it.
        if (!views->IsLookingBack() && toEye.Dot(forward) >= 0.0f)
            return "the race camera at " + Text(eye) + " is not behind the car at " + Text(origin);
        // Height is taken from the car's origin along the world's y axis, not along the car's own
        // up axis, so a car lying on its roof is judged the same way.
        if (toEye.y <= 0.0f) return "the race camera at " + Text(eye) + " is not above the car at " + Text(origin);
        if (Distance(eye, origin) > kFollowDistance)
            return "the race camera at " + Text(eye) + " does not follow the car at " + Text(origin);
    }

    // The car's body and wheels drawn, each wheel where its physics wheel is; seen from its
    // cockpit, or hidden by its camera (the cockpit's looking back), the car is drawn as the
    // camera shows it and not counted.
    auto* body = dynamic_cast<GCLib::GraphicComponentVehicle*>(
        car->GetGraphicComponent() ? car->GetGraphicComponent()->FindChildComponent(CXR_GraphicsManager::kVehicleKey)
                                   : nullptr);
    if (!body) return "the player's car has no body";
    const ZUN::CObject3d* chassis = body->GetChassisObject();
    if (!car->Visible || car->CockpitView) {
        // -1 means "not counted" and must stay apart from a counted 0. OnFrame passes over
        // negative counts, so a spell in the cockpit does not pull the race's lowest count down.
        if (carObjects) *carObjects = -1;
        if (placement)
            *placement = std::string("its wheels not checked, the car ") +
                         (car->Visible ? "seen from its cockpit" : "hidden by its camera");
        // The chassis itself still draws the crew seated on it: a piece of the body with a
        // mesh drawn is the outside shown.
        if (DrewObjectOf(DrawnObjects(device), body, true))
            return car->Visible ? "the car's body was drawn though it is seen from its cockpit"
                                : "the car's body was drawn though its camera hides it";
        // Leaves before the wheel memory is touched. The next frame seen from outside is compared
        // with the last outside frame, however many cockpit frames lie between.
        return "";
    }
    // The count is the chassis plus each linked wheel that drew itself, so a car with four wheels
    // and nothing missing gives 5.
    int drawn = chassis && DrewObject(device, chassis) ? 1 : 0;
    const auto& links = body->GetWheelLinks();
    const auto* input = dynamic_cast<const GCLib::BehaviourInputVehicle*>(body->GetInput());
    // Each text keeps the first wheel's trouble only, while the loop goes on so that the count
    // covers all the linked wheels. Neither text is returned inside the loop, because the chassis
    // checks below have to speak first.
    std::string wheelsShort, placed;
    for (const auto& link : links) {
        const ZUN::CObject3d* object = link.m_pItem && link.m_pItem->GetObjectCount() ? link.m_pItem->GetEntry(0).object : nullptr;
        const Physics::Wheel* wheel = physics->GetWheel(int(link.m_uiWheelIndex));
        if (!object || !wheel) continue;
        if (DrewObject(device, object)) ++drawn;
        else if (wheelsShort.empty()) wheelsShort = "wheel " + std::to_string(link.m_uiWheelIndex) + " was not drawn";
        // Drawn about its hub, its radius above where the physics wheel meets the ground.
        const ZUN::GVector3 hub = CXR_GraphicsManager::WheelHub(*wheel);
        if (placed.empty() && Distance(object->GetWorldPosition(), hub) > kWheelTolerance)
            placed = "wheel " + std::to_string(link.m_uiWheelIndex) + " was drawn at " +
                          Text(object->GetWorldPosition()) + ", its physics wheel's hub is at " + Text(hub) +
                          " (the body at " + Text(chassis ? chassis->GetWorldPosition() : ZUN::GVector3{0.0f, 0.0f, 0.0f}) +
                          (object->GetParent() == chassis ? ", its parent" : ", not its parent") + ")";
        // The record that turns the drawn wheel must hold the physics wheel's angle to within
        // 0.0001. A missing input and a wheel index past the record's end are told with the same
        // words. Both are tested before the index is used, so the order of the conditions matters.
        const size_t i = link.m_uiWheelIndex;
        if (wheelsShort.empty() && (!input || i >= input->Wheels.Count() ||
                                    std::fabs(input->Wheels[i].m_fSpinAngle - wheel->m_sData.fAngle) > 1e-4f))
            wheelsShort = "wheel " + std::to_string(i) + "'s record does not turn with its physics wheel";
    }
    // Stored before the returns below, so that the tally gets the count and the wheels' places
    // even from a frame that then fails.
    if (carObjects) *carObjects = drawn;
    if (placement) *placement = placed;
    if (!chassis) return "the car's body has no chassis object";
    // The chassis is looked for among the objects that logged their own draw. The two additions
    // name what may have kept it out: its own hidden mark, or an object it hangs under.
    if (!DrewObject(device, chassis))
        return std::string("the car's body was not drawn") + (chassis->IsHidden() ? " (hidden)" : "") +
               (chassis->GetParent() ? " (under another object)" : "");
    if (links.Count() < 4) return "the car has " + std::to_string(links.Count()) + " wheels linked to its physics";
    if (!wheelsShort.empty()) return wheelsShort;
    // This check takes the joined list, because tyres and rims may have been drawn by a section
    // and not by themselves.
    if (std::string wheels = CheckWheelSurfaces(drawnObjects, race, *body); !wheels.empty()) return wheels;
    // Rolling, the wheels turn from frame to frame, but for a wheel its brake holds: a car
    // braked to a stop without the anti-lock aid (as the computer parks the player's car
    // after an online finish) slides on locked wheels, and a wheel its brake lets go of in a
    // frame turns again from the next (its record takes the spin a step late).
    const bool rolled = memory.valid && Distance(origin, memory.position) > 0.05f;
    // `rolled` is false on a race's first frame, when nothing is remembered yet, and for steps up
    // to 0.05, where a rolling wheel may turn by less than the tolerance below can see.
    std::string still;
    for (const auto& link : links) {
        const size_t i = link.m_uiWheelIndex;
        // The memory is used for wheels 0 to 3 only. A wheel with a higher number, or one without
        // a record, takes no part in this check.
        if (i >= 4 || !input || i >= input->Wheels.Count()) continue;
        const float angle = input->Wheels[i].m_fSpinAngle;
        const Physics::Wheel* wheel = physics->GetWheel(int(i));
        const bool braked = wheel && wheel->m_brake.GetEffectiveTorque() > 0.0f;
        // A free wheel whose angle stays at 3.1000 while the car moved 0.4 is told. The same wheel
        // is excused when its brake holds it now or held it in the remembered frame.
        if (rolled && !braked && !memory.braked[i] && std::fabs(angle - memory.angles[i]) < 1e-4f && still.empty())
            still = "the car rolled " + std::to_string(Distance(origin, memory.position)) + " m and wheel " +
                    std::to_string(i) + " did not turn";
        // Stored for each wheel even after one has failed. Returning from inside the loop would
        // leave the remaining angles a frame old and spoil the next comparison.
        memory.angles[i] = angle;
        memory.braked[i] = braked;
    }
    memory.position = origin;
    memory.valid = true;
    return still;
}

// An empty answer has two meanings, told apart by `drewMenu`: false when no scene of the showroom
// was begun in this frame, true when one was and its camera agreed. OnFrame counts a menu frame
// only in the second case or when a reason is given.
std::string RaceFrameWatch::CheckMenuFrame(const ZUN::CRenderDevice& device, const CXR_BoxCameraMng& showroom,
                                           bool* drewMenu)
{
    if (drewMenu) *drewMenu = false;
    const RenderLib::Base3dWorld* world = showroom.GetWorld();
    if (!world) return "";
    std::string why;
    for (size_t i = 0; i < world->GetSceneListCount(); ++i) {
        const RenderLib::CWorldScene* scene = world->GetSceneAt(i);
        if (!scene || !(scene->GetFlags() & 2) || !BeganScene(device, scene->GetName().c_str())) continue;
        if (drewMenu) *drewMenu = true;
        const ZUN::GVector3 eye = showroom.GetContext().position;
        const ZUN::CCamera* seen = scene->GetRenderCamera();
        // The origin is tested before the comparison: a showroom camera that was not yet placed
        // would agree with a scene drawn from the origin, and the frame would pass.
        if (!seen) {
            why = "the menu scene has no camera";
        } else if (Distance(eye, ZUN::GVector3{0.0f, 0.0f, 0.0f}) < 0.01f) {
            why = "the showroom camera stands at the origin";
        } else if (Distance(seen->GetWorldPosition(), eye) > 0.01f) {
            why = "the menu scene was drawn from " + Text(seen->GetWorldPosition()) + ", the showroom camera stands at " +
                  Text(eye);
        }
        if (!why.empty()) return why;
    }
    return why;
}

namespace {

// The vehicles' terrain effects and the particles each has emitted in the race so far:
// "Dust on Gravel 1234, MudThrow on Mud 0".
std::string TerrainEffects(CXR_GraphicsManager& graphics)
{
    const ParticleSystems::ParticleSystemsCollection* collection = graphics.GetParticleCollection(1);
    if (!collection) return "";
    std::string text;
    for (const ParticleSystems::ParticleSystemSetup& setup : collection->ParticleSystems) {
        // An entry without a terrain name, or with a negative slot in the particle manager, is
        // left out. The numbers are the systems' own running totals, so OnFrame replaces the text
        // each frame and the last one stands for the race.
        if (!setup.OnTerrain.c_str()[0] || setup.m_iSlot < 0) continue;
        const ZUN::CParticleSystem* system = graphics.GetParticleManager().GetSystem(setup.m_iSlot);
        text += (text.empty() ? "" : ", ") + std::string(setup.NamePS.c_str()) + " on " + setup.OnTerrain.c_str() + " " +
                std::to_string(system ? system->GetEmittedCount() : 0);
    }
    return text;
}

} // namespace

// The order of the steps matters. The GPU's counts come first, since they do not touch the race.
// The rest waits for an idle loading thread: first the race's part, while its flow stands in the
// state "Game", then the menu's part. That last part is reached by racing frames too and turns
// them away itself when the race's world was drawn.
void RaceFrameWatch::OnFrame(ZUN::CEngine& engine)
{
    const ZUN::CRenderDevice* device = engine.GetRenderDevice();
    if (!device) return;
    if (ZUN::IDisplayWindow* display = engine.GetDisplayWindow())
        if (const ZUN::IRenderBackend* backend = display->GetBackend()) {
            m_bGpuSeen = true;
            // Replaced at each frame, so Print shows the last counts read. The most compressed
            // textures are kept apart, because a race's textures may be freed long before the end.
            m_gpu = backend->GetResourceCounts();
            m_uiMostCompressed = std::max(m_uiMostCompressed, m_gpu.compressedTextures);
        }
    // While the loading thread works, it may be building or taking down the race: the race
    // is read only between its works.
    if (!RaceEntriesBase::IsBetweenLoadingWorks()) return;
    // With no race, or with one that is not a CRace, `race` is null. The race's part is then
    // passed over and the menu's part still runs.
    const auto* race = dynamic_cast<const CRace*>(static_cast<CAbsRace*>(CurrentRace));
    const RaceFlow* flow = race ? race->GetRaceFlow() : nullptr;
    static const uint64_t s_racing = ZUN::CObjectId("Game").Get64();
    if (const auto* countdown = race ? dynamic_cast<const OLSemaphoreRaceState*>(race->GetSemaphoreState()) : nullptr;
        countdown && !countdown->GetAgreedSteps().empty()) {
        // Written anew from the full list at each frame of the count-down, so the last writing
        // holds all the steps. It is kept as text in the watch and so outlives the race's state;
        // steps 3 with 2.98 left and 2 with 1.99 left give "3 at 2.98 s, 2 at 1.99 s".
        std::string steps;
        for (const OLSemaphoreRaceState::AgreedStep& step : countdown->GetAgreedSteps()) {
            char text[48];
            std::snprintf(text, sizeof text, "%s%d at %.2f s", steps.empty() ? "" : ", ", step.step, double(step.left));
            steps += text;
        }
        m_agreedCountdown = steps;
    }
    if (flow && flow->GetCurrentStateId() == s_racing) {
        // The address alone does not tell one race from the next, since a new race may be built
        // where the last one lay; the count of ended races settles it. The car's memory is cleared
        // too, or the first frame would be compared with a car of the race before.
        if (race != m_pRace || CAbsRace::GetEndedRaceCount() != m_uiEndedRaces || m_races.empty()) {
            m_races.emplace_back();
            m_pRace = race;
            m_uiEndedRaces = CAbsRace::GetEndedRaceCount();
            m_car = CarMemory();
        }
        RaceTally& tally = m_races.back();
        // Raised before the checks, so that the frame numbers in the texts below start at 1.
        ++tally.frames;
        CountWindowFrame(engine, tally);
        int objects = 0;
        std::string placement;
        const std::string why = CheckRaceFrame(*device, *race, m_car, &objects, &placement, &tally.sectionsDrawn);
        // Keeps the lowest count of the race, with a negative tally meaning that none was taken
        // yet. Frames giving 5, -1, 4 and 5 leave 4.
        if (objects >= 0) tally.carObjects = tally.carObjects < 0 ? objects : std::min(tally.carObjects, objects);
        if (why.empty()) {
            ++tally.drawn;
            // Replaced at each frame that passes, so the report names the techniques of the last
            // good frame. A frame that fails leaves them as they are.
            tally.effects = DrawnTechniques(*device);
        } else if (tally.firstShort.empty()) tally.firstShort = "frame " + std::to_string(tally.frames) + ": " + why;
        if (ZUN::CGameWorld* world = race->GetGameWorld(); world && world->GetShadowFocus().set) {
            ++tally.focused;
            // The blur's target step is a length covered in kTargetStepTime, so dividing by that
            // time gives a speed. If the time were 0.02 s, a step of 0.6 m would read as 30 m/s.
            // The fastest of all the scenes and frames is kept.
            for (size_t i = 0; i < world->GetSceneListCount(); ++i)
                if (RenderLib::CXR_MotionBlur* blur = world->GetSceneAt(i) ? world->GetSceneAt(i)->GetMotionBlur() : nullptr)
                    tally.fastestFocus = std::max(tally.fastestFocus, blur->GetTargetStep().Length() /
                                                                          RenderLib::CXR_MotionBlur::kTargetStepTime);
        }
        // The world's focus volume, built at the frame's synchronisation: on the player's
        // car's body, its box's size.
        if (const ZUN::CGameWorld* world = race->GetGameWorld(); world && world->GetFocusVolume().set) {
            const ZUN::CGameWorld::SFocusVolume& focus = world->GetFocusVolume();
            const VData* player = race->GetHumanVData(0);
            const CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
            const GCLib::GraphicComponentInterface* graphics = car ? car->GetGraphicComponent() : nullptr;
            // The focus may name one piece of the car, so it is looked for in the whole tree of
            // the body's component instead of being compared with a single object.
            if (graphics && HoldsObject(graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey), focus.object)) {
                ++tally.focusOnCar;
                tally.focusBox = focus.box.max - focus.box.min;
            }
        }
        if (auto* graphics = dynamic_cast<CXR_GraphicsManager*>(race->GetVehicleManager()->GetRaceGraphics()))
            tally.dust = TerrainEffects(*graphics);
        if (const ZUN::CGameWorld* world = race->GetGameWorld()) {
            // The world keeps these totals itself. They are copied, not added, as adding them at
            // each frame would count the earlier frames again.
            const ZUN::CGameWorld::SParticleSorting& sorting = world->GetParticleSorting();
            tally.particleSorts = sorting.calls;
            tally.particleSystems = sorting.systems;
            tally.particleSortedLive = sorting.sortedWithLive;
            tally.particleOutOfOrder = sorting.outOfOrder;
            tally.particleMostLive = sorting.mostLive;
        }
        // The light probes' share on an upward face (the probed technique's sum at n = +y, the
        // mean of its colours) where the player's car stands along its line.
        if (device->GetLightProbeCount() > 0) {
            const VData* player = race->GetHumanVData(0);
            const CXR_PlayComponent* play = player && player->vehicle ? player->vehicle->GetPlayComponent() : nullptr;
            float along = 0.0f;
            // A car that cannot be placed along its line gives no sample, so `probed` may stay
            // below the number of frames.
            if (play && TrackLightProbePlace::Along(play->GetSpline(), play->GetLineDistanceToEnd(), along)) {
                const float scale = device->GetLightProbeScale();
                const auto band = [&](uint32_t i) {
                    const ZUN::GVector4& p = device->GetLightProbe(i);
                    return i < device->GetLightProbeCount() ? (p.x + p.y + p.z) / 3.0f * scale : 0.0f;
                };
                // For the direction (0, 1, 0) the terms with a factor x or z drop out of the
                // spherical harmonics sum, and these four remain. Values of 2 and 1 in the first
                // two and 0 in the others give 0.564 + 0.489 = 1.05. A negative sum is raised to
                // 0.
                const float up = std::max(0.0f, band(0) * 0.282095f + band(1) * 0.488603f - band(6) * 0.315392f -
                                                     band(8) * 0.546274f);
                // An infinite sum would stay the brightest value for the rest of the race and hide
                // the real ones, so it is not taken.
                if (std::isfinite(up)) {
                    // `probed` counts the samples taken, so 0 means that the two extremes hold
                    // nothing yet. It must be raised after both tests, not before.
                    if (tally.probed == 0 || up < tally.probeLowest) {
                        tally.probeLowest = up;
                        tally.probeLowestAt = along;
                    }
                    if (tally.probed == 0 || up > tally.probeHighest) {
                        tally.probeHighest = up;
                        tally.probeHighestAt = along;
                    }
                    ++tally.probed;
                }
            }
        }
        if (const ZUN::CGameWorld* world = race->GetGameWorld()) {
            bool rained = false;
            for (size_t i = 0; i < world->GetSceneListCount(); ++i) {
                RenderLib::CXR_Rain* rain = world->GetSceneAt(i) ? world->GetSceneAt(i)->GetRain() : nullptr;
                const ZUN::AfterFXBase* effect = rain ? rain->GetEffect() : nullptr;
                // One scene whose rain was drawn is enough, and the frame counts once however many
                // scenes rained.
                rained = rained || (effect && effect->GetLastDrawn().rained);
            }
            if (rained) ++tally.rained;
            if (RenderLib::CWorldScene* scene = world->FindScene(ZUN::CGameWorld::kRaceSceneId)) {
                RenderLib::CXR_Bloom* bloom = scene->GetBloom();
                const ZUN::AfterFXBase* effect = bloom ? bloom->GetEffect() : nullptr;
                // -1 stands for "no answer", from a missing effect as from one without that value,
                // so a weight of 0 is a proper measurement. The frame counts only if the bloom's
                // effect is on and able to measure and the mixer graded the picture.
                const float weight = effect ? effect->Answer("GetLuminanceWeight", -1.0f) : -1.0f;
                RenderLib::CXR_AfxMixer* mixer = scene->GetAfxMixer();
                const ZUN::AfterFXBase* mixing = mixer ? mixer->GetEffect() : nullptr;
                const ZUN::AfterFXBase::DrawnLook look = mixing ? mixing->GetLastDrawn() : ZUN::AfterFXBase::DrawnLook{};
                if (effect && effect->IsEnabled() && effect->Has("ComputeAverageLuminance") && weight >= 0.0f &&
                    look.graded) {
                    // The step after the comparison makes `first` true for the first measured
                    // frame only. That frame sets the lowest and highest values, and later ones
                    // widen them, so nothing depends on what the fields held before.
                    const bool first = tally.luminanceFrames++ == 0;
                    tally.luminanceLowest = first ? weight : std::min(tally.luminanceLowest, weight);
                    tally.luminanceHighest = first ? weight : std::max(tally.luminanceHighest, weight);
                    tally.luminanceLast = weight;
                    tally.exposureLowest = first ? look.exposure : std::min(tally.exposureLowest, look.exposure);
                    tally.exposureHighest = first ? look.exposure : std::max(tally.exposureHighest, look.exposure);
                }
            }
            if (RenderLib::CWorldScene* scene = world->FindScene(ZUN::CGameWorld::kRaceSceneId))
                if (RenderLib::CXR_DropManager* drops = scene->GetDropManager())
                    if (const ZUN::AFX_EffectBased_WaterDrops* effect = drops->GetDropEffect()) {
                        // A pass of this frame that laid a blade's sweep.
                        if (effect->GetPassCount(1) > tally.dropPasses && effect->GetWiperQuads(1) > 0) {
                            // Counted only when the effect's pass count has grown since the last
                            // frame read. Otherwise the blades of an old pass would be counted
                            // again in frames that laid no water.
                            ++tally.wipedFrames;
                            tally.wipedQuads = effect->GetWiperQuads(1);
                        }
                        // Must follow the test above, which needs the count of the frame before.
                        // Stored earlier, the two counts would be equal and no wiped frame would
                        // be found.
                        tally.dropPasses = effect->GetPassCount(1);
                        tally.dropsDrawn = effect->GetDrawnSprites(1);
                        // A render onto the glass's meshes in this frame that found its triangles.
                        if (effect->GetMeshRenderCount() > tally.glassMeshRenders && effect->GetLastMeshCorners() > 0) {
                            ++tally.glassFrames;
                            tally.glassCorners = int(effect->GetLastMeshCorners());
                        }
                        // The same rule as for the passes: the old count is compared first and
                        // replaced afterwards.
                        tally.glassMeshRenders = effect->GetMeshRenderCount();
                    }
            tally.dropHandOvers = world->GetLensDropHandOvers();
            tally.switchedOff = SwitchedOff(world->GetEffectSwitches());
            if (world->GetWetSurface().wetness > 0.0f) {
                ++tally.wet;
                // Kept from the last wet frame, so a road that is dry again at the end still
                // reports how wet it looked.
                tally.wetSurface = world->GetWetSurface();
            }
            if (RenderLib::CWorldScene* scene = world->FindScene(ZUN::CGameWorld::kRaceSceneId))
                if (RenderLib::CXR_AfxMixer* mixer = scene->GetAfxMixer()) {
                    // The mixer has to hold the very objects that the scene's bloom, flare and
                    // particle section use, so the pointers are compared. If any of the three is
                    // missing, the frame is not counted as linked.
                    RenderLib::CXR_Bloom* bloom = scene->GetBloom();
                    RenderLib::CXR_Flare* flare = scene->GetFlare();
                    auto* particles = dynamic_cast<RenderLib::ParticleRenderSection*>(scene->GetParticleSection());
                    if (bloom && flare && particles && mixer->GetBloomEffect() == bloom->GetEffect() &&
                        mixer->GetFlareEffect() == flare->GetEffect() && mixer->GetParticleSection() == particles)
                        ++tally.afxLinked;
                    if (particles && !particles->IsCompositeHere()) ++tally.particlesToMixer;
                }
            tally.specialSections = world->GetSpecialRenderSectionCount();
            // Only the first special section is looked into; the others are just counted above.
            if (RenderLib::SpecialRenderSection* special = world->GetSpecialRenderSection(0)) {
                if (auto* section = dynamic_cast<RenderLib::CWorldRenderSection*>(special))
                    tally.specialName = section->GetName().c_str();
                // The player's car's body, as the focus volume's count finds it.
                const VData* player = race->GetHumanVData(0);
                const CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
                const GCLib::GraphicComponentInterface* graphics = car ? car->GetGraphicComponent() : nullptr;
                if (graphics &&
                    HoldsObject(graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey), special->GetSlotObject()))
                    ++tally.specialHeldCar;
                tally.specialChanges = special->GetSlotChanges();
            }
            // The 20 beside the name is its length in letters, so a changed name needs its number
            // changed with it.
            if (auto* priority = dynamic_cast<RenderLib::PriorityRenderSection*>(
                    world->FindRenderSection(ZUN::Hash64("OpaqueDynamicSection", 20))))
                TallyPrioritySection(*world, *priority, tally);
            if (auto* water = dynamic_cast<RenderLib::WaterInteractionRenderSection*>(
                    world->FindRenderSection(ZUN::CGameWorld::kInteractiveWaterSectionId))) {
                tally.waterObjects = water->GetWaterObjects().size();
                tally.waterHandOvers = world->GetWaterWheelHandOvers();
                // The slot is tested for null first: without that, an empty slot and a world
                // without a focus object would compare equal and pass for the followed car.
                tally.waterTargetIsCar = water->GetSlotObject() && water->GetSlotObject() == world->GetFocusObject();
                const auto& drawn = water->GetDrawnRecord();
                bool drew = false;
                for (ZUN::CObject3d* object : water->GetWaterObjects()) {
                    drew = drew || std::find(drawn.begin(), drawn.end(), object) != drawn.end();
                    if (const ZUN::WaterMeshController* c = ZUN::WaterMeshController::Of(object)) {
                        // The highest count of one mesh, not the sum over them: two meshes pressed
                        // 40 and 25 times give 40. The crest and the trough are likewise the
                        // extremes over all meshes and frames.
                        tally.waterPresses = std::max(tally.waterPresses, c->GetWheelPresses());
                        tally.waterCrest = std::max(tally.waterCrest, c->GetHighestCrest());
                        tally.waterTrough = std::min(tally.waterTrough, c->GetDeepestTrough());
                    }
                }
                // One drawn water object is enough for the frame to count, and the mirroring is
                // kept from the last frame that drew one.
                if (drew) {
                    ++tally.waterDrawn;
                    tally.waterMirrors = world->GetWaterSurface().reflection;
                }
            }
            tally.planarMaterials = world->GetEnvironmentMaterials().size();
            tally.planarHeight = world->GetPlanarPlaneHeight();
            if (world->IsPlanarEnvMap()) ++tally.planarAsked;
            // Turns a counter of the world into a number of racing frames: a frame counts when the
            // counter differs from the value seen last. With 4 seen before, the readings 4, 5, 5,
            // 6 add 2, and a jump of several steps still adds only 1.
            const auto counted = [](uint32_t now, uint32_t& seen, int& frames) {
                if (now != seen) ++frames;
                seen = now;
            };
            counted(world->GetPlanarFrames(), tally.planarReadSeen, tally.planarRead);
            counted(world->GetMainTechniqueFrames(), tally.planarMainSeen, tally.planarMain);
            for (size_t i = 0; i < world->GetSceneListCount(); ++i)
                if (const auto* planar = dynamic_cast<const RenderLib::CPlanarEnvMapScene*>(world->GetSceneAt(i))) {
                    // Comparing the count before and after tells whether this very frame drew the
                    // map. Only then is its serial looked for below; otherwise `map` is 0 and the
                    // event loop finds nothing.
                    const int drawnBefore = tally.planarDrawn;
                    counted(planar->GetDrawnFrames(), tally.planarDrawnSeen, tally.planarDrawn);
                    // The device's log of a frame that drew the map: a pass that bound it at a
                    // sampler.
                    const uint32_t map = planar->GetTexture() && tally.planarDrawn != drawnBefore
                                             ? planar->GetTexture()->GetSerial()
                                             : 0u;
                    bool bound = false;
                    for (const ZUN::RenderEvent& e : device->GetEvents()) {
                        if (bound || !map || e.kind != ZUN::RenderEventKind::kPassBegin) continue;
                        const ZUN::SPassRecord& pass = e.GetPass();
                        // The loop keeps to both limits, because the record has room for
                        // kMaxSamplers textures whatever count the pass reports.
                        for (uint32_t k = 0; k < pass.textureCount && k < ZUN::SPassRecord::kMaxSamplers; ++k)
                            bound = bound || pass.textures[k] == map;
                    }
                    if (bound) ++tally.planarBound;
                }
            TallyAnimatedObjects(*world, tally);
            if (const CThreadCamera* thread = world->GetThreadCamera()) tally.cameraTakes = thread->GetTakes();
            if (const ZUN::CCamera* seen = world->GetCurrentCamera()) {
                tally.cameraWidth = seen->GetViewport().Width;
                tally.cameraHeight = seen->GetViewport().Height;
            }
            if (auto* sky = dynamic_cast<RenderLib::SkyGradientRenderSection*>(
                    world->FindRenderSection(ZUN::Hash64("SkyGradient")))) {
                tally.skySun = true;
                tally.sun = sky->GetParams().SunDirection;
            }
        }
        // Called for each racing frame read, including those that failed a check above, so their
        // frame counts do not depend on the picture being right.
        TallyCameras(*race, tally);
        TallyCarShown(*device, *race, tally);
        // An empty placement is the sign of success. Frames that failed before the wheels were
        // reached, and those seen from the cockpit, carry a text and are not counted as placed.
        if (placement.empty()) ++tally.placed;
        else if (tally.firstUnplaced.empty()) tally.firstUnplaced = "frame " + std::to_string(tally.frames) + ": " + placement;
    }
    // Any link on the way to the showroom may be missing. A null is passed down to the end, and
    // the method then stops without touching the menu's tally.
    CGDController* director = CGDController::GetInstance();
    FSMMenuState* phase = director ? director->GetCurrentPhase() : nullptr;
    CMacroController* controller = phase ? phase->GetMacroController() : nullptr;
    IResources3dModule* resources = controller ? controller->GetModule<IResources3dModule>() : nullptr;
    const CXR_BoxCameraMng* showroom = resources ? resources->GetShowRoomCameraMng() : nullptr;
    if (!showroom) return;
    // A frame that drew a race's world is the race's, whatever else it began (the showroom's
    // scene is still begun, drawing nothing, while the race is on): its time is no menu's.
    if (const ZUN::CGameWorld* raced = race ? race->GetGameWorld() : nullptr)
        for (size_t i = 0; i < raced->GetSceneListCount(); ++i)
            if (const RenderLib::CWorldScene* scene = raced->GetSceneAt(i);
                scene && (scene->GetFlags() & 2) && BeganScene(*device, scene->GetName().c_str()))
                return;
    bool drewMenu = false;
    const std::string why = CheckMenuFrame(*device, *showroom, &drewMenu);
    if (!drewMenu) return;
    // From here on the frame drew the showroom and no scene of a race, so it belongs to the menu
    // whether or not its check passed.
    ++m_menu.frames;
    if (engine.GetDisplayWindow() && engine.GetDisplayWindow()->GetBackend()) {
        const int64_t frame = engine.GetFrameCount();
        const auto now = std::chrono::steady_clock::now();
        // The time since the last menu frame is one frame's time only if the two follow each other
        // in the engine's count. Without this test the first menu frame after a race would take
        // the whole race as its interval.
        if (frame == m_lastMenuFrame + 1)
            m_menu.windowIntervals.push_back(std::chrono::duration<double>(now - m_lastMenuTime).count());
        m_lastMenuFrame = frame;
        m_lastMenuTime = now;
    }
    if (why.empty()) ++m_menu.drawn;
    else if (m_menu.firstShort.empty()) m_menu.firstShort = "frame " + std::to_string(m_menu.frames) + ": " + why;
}

// The object counts are replaced at each call and the mesh names at each frame drawn, so they
// describe the end of the race. The frames drawn, in order and per group add up over it.
void RaceFrameWatch::TallyPrioritySection(const ZUN::CGameWorld& world, RenderLib::PriorityRenderSection& priority,
                                          RaceTally& tally)
{
    tally.prioritySection = true;
    tally.priorityObjects = priority.GetObjects().GetSize();
    RenderLib::CWorldRenderSection* cars = world.FindRenderSection(ZUN::Hash64("Cars", 4));
    tally.carsObjects = cars ? cars->GetObjects().GetSize() : 0;
    // An empty record must leave here. An empty list would pass as being in order, and the
    // report's number out of order, which is drawn minus in order, could fall below zero.
    if (priority.GetDrawnRecord().empty()) return;
    ++tally.priorityDrawn;
    const RenderLib::SectionDrawList& list = priority.GetOrderedList();
    if (InPriorityOrder(list)) ++tally.priorityInOrder;
    const int32_t group = priority.GetCurrentGroup();
    if (group >= 0) {
        // The vector grows to the group's number: meeting group 2 first makes three counters, the
        // first two at 0. A negative group means that none is current and is not counted.
        if (tally.priorityGroupFrames.size() <= size_t(group)) tally.priorityGroupFrames.resize(size_t(group) + 1, 0);
        ++tally.priorityGroupFrames[size_t(group)];
    }
    std::string first, last;
    for (const RenderLib::SectionDrawItem* item : list) {
        const std::string name = item->mesh ? PriorityMeshName(item->mesh->GetNameId()) : std::string();
        // An item whose mesh the table does not know is passed over, so the two names kept are the
        // first and last known meshes, not always the ends of the list.
        if (name.empty()) continue;
        if (first.empty()) first = name;
        last = name;
    }
    tally.priorityFirstMesh = first;
    tally.priorityLastMesh = last;
}

// Counts the animated objects, then follows one, the first that has a sound, through its box, its
// drawing and its voice. The start places are remembered from earlier frames without the object
// they belong to, so the distances hold only while the world goes on listing the same object
// first.
void RaceFrameWatch::TallyAnimatedObjects(const ZUN::CGameWorld& world, RaceTally& tally)
{
    const std::vector<ZUN::CGameWorld::SAnimatedObject> records = world.GetAnimatedObjects();
    tally.animatedObjects = records.size();
    tally.animatedWithSound = 0;
    const ZUN::CGameWorld::SAnimatedObject* followed = nullptr;
    for (const ZUN::CGameWorld::SAnimatedObject& record : records)
        if (record.sound >= 0) {
            ++tally.animatedWithSound;
            // Points into `records`, the list local to this method, so it must not be kept for the
            // next frame.
            if (!followed) followed = &record;
        }
    if (!followed) return;
    auto distance = [](const ZUN::GVector3& a, const ZUN::GVector3& b) {
        const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
        return std::sqrt(x * x + y * y + z * z);
    };
    // The middle of the world box stands for the object's place: a box from (0, 0, 0) to (4, 2, 6)
    // gives (2, 1, 3). The drawn drift and the voice's distance below are both measured from it.
    const ZUN::GBox box = followed->object->GetWorldBoundingBox();
    const ZUN::GVector3 centre{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                               (box.min.z + box.max.z) * 0.5f};
    if (!tally.animatedSeen) {
        tally.animatedSeen = true;
        tally.animatedStart = centre;
    }
    // The farthest the object stood from its start, not the length of its way: one that goes out
    // 30 m and comes back reads 30.
    tally.animatedMoved = std::max(tally.animatedMoved, distance(centre, tally.animatedStart));
    // Drawn when a section of the world's scenes drew it in its last render.
    bool drawn = false;
    // ReadSectionsDrawn leaves each section's objects sorted by address, which the binary search
    // needs.
    for (const SectionDrawn& section : ReadSectionsDrawn(world))
        drawn = drawn || std::binary_search(section.objects.begin(), section.objects.end(),
                                            static_cast<const void*>(followed->object.Get()));
    if (drawn) ++tally.animatedDrawn;
    // The sound's voice on the sound device, as the environment's mobile sound holds it.
    const CXR_SoundManager* sounds = CXR_SoundManager::PeekInstance();
    const CXR_EnvironmentSoundComponent* env = sounds ? sounds->GetEnvironment() : nullptr;
    const CXR_MobileSound* mobile = env ? env->GetMobileSound(followed->sound) : nullptr;
    // Each step to the voice may be missing: no sound manager, no mobile sound of that number, no
    // sound in it. A voice that is not a CXSound3D has no place to compare, and the method ends
    // there as well.
    const ZUN::ISound* engine = mobile && mobile->sound ? mobile->sound->GetEngineSound() : nullptr;
    const auto* voice = dynamic_cast<const ZUN::CXSound3D*>(engine);
    if (!voice) return;
    // Read before the test of the state, so that a voice which has already fallen silent still
    // reports how often it was started.
    tally.voicePlays = voice->GetCallCount(ZUN::ISound::kCallPlay);
    if (voice->GetState() != ZUN::ISound::kStatePlaying) return;
    ++tally.voicePlaying;
    const float* p = voice->GetPosition();
    const ZUN::GVector3 at{p[0], p[1], p[2]};
    if (!tally.voiceSeen) {
        tally.voiceSeen = true;
        tally.voiceStart = at;
    }
    tally.voiceMoved = std::max(tally.voiceMoved, distance(at, tally.voiceStart));
    // Reached only by frames that also raised voicePlaying, so this count cannot exceed that one.
    // Print relies on it when it subtracts the two.
    if (distance(at, centre) <= kSoundFollowDistance) ++tally.voiceFollowing;
}

// Keeps two histories: the game camera the player has chosen, and the camera at the end of the
// manager's chain whatever it is. They part when, for example, another camera than the player's is
// shown; the first then reads "none".
void RaceFrameWatch::TallyCameras(const CRace& race, RaceTally& tally)
{
    const std::string name = GameCameraName(race);
    // A name is added only when it differs from the frame before, so going from A to B and back
    // gives "A, B, A". The test for an empty list lets the first name in, whatever the remembered
    // one holds.
    if (tally.gameCameras.empty() || name != tally.lastGameCamera)
        tally.gameCameras += (tally.gameCameras.empty() ? "" : ", ") + name;
    tally.lastGameCamera = name;
    auto* manager = dynamic_cast<CXR_RaceViewManger*>(race.GetRaceViewManager());
    const cameralib::CXR_Camera* leaf = manager ? manager->GetActiveLeafCamera() : nullptr;
    const std::string shown = leaf && leaf->GetParams() ? leaf->GetParams()->m_szCameraName : "none";
    if (tally.shownCameras.empty() || shown != tally.lastShownCamera)
        tally.shownCameras += (tally.shownCameras.empty() ? "" : ", ") + shown;
    tally.lastShownCamera = shown;
    const IRaceViewManager* views = race.GetRaceViewManager();
    // Everything below is about looking back; the other frames end here with their names already
    // noted.
    if (!views || !views->IsLookingBack()) return;
    ++tally.lookBackFrames;
    // Facing the car's rear: the view runs against the car's forward axis.
    const VData* player = race.GetHumanVData(0);
    if (!player || !player->vehicle) return;
    CXR_GraphicsManager::SVehicleFrame frame;
    CXR_GraphicsManager::ReadVehicleFrame(*player->vehicle, &frame);
    const ZUN::GVector3 forward{frame.m_mBody.m[2][0], frame.m_mBody.m[2][1], frame.m_mBody.m[2][2]};
    const ZUN::GVector3 eye = views->GetEye(), target = views->GetTarget();
    const ZUN::GVector3 view{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    // Only the sign matters, so the view needs no unit length. With forward (0, 0, 1), a view of
    // (0, 0, -3) gives -3 and counts, one of (0, 0, 3) does not.
    if (view.Dot(forward) < 0.0f) ++tally.lookBackFacingRear;
    // Looking back from the cockpit, the frame takes the camera's look-back grade (its
    // contrast and desaturation; the exposure and gamma the manager's corrections move on).
    auto* cameras = dynamic_cast<CXR_RaceViewManger*>(race.GetRaceViewManager());
    const auto* cockpit =
        cameras ? dynamic_cast<const cameralib::CXR_PhysicCockpitCamera*>(cameras->GetActiveLeafCamera()) : nullptr;
    if (!cockpit) return;
    const RenderLib::CXR_Bloom::CLUTParamGroup& seen = cameras->GetContext().afx.m_Bloom.m_CLUT;
    const RenderLib::CXR_Bloom::CLUTParamGroup& graded = cockpit->GetLookBackAfx().m_Bloom.m_CLUT;
    // The values are compared exactly, so a frame counts only when the cockpit camera's contrast
    // and desaturation arrive unchanged in the manager's context.
    if (seen.m_fContrast == graded.m_fContrast && seen.m_fDesat == graded.m_fDesat) {
        ++tally.lookBackGraded;
        tally.lookBackContrast = seen.m_fContrast;
    }
}

void RaceFrameWatch::TallyCarShown(const ZUN::CRenderDevice& device, const CRace& race, RaceTally& tally)
{
    const VData* player = race.GetHumanVData(0);
    const CXR_BaseVehicle* car = player ? player->vehicle : nullptr;
    if (!car) return;
    const IRaceViewManager* views = race.GetRaceViewManager();
    // The name and the direction together form the key, so one camera gets two records when the
    // player also looked back through it. While another than the player's camera is shown, the
    // frames gather under "none".
    const std::string camera = GameCameraName(race) + (views && views->IsLookingBack() ? " looking back" : "");
    auto shown = std::find_if(tally.carShown.begin(), tally.carShown.end(),
                              [&](const RaceTally::CarShown& s) { return s.camera == camera; });
    if (shown == tally.carShown.end()) {
        tally.carShown.emplace_back();
        tally.carShown.back().camera = camera;
        // Adding a record may move the whole vector, which makes the iterator from the search
        // worthless. It has to be taken again from the new end.
        shown = tally.carShown.end() - 1;
    }
    ++shown->frames;
    const std::vector<const void*> drawn = DrawnObjects(device);
    const GCLib::GraphicComponentInterface* graphics = car->GetGraphicComponent();
    // The body's tree drawn for the crew seated on it (its chassis shown, the outside hidden)
    // is not its outside: only a piece with a mesh counts.
    if (graphics && DrewObjectOf(drawn, graphics->FindChildComponent(CXR_GraphicsManager::kVehicleKey), true))
        ++shown->body;
    // The driver or the co-driver alone is enough. Unlike the body, an object without meshes
    // counts here if it logged its own draw.
    if (graphics && (DrewObjectOf(drawn, graphics->FindChildComponent(CXR_GraphicsManager::kDriverKey)) ||
                     DrewObjectOf(drawn, graphics->FindChildComponent(CXR_GraphicsManager::kCodriverKey))))
        ++shown->crew;
    // A car without a cockpit component gives null, which DrewObjectOf answers with false.
    if (DrewObjectOf(drawn, car->GetCockpitGraphicComponent())) ++shown->cockpit;
}

// Counts one frame behind: the backend's last counts and the time since the last call belong to
// the frame already presented, not to the one just drawn. The first racing frame of a run
// therefore adds nothing, and 100 racing frames in a row give 99.
void RaceFrameWatch::CountWindowFrame(ZUN::CEngine& engine, RaceTally& tally)
{
    ZUN::IDisplayWindow* display = engine.GetDisplayWindow();
    ZUN::IRenderBackend* backend = display ? display->GetBackend() : nullptr;
    if (!backend) return;
    const int64_t frame = engine.GetFrameCount();
    const auto now = std::chrono::steady_clock::now();
    // The yardstick's batches timed after the last present: their time is not the frame's.
    const double baselineWall = backend->GetBaselineBatches().wallSeconds;
    // The backend's sum only holds the batches' total time, so the share of this interval is the
    // difference from the last call. It is remembered at each call, also when the frame is not
    // counted, so a later frame is not charged for an old batch.
    const double batchSeconds = baselineWall - m_baselineWallSeen;
    m_baselineWallSeen = baselineWall;
    // The last presented frame was a racing frame too: its counts and its time are the race's.
    if (frame == m_lastRacingFrame + 1) {
        const ZUN::SBackendFrameCounts counts = backend->GetLastFrameCounts();
        ++tally.windowFrames;
        // A gap of 40 ms with a batch of 24 ms in it leaves 16 ms for the race's frame. The max
        // keeps the result from falling below zero when the batch is measured a little longer than
        // the gap.
        tally.windowSeconds += std::max(0.0, std::chrono::duration<double>(now - m_lastRacingTime).count() - batchSeconds);
        tally.mostDrawCalls = std::max(tally.mostDrawCalls, counts.drawCalls);
        tally.mostTriangles = std::max(tally.mostTriangles, counts.triangles);
    }
    m_lastRacingFrame = frame;
    m_lastRacingTime = now;
    // Every so many racing frames a batch of the yardstick after the present, so that it is
    // timed through the race beside the frames it measures: the machine's speed drifts over a
    // run (other work on the host), and a yardstick taken only at the end may meet a quicker or
    // slower spell than the race did.
    if (++m_racingSinceBaseline >= kRacingFramesABaselineBatch) {
        // The batch asked for here runs after the coming present, so its time falls into the next
        // interval, where batchSeconds takes it out again. The counter runs on from one race to
        // the next.
        m_racingSinceBaseline = 0;
        backend->AskBaselineAfterPresent(kBaselineBatchFrames);
    }
}

void RaceFrameWatch::TimeBaseline(ZUN::CEngine& engine, uint32_t frames)
{
    ZUN::IDisplayWindow* display = engine.GetDisplayWindow();
    ZUN::IRenderBackend* backend = display ? display->GetBackend() : nullptr;
    const ZUN::CRenderDevice* device = engine.GetRenderDevice();
    // Without a window's backend, without a device or with no frames asked for, the stored figures
    // stay as they are.
    if (!backend || !device || frames == 0) return;
    // Timed in batches and the median batch kept: a moment in which the machine's other work
    // takes the cores would otherwise make the yardstick of the whole run. The batches timed
    // through the race join these.
    constexpr uint32_t kBatches = kEndBaselineBatches;
    // A copy taken before the batches at the end are timed, so it holds those from the races
    // alone. The two kinds must stay apart, as the report gives the end's median by itself too.
    const ZUN::SBaselineBatches through = backend->GetBaselineBatches();
    std::vector<double> batches = through.secondsPerFrame, atEnd;
    for (uint32_t i = 0; i < kBatches; ++i) {
        // The division drops the remainder and the max keeps it from reaching zero: with 5
        // batches, 32 frames make 6 a batch and 3 frames make 1.
        const double batch = backend->TimeBaselineFrames(std::max(1u, frames / kBatches));
        // A batch that gives no time ends the whole measurement. No member has been written yet,
        // so the figures are not left half changed.
        if (batch <= 0.0) return;
        batches.push_back(batch);
        atEnd.push_back(batch);
    }
    m_baselineThroughBatches = uint32_t(through.secondsPerFrame.size());
    // Only the middle value is needed, so nth_element puts it in its place without sorting the
    // rest. With an even number of batches this is the upper of the two middle ones: 1, 2, 3, 4
    // gives 3.
    std::nth_element(atEnd.begin(), atEnd.begin() + ptrdiff_t(atEnd.size() / 2), atEnd.end());
    m_baselineEndSeconds = atEnd[atEnd.size() / 2];
    std::nth_element(batches.begin(), batches.begin() + ptrdiff_t(batches.size() / 2), batches.end());
    const double seconds = batches[batches.size() / 2];
    // Counts the frames of both kinds. With 5 batches of 6 at the end and 10 of 4 from the races
    // it is 5 x 6 + 10 x 4 = 70. Each race batch is taken to be kBaselineBatchFrames long, the
    // number CountWindowFrame asks for.
    m_baselineFrames = std::max(1u, frames / kBatches) * kBatches + m_baselineThroughBatches * kBaselineBatchFrames;
    m_baselineSeconds = seconds;
    const ZUN::ITexture* buffer = device->GetDisplayBuffer(0, 0, 0);
    m_displayWidth = buffer ? buffer->GetWidth() : 0;
    m_displayHeight = buffer ? buffer->GetHeight() : 0;
}

// Writes from the stored tallies, so the races may be gone by now; the priority section's line
// alone goes back to the program's mesh-priority table. Lines on things a stage may lack are left
// out when their tally is empty, while the others are printed with their zeros. TimeBaseline must
// have run before for the last line.
void RaceFrameWatch::Print(std::FILE* out) const
{
    for (const RaceTally& t : m_races) {
        // The count is still negative when a race was seen from the cockpit in all its checked
        // frames; it is then printed as 0.
        std::fprintf(out, "Qel2 race frames drawn %d of %d, camera, car objects %d\n", t.drawn, t.frames,
                     std::max(t.carObjects, 0));
        if (!t.firstShort.empty()) std::fprintf(out, "Qel2 race frame drawn short: %s\n", t.firstShort.c_str());
        if (!t.effects.empty()) std::fprintf(out, "Qel2 race frame effects: %s\n", t.effects.c_str());
        std::fprintf(out, "Qel2 race frames with the car's wheels at its physics wheels: %d of %d\n", t.placed, t.frames);
        std::fprintf(out, "Qel2 race camera focus: the player's car in %d of %d frames, its motion blur's target at most %.1f m/s\n",
                     t.focused, t.frames, double(t.fastestFocus));
        if (!t.firstUnplaced.empty()) std::fprintf(out, "Qel2 race frame with a wheel away: %s\n", t.firstUnplaced.c_str());
        std::fprintf(out, "Qel2 race world focus volume: the player's car's body in %d of %d frames, its box %.1f x %.1f x %.1f m\n",
                     t.focusOnCar, t.frames, double(t.focusBox.x), double(t.focusBox.y), double(t.focusBox.z));
        std::fprintf(out, "Qel2 race dust: %s\n", t.dust.empty() ? "no terrain effect" : t.dust.c_str());
        std::fprintf(out,
                     "Qel2 race particle sorting: %u frame(s) sorted, the world's list of %u particle system(s), "
                     "%u sort(s) of two live particles or more, %u left out of order, at most %u live in one\n",
                     t.particleSorts, t.particleSystems, t.particleSortedLive, t.particleOutOfOrder, t.particleMostLive);
        if (t.probed)
            std::fprintf(out,
                         "Qel2 race light probes: the player's car lit by them in %d of %d frames, an upward face's "
                         "share of their light %.2f at its darkest (%.0f m along the line), %.2f at its "
                         "brightest (%.0f m)\n",
                         t.probed, t.frames, double(t.probeLowest), double(t.probeLowestAt), double(t.probeHighest),
                         double(t.probeHighestAt));
        std::fprintf(out, "Qel2 race world wet road: wet in %d of %d frames", t.wet, t.frames);
        if (t.wet)
            std::fprintf(out, ", %.2f darker, mirroring %.2f of the sky (%.2f of it by the Fresnel term), sky %.2f, %.2f, %.2f",
                         double(t.wetSurface.darkening), double(t.wetSurface.reflection),
                         double(t.wetSurface.fresnelWeight), double(t.wetSurface.sky[0]), double(t.wetSurface.sky[1]),
                         double(t.wetSurface.sky[2]));
        std::fprintf(out, "\n");
        if (!t.switchedOff.empty()) std::fprintf(out, "Qel2 race world switches: %s\n", t.switchedOff.c_str());
        if (t.waterObjects)
            std::fprintf(out,
                         "Qel2 race world water: %zu object(s) in the simulation, drawn in %d of %d frames mirroring "
                         "%.2f of the sky; the %s's wheels handed over in %u update(s), pressing the water %u "
                         "time(s), waves from %.2f to %.2f m\n",
                         t.waterObjects, t.waterDrawn, t.frames, double(t.waterMirrors),
                         t.waterTargetIsCar ? "followed car" : "target", t.waterHandOvers, t.waterPresses,
                         double(t.waterTrough), double(t.waterCrest));
        std::fprintf(out,
                     "Qel2 race scene after effects: the mixer holding the bloom's and the flare's effects and the "
                     "particle section in %d of %d frames, the particles' half buffer left to the mixer in %d\n",
                     t.afxLinked, t.frames, t.particlesToMixer);
        if (t.specialSections)
            std::fprintf(out,
                         "Qel2 race world special sections: %zu, the first %s holding the followed car's body in %d of "
                         "%d frames (%d without it), given another object %u time(s)\n",
                         t.specialSections, t.specialName.c_str(), t.specialHeldCar, t.frames,
                         t.frames - t.specialHeldCar, t.specialChanges);
        if (t.prioritySection) {
            // Two figures are turned round here: 95 frames drawn of 100 with 94 in order read "not
            // drawn in 5 of 100 frames, out of the table's order in 1".
            std::fprintf(out, "Qel2 race priority section: decorations %s; %zu object(s) handed over, %zu left in Cars; "
                              "not drawn in %d of %d frames, out of the table's order in %d",
                         PriorityDecorationsText().c_str(), t.priorityObjects, t.carsObjects, t.frames - t.priorityDrawn,
                         t.frames, t.priorityDrawn - t.priorityInOrder);
            const RenderLib::MeshPriorityXml* xml = RenderLib::MeshPriorityTable::GetInstance()->GetXml();
            // The counters come from the tally and the names from the table, so the loop stops at
            // the shorter of the two. A table that is no longer there prints no group.
            for (size_t g = 0; xml && g < t.priorityGroupFrames.size() && g < xml->Group.Count(); ++g)
                std::fprintf(out, ", %s in %d", xml->Group[g].szGroupName.c_str(), t.priorityGroupFrames[g]);
            if (!t.priorityFirstMesh.empty())
                std::fprintf(out, "; first drawn %s, last %s", t.priorityFirstMesh.c_str(), t.priorityLastMesh.c_str());
            std::fprintf(out, "\n");
        }
        if (t.planarMaterials)
            std::fprintf(out,
                         "Qel2 race world planar environment map: %zu material(s) of the stage's water, the mirror "
                         "level at %.2f m; asked for in %d of %d frames, drawn in %d, its materials reading it in %d "
                         "(a pass binding it in %d), on their main technique in %d\n",
                         t.planarMaterials, double(t.planarHeight), t.planarAsked, t.frames, t.planarDrawn,
                         t.planarRead, t.planarBound, t.planarMain);
        std::fprintf(out,
                     "Qel2 race world lens drops: water drawn in %d frame(s), %d drop(s) on the lens in the last, the "
                     "cockpit's glass handed over %u time(s)\n",
                     t.dropPasses, t.dropsDrawn, t.dropHandOvers);
        std::fprintf(out, "Qel2 race world lens wipers: sweeping the drops in %d frame(s), %d blade(s) in the last\n",
                     t.wipedFrames, t.wipedQuads);
        std::fprintf(out, "Qel2 race world drops on the glass: laid on the cockpit's glass in %d frame(s), %d corner(s) in "
                     "the last\n",
                     t.glassFrames, t.glassCorners);
        if (t.luminanceFrames)
            std::fprintf(out,
                         "Qel2 race world luminance: measured in %d of %d frames, the weight from %.2f to %.2f (%.2f "
                         "in the last), the mixer's exposure from %.2f to %.2f\n",
                         t.luminanceFrames, t.frames, double(t.luminanceLowest), double(t.luminanceHighest),
                         double(t.luminanceLast), double(t.exposureLowest), double(t.exposureHighest));
        std::fprintf(out, "Qel2 race world rain: falling in %d of %d frames", t.rained, t.frames);
        if (t.skySun)
            std::fprintf(out, "; the sky's sun towards %.2f, %.2f, %.2f", double(t.sun.x), double(t.sun.y),
                         double(t.sun.z));
        std::fprintf(out, "\n");
        // With the voice playing in 90 of 100 frames and near its object in 88 of those, the line
        // reads silent in 10 and away in 2.
        if (t.animatedObjects)
            std::fprintf(out,
                         "Qel2 race world animated objects: %zu object(s), %zu with a sound; the first moved %.1f m, "
                         "drawn in %d frames, its sound's voice started %u time(s), silent in %d of %d frames, away "
                         "from its object (over %.0f m) in %d, its place moved %.1f m\n",
                         t.animatedObjects, t.animatedWithSound, double(t.animatedMoved), t.animatedDrawn, t.voicePlays,
                         t.frames - t.voicePlaying, t.frames, double(kSoundFollowDistance),
                         t.voicePlaying - t.voiceFollowing, double(t.voiceMoved));
        std::fprintf(out, "Qel2 race world thread camera: the camera on its targets' viewport at %u synchronisation(s), "
                          "%u x %u\n",
                     t.cameraTakes, t.cameraWidth, t.cameraHeight);
        if (!t.sectionsDrawn.empty())
            std::fprintf(out, "Qel2 race objects drawn by section in the last frame: %s\n", t.sectionsDrawn.c_str());
        std::fprintf(out, "Qel2 race game cameras: %s (looking back in %d frames, facing the car's rear in %d",
                     t.gameCameras.empty() ? "none" : t.gameCameras.c_str(), t.lookBackFrames, t.lookBackFacingRear);
        if (t.lookBackGraded > 0)
            std::fprintf(out, ", the cockpit's look-back grade in %d, contrast %.2f", t.lookBackGraded,
                         double(t.lookBackContrast));
        std::fprintf(out, ")\n");
        std::string shown;
        for (const RaceTally::CarShown& c : t.carShown) {
            char text[160];
            std::snprintf(text, sizeof text, "%s%s: body %d of %d frames, crew %d, cockpit %d", shown.empty() ? "" : " | ",
                          c.camera.c_str(), c.body, c.frames, c.crew, c.cockpit);
            shown += text;
        }
        if (!shown.empty()) std::fprintf(out, "Qel2 race car drawn per camera: %s\n", shown.c_str());
        std::fprintf(out, "Qel2 race cameras shown: %s\n", t.shownCameras.empty() ? "none" : t.shownCameras.c_str());
        // Both tests guard the divisions below. 600 frames in 10 seconds print as 16.67 ms each
        // and 60.0 a second.
        if (t.windowFrames > 0 && t.windowSeconds > 0.0)
            std::fprintf(out,
                         "Qel2 race frames in the window: %d, %.2f ms each (%.1f a second), at most %u draw calls and "
                         "%llu triangles a frame\n",
                         t.windowFrames, 1000.0 * t.windowSeconds / t.windowFrames, t.windowFrames / t.windowSeconds,
                         t.mostDrawCalls, static_cast<unsigned long long>(t.mostTriangles));
    }
    if (m_bGpuSeen)
        std::fprintf(out,
                     "Qel2 GPU in the window: %u textures held at the end, at most %u of them block-compressed; "
                     "%llu objects' GPU copies deleted after they died; depth 0..1 %s\n",
                     m_gpu.textures, m_uiMostCompressed, static_cast<unsigned long long>(m_gpu.released),
                     m_gpu.depthByClipControl ? "kept by clip control" : "mapped by the vertex stage");
    if (!m_agreedCountdown.empty())
        std::fprintf(out, "Qel2 race count-down steps: %s before the agreed start\n", m_agreedCountdown.c_str());
    if (m_menu.frames > 0) {
        std::fprintf(out, "Qel2 menu frames drawn %d of %d, showroom camera\n", m_menu.drawn, m_menu.frames);
        if (!m_menu.firstShort.empty()) std::fprintf(out, "Qel2 menu frame drawn short: %s\n", m_menu.firstShort.c_str());
    }
    if (!m_menu.windowIntervals.empty()) {
        // The median: a menu frame that waited on the loading thread says nothing of drawing.
        std::vector<double> sorted = m_menu.windowIntervals;
        // Works on a copy, because Print is const and nth_element reorders what it is given.
        // Intervals of 16, 17 and 300 ms give 17, where the mean would be 111.
        std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(sorted.size() / 2), sorted.end());
        const double median = sorted[sorted.size() / 2];
        std::fprintf(out, "Qel2 menu frames in the window: %zu, %.2f ms the median (%.1f a second)\n", sorted.size(),
                     1000.0 * median, median > 0.0 ? 1.0 / median : 0.0);
    }
    // The median printed first covers the batches of the races and of the end together. The one
    // for the end alone stands beside it, so a machine whose speed drifted shows as a gap between
    // the two.
    if (m_baselineFrames > 0)
        std::fprintf(out,
                     "Qel2 baseline frames in the window: %u full-screen textured quads at %ux%u, %.2f ms each (the "
                     "median of %u batches, %u of them through the races; those at the end alone %.2f ms)\n",
                     m_baselineFrames, m_displayWidth, m_displayHeight, 1000.0 * m_baselineSeconds,
                     m_baselineThroughBatches + kEndBaselineBatches, m_baselineThroughBatches,
                     1000.0 * m_baselineEndSeconds);
}
