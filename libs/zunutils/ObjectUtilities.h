// Small operations on engine objects that the render library, the race, the cameras and
// the construction steps share: the category and named properties that route 3D objects
// to render sections, material parameter setters, and the pointer to the on-screen
// information view. The main thread's identity is in MainThread.h, the interpolation of a
// camera frame in SlerpVector3.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/render/ParamSemantic.h"

namespace ZUN {
class CObject3d;
class Object;
class GVariant;
class Material;
template <typename T>
class TManager;
} // namespace ZUN
class OnScreenInfoView;

// The property a 3D object's category is stored under.
constexpr const char* kObjectCategoryProperty = "ZUN_Category";

// An object without a category gets this one (true); one with a category answers whether
// it is this one, ignoring case. False for no object.
bool MatchOrSetObjectCategory(ZUN::CObject3d* object, const char* category);
// Stores the category, replacing any; false for no object or no text.
bool SetObjectCategory(ZUN::CObject3d* object, const char* category);
// The same for any named property: a property of that name must equal the value exactly.
bool MatchOrSetObjectProperty(ZUN::CObject3d* object, const char* name, const ZUN::GVariant& value);
bool ObjectHasCategory(const ZUN::CObject3d* object, const char* category);
// True when the category is one of the non-null texts of the list.
bool ObjectHasAnyCategory(const ZUN::CObject3d* object, const char* const* categories, size_t count);

// Only effect-driven materials take parameters: a parameter the engine knows is set raw,
// else one only the effect names; otherwise nothing.
void SetMaterialParam(ZUN::Material* material, ZUN::Graphics::ParamSemantic semantic, const void* data,
                      uint32_t size);
void SetMaterialParamOnAll(ZUN::TManager<ZUN::Material>& materials, ZUN::Graphics::ParamSemantic semantic,
                           const void* data, uint32_t size);

// What a hierarchy copy takes besides the objects: new meshes (each with a material found
// by the source material's name or made once), and the objects' user properties.
enum eCloneFlags : uint32_t { kCloneMeshes = 1, kCloneUserData = 2 };

// Copies the hierarchy under `root` breadth first into the managers: every object, its
// place and local matrix, with the flags its meshes and properties; skins of copied
// objects are rebound to the copied joints (a joint outside the copy stays the source's),
// a skeleton shared by several skins rebuilt once. Without a material manager a temporary
// one holds the new materials. Null without a root or either manager.
ZUN::CObject3d* CloneObjectHierarchy(ZUN::CObject3d* root, uint32_t flags, ZUN::TManager<ZUN::CObject3d>* objects,
                                     ZUN::TManager<ZUN::Object>* meshes, ZUN::TManager<ZUN::Material>* materials);

// The on-screen information view the application's start-up made (null until then).
OnScreenInfoView* GetOnScreenInfoView();
void SetOnScreenInfoView(OnScreenInfoView* view);
