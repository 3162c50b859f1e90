// Fills a named placeholder ("%%name%%") of a wide text with a value: the online pages put
// remote players' names and session values into their texts this way.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/engine/String.h"

namespace TextLib {

// Replaces every "%%name%%" of the text by the value, left to right, and returns how many
// were replaced. The value is taken as it stands: a value that itself holds "%%name%%"
// (a player may call himself so) is not searched again.
size_t SubstituteTextParameter(ZUN::TWString& text, std::u16string_view name, std::u16string_view value);

} // namespace TextLib
