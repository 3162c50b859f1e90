// The drivers' graphic descriptions (crews, their tyre model and car number), one list for the process, made on first use. Filled by the graphic
// resource manager's import of the description files; read by the resource requests.
#pragma once
#include "libs/db/GfxEntityList.h"

class QelPilotXmlParser : public GfxEntityList {
public:
    static QelPilotXmlParser* GetInstance();
};
