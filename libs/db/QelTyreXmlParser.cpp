#include "libs/db/QelTyreXmlParser.h"

QelTyreXmlParser* QelTyreXmlParser::GetInstance()
{
    static QelTyreXmlParser s_instance;
    return &s_instance;
}
