/*
 * Turns a graphic configuration record into the final names a component needs, with the decoration
 * already appended. Load reads the XML and hands the record to Adopt, which takes ownership and
 * settles the decoration once. The queries then resolve names from that record on each call, and
 * without a record they answer empty text, zero or false.
 */
#include "game3d/graphic_component/gclib/GraphicConfigHandle.h"

#include <cstring>

#include "libs/xmllib/XmlMetadataSerializer.h"

namespace GCLib {

GraphicConfigHandle::GraphicConfigHandle()
{
    m_fileName.reserve(50);
}

GraphicConfigHandle::~GraphicConfigHandle() = default;

bool GraphicConfigHandle::Load(const char* fileName, const char* decoration)
{
    m_fileName = fileName ? fileName : "";
    XmlMetadataSerializer reader;
    auto* config = static_cast<sGraphicConfig*>(reader.LoadObject(m_fileName.c_str(), sGraphicConfig::GetMetaClass()));
    if (!config) {
        m_error = m_fileName + ": " + (reader.GetError().empty() ? "cannot be read" : reader.GetError());
        return false;
    }
    m_error.clear();
    Adopt(fileName, config, decoration);
    return true;
}

// The handle owns config from here on and frees any previous record, so text pointers given out
// earlier by GetDecoration or GetComponentName die with it. A null config leaves the handle empty.
void GraphicConfigHandle::Adopt(const char* fileName, sGraphicConfig* config, const char* decoration)
{
    m_fileName = fileName ? fileName : "";
    m_config.reset(config);
    ApplyDecoration(decoration);
}

void GraphicConfigHandle::ApplyDecoration(const char* decoration)
{
    if (!m_config) return;
    if (decoration) m_config->m_szDecoration = decoration;
    // Tested after the override, so the marker works from the argument as well as from the file.
    // Clearing the object flag is enough, because GetObjectInfo requires it before decorating
    // materials and textures.
    if (m_config->m_szDecoration != kNoDecoration) return;
    for (sObject3dInfo& info : m_config->m_pObjsInfoList) info.m_bUseObjNameDecorated = false;
}

const char* GraphicConfigHandle::GetDecoration() const
{
    return m_config ? m_config->m_szDecoration.c_str() : "";
}

uint32_t GraphicConfigHandle::GetClassId() const
{
    return m_config ? m_config->m_uiCLassId : 0;
}

size_t GraphicConfigHandle::GetObjectInfoCount() const
{
    return m_config ? m_config->m_pObjsInfoList.Count() : 0;
}

const char* GraphicConfigHandle::GetComponentName() const
{
    return m_config ? m_config->m_szGraphicComponentName.c_str() : "";
}

// With decoration "red", "body" becomes "body@red", or stays "body" when the object's flag is off.
// m_config is not tested here, so callers check it first.
std::string GraphicConfigHandle::DecoratedObjectName(const sObject3dInfo& info) const
{
    std::string name = info.m_szObject3dName;
    if (info.m_bUseObjNameDecorated) name += "@" + m_config->m_szDecoration;
    return name;
}

bool GraphicConfigHandle::GetObjectInfo(size_t index, ResolvedObject* out) const
{
    if (!m_config || !out || index >= m_config->m_pObjsInfoList.Count()) return false;
    const sObject3dInfo& info = m_config->m_pObjsInfoList[index];
    const std::string& decoration = m_config->m_szDecoration;
    out->objectName = DecoratedObjectName(info);
    // Falls back to the decorated name, so objectName has to be set before this.
    out->logicalName = info.m_szObjectLogicalName.empty() ? out->objectName : info.m_szObjectLogicalName;
    out->textureSets.clear();
    for (const sTextureSetInfo& set : info.m_pTextureSetList) {
        ResolvedTextureSet r;
        r.materialName = set.m_szMaterialName;
        // Both flags must be on: with decoration "red", material "paint" becomes "paint@red", but
        // stays "paint" if either the object or the set opts out.
        if (info.m_bUseObjNameDecorated && set.m_bUseMatNameDecorated) r.materialName += "@" + decoration;
        r.textureName = set.m_szTextureName;
        if (info.m_bUseObjNameDecorated && set.m_bUseTextNameDecorated) r.textureName += "@" + decoration;
        r.slotId = static_cast<uint32_t>(set.m_eTextureType);
        r.allMaterials = set.m_bAllMaterial;
        out->textureSets.push_back(std::move(r));
    }
    return true;
}

bool GraphicConfigHandle::FindObjectInfo(const ZUN::CObjectId& objectId, ResolvedObject* out) const
{
    if (!m_config) return false;
    // Ids are compared with decorated names, so the id of "body" does not find an object that
    // resolves to "body@red".
    for (size_t i = 0; i < m_config->m_pObjsInfoList.Count(); ++i)
        if (ZUN::CObjectId(DecoratedObjectName(m_config->m_pObjsInfoList[i])).IsEqual(objectId))
            return GetObjectInfo(i, out);
    return false;
}

} // namespace GCLib
