/*
 * Describes each configuration record to the reflection layer by pairing an element name with the
 * field that holds its value, which lets the XML reader fill a record from its meta class. Records
 * nest through list members: a graphic configuration holds objects, which hold texture sets, while
 * a behaviour configuration holds behaviours, items and groups. The strings belong to the file
 * format, so a field may be renamed in C++ but its string must stay as the files write it.
 */
#include "game3d/graphic_component/gclib/GraphicConfigRecords.h"

namespace GCLib {

namespace {
// Files give a slot by name and the record stores the enum's id. A new slot needs a row here as
// well as its enumerator, or its name has no id to map to.
const ZUN::Metadata::XmlEnumItem kTextureTypeItems[] = {
    {"eLAYERTEXTURE0", eLAYERTEXTURE0},
    {"eNORMALMAP", eNORMALMAP},
    {"eSECONDARYNORMALMAP", eSECONDARYNORMALMAP},
    {"eSPECULARMAP", eSPECULARMAP},
    {"eSECONDARYDIFFUSE", eSECONDARYDIFFUSE},
    {"eNORMALMAPMORPH", eNORMALMAPMORPH},
    {"eENVCUBEMAP", eENVCUBEMAP},
    {"eVEHICLEDAMAGECOLORMASKSTEXTURE", eVEHICLEDAMAGECOLORMASKSTEXTURE},
    {"eVEHICLEDAMAGEMASKSTEXTURE", eVEHICLEDAMAGEMASKSTEXTURE},
    {"eDIFFUSE_TEXTURE_LAYER_0_BLUR", eDIFFUSE_TEXTURE_LAYER_0_BLUR},
    {"eVEHICLE_DAMAGE_MASKS_TEXTURE_BLUR", eVEHICLE_DAMAGE_MASKS_TEXTURE_BLUR},
    {"eVEHICLELIGHTINGMASKSTEXTURE", eVEHICLELIGHTINGMASKSTEXTURE},
    {"ePILOTMASKSTEXTURE", ePILOTMASKSTEXTURE},
};
// Stays below the table it is built from, since objects in one source file are initialised in
// order of definition.
const ZUN::Metadata::XmlEnum kTextureTypeEnum(kTextureTypeItems);
} // namespace

// A new set starts with both names decorated, the slot eLAYERTEXTURE0 and the all-materials flag
// off; these hold until a value is stored over them.
ZUN_METADATA_DEFINE(sTextureSetInfo, "GCLib::sTextureSetInfo")
{
    c.Member("m_szMaterialName", &sTextureSetInfo::m_szMaterialName);
    c.Member("m_bUseMatNameDecorated", &sTextureSetInfo::m_bUseMatNameDecorated);
    c.Member("m_bAllMaterial", &sTextureSetInfo::m_bAllMaterial);
    c.Member("m_szTextureName", &sTextureSetInfo::m_szTextureName);
    c.Member("m_bUseTextNameDecorated", &sTextureSetInfo::m_bUseTextNameDecorated);
    c.Member("m_eTextureType", &sTextureSetInfo::m_eTextureType, kTextureTypeEnum);
}

ZUN_METADATA_DEFINE(sObject3dInfo, "GCLib::sObject3dInfo")
{
    c.Member("m_szObject3dName", &sObject3dInfo::m_szObject3dName);
    c.Member("m_bUseObjNameDecorated", &sObject3dInfo::m_bUseObjNameDecorated);
    c.Member("m_szObjectLogicalName", &sObject3dInfo::m_szObjectLogicalName);
    c.Member("m_pTextureSetList", &sObject3dInfo::m_pTextureSetList);
}

// The registered name has no GCLib:: prefix, unlike the other records here, so it cannot be
// derived from the C++ scope.
ZUN_METADATA_DEFINE(sGraphicConfig, "sGraphicConfig")
{
    c.Member("m_szGraphicComponentName", &sGraphicConfig::m_szGraphicComponentName);
    c.Member("m_szDecoration", &sGraphicConfig::m_szDecoration);
    c.Member("m_uiNumLod", &sGraphicConfig::m_uiNumLod);
    // Marked as a type hash instead of a plain number. CreateGraphicComponent uses the value as
    // its registry key, so it must equal the id a component class is registered under.
    c.Member("m_uiCLassId", &sGraphicConfig::m_uiCLassId).Kind(ZUN::Metadata::kTypeHash);
    c.Member("m_pObjsInfoList", &sGraphicConfig::m_pObjsInfoList);
}

ZUN_METADATA_DEFINE(ObjInfo, "GCLib::ObjInfo")
{
    c.Member("m_szObjLogicalName", &ObjInfo::m_szObjLogicalName);
    c.Member("m_szTag", &ObjInfo::m_szTag);
}

ZUN_METADATA_DEFINE(sGraphicItemAlias, "GCLib::sGraphicItemAlias")
{
    c.Member("m_szItemToAliasName", &sGraphicItemAlias::m_szItemToAliasName);
    c.Member("m_szObjLogicalNameFormat", &sGraphicItemAlias::m_szObjLogicalNameFormat);
    c.Member("m_szTagFormat", &sGraphicItemAlias::m_szTagFormat);
}

ZUN_METADATA_DEFINE(sGraphicItem, "GCLib::sGraphicItem")
{
    c.Member("m_szItemName", &sGraphicItem::m_szItemName);
    c.Member("m_szTag", &sGraphicItem::m_szTag);
    // Plain text without the type-hash kind, so the record keeps the class name itself and an
    // empty one can be recognised.
    c.Member("m_szClassId", &sGraphicItem::m_szClassId);
    c.Member("m_pObjsInfo", &sGraphicItem::m_pObjsInfo);
    c.Member("m_pGraphicItemAlias", &sGraphicItem::m_pGraphicItemAlias);
}

ZUN_METADATA_DEFINE(sGraphicItemInfo, "GCLib::sGraphicItemInfo")
{
    c.Member("m_szGraphicItemName", &sGraphicItemInfo::m_szGraphicItemName);
}

ZUN_METADATA_DEFINE(sBehaviour, "GCLib::sBehaviour")
{
    c.Member("m_szBehaviourName", &sBehaviour::m_szBehaviourName);
    c.Member("m_uiClassId", &sBehaviour::m_uiClassId).Kind(ZUN::Metadata::kTypeHash);
    c.Member("m_szDependencies", &sBehaviour::m_szDependencies);
    c.Member("m_pGraphicItemInfo", &sBehaviour::m_pGraphicItemInfo);
}

// Names a behaviour instead of containing it, so one behaviour can be listed in several groups
// with a separate priority and debug flag in each.
ZUN_METADATA_DEFINE(sBehaviourInfo, "GCLib::sBehaviourInfo")
{
    c.Member("m_szBehaviourName", &sBehaviourInfo::m_szBehaviourName);
    c.Member("m_uiPriority", &sBehaviourInfo::m_uiPriority);
    c.Member("m_bBehaviourDebug", &sBehaviourInfo::m_bBehaviourDebug);
}

ZUN_METADATA_DEFINE(sGroup, "GCLib::sGroup")
{
    c.Member("m_pBehaviourInfo", &sGroup::m_pBehaviourInfo);
    c.Member("m_uiPriority", &sGroup::m_uiPriority);
    c.Member("m_szGroupName", &sGroup::m_szGroupName);
}

// The registered name differs from the C++ type name, so the two have to be looked up separately
// and the string kept if the type is renamed.
ZUN_METADATA_DEFINE(sGraphicBehaviourConfig, "GCLib::sCarBehaviourConfig")
{
    c.Member("m_BehaviourConfigurationName", &sGraphicBehaviourConfig::m_BehaviourConfigurationName);
    c.Member("m_pBehaviourEntry", &sGraphicBehaviourConfig::m_pBehaviourEntry);
    c.Member("m_pGraphicItemEntry", &sGraphicBehaviourConfig::m_pGraphicItemEntry);
    c.Member("m_pGroup", &sGraphicBehaviourConfig::m_pGroup);
}

} // namespace GCLib
