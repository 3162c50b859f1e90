// The shared parts of the flat dressing lists ("CommonDefinitions"): the paths and name
// prefixes every entry of a list builds its file names from.
#pragma once
#include "game3d/graphic_component/dressing/BasicGfxZunObj.h"

class CCommonLiveryGfxZun : public CBasicGfxZunObj {
public:
    ZUN::TString m_szChassisXmlPrefix;
    ZUN::TString m_szSponsorXmlPrefix;
    ZUN::TString m_szGlassXmlPrefix;
    ZUN::TString m_szXmlPath;
    ZUN::TString m_szPicturesPath;
};

class CCommonNationalityFlagGfxZun : public CBasicGfxZunObj {
public:
    ZUN::TString m_szTexturePath;
};

class CCommonSponsorGfxZun : public CBasicGfxZunObj {
public:
    ZUN::TString m_szPath;
    ZUN::TString m_szPrefix;
};

class CCommonTrackGfxZun : public CBasicGfxZunObj {};
