// List-valued descriptor properties ("Transition", "SetBackHistory", lists of ids): the
// value text is cut at "," and each piece, trimmed of the white space around it, becomes
// one element. Pieces left empty are skipped, so "a, b,,c" and " a,b , c" both give a, b, c.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/String.h"

namespace PropertyValueListDetail {
// A piece read as a decimal number (an optional sign, then digits; anything else ends it),
// kept in 32 bits.
uint32_t ReadUnsigned(std::string_view piece);
// Calls `add` with every trimmed, non-empty piece of the text, in order; false as soon as
// `add` answers false.
bool SplitPieces(const char* text, bool (*add)(void* context, std::string_view piece), void* context);
} // namespace PropertyValueListDetail

template <typename T>
class PropertyValueList {
public:
    PropertyValueList() = default;
    explicit PropertyValueList(const char* text) { Construct(text); }

    // Replaces the list with the pieces of the text; false when memory ran out.
    bool Construct(const char* text)
    {
        m_Values.Clear();
        return PropertyValueListDetail::SplitPieces(text, &AddPiece, this);
    }

    size_t Count() const { return m_Values.Count(); }
    bool Empty() const { return m_Values.Empty(); }
    const T& operator[](size_t index) const { return m_Values[index]; }
    const T* begin() const { return m_Values.begin(); }
    const T* end() const { return m_Values.end(); }
    const ZUN::CGrowableArray<T>& GetValues() const { return m_Values; }

private:
    static bool AddPiece(void* context, std::string_view piece)
    {
        auto* self = static_cast<PropertyValueList*>(context);
        if constexpr (std::is_same_v<T, uint32_t>)
            return self->m_Values.PushBack(PropertyValueListDetail::ReadUnsigned(piece)) != nullptr;
        else
            return self->m_Values.PushBack(T(piece)) != nullptr;
    }

    ZUN::CGrowableArray<T> m_Values;
};

// The three list kinds the descriptor properties use; longer pieces are cut to the
// strings' capacity.
using PropertyStringList32 = PropertyValueList<ZUN::TFixedStringA<32>>;
using PropertyStringList64 = PropertyValueList<ZUN::TFixedStringA<64>>;
using PropertyUIntList = PropertyValueList<uint32_t>;
