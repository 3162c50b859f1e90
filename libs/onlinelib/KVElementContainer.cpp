/*
 * Writes a value tree to a bit stream and reads one back as all or nothing. WriteNode and ReadNode
 * walk the tree in the same order, so the position in the stream alone says which node a value
 * belongs to. ReadNode only collects values beside pointers to their nodes, and Read stores them
 * once the whole walk has succeeded. The local tree decides how many nodes are read, so both ends
 * need the same child order.
 */
#include "libs/onlinelib/KVElementContainer.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsImageKind(uint32_t kind) { return kind <= KVElementContainer::kLastImageKind; }

void WriteValueImage(NET::BitStream& stream, const ZUN::GVariant& value)
{
    uint64_t bits = 0;
    switch (value.GetType()) {
    case ZUN::GVariant::kBool: bits = value.GetBool() ? 1 : 0; break;
    // Going through uint32_t keeps the upper half zero: -1 becomes 0x00000000FFFFFFFF rather than
    // eight 0xFF bytes.
    case ZUN::GVariant::kInt: bits = uint32_t(value.GetInt()); break;
    case ZUN::GVariant::kUInt: bits = value.GetUInt(); break;
    case ZUN::GVariant::kInt64: bits = uint64_t(value.GetInt64()); break;
    case ZUN::GVariant::kUInt64: bits = value.GetUInt64(); break;
    case ZUN::GVariant::kFloat: {
        const float f = value.GetFloat();
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        bits = u;
        break;
    }
    default: break;
    }
    stream.WriteUInt32(uint32_t(value.GetType()));
    stream.WriteUInt32(0);
    stream.WriteInt64(int64_t(bits));
}

// The value of an image of the given kind; false when the image names another kind.
bool ReadValueImage(NET::BitStream& stream, uint32_t kind, ZUN::GVariant& value)
{
    const uint32_t imageKind = uint32_t(stream.ReadInt32());
    stream.ReadInt32(); // padding, never read
    const uint64_t bits = uint64_t(stream.ReadInt64());
    // The kind has been sent twice, as the node's leading byte and inside the image; the two must
    // agree.
    if (stream.ReadFailed() || imageKind != kind) return false;
    switch (kind) {
    case ZUN::GVariant::kEmpty: value.Clear(); break;
    case ZUN::GVariant::kBool: value.SetBool(bits != 0); break;
    case ZUN::GVariant::kInt: value.SetInt(int32_t(uint32_t(bits))); break;
    case ZUN::GVariant::kUInt: value.SetUInt(uint32_t(bits)); break;
    case ZUN::GVariant::kInt64: value.SetInt64(int64_t(bits)); break;
    case ZUN::GVariant::kUInt64: value.SetUInt64(bits); break;
    case ZUN::GVariant::kFloat: {
        const uint32_t u = uint32_t(bits);
        float f = 0;
        std::memcpy(&f, &u, sizeof f);
        value.SetFloat(f);
        break;
    }
    default: return false; // a kind this engine has no value of
    }
    return true;
}

void WriteNode(NET::BitStream& stream, const NamedParameterList& node)
{
    const ZUN::GVariant& value = node.GetValue();
    const uint32_t kind = uint32_t(value.GetType());
    stream.WriteByte(uint8_t(kind));
    if (IsImageKind(kind)) {
        WriteValueImage(stream, value);
    } else if (kind == KVElementContainer::kTextKind) {
        // Longer texts are cut so that the receiver takes them.
        std::string text(value.GetStringRef().c_str());
        // A text of 128 bytes or more keeps 127, which leaves one for the terminating zero: 128 on
        // the wire.
        if (text.size() >= KVElementContainer::kMaxTextBytes) text.resize(KVElementContainer::kMaxTextBytes - 1);
        stream.WriteUInt32(uint32_t(text.size() + 1));
        stream.WriteBytes(text.c_str(), int32_t(text.size() + 1));
    }
    for (const NamedParameterList& child : node.GetChildren()) WriteNode(stream, child);
}

using Pending = std::vector<std::pair<NamedParameterList*, ZUN::GVariant>>;

bool ReadNode(NET::BitStream& stream, NamedParameterList& node, Pending& pending)
{
    const uint32_t kind = stream.ReadByte();
    if (stream.ReadFailed()) return false;
    const uint32_t local = uint32_t(node.GetValue().GetType());
    const bool carriesValue = IsImageKind(kind) || kind == KVElementContainer::kTextKind;
    // Only kinds that carry a value are compared with the node's own; after another kind byte
    // nothing more is read for this node and it keeps its value.
    if (carriesValue && kind != local) return false;
    if (IsImageKind(kind)) {
        // The node pointers stay valid because the tree is not reshaped during the walk. A failure
        // below can leave this entry half filled; Read then discards it.
        pending.emplace_back(&node, ZUN::GVariant());
        if (!ReadValueImage(stream, kind, pending.back().second)) return false;
    } else if (kind == KVElementContainer::kTextKind) {
        const uint32_t length = uint32_t(stream.ReadInt32());
        // The length counts the terminator, so "abc" arrives as 4 and an empty text as 1. Refusing
        // 0 also keeps the index length - 1 below in range.
        if (stream.ReadFailed() || length == 0 || length > KVElementContainer::kMaxTextBytes) return false;
        char buffer[KVElementContainer::kMaxTextBytes] = {};
        stream.ReadBytes(buffer, int32_t(length));
        if (stream.ReadFailed() || buffer[length - 1] != '\0') return false;
        pending.emplace_back(&node, ZUN::GVariant::FromText(std::string_view(buffer, std::strlen(buffer))));
    }
    for (NamedParameterList& child : node.GetChildren())
        if (!ReadNode(stream, child, pending)) return false;
    return true;
}

} // namespace

void KVElementContainer::Write(NET::BitStream& stream) const { WriteNode(stream, m_Root); }

bool KVElementContainer::Read(NET::BitStream& stream)
{
    m_aPending.clear();
    const bool read = ReadNode(stream, m_Root, m_aPending);
    if (read)
        for (auto& [node, value] : m_aPending) node->SetValue(value);
    m_aPending.clear();
    return read;
}

void KVElementContainer::AssignTree(NamedParameterList& target, const NamedParameterList& source)
{
    if (&target == &source) return;
    target.SetValue(source.GetValue());
    // Matching goes by name, not position; a child without a counterpart keeps its value, and so
    // do its descendants.
    for (NamedParameterList& child : target.GetChildren())
        if (const NamedParameterList* from = source.FindChild(child.GetName())) AssignTree(child, *from);
}
