#include "libs/db/QelTeamXmlParser.h"

QelTeamXmlParser* QelTeamXmlParser::GetInstance()
{
    static QelTeamXmlParser s_instance;
    return &s_instance;
}
