// Loads the previews of a run of items: the source reports each item whose preview arrived,
// and the operation tells the session at its next update.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/contentbrowser/BrowserOperation.h"
#include "libs/contentbrowser/ContentSource.h"

class IContentItemDecorator;

class EnumerationOperation : public BrowserOperation {
public:
    static constexpr ZUN::TypeDescriptor kType{"EnumerationOperation", nullptr};

    // `items` in index order; the decorator stays the session's.
    EnumerationOperation(ContentSource* source, IBrowserUser* user, IBrowserOperationCommunication* session,
                         uint64_t id, const ZUN::CObjectId& category, const IndexedItems& items,
                         IContentItemDecorator* decorator);

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Items already loaded reach the session first (unless cancelled).
    void Finish(const ZUN::CObjectId& result) override;
    void Update(float seconds) override;
    void Start() override;

    // Called by the source: the requested item numbered `position` (from 0, in index order)
    // has its preview.
    void ItemLoaded(int32_t position);
    bool HasIndex(int32_t index) const;
    void CollectIndices(std::vector<int32_t>& out) const;
    const IndexedItems& GetRequested() const { return m_requested; }
    IContentItemDecorator* GetDecorator() const { return m_pDecorator; }
    int32_t GetFirstIndex() const { return m_iFirstIndex; }

private:
    void Deliver();

    ZUN::CObjectId m_category;
    IndexedItems m_requested;
    std::vector<int32_t> m_loaded;
    IContentItemDecorator* m_pDecorator;
    int32_t m_iFirstIndex = 0;
};
