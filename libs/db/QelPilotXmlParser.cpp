#include "libs/db/QelPilotXmlParser.h"

QelPilotXmlParser* QelPilotXmlParser::GetInstance()
{
    static QelPilotXmlParser s_instance;
    return &s_instance;
}
