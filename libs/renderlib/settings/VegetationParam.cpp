/*
 * Collects the vegetation materials of the objects it is given, reads the shader values they
 * carry, and writes the held values back into them. AddObject is the reading side and fills one
 * tree model per distinct material; ApplyAll is the writing side. After Register, a change
 * reported by the metadata registry reaches ApplyAll through the listener. The sky light and the
 * two encode colours sit in VegetationParam and are shared, while the radii and the floats belong
 * to each tree model.
 */
#include "libs/renderlib/settings/VegetationParam.h"

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

namespace RenderLib {

namespace {

using ZUN::Graphics::ParamSemantic;

const ParamSemantic kSkyLight = ParamSemantic::FromId(0x535329EBu);
const ParamSemantic kEncodeColorN = ParamSemantic::FromId(0x68506C6Fu);
const ParamSemantic kEncodeColorD = ParamSemantic::FromId(0x6850626Fu);
const ParamSemantic kFoliageRadii = ParamSemantic::FromId(0x0920E4B0u);

using TreeModel = VegetationParam::TreeModelParam;

// The nine float values of a tree model with their semantics, in the order they are written.
struct FloatValue {
    // A pointer to member, so one table serves both reading in AddMaterial and writing in Apply.
    float TreeModel::*member;
    ParamSemantic semantic;
};

// A new float needs a row here as well as a metadata entry below; with the metadata entry alone it
// could be edited but would not reach a material.
const FloatValue kFloatValues[] = {
    {&TreeModel::m_FoliageCenterHeight, ParamSemantic::FromId(0x10841FBCu)},
    {&TreeModel::m_RadialOcclusionMin, ParamSemantic("RADIAL_OCCLUSION_MIN")},
    {&TreeModel::m_RadialOcclusionFalloff, ParamSemantic("RADIAL_OCCLUSION_FALLOFF")},
    {&TreeModel::m_FrondNormalWeight, ParamSemantic::FromId(0x7CEC658Cu)},
    {&TreeModel::m_RadialNormalWeight, ParamSemantic::FromId(0x3E23C673u)},
    {&TreeModel::m_UpNormalWeight, ParamSemantic::FromId(0x6887E48Bu)},
    {&TreeModel::m_LightWrapRelevance, ParamSemantic::FromId(0x19E4319Du)},
    {&TreeModel::m_WindMovementAmplidute, ParamSemantic::FromId(0x22940846u)},
    {&TreeModel::m_WindMovementFrequency, ParamSemantic::FromId(0x104D40DAu)},
};

bool IsVegetationMaterial(const ZUN::Material* material)
{
    // The tests run left to right: null first, then the class, and the parameter lookup last.
    // Carrying the sky light is what marks an effect material as vegetation.
    return material && material->GetClassId() == ZUN::Material::kClassEffectMaterial && material->HasParam(kSkyLight);
}

} // namespace

ZUN_METADATA_DEFINE(VegetationParam::TreeModelParam, "TreeModelParam")
{
    c.NoInstancer();
    c.Member("m_FoliageRadii", &TreeModel::m_FoliageRadii);
    c.Member("m_FoliageCenterHeight", &TreeModel::m_FoliageCenterHeight);
    c.Member("m_RadialOcclusionMin", &TreeModel::m_RadialOcclusionMin);
    c.Member("m_RadialOcclusionFalloff", &TreeModel::m_RadialOcclusionFalloff);
    c.Member("m_FrondNormalWeight", &TreeModel::m_FrondNormalWeight);
    c.Member("m_RadialNormalWeight", &TreeModel::m_RadialNormalWeight);
    c.Member("m_UpNormalWeight", &TreeModel::m_UpNormalWeight);
    c.Member("m_LightWrapRelevance", &TreeModel::m_LightWrapRelevance);
    c.Member("m_WindMovementAmplidute", &TreeModel::m_WindMovementAmplidute);
    c.Member("m_WindMovementFrequency", &TreeModel::m_WindMovementFrequency);
}

ZUN_METADATA_DEFINE(VegetationParam, "Vegetation")
{
    c.Member("m_SkyLight", &VegetationParam::m_SkyLight);
    c.Member("m_EncodeColorN", &VegetationParam::m_EncodeColorN);
    c.Member("m_EncodeColorD", &VegetationParam::m_EncodeColorD);
}

VegetationParam::TreeModelParam::~TreeModelParam()
{
    // AddMaterial took one reference per list entry, so one is given back per entry; a material
    // listed twice is released twice.
    for (ZUN::Material* material : m_aMaterials) ZUN::ObjectRef::Release(material);
    m_aMaterials.Destroy();
}

void VegetationParam::TreeModelParam::AddMaterial(ZUN::Material* material)
{
    // The reference is taken after the append succeeds, so a failed append leaves no reference
    // that the destructor would miss.
    if (!material || !m_aMaterials.PushBack(material)) return;
    ZUN::ObjectRef::AddRef(material);
    material->FindVector3Param(kFoliageRadii, &m_FoliageRadii);
    for (const FloatValue& value : kFloatValues) material->FindFloatParam(value.semantic, &(this->*value.member));
}

void VegetationParam::TreeModelParam::Apply(const VegetationParam& vegetation) const
{
    for (ZUN::Material* material : m_aMaterials) {
        material->SetVector4Param(kSkyLight, &vegetation.m_SkyLight);
        material->SetVector4Param(kEncodeColorN, &vegetation.m_EncodeColorN);
        material->SetVector4Param(kEncodeColorD, &vegetation.m_EncodeColorD);
        material->SetVector3Param(kFoliageRadii, &m_FoliageRadii);
        for (const FloatValue& value : kFloatValues) material->SetFloatParam(value.semantic, &(this->*value.member));
    }
}

void VegetationParam::MetadataListener::OnObjectChanged()
{
    // Writes all tree models, whichever value changed.
    m_pOwner->ApplyAll();
}

VegetationParam::VegetationParam() : m_pListener(MemNew<MetadataListener>(this)) {}

VegetationParam::~VegetationParam()
{
    // The registry does not own what it publishes: the name goes before the object.
    if (!m_szRegisteredName.empty()) GetGlobalMetadataRegistry()->Unregister(m_szRegisteredName.c_str());
    // The map holds plain pointers, so clearing it would not delete the models, whose destructors
    // release the materials.
    for (auto& entry : m_treeModels) MemDeleteObject(entry.second);
    m_treeModels.clear();
    // The registry was given this listener in Register, so it is deleted after the binding is
    // gone.
    MemDeleteObject(m_pListener);
}

void VegetationParam::AddObject(const ZUN::CObject3d* object)
{
    const auto* meshes = object ? object->GetMeshArray() : nullptr;
    if (!meshes) return;
    for (const auto& mesh : *meshes) {
        ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        if (!IsVegetationMaterial(material)) continue;
        // A reference to the map slot: operator[] creates a null slot for a new material, and the
        // next line fills it in place.
        TreeModelParam*& model = m_treeModels[material];
        if (!model) model = MemNew<TreeModelParam>();
        if (!model) {
            // ApplyAll dereferences each entry without a check, so a null slot must not stay in
            // the map.
            m_treeModels.erase(material);
            continue;
        }
        // Two meshes sharing one material give one model with two list entries and two references;
        // Apply then writes that material twice.
        model->AddMaterial(material);
        // Each material overwrites the shared values it carries, so the last one added decides
        // them. Adding an object after editing therefore replaces the edits with what its
        // materials hold.
        material->FindVector4Param(kSkyLight, &m_SkyLight);
        material->FindVector4Param(kEncodeColorN, &m_EncodeColorN);
        material->FindVector4Param(kEncodeColorD, &m_EncodeColorD);
    }
}

void VegetationParam::Register()
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // Uses the name stored at the last registration, as SetName may have changed m_szName since.
    // An object registered as "A.Vegetation" and renamed "B" stays under "A.Vegetation" until this
    // runs again.
    if (!m_szRegisteredName.empty()) registry->Unregister(m_szRegisteredName.c_str());
    m_szRegisteredName = m_szName + ".Vegetation";
    // An empty registered name means not registered, so after a failed insert the destructor does
    // not unregister a name this object does not hold.
    if (!registry->Insert(m_szRegisteredName.c_str(), this, GetMetaClass(), 0, m_pListener)) m_szRegisteredName.clear();
}

void VegetationParam::ApplyAll()
{
    // The map is ordered by material address, so the order can differ between runs.
    for (const auto& entry : m_treeModels) entry.second->Apply(*this);
}

const VegetationParam::TreeModelParam* VegetationParam::FindTreeModel(const ZUN::Material* material) const
{
    auto found = m_treeModels.find(material);
    return found == m_treeModels.end() ? nullptr : found->second;
}

} // namespace RenderLib
