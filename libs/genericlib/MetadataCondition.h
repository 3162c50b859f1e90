// The bracketed condition of a query path segment, which picks array elements for the
// menus: an element index ("Result[2]") or comparisons of the element's members combined
// with AND, OR, NOT and parentheses ("Driver[Nation='ITA' AND NOT Rank>3]").
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/String.h"

namespace ZUN::Metadata {
class Class;
class Type;
struct Property;
} // namespace ZUN::Metadata

// A value read from text as a value of one member's kind, owned until Reset: the key of
// a key look-up or the right-hand side of a comparison.
class MetadataParsedValue {
public:
    MetadataParsedValue() = default;
    ~MetadataParsedValue() { Reset(); }
    MetadataParsedValue(const MetadataParsedValue&) = delete;
    MetadataParsedValue& operator=(const MetadataParsedValue&) = delete;

    // False when the member's kind cannot be read from text (records without a text form,
    // a name that is not an item of an enumeration).
    bool Parse(const ZUN::Metadata::Property& member, const char* text);
    const void* Get() const { return m_pValue; }
    void Reset();

private:
    void* m_pValue = nullptr;
    const ZUN::Metadata::Type* m_pValueClass = nullptr;
    bool m_bInstance = false; // made by the value class's instancer, else a plain block
};

class MetadataCondition {
public:
    // Conditions longer than this are refused rather than cut.
    static constexpr size_t kMaxTextLength = 1023;
    // Parentheses and NOT may nest this deep.
    static constexpr int kMaxNesting = 64;

    enum Operator : int32_t { kEqual = 0, kGreater = 1, kLess = 2 };

    MetadataCondition() = default;
    ~MetadataCondition() { Reset(); }
    MetadataCondition(const MetadataCondition&) = delete;
    MetadataCondition& operator=(const MetadataCondition&) = delete;

    // Compiles the text against the class of the elements it filters (null for members
    // holding plain values, which only an index can filter). An empty text selects every
    // element. False with a message in `error` for a malformed condition; the condition
    // then selects nothing.
    bool Compile(std::string_view text, const ZUN::Metadata::Class* elementClass, ZUN::TString& error);
    void Reset();

    // Whether element `index`, found at `element`, is selected.
    bool Selects(const void* element, size_t index) const;

    bool IsIndex() const { return m_iIndex >= 0; }
    int32_t GetIndex() const { return m_iIndex; }
    bool IsEmpty() const { return m_iIndex < 0 && !m_pRoot && !m_bFailed; }
    const ZUN::TString& GetText() const { return m_szText; }

    // Shared with the key look-ups: an element index written in decimal digits only (false
    // for anything else or a number beyond 32 bits).
    static bool ParseIndex(std::string_view text, int32_t& index);

    struct Node;

private:
    ZUN::TString m_szText;
    int32_t m_iIndex = -1;
    Node* m_pRoot = nullptr;
    bool m_bFailed = false;
};
