// Counts a category's stored entries: the source hands over one new item per entry and the
// operation passes them to the session at its next update.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "libs/contentbrowser/BrowserOperation.h"

class ContentItem;

class CountAndCreateOperation : public BrowserOperation {
public:
    static constexpr ZUN::TypeDescriptor kType{"CountAndCreateOperation", nullptr};

    CountAndCreateOperation(ContentSource* source, IBrowserUser* user, IBrowserOperationCommunication* session,
                            uint64_t id, const ZUN::CObjectId& category);
    ~CountAndCreateOperation() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Items still buffered reach the session first (unless cancelled): the last entries
    // arrive in the same frame as the end.
    void Finish(const ZUN::CObjectId& result) override;
    void Update(float seconds) override;
    void Start() override;

    // Called by the source: the item of the entry at `index`.
    void AddItem(int32_t index, std::unique_ptr<ContentItem> item);
    const ZUN::CObjectId& GetCategory() const { return m_category; }

private:
    void Deliver();

    ZUN::CObjectId m_category;
    std::vector<std::pair<int32_t, std::unique_ptr<ContentItem>>> m_buffer;
};
