/*
 * Tags engine objects with a category or other named property, passes parameters to effect
 * materials, copies whole object hierarchies and keeps one shared pointer to the on-screen view.
 * Categories are written by property name but read back by the hash of that name, so both sides
 * have to agree on the text. The copy runs in two passes: the first duplicates objects and records
 * which copy belongs to which source, the second uses that record to rebind skeletons. Apart from
 * the view pointer, nothing is kept between calls.
 */
#include "libs/zunutils/ObjectUtilities.h"

#include <atomic>
#include <cctype>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Hash.h"
#include "platform/engine/Variant.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"

namespace {

// Computed at compile time from the same text as kObjectCategoryProperty. SetObjectCategory stores
// under that name and Category looks up this hash, so changing one text without the other would
// make stored categories impossible to find.
constexpr uint64_t kCategoryHash = ZUN::Hash64(std::string_view("ZUN_Category"));

// Being atomic covers the pointer only: a reader on another thread sees the old or the new
// address, but the view's lifetime is left to whoever sets it.
std::atomic<OnScreenInfoView*> g_onScreenInfoView{nullptr};

// Comparing the lengths first keeps b[i] within bounds and rejects prefixes. The casts matter
// because std::tolower is undefined for negative values, which a plain char above 127 can be.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Null means either no object or no category; callers that must tell the two apart test the object
// first.
const ZUN::GVariant* Category(const ZUN::CObject3d* object)
{
    return object ? ZUN::GetObjPropertyByHash(object, kCategoryHash) : nullptr;
}

bool CategoryIs(const ZUN::GVariant* stored, const char* category)
{
    return stored && category && EqualsIgnoringCase(std::string_view(stored->GetString()), category);
}

} // namespace

bool SetObjectCategory(ZUN::CObject3d* object, const char* category)
{
    if (!object || !category) return false;
    object->SetProperty(kObjectCategoryProperty, ZUN::GVariant::FromText(category));
    return true;
}

// On an untagged object the first call with "Road" stores it and returns true; a later "ROAD" also
// returns true, and "Tree" returns false and leaves "Road" in place. A null category gives false
// on both paths.
bool MatchOrSetObjectCategory(ZUN::CObject3d* object, const char* category)
{
    if (!object) return false;
    const ZUN::GVariant* stored = Category(object);
    if (stored) return CategoryIs(stored, category);
    return SetObjectCategory(object, category);
}

bool MatchOrSetObjectProperty(ZUN::CObject3d* object, const char* name, const ZUN::GVariant& value)
{
    if (!object || !name) return false;
    const ZUN::GVariant* stored = ZUN::GetObjPropertyByHash(object, ZUN::Hash64(std::string_view(name)));
    // An existing value is only compared, never overwritten, so the first caller decides what the
    // property holds.
    if (stored) return *stored == value;
    object->SetProperty(name, value);
    return true;
}

bool ObjectHasCategory(const ZUN::CObject3d* object, const char* category)
{
    return CategoryIs(Category(object), category);
}

bool ObjectHasAnyCategory(const ZUN::CObject3d* object, const char* const* categories, size_t count)
{
    if (!object || !categories || count == 0) return false;
    // Looked up once, before the loop, since the stored category is the same for each candidate.
    const ZUN::GVariant* stored = Category(object);
    if (!stored) return false;
    for (size_t i = 0; i < count; ++i)
        if (categories[i] && CategoryIs(stored, categories[i])) return true;
    return false;
}

void SetMaterialParam(ZUN::Material* material, ZUN::Graphics::ParamSemantic semantic, const void* data, uint32_t size)
{
    if (!material || material->GetClassId() != ZUN::Material::kClassEffectMaterial) return;
    // A semantic the engine knows takes precedence; the second form is tried only when the first
    // does not apply, so one call sets at most one parameter.
    if (material->HasParam(semantic)) material->SetParamRaw(semantic, data, size);
    else if (material->HasUnknownParam(semantic)) material->SetUnknownParamRaw(semantic, data, size);
}

void SetMaterialParamOnAll(ZUN::TManager<ZUN::Material>& materials, ZUN::Graphics::ParamSemantic semantic,
                           const void* data, uint32_t size)
{
    // Each semantic is its own main semantic: the engine's aliases of semantics are not kept.
    for (size_t i = 0; i < materials.GetSize(); ++i) SetMaterialParam(materials.GetAt(i), semantic, data, size);
}

ZUN::CObject3d* CloneObjectHierarchy(ZUN::CObject3d* root, uint32_t flags, ZUN::TManager<ZUN::CObject3d>* objects,
                                     ZUN::TManager<ZUN::Object>* meshes, ZUN::TManager<ZUN::Material>* materials)
{
    if (!root || !objects || !meshes) return nullptr;
    ZUN::TManager<ZUN::Material> temporary;
    // With the caller's manager, materials left there by earlier copies are reused by name as
    // well; with the temporary one, sharing is limited to this call.
    ZUN::TManager<ZUN::Material>& materialManager = materials ? *materials : temporary;

    std::deque<std::pair<ZUN::CObject3d*, ZUN::CObject3d*>> queue;
    // Each entry pairs a source object with the copy of its parent. A parent is copied before its
    // children are queued, so only the root has a null parent.
    queue.emplace_back(root, nullptr);
    std::unordered_map<const ZUN::CObject3d*, ZUN::CObject3d*> copies;
    std::vector<ZUN::CObject3d*> skinned;
    ZUN::CObject3d* result = nullptr;
    while (!queue.empty()) {
        auto [source, parent] = queue.front();
        queue.pop_front();
        auto* copy = static_cast<ZUN::CObject3d*>(source->Instance());
        // An object that cannot be instanced is skipped together with everything below it, because
        // its children are never queued. If that object is the root, the result is null.
        if (!copy) continue;
        objects->Add(copy); // the manager's reference keeps it
        copy->Copy(*source);
        if (!result) result = copy;

        const auto* sourceMeshes = source->GetMeshArray();
        if ((flags & kCloneMeshes) && sourceMeshes) {
            for (size_t i = 0; i < sourceMeshes->size(); ++i) {
                ZUN::CMesh* from = (*sourceMeshes)[i].Get();
                if (!from) continue;
                auto* mesh = static_cast<ZUN::CMesh*>(from->Instance());
                meshes->Add(mesh);
                mesh->Copy(*from);
                if (ZUN::Material* material = from->GetMaterial()) {
                    ZUN::Material* found = nullptr;
                    // Materials are matched by name id alone, so two source materials with the
                    // same name end up as one copy, made from whichever was met first.
                    for (size_t m = 0; m < materialManager.GetSize() && !found; ++m)
                        if (materialManager.GetAt(m)->GetNameId() == material->GetNameId()) found = materialManager.GetAt(m);
                    if (!found) {
                        found = static_cast<ZUN::Material*>(material->Instance());
                        materialManager.Add(found);
                        found->Copy(*material);
                    }
                    mesh->SetMaterial(found);
                }
                copy->SetMesh(i, mesh);
            }
        }
        if (flags & kCloneUserData) copy->CopyPropertiesFrom(*source);
        // The root has no parent entry, so this step neither attaches its copy nor sets its
        // matrix.
        if (parent) {
            parent->AddChild(copy);
            copy->SetLocalMatrix(source->GetLocalMatrix());
        }
        for (size_t c = 0; c < source->GetChildCount(); ++c) queue.emplace_back(source->GetChild(c), copy);
        copies[source] = copy;
        // Only noted here: the joints of a skin may sit later in the queue, so rebinding has to
        // wait until the map of copies is complete.
        if (copy->GetControllerById(ZUN::SkinController::kControllerId)) skinned.push_back(copy);
    }

    // Skeletons rebound to the copied joints, each source skeleton rebuilt once.
    std::unordered_map<const ZUN::CSkeleton*, ZUN::TRef<ZUN::CSkeleton>> rebuilt;
    for (ZUN::CObject3d* copy : skinned) {
        auto* skin = static_cast<ZUN::SkinController*>(copy->GetControllerById(ZUN::SkinController::kControllerId));
        for (uint32_t k = 0; k < skin->GetSkeletonsNumber(); ++k) {
            const ZUN::CSkeleton* from = skin->GetSkeleton(k);
            if (!from) continue;
            auto it = rebuilt.find(from);
            if (it == rebuilt.end()) {
                auto* skeleton = new ZUN::CSkeleton(from->GetJointsNumber());
                for (uint32_t j = 0; j < from->GetJointsNumber(); ++j) {
                    ZUN::CObject3d* joint = from->GetJoint(j);
                    auto copied = copies.find(joint);
                    skeleton->SetJoint(j, copied != copies.end() ? copied->second : joint, from->GetPreSkinMatrix(j));
                }
                // The map's reference keeps the rebuilt skeleton alive until the function ends, so
                // later skins using the same source can be given it too.
                it = rebuilt.emplace(from, ZUN::TRef<ZUN::CSkeleton>(skeleton)).first;
            }
            skin->SetSkeleton(k, it->second.Get());
        }
    }
    temporary.RemoveAll();
    return result;
}

OnScreenInfoView* GetOnScreenInfoView() { return g_onScreenInfoView.load(); }

void SetOnScreenInfoView(OnScreenInfoView* view) { g_onScreenInfoView.store(view); }
