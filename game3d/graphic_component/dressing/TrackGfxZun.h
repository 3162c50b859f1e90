// The graphics of one track: its surface, where its textures and particles are, its dirt,
// its scene file and whether it reflects.
#pragma once
#include "game3d/graphic_component/dressing/BasicGfxZunObj.h"

class CTrackGfxZun : public CBasicGfxZunObj {
public:
    // "ASPH", "ASPHD" (dry), "ASPHW" (wet), "GRAV" or "SNOW".
    ZUN::TString m_szTerrainType;
    ZUN::TString m_szBasePath;
    ZUN::TString m_szParticlesDirectory;
    ZUN::TString m_szDirtSet;
    ZUN::TString m_szSceneFile;
    bool m_bReflection = false;
    ZUN::CObjectId m_terrainTypeId;
};
