// What the engine-extension layer registers before the program's entry, in link order: the
// class creators by registry and class id, the graphic behaviours of the cars and cockpits,
// the shader semantics of the bendable track objects, the blend-mode names of the composed
// textures. The composed texture and the wheel occlusion register here; the other classes
// register from their own files, and this list is what start-up checks them against.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ZUN {
class CObject3d;
}

namespace EngineExtension {

// A callback for object lists: true to go on with the object's children.
using ObjectVisitor = bool (*)(ZUN::CObject3d* object);

enum class Registry {
    Texture,          // ZUN::TRegistry<ZUN::ITexture>
    Object3d,         // ZUN::TRegistry<ZUN::CObject3d>
    World,            // ZUN::TRegistry<ZUN::CWorld>
    WorldScene,       // ZUN::TRegistry<RenderLib::CWorldScene>
    GraphicComponent, // ZUN::TRegistry<GCLib::GraphicComponentInterface>
    BehaviourInput,   // ZUN::TRegistry<GCLib::BehaviourInput>
    GraphicBehaviour, // ZUN::TRegistry<GCLib::GraphicBehaviourInterface>
};

struct CreatorRow {
    Registry registry;
    uint32_t classId;
    const char* className;
};

// The creator rows in registration order (the graphic behaviours last, in their order).
const std::vector<CreatorRow>& GetCreatorRows();
// Whether the row's registry holds a creator under its id.
bool IsRegistered(const CreatorRow& row);
// The rows whose registry lacks them (empty once start-up has run).
std::vector<CreatorRow> FindUnregistered();
// Registers the classes that leave it to start-up (composed texture, wheel occlusion);
// run once before the program's entry, again harmlessly.
void RegisterExtensionClasses();

// The object-list callback that hides an object: an object of the class that cannot be
// hidden by its flag word is parked 100000 below the world (once: one already at or below
// -90000 stays), any other gets its hidden bit.
ObjectVisitor GetHideObject();

// The shader parameter names of the bendable track objects' morphs, in order.
const std::vector<const char*>& GetMorphSemantics();
// The composed-texture blend modes by index: "Normal", "Multiply".
const std::vector<const char*>& GetBlendModeNames();
// The colour behaviour's parameter names, in order.
const std::vector<const char*>& GetColourParameterNames();

} // namespace EngineExtension
