// Reading a data-content pack from "DB_DataContents.xml".
#include "libs/db/DataContent.h"

#include "libs/db/XmlRecordReaders.h"

namespace DB {

void DataContent::LoadFromXml(const CXR_XmlElement* element)
{
    XmlReadIdAttribute(&m_oKey, element, u"Key");
    ForEachChildElement(element, [&](const CXR_XmlElement* child) {
        // A new pack without an OrderIndex element keeps number 0, the same as a pack that states
        // 0.
        XmlReadTextEntryIfNamed(&m_Name, child, u"Name") || XmlReadTextEntryIfNamed(&m_Description, child, u"Description") ||
            XmlReadIntIfNamed(&m_iOrderIndex, child, u"OrderIndex");
    });
}

} // namespace DB
