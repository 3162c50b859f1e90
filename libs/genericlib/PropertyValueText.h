// How descriptor property values written as text become the values member setters take:
// scalars and vectors through the engine variant, names as object ids, lists cut at ",".
// Another library adds a type by declaring a ReadPropertyValue overload for it in the
// type's namespace; the setter template finds it there.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertyValueList.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

// What became of one property value.
enum class PropertyOutcome : uint8_t {
    kApplied,         // the text read as the property's type and reached the setter
    kUnknownClass,    // no property is registered for the class
    kUnknownProperty, // the class has no property of that name (or it has no setter)
    kNullValue,       // "%NULL_VALUE%", given or through "USE_DEFAULT": nothing set
    kUnreadable,      // the text did not read as the type; the setter got what it yielded
    kTruncated        // a list piece was longer than its fixed strings hold and was cut
};
const char* PropertyOutcomeName(PropertyOutcome outcome);

// Each returns false when the text did not read cleanly; the value is then what the
// reading yielded (0, false, an empty text, ZERO for vectors).
bool ReadPropertyValue(const char* text, bool* out);
bool ReadPropertyValue(const char* text, int* out);
bool ReadPropertyValue(const char* text, unsigned int* out);
// The low 8 bits of the unsigned number.
bool ReadPropertyValue(const char* text, unsigned char* out);
bool ReadPropertyValue(const char* text, float* out);
bool ReadPropertyValue(const char* text, ZUN::TString* out);
bool ReadPropertyValue(const char* text, ZUN::CObjectId* out);
bool ReadPropertyValue(const char* text, ZUN::GVector2* out);
bool ReadPropertyValue(const char* text, ZUN::GVector3* out);
bool ReadPropertyValue(const char* text, ZUN::GVector4* out);
// False when a piece was cut to fit (the list then holds the cut piece).
bool ReadPropertyValue(const char* text, PropertyStringList32* out);
bool ReadPropertyValue(const char* text, PropertyStringList64* out);
// False when a piece is not a plain decimal number that fits 32 bits (the list holds what
// the list's reading made of it).
bool ReadPropertyValue(const char* text, PropertyUIntList* out);
