// The result codes every browsing operation ends with; pages compare against them.
#pragma once
#include "libs/genericlib/ObjectId.h"

namespace BrowserResults {

// The operation succeeded.
inline constexpr ZUN::CObjectId kProceed{"RESULT_PROCEED"};
// The item no longer exists in storage (ends a load; the session drops the item).
inline constexpr ZUN::CObjectId kDeleted{"RESULT_DELETED"};
// Storage refused, failed or was aborted; also what a page sees when the source changed.
inline constexpr ZUN::CObjectId kStop{"RESULT_STOP"};
// The stored content changed underneath the operation: the session counts again.
inline constexpr ZUN::CObjectId kSourceInvalid{"RESULT_SOURCE_INVALID"};
// Recognised by the pages beside kStop; the browser itself never ends with it.
inline constexpr ZUN::CObjectId kExit{"RESULT_EXIT"};

} // namespace BrowserResults
