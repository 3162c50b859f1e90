// Reading a category's common keys from the browser configuration.
#include "libs/contentbrowser/ContentCategory.h"

#include "libs/contentbrowser/ContentConfigText.h"
#include "libs/xmllib/XmlElement.h"

void ContentCategory::LoadConfig(const CXR_XmlElement& element)
{
    if (const char16_t* key = element.FindAttribute(std::string_view("key"))) m_id = ContentConfigText::IdOf(key);
    if (const char16_t* content = element.FindAttribute(std::string_view("content")))
        m_contentType = ContentConfigText::IdOf(content);
    for (const CXR_XmlElement* pool = element.GetFirstChild(); pool; pool = pool->GetNextSibling()) {
        if (!pool->IsElement() || !ContentConfigText::IsNamed(*pool, "PoolConfig")) continue;
        for (const CXR_XmlElement* e = pool->GetFirstChild(); e; e = e->GetNextSibling()) {
            if (!e->IsElement()) continue;
            if (ContentConfigText::IsNamed(*e, "WindowSize")) m_pool.windowSize = ContentConfigText::UnsignedValue(*e);
            else if (ContentConfigText::IsNamed(*e, "StepSize")) m_pool.stepSize = ContentConfigText::UnsignedValue(*e);
            else if (ContentConfigText::IsNamed(*e, "BackwardBuffer")) m_pool.backwardBuffer = ContentConfigText::UnsignedValue(*e);
            else if (ContentConfigText::IsNamed(*e, "ForwardBuffer")) m_pool.forwardBuffer = ContentConfigText::UnsignedValue(*e);
        }
    }
}
