// Reading a disc category's keys.
#include "libs/contentbrowser/DiscCategory.h"

#include "libs/contentbrowser/ContentConfigText.h"
#include "libs/xmllib/XmlElement.h"

void DiscCategory::LoadConfig(const CXR_XmlElement& element)
{
    ContentCategory::LoadConfig(element);
    for (const CXR_XmlElement* e = element.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement()) continue;
        if (ContentConfigText::IsNamed(*e, "Folder")) m_folder = ContentConfigText::Narrow(e->GetValue(), kMaxFolder - 1);
        else if (ContentConfigText::IsNamed(*e, "ExtensionFilter"))
            m_extensionFilters.push_back(ContentConfigText::Narrow(e->GetValue(), kMaxExtension - 1));
        else if (ContentConfigText::IsNamed(*e, "NameFilter"))
            m_nameFilters.push_back(ContentConfigText::Narrow(e->GetValue(), kMaxName - 1));
        else if (ContentConfigText::IsNamed(*e, "Recursive")) m_bRecursive = ContentConfigText::BoolValue(*e, m_bRecursive);
    }
}
