// The answers with a fixed meaning: no answer yet, the dialog closing, a queued request
// withdrawn. Any other answer is the id of an answer name of the dialog ("YES", "NO" ...).
#pragma once
#include "libs/genericlib/ObjectId.h"

inline constexpr ZUN::CObjectId kWaitingResponseId{"WAITING_RESPONSE"};
inline constexpr ZUN::CObjectId kClosingResponseId{"CLOSING_RESPONSE"};
inline constexpr ZUN::CObjectId kClosedResponseId{"CLOSED_RESPONSE"};

// True for an answer the caller acts on (neither waiting nor closing).
inline bool IsFinalResponse(const ZUN::CObjectId& id)
{
    return !id.IsEqual(kWaitingResponseId) && !id.IsEqual(kClosingResponseId);
}
