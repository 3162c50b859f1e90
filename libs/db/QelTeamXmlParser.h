// The teams' graphic descriptions, one list for the process, made on first use. Filled by the graphic
// resource manager's import of the description files; read by the resource requests.
#pragma once
#include "libs/db/GfxEntityList.h"

class QelTeamXmlParser : public GfxEntityList {
public:
    static QelTeamXmlParser* GetInstance();
};
