// Deletes one item's stored entry; on success the item leaves the session.
#pragma once
#include <cstdint>

#include "libs/contentbrowser/BrowserOperation.h"

class ContentItem;

class DeleteOperation : public BrowserOperation {
public:
    DeleteOperation(ContentSource* source, IBrowserUser* user, IBrowserOperationCommunication* session, uint64_t id,
                    const ZUN::CObjectId& category, ContentItem* item, int32_t index)
        : BrowserOperation(source, user, session, id), m_category(category), m_pItem(item), m_iIndex(index)
    {
    }

    void Finish(const ZUN::CObjectId& result) override;
    void Start() override;

    ContentItem* GetItem() const { return m_pItem; }
    int32_t GetIndex() const { return m_iIndex; }

private:
    ZUN::CObjectId m_category;
    ContentItem* m_pItem;
    int32_t m_iIndex;
};
