/*
 * Gives each object a deallocator that hands it to MemDeleteObject, so its memory returns through
 * the engine allocator.
 */
#include "libs/renderlib/util/AllocatedObject.h"

#include "libs/genericlib/Memory.h"

namespace RenderLib {

static void DeleteThroughAllocator(ZUN::Object* object) { MemDeleteObject(object); }

ZUN::DeallocatorFunc CAllocatedObject::GetDeallocatorFunc() const { return &DeleteThroughAllocator; }

} // namespace RenderLib
