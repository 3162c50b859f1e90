// Makes the item of a content kind ("PictureContent") for a stored entry's name.
#pragma once
#include <memory>
#include <string_view>

#include "libs/genericlib/ObjectId.h"

class ContentItem;

class IContentCreator {
public:
    virtual ~IContentCreator() = default;
    // Null for a kind nobody registered.
    virtual std::unique_ptr<ContentItem> CreateContent(const ZUN::CObjectId& contentType, std::string_view name) = 0;
};
