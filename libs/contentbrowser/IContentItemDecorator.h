// What a page hands its browsing session to turn an entry's preview files into what the
// item shows (the photo pages make a texture of the preview picture).
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class ContentItem;

// One preview file as storage read it; the bytes stay storage's and live only during the call.
struct ContentItemData {
    ZUN::CObjectId id;
    const void* data = nullptr;
    uint64_t size = 0;
};

class IContentItemDecorator {
public:
    virtual ~IContentItemDecorator() = default;
    virtual void Decorate(ContentItem& item, const std::vector<ContentItemData>& files) = 0;
};
