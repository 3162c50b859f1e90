// What every content source does: categories from the configuration, items through
// the content creator.
#include "libs/contentbrowser/ContentSource.h"

#include "libs/contentbrowser/ContentConfigText.h"
#include "libs/contentbrowser/ContentItem.h"
#include "libs/contentbrowser/IContentCreator.h"
#include "libs/xmllib/XmlElement.h"

void ContentSource::LoadConfig(const CXR_XmlElement& element)
{
    for (const CXR_XmlElement* e = element.GetFirstChild(); e; e = e->GetNextSibling()) {
        if (!e->IsElement() || !ContentConfigText::IsNamed(*e, "Category")) continue;
        std::unique_ptr<ContentCategory> category = CreateCategory();
        if (!category) continue;
        category->LoadConfig(*e);
        // A later category with the same id takes the place of the earlier one.
        const ZUN::CObjectId id = category->GetId();
        m_categories[id] = std::move(category);
    }
}

void ContentSource::Reset()
{
    m_bAbort = false;
    m_bBusy = false;
}

ContentCategory* ContentSource::FindCategory(const ZUN::CObjectId& category) const
{
    auto it = m_categories.find(category);
    return it == m_categories.end() ? nullptr : it->second.get();
}

std::unique_ptr<ContentItem> ContentSource::CreateItem(std::string_view name, const ContentCategory& category) const
{
    if (!m_pCreator) return nullptr;
    return m_pCreator->CreateContent(category.GetContentType(), name);
}
