// The sample installation's files as the vehicle tests read them: documents parsed as they
// stand, the vehicle catalogue loaded, the caches emptied on the way in and out.
#pragma once
#include <cstdint>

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
