// A kind of stored content the browser can page through (save packages, files on disc): it
// owns its categories and runs one browsing operation at a time, finishing each exactly once.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "libs/contentbrowser/ContentCategory.h"
#include "libs/genericlib/TypeDescriptor.h"

class CXR_XmlElement;
class ContentItem;
class IContentCreator;
class CountAndCreateOperation;
class EnumerationOperation;
class LoadingOperation;
class DeleteOperation;

namespace ZUN {
class CEngine;
}

// The items an enumeration asks for, by session index, in index order.
using IndexedItems = std::vector<std::pair<int32_t, ContentItem*>>;

class ContentSource {
public:
    static constexpr ZUN::TypeDescriptor kType{"ContentSource", nullptr};

    ContentSource(IContentCreator* creator, ZUN::CEngine* engine) : m_pCreator(creator), m_pEngine(engine) {}
    ContentSource(const ContentSource&) = delete;
    ContentSource& operator=(const ContentSource&) = delete;

    virtual const ZUN::TypeDescriptor* GetTypeDescriptor() const { return &kType; }
    virtual ~ContentSource() = default;
    // Each operation is handed over only while the source is not busy; the source finishes
    // it through BrowserOperation::Finish, and must not touch it afterwards.
    virtual void CountAndCreate(const ZUN::CObjectId& category, CountAndCreateOperation* operation) = 0;
    virtual void Enumerate(const ZUN::CObjectId& category, const IndexedItems& items, EnumerationOperation* operation) = 0;
    virtual void Load(const ZUN::CObjectId& category, ContentItem* item, LoadingOperation* operation) = 0;
    virtual void Delete(const ZUN::CObjectId& category, ContentItem* item, DeleteOperation* operation) = 0;
    // Reads the "Category" children of the source's element.
    virtual void LoadConfig(const CXR_XmlElement& element);
    virtual void Abort() { m_bAbort = true; }
    virtual void Reset();
    virtual void Update(float /*seconds*/) {}
    virtual void OnSessionClosed() {}
    virtual bool IsBusy() const { return m_bBusy; }
    virtual std::unique_ptr<ContentCategory> CreateCategory() = 0;

    // Null when absent.
    ContentCategory* FindCategory(const ZUN::CObjectId& category) const;
    bool HasCategory(const ZUN::CObjectId& category) const { return FindCategory(category) != nullptr; }
    // An item of the category's content kind; null for a kind nobody makes.
    std::unique_ptr<ContentItem> CreateItem(std::string_view name, const ContentCategory& category) const;
    size_t GetCategoryCount() const { return m_categories.size(); }
    bool IsAborted() const { return m_bAbort; }
    ZUN::CEngine* GetEngine() const { return m_pEngine; }

protected:
    void SetBusy(bool busy) { m_bBusy = busy; }

private:
    std::map<ZUN::CObjectId, std::unique_ptr<ContentCategory>> m_categories;
    IContentCreator* m_pCreator;
    ZUN::CEngine* m_pEngine;
    bool m_bAbort = false;
    bool m_bBusy = false;
};
