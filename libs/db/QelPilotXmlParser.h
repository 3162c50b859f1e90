// The drivers' graphic descriptions (crews, their tyre model and car number), one list for the process, made on first use. Filled by the graphic
// resource manager's import of the description files; read by the resource requests.
#pragma once
#include <string>

#include "libs/db/GfxEntityList.h"

class QelPilotXmlParser : public GfxEntityList {
public:
    static QelPilotXmlParser* GetInstance();

    // Reads a drivers' description file: its "DefaultAssets" ("category" and "id" of each
    // child) and each "Pilot" entity (its "key" the driver's id, its "id" the crew's name,
    // its child values, "TyreModel" and "VehicleNumber" among them, as the entry's
    // properties). Entries of the same id are replaced. False, with the file and the reason
    // in `why`, when the file cannot be read: nothing changes.
    bool Load(const char* path, std::string* why = nullptr);
};
