// How the browser configuration reads its elements: names matched ignoring the case of
// ASCII letters, ids hashed from the narrow text, numbers as unsigned decimals.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/genericlib/ObjectId.h"

class CXR_XmlElement;

namespace ContentConfigText {

// Pool values above this are taken as this: a window wider than any page shows would only
// make every move walk a huge range.
inline constexpr int32_t kMaxPoolValue = 1024;

bool EqualsIgnoringCase(std::u16string_view text, std::string_view ascii);
bool IsNamed(const CXR_XmlElement& element, std::string_view ascii);
// Narrow text cut at `limit` bytes (never inside a character).
std::string Narrow(std::u16string_view text, size_t limit);
ZUN::CObjectId IdOf(std::u16string_view text);
// The element's text as an unsigned decimal (no text or no digits: 0), capped at kMaxPoolValue.
int32_t UnsignedValue(const CXR_XmlElement& element);
// The element's text as an unsigned 64-bit decimal (no digits: 0; too long: the largest value).
uint64_t UnsignedValue64(const CXR_XmlElement& element);
// "true"/"yes"/"1" in any case.
bool BoolValue(const CXR_XmlElement& element, bool fallback);

} // namespace ContentConfigText
