#include "libs/zunutils/ObjectUtilities.h"

#include <atomic>
#include <cctype>
#include <string_view>

#include "platform/engine/Hash.h"
#include "platform/engine/Variant.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"

namespace {

constexpr uint64_t kCategoryHash = ZUN::Hash64(std::string_view("ZUN_Category"));

std::atomic<OnScreenInfoView*> g_onScreenInfoView{nullptr};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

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
    const ZUN::GVariant* stored = Category(object);
    if (!stored) return false;
    for (size_t i = 0; i < count; ++i)
        if (categories[i] && CategoryIs(stored, categories[i])) return true;
    return false;
}

void SetMaterialParam(ZUN::Material* material, ZUN::Graphics::ParamSemantic semantic, const void* data, uint32_t size)
{
    if (!material || material->GetClassId() != ZUN::Material::kClassEffectMaterial) return;
    if (material->HasParam(semantic)) material->SetParamRaw(semantic, data, size);
    else if (material->HasUnknownParam(semantic)) material->SetUnknownParamRaw(semantic, data, size);
}

void SetMaterialParamOnAll(ZUN::TManager<ZUN::Material>& materials, ZUN::Graphics::ParamSemantic semantic,
                           const void* data, uint32_t size)
{
    // Each semantic is its own main semantic: the engine's aliases of semantics are not kept.
    for (size_t i = 0; i < materials.GetSize(); ++i) SetMaterialParam(materials.GetAt(i), semantic, data, size);
}

OnScreenInfoView* GetOnScreenInfoView() { return g_onScreenInfoView.load(); }

void SetOnScreenInfoView(OnScreenInfoView* view) { g_onScreenInfoView.store(view); }
