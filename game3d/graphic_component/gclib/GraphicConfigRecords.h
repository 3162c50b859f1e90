// The two configuration files of a graphic component as reflected records, their member
// names the element names: the graphic configuration (which component, which 3D objects,
// which textures on them) and the behaviour configuration (items, behaviours, groups).
// Absent texts read as empty.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace GCLib {

// The material texture slot a texture set binds to; each name stores the slot's id.
enum eTextureType : int32_t {
    eLAYERTEXTURE0 = 0x264084FE,
    eNORMALMAP = 0x221B895D,
    eSECONDARYNORMALMAP = 0x680E4070,
    eSPECULARMAP = 0x2FF03B2B,
    eSECONDARYDIFFUSE = 0x36729823,
    eNORMALMAPMORPH = 0x060D0E7D,
    eENVCUBEMAP = 0x40815291,
    eVEHICLEDAMAGECOLORMASKSTEXTURE = 0x45276970,
    eVEHICLEDAMAGEMASKSTEXTURE = 0x74D48C9B,
    eDIFFUSE_TEXTURE_LAYER_0_BLUR = 0x520A0A40,
    eVEHICLE_DAMAGE_MASKS_TEXTURE_BLUR = 0x35B01123,
    eVEHICLELIGHTINGMASKSTEXTURE = 0x3F9CFD5D,
    ePILOTMASKSTEXTURE = 0x6B2D23BA,
};

// The decoration that switches decoration off.
inline constexpr const char* kNoDecoration = "\\NO_DECORATION";

struct sTextureSetInfo {
    ZUN::TString m_szMaterialName;
    bool m_bUseMatNameDecorated = true;
    bool m_bAllMaterial = false;
    ZUN::TString m_szTextureName;
    bool m_bUseTextNameDecorated = true;
    eTextureType m_eTextureType = eLAYERTEXTURE0;
    ZUN_METADATA_DECLARE(sTextureSetInfo);
};

struct sObject3dInfo {
    ZUN::TString m_szObject3dName;
    // Also a precondition for decorating the object's material and texture names.
    bool m_bUseObjNameDecorated = true;
    ZUN::TString m_szObjectLogicalName;
    ZUN::CGrowableArray<sTextureSetInfo> m_pTextureSetList;
    ZUN_METADATA_DECLARE(sObject3dInfo);
};

struct sGraphicConfig {
    ZUN::TString m_szGraphicComponentName;
    ZUN::TString m_szDecoration;
    // Declared by the files; nothing reads it.
    int32_t m_uiNumLod = 0;
    uint32_t m_uiCLassId = 0;
    ZUN::CGrowableArray<sObject3dInfo> m_pObjsInfoList;
    ZUN_METADATA_DECLARE(sGraphicConfig);
};

struct ObjInfo {
    ZUN::TString m_szObjLogicalName;
    ZUN::TString m_szTag;
    ZUN_METADATA_DECLARE(ObjInfo);
};

struct sGraphicItemAlias {
    ZUN::TString m_szItemToAliasName;
    // Each "%s" is the aliased object's logical name (tag); empty: taken unchanged.
    ZUN::TString m_szObjLogicalNameFormat;
    ZUN::TString m_szTagFormat;
    ZUN_METADATA_DECLARE(sGraphicItemAlias);
};

struct sGraphicItem {
    ZUN::TString m_szItemName;
    ZUN::TString m_szTag;
    // Class name; empty for the plain item.
    ZUN::TString m_szClassId;
    ZUN::CGrowableArray<ObjInfo> m_pObjsInfo;
    ZUN::CGrowableArray<sGraphicItemAlias> m_pGraphicItemAlias;
    ZUN_METADATA_DECLARE(sGraphicItem);
};

struct sGraphicItemInfo {
    ZUN::TString m_szGraphicItemName;
    ZUN_METADATA_DECLARE(sGraphicItemInfo);
};

struct sBehaviour {
    ZUN::TString m_szBehaviourName;
    uint32_t m_uiClassId = 0;
    ZUN::TString m_szDependencies;
    ZUN::CGrowableArray<sGraphicItemInfo> m_pGraphicItemInfo;
    ZUN_METADATA_DECLARE(sBehaviour);
};

struct sBehaviourInfo {
    ZUN::TString m_szBehaviourName;
    int32_t m_uiPriority = 0;
    // A debugging entry: skipped, its behaviour is not made through this group.
    bool m_bBehaviourDebug = false;
    ZUN_METADATA_DECLARE(sBehaviourInfo);
};

struct sGroup {
    ZUN::CGrowableArray<sBehaviourInfo> m_pBehaviourInfo;
    int32_t m_uiPriority = 0;
    ZUN::TString m_szGroupName;
    ZUN_METADATA_DECLARE(sGroup);
};

struct sGraphicBehaviourConfig {
    ZUN::TString m_BehaviourConfigurationName;
    ZUN::CGrowableArray<sBehaviour> m_pBehaviourEntry;
    ZUN::CGrowableArray<sGraphicItem> m_pGraphicItemEntry;
    ZUN::CGrowableArray<sGroup> m_pGroup;
    ZUN_METADATA_DECLARE(sGraphicBehaviourConfig);
};

// Loaded records come from the engine allocator and go back to it.
struct RecordDeleter {
    template <typename T>
    void operator()(T* record) const
    {
        MemDeleteObject(record);
    }
};

} // namespace GCLib
