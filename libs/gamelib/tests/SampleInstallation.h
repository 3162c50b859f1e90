// The sample installation's files as the vehicle tests read them: documents parsed as they
// stand, the vehicle catalogue loaded, the caches emptied on the way in and out.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "libs/gamelib/VehicleDataCache.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace RaceTest {

class SampleInstallation {
public:
    // True when the vehicle catalogue loaded.
    bool Open()
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        VehicleDataCache::DeleteInstance();
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        return Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
    }
    void Close()
    {
        VehicleDataCache::DeleteInstance();
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // The race builds its cars from their settings folders: a test's own installation root
    // (ending in '/') gets the sample car's, as the sample ships it.
    static void CopyCarSettings(const std::string& root, const char* car = "TestCar")
    {
        const std::string to = root + "Data/Physics/Vehicles/" + car;
        std::filesystem::create_directories(to);
        std::filesystem::copy(std::string(QEL_SAMPLE_FILES) + "/Data/Physics/Vehicles/" + car, to,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    // The catalogue's entry (shared by every vehicle of the model); null when absent.
    static Physics::VehicleProperties* Find(const char* model)
    {
        return const_cast<Physics::VehicleProperties*>(
            Physics::VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId(model)));
    }

private:
    uint32_t m_options = 0;
};

} // namespace RaceTest
