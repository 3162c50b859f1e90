// A nationality flag of the dressing lists: the number the glass textures are made with.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/dressing/BasicGfxZunObj.h"

class CNationalityFlagGfxZun : public CBasicGfxZunObj {
public:
    // 0xFFFFFFFF while the file gave none.
    uint32_t m_uiFlagId = 0xFFFFFFFFu;
    ZUN::TString m_szTextureName;
};
