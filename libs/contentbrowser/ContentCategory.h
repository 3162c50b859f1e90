// One browsable collection of a content source ("Photos"): its id, the kind of item it
// holds and the sliding-window geometry every session on it uses.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

class ContentCategory {
public:
    struct PoolConfig {
        int32_t windowSize = 0;
        int32_t stepSize = 0;
        int32_t backwardBuffer = 0;
        int32_t forwardBuffer = 0;
    };

    ContentCategory() = default;
    ContentCategory(const ContentCategory&) = delete;
    ContentCategory& operator=(const ContentCategory&) = delete;
    virtual ~ContentCategory() = default;
    // The "key" and "content" attributes and the "PoolConfig" values; kinds read their own
    // keys after these.
    virtual void LoadConfig(const CXR_XmlElement& element);

    const ZUN::CObjectId& GetId() const { return m_id; }
    const ZUN::CObjectId& GetContentType() const { return m_contentType; }
    const PoolConfig& GetPoolConfig() const { return m_pool; }

private:
    ZUN::CObjectId m_id;
    ZUN::CObjectId m_contentType;
    PoolConfig m_pool;
};
