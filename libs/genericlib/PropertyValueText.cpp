/*
 * Turns descriptor text into typed values through one overload per type, chosen by the type of the
 * out pointer. Scalars, vectors and ids pass through a variant that parses the text, strings are
 * copied directly, and lists are built by their own class and then walked a second time to judge
 * the pieces. The result is written whether or not the reading was clean, so the return value
 * alone tells a good value from a fallback.
 */
#include "libs/genericlib/PropertyValueText.h"

#include <utility>

#include "platform/engine/Variant.h"

namespace {

// The getter runs before the outcome is returned, and runs on failure too, so the caller's
// variable is overwritten in either case.
template <typename Get>
bool ReadThroughVariant(const char* text, ZUN::GVariant::Type type, Get&& get)
{
    ZUN::GVariant value;
    const bool read = value.FromString(text, type);
    get(value);
    return read;
}

// Whether every piece of the text passes the check, walked as the lists cut texts.
template <typename Check>
bool EveryPiece(const char* text, Check check)
{
    bool all = true;
    // The callback captures nothing because SplitPieces takes a plain function pointer; the check
    // and the result travel through the context pair. It answers true even for a bad piece, since
    // false would end the walk.
    auto add = [](void* context, std::string_view piece) {
        auto* self = static_cast<std::pair<Check*, bool*>*>(context);
        if (!(*self->first)(piece)) *self->second = false;
        return true;
    };
    std::pair<Check*, bool*> context{&check, &all};
    PropertyValueListDetail::SplitPieces(text, add, &context);
    return all;
}

template <typename List>
bool ReadNameList(const char* text, List* out, size_t capacity)
{
    out->Construct(text);
    // The finished list holds only the shortened text, so a cut can be seen only by measuring the
    // original pieces again: a piece of 100 characters makes a 64-character list answer false.
    return EveryPiece(text, [capacity](std::string_view piece) { return piece.size() <= capacity; });
}

} // namespace

const char* PropertyOutcomeName(PropertyOutcome outcome)
{
    switch (outcome) {
    case PropertyOutcome::kApplied: return "applied";
    case PropertyOutcome::kUnknownClass: return "unknown class";
    case PropertyOutcome::kUnknownProperty: return "unknown property";
    case PropertyOutcome::kNullValue: return "null value";
    case PropertyOutcome::kUnreadable: return "unreadable value";
    case PropertyOutcome::kTruncated: return "value cut to fit";
    }
    // Reached only by a value outside the enumerators, for instance one cast from a number.
    return "unknown outcome";
}

bool ReadPropertyValue(const char* text, bool* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kBool, [&](const ZUN::GVariant& v) { *out = v.GetBool(); });
}
bool ReadPropertyValue(const char* text, int* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kInt, [&](const ZUN::GVariant& v) { *out = v.GetInt(); });
}
bool ReadPropertyValue(const char* text, unsigned int* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kUInt, [&](const ZUN::GVariant& v) { *out = v.GetUInt(); });
}
bool ReadPropertyValue(const char* text, unsigned char* out)
{
    // The mask does not affect the answer: 300 is stored as 44, and the result still reports only
    // how the variant read the text.
    return ReadThroughVariant(text, ZUN::GVariant::kUInt,
                              [&](const ZUN::GVariant& v) { *out = static_cast<unsigned char>(v.GetUInt() & 0xFFu); });
}
bool ReadPropertyValue(const char* text, float* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kFloat, [&](const ZUN::GVariant& v) { *out = v.GetFloat(); });
}
bool ReadPropertyValue(const char* text, ZUN::TString* out)
{
    // Null becomes an empty text and counts as read, so this overload never answers false.
    out->assign(text ? text : "");
    return true;
}
bool ReadPropertyValue(const char* text, ZUN::CObjectId* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kObjectId,
                              [&](const ZUN::GVariant& v) { *out = ZUN::CObjectId::FromHash(v.GetObjectId()); });
}
bool ReadPropertyValue(const char* text, ZUN::GVector2* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kVector2, [&](const ZUN::GVariant& v) { *out = v.GetVector2(); });
}
bool ReadPropertyValue(const char* text, ZUN::GVector3* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kVector3, [&](const ZUN::GVariant& v) { *out = v.GetVector3(); });
}
bool ReadPropertyValue(const char* text, ZUN::GVector4* out)
{
    return ReadThroughVariant(text, ZUN::GVariant::kVector4, [&](const ZUN::GVariant& v) { *out = v.GetVector4(); });
}
bool ReadPropertyValue(const char* text, PropertyStringList32* out)
{
    return ReadNameList(text, out, ZUN::TFixedStringA<32>::capacity());
}
bool ReadPropertyValue(const char* text, PropertyStringList64* out)
{
    return ReadNameList(text, out, ZUN::TFixedStringA<64>::capacity());
}
bool ReadPropertyValue(const char* text, PropertyUIntList* out)
{
    out->Construct(text);
    // Stricter than the list's own reading, which accepts signs and stops at the first odd
    // character: "-5" is stored as 4294967291 but answers false here.
    return EveryPiece(text, [](std::string_view piece) {
        uint64_t value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + uint64_t(c - '0');
            // Tested after each digit, so the 64-bit sum cannot overflow however long the piece
            // is; 4294967295 passes and 4294967296 does not.
            if (value > 0xFFFFFFFFull) return false;
        }
        return true;
    });
}
