// The tyres' graphic descriptions (the brand a tyre texture is chosen by), one list for the process, made on first use. Filled by the graphic
// resource manager's import of the description files; read by the resource requests.
#pragma once
#include "libs/db/GfxEntityList.h"

class QelTyreXmlParser : public GfxEntityList {
public:
    static QelTyreXmlParser* GetInstance();
};
