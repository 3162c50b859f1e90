// The test vehicle catalogue loaded for one test (from its text: the test data has no
// image), cleared after it with the collision shapes its chassis bodies cached.
#pragma once
#include <cstdint>
#include <string>

#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace PhysicsTest {

struct LoadedCatalog {
    LoadedCatalog()
    {
        ZUN::SetInstallRoot("/");
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        loaded = Physics::LoadVehicleProperties((std::string(QEL_TEST_DATA) + "/VehicleProperties.xml").c_str());
    }
    ~LoadedCatalog()
    {
        Physics::VehiclePropertiesCatalog::GetInstance().ReleaseShapes();
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
    }
    LoadedCatalog(const LoadedCatalog&) = delete;
    LoadedCatalog& operator=(const LoadedCatalog&) = delete;
    bool loaded = false;
    uint32_t options = 0;
};

} // namespace PhysicsTest
