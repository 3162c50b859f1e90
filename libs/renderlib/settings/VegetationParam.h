// The shading of trees: the sky light and colour encodings every vegetation material shares,
// and per material the tree model values its foliage is lit with. Fed with objects, it
// collects their vegetation materials (reading the values they carry); applying writes the
// values back into every material it collected.
#pragma once
#include <map>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryListener.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace ZUN {
class CObject3d;
class Material;
} // namespace ZUN

namespace RenderLib {

class VegetationParam {
public:
    // One tree model: the values of one vegetation material, and every material added under
    // it (one reference each, released with the model). A material added twice is listed twice.
    struct TreeModelParam {
        TreeModelParam() = default;
        ~TreeModelParam();
        TreeModelParam(const TreeModelParam&) = delete;
        TreeModelParam& operator=(const TreeModelParam&) = delete;

        // Takes a reference, appends the material, then reads the tree values it carries (a
        // value it lacks stays as it was).
        void AddMaterial(ZUN::Material* material);
        // Writes the vegetation object's shared values and this model's values into each
        // material, in list order; writes a material refuses are ignored.
        void Apply(const VegetationParam& vegetation) const;

        ZUN::TString m_szName;
        ZUN::GVector3 m_FoliageRadii{0.0f, 0.0f, 0.0f};
        float m_FoliageCenterHeight = 0.0f;
        float m_RadialOcclusionMin = 0.0f;
        float m_RadialOcclusionFalloff = 0.0f;
        float m_FrondNormalWeight = 0.0f;
        float m_RadialNormalWeight = 0.0f;
        float m_UpNormalWeight = 0.0f;
        float m_LightWrapRelevance = 0.0f;
        float m_WindMovementAmplidute = 0.0f;
        float m_WindMovementFrequency = 0.0f;
        ZUN::CGrowableArray<ZUN::Material*> m_aMaterials;
        ZUN_METADATA_DECLARE(TreeModelParam);
    };

    // Applies the vegetation object when the registry reports its object changed.
    class MetadataListener : public ZUN::CXR_MetadataRegistryListener {
    public:
        explicit MetadataListener(VegetationParam* owner) : m_pOwner(owner) {}
        void OnObjectChanged() override;
        VegetationParam* GetOwner() const { return m_pOwner; }

    private:
        VegetationParam* m_pOwner;
    };

    VegetationParam();
    // Unregisters the object when it was registered, then deletes the tree models.
    ~VegetationParam();
    VegetationParam(const VegetationParam&) = delete;
    VegetationParam& operator=(const VegetationParam&) = delete;

    // Collects the vegetation materials of the object's meshes, in mesh order: effect
    // materials carrying the sky light. Each joins the tree model of that material (made
    // when absent), then the shared values are read from it. Nothing for an object without meshes.
    void AddObject(const ZUN::CObject3d* object);
    // Publishes the object in the global registry under its name followed by ".Vegetation",
    // with its listener; a later call re-binds the name it has then.
    void Register();
    // Every tree model applied, in map order.
    void ApplyAll();

    void SetName(const char* name) { m_szName = name ? name : ""; }
    const ZUN::TString& GetName() const { return m_szName; }
    size_t GetTreeModelCount() const { return m_treeModels.size(); }
    // The tree model of the material; null when none.
    const TreeModelParam* FindTreeModel(const ZUN::Material* material) const;
    MetadataListener* GetListener() const { return m_pListener; }

    alignas(16) ZUN::GVector4 m_SkyLight;
    alignas(16) ZUN::GVector4 m_EncodeColorN;
    alignas(16) ZUN::GVector4 m_EncodeColorD;

    ZUN_METADATA_DECLARE(VegetationParam);

private:
    std::map<const ZUN::Material*, TreeModelParam*> m_treeModels;
    ZUN::TString m_szName;
    ZUN::TString m_szRegisteredName;
    MetadataListener* m_pListener = nullptr;
};

} // namespace RenderLib
