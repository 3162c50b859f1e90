// Fuzz entry: any bytes as the cars' graphic description file. A read is taken or refused
// with a reason; a refused read changes nothing; every car taken has two wipers whose
// numbers are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "libs/db/QelVehicleXmlParser.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    static const char* const kName = "FuzzVehicles.xml";
    if (!PutXmlDocument(kName, data, size)) return 0;
    QelVehicleXmlParser cars;
    cars.Add(ZUN::CObjectId("Before"), "Kept");
    std::string why;
    if (!cars.Load(kName, &why)) {
        Require(!why.empty());
        Require(cars.GetCount() == 1 && cars.FindWipers(ZUN::CObjectId("Before")) != nullptr);
    }
    for (const char* key : {"A", "TestCar", "CAR_ARDENA_A1", ""}) {
        const QelVehicleXmlParser::Wiper* wipers = cars.FindWipers(ZUN::CObjectId(key));
        Require((wipers != nullptr) == (cars.Find(ZUN::CObjectId(key)) != nullptr));
        for (int i = 0; wipers && i < QelVehicleXmlParser::kWiperCount; ++i)
            Require(std::isfinite(wipers[i].m_fSpeed) && std::isfinite(wipers[i].m_fAngle));
    }
    cars.Clear();
    Require(cars.GetCount() == 0);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return 0;
}
