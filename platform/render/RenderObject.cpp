/*
 * Both constructors raise one process-wide atomic count and the destructor lowers it; a copy that
 * went uncounted would drag the total down.
 */
#include "platform/render/RenderObject.h"

#include <atomic>

namespace ZUN {

static std::atomic<int64_t> s_liveObjects{0};

CRenderObject::CRenderObject() { ++s_liveObjects; }
CRenderObject::CRenderObject(const CRenderObject& other) : Object(other), m_nameId(other.m_nameId) { ++s_liveObjects; }
CRenderObject::~CRenderObject() { --s_liveObjects; }

int64_t CRenderObject::GetLiveCount() { return s_liveObjects.load(); }

} // namespace ZUN
