// The source of files found on disc: its categories describe folders, and for now every
// operation answers at once without items, so sessions on it stay empty.
#pragma once
#include "libs/contentbrowser/ContentSource.h"

class DiscContentSource : public ContentSource {
public:
    static constexpr ZUN::TypeDescriptor kType{"DiscContentSource", nullptr};

    using ContentSource::ContentSource;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void CountAndCreate(const ZUN::CObjectId& category, CountAndCreateOperation* operation) override;
    void Enumerate(const ZUN::CObjectId& category, const IndexedItems& items, EnumerationOperation* operation) override;
    void Load(const ZUN::CObjectId& category, ContentItem* item, LoadingOperation* operation) override;
    void Delete(const ZUN::CObjectId& category, ContentItem* item, DeleteOperation* operation) override;
    std::unique_ptr<ContentCategory> CreateCategory() override;
};
