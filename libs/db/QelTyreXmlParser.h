// The tyres' graphic descriptions (the brand a tyre texture is chosen by), one list for the process, made on first use. Filled by the graphic
// resource manager's import of the description files; read by the resource requests.
#pragma once
#include <string>

#include "libs/db/GfxEntityList.h"

class QelTyreXmlParser : public GfxEntityList {
public:
    static QelTyreXmlParser* GetInstance();

    // Reads a tyres' description file: each "Tyre" entity (its "key" the id, its "id" the
    // name, its child values the entry's properties). Entries of the same id are replaced.
    // False, with the file and the reason in `why`, when the file cannot be read: nothing
    // changes.
    bool Load(const char* path, std::string* why = nullptr);
};
