/*
 * Provides the single tyre list and fills it from "Tyre" entities.
 */
#include "libs/db/QelTyreXmlParser.h"

QelTyreXmlParser* QelTyreXmlParser::GetInstance()
{
    static QelTyreXmlParser s_instance;
    return &s_instance;
}

bool QelTyreXmlParser::Load(const char* path, std::string* why) { return LoadEntitiesOfKind(path, "Tyre", why); }
