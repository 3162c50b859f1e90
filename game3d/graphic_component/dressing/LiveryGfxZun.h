// A car livery of the dressing lists; its id text is the livery name requests carry.
#pragma once
#include "game3d/graphic_component/dressing/BasicGfxZunObj.h"

class CLiveryGfxZun : public CBasicGfxZunObj {
public:
    ZUN::TString m_szTextureFileName;
};
