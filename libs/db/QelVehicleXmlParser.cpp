#include "libs/db/QelVehicleXmlParser.h"

QelVehicleXmlParser* QelVehicleXmlParser::GetInstance()
{
    static QelVehicleXmlParser s_instance;
    return &s_instance;
}
