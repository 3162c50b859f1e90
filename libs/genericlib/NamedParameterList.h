// A tree of named, typed values: the online layer's match descriptions and mapping tables
// are made of these nodes, read from data and copied into its messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Variant.h"

class NamedParameterList {
public:
    // Longest name a node or an attribute keeps; a longer one is cut.
    static constexpr size_t kMaxNameLength = 63;

    struct Attribute {
        char m_szName[kMaxNameLength + 1] = {};
        ZUN::GVariant m_Value;
    };

    NamedParameterList() = default;
    explicit NamedParameterList(std::string_view name) { SetName(name); }

    const char* GetName() const { return m_szName; }
    void SetName(std::string_view name);

    const ZUN::GVariant& GetValue() const { return m_Value; }
    ZUN::GVariant& GetValue() { return m_Value; }
    void SetValue(const ZUN::GVariant& value) { m_Value = value; }

    const std::vector<Attribute>& GetAttributes() const { return m_aAttributes; }
    std::vector<Attribute>& GetAttributes() { return m_aAttributes; }
    // Appends a copy of the value under the name (names may repeat).
    Attribute& AddAttribute(std::string_view name, const ZUN::GVariant& value);
    // The first attribute of that name (exact comparison), or null.
    const Attribute* Find(std::string_view name) const;

    const std::vector<NamedParameterList>& GetChildren() const { return m_aChildren; }
    std::vector<NamedParameterList>& GetChildren() { return m_aChildren; }
    // Appends an empty child of that name and returns it (valid until the next append).
    NamedParameterList& AddChild(std::string_view name);
    // The first child of that name in document order, or null.
    const NamedParameterList* FindChild(std::string_view name) const;

    // The value of the first child of that name; an empty value when there is none.
    const ZUN::GVariant& GetVariant(std::string_view name) const;
    // The integer of that child's value; 0 when there is none.
    int32_t GetInt(std::string_view name) const { return GetVariant(name).GetInt(); }

    // Back to a node with no name, value, attribute or child.
    void Clear();

private:
    char m_szName[kMaxNameLength + 1] = {};
    ZUN::GVariant m_Value;
    std::vector<Attribute> m_aAttributes;
    std::vector<NamedParameterList> m_aChildren;
};
