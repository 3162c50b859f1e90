/*
 * Provides the single team list and fills it from "Team" entities.
 */
#include "libs/db/QelTeamXmlParser.h"

QelTeamXmlParser* QelTeamXmlParser::GetInstance()
{
    static QelTeamXmlParser s_instance;
    return &s_instance;
}

bool QelTeamXmlParser::Load(const char* path, std::string* why) { return LoadEntitiesOfKind(path, "Team", why); }
