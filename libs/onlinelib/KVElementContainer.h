// A tree of named values that travels between machines as values only. Both ends hold
// trees of the same shape, made from the same data file; the wire carries, node by node in
// pre-order, the value's kind and the value, never a name or a count.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "libs/genericlib/NamedParameterList.h"
#include "libs/network/messages/MsgExecutor.h"

class KVElementContainer : public NET::SerializableInterface {
public:
    // A text travels with its terminating zero in at most this many bytes.
    static constexpr uint32_t kMaxTextBytes = 128;
    // Kinds 0 to 7 travel as a 16-byte image: the kind (4 bytes), 4 zero bytes, then the
    // value in 8 bytes (32-bit kinds in the first 4, the rest zero), all little-endian.
    static constexpr uint32_t kValueImageBytes = 16;
    static constexpr uint32_t kLastImageKind = 7;
    static constexpr uint32_t kTextKind = ZUN::GVariant::kString;

    KVElementContainer() = default;
    explicit KVElementContainer(const NamedParameterList& root) : m_Root(root) {}

    // The tree's values, root first.
    void Write(NET::BitStream& stream) const override;
    // Reads values into the tree as it stands, node by node. A value whose kind is not the
    // node's kind, a text over 128 bytes or a stream that ends early refuses the whole tree:
    // false, and no node changes. A node of another kind (wide text, vectors, ids) sends and
    // takes only its kind byte.
    bool Read(NET::BitStream& stream) override;

    NamedParameterList& GetRoot() { return m_Root; }
    const NamedParameterList& GetRoot() const { return m_Root; }

    // The target takes the source's value, then each of its children takes the value of
    // the source's first child of the same name; the target's shape never changes.
    static void AssignTree(NamedParameterList& target, const NamedParameterList& source);

protected:
    NamedParameterList m_Root;

private:
    // Values read but not yet taken; kept between reads so that a read allocates nothing
    // once warm.
    std::vector<std::pair<NamedParameterList*, ZUN::GVariant>> m_aPending;
};
