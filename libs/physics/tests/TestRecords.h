// Reads the records of the test data file through the metadata loader, as the vehicle
// physics files are read.
#pragma once
#include <string>

#include "libs/genericlib/MetadataClass.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace PhysicsTest {

class TestRecords {
public:
    TestRecords()
    {
        // The test data lies outside the folder the tests run in.
        ZUN::SetInstallRoot("/");
        m_doc = GetXmlManager()->Open((std::string(QEL_TEST_DATA) + "/PhysicsRecords.xml").c_str(), true);
        m_loaded = m_doc && GetXmlManager()->Reparse(m_doc, false);
    }
    ~TestRecords()
    {
        if (m_doc) GetXmlManager()->Close(m_doc);
        ZUN::SetInstallRoot(nullptr);
    }
    bool Loaded() const { return m_loaded; }
    // A new record of the element's class (or of the subclass its "type" names).
    template <typename T>
    T* Read(const char* element)
    {
        const CXR_XmlElement* e = m_doc->GetRootElement()->FindChild(element);
        return static_cast<T*>(m_loader.ReadRootObject(e, T::GetMetaClass()));
    }
    template <typename T>
    bool ReadInto(const char* element, T& target)
    {
        const CXR_XmlElement* e = m_doc->GetRootElement()->FindChild(element);
        return m_loader.ReadRootObjectInto(e, &target, T::GetMetaClass());
    }

private:
    CXR_XmlDoc* m_doc = nullptr;
    bool m_loaded = false;
    XmlMetadataSerializer m_loader;
};

} // namespace PhysicsTest
