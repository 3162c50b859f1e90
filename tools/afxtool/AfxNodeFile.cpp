/*
 * Converts nodes to bytes and back by running one field walk, SerializeNodes, over two opposite
 * streams. Write copies the nodes into the growable array that walk takes and lets a ByteWriter
 * append to the result. Read checks the total size against the header's count first, then lets a
 * ByteReader fill an empty array. The walk decides the order of the fields, the streams only how
 * one value is laid out. Both streams keep references to the byte vectors, which must outlive
 * them.
 */
#include "tools/afxtool/AfxNodeFile.h"

#include <cstring>

#include "libs/cameralib/cameras/Stream.h"
#include "libs/genericlib/GrowableArray.h"

namespace {

// Appends each value as the node file holds it: four little-endian bytes, an object's
// version in front of its fields.
class ByteWriter : public cameralib::Stream {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}
    int BeginObject(const char*, int version) override
    {
        // The name is dropped and only the version is stored, so values are found by their order
        // alone.
        Put(uint32_t(version));
        return version;
    }
    void EndObject() override {}
    void SerializeBytes(const char*, void* bytes, size_t size) override
    {
        const auto* p = static_cast<const uint8_t*>(bytes);
        m_out.insert(m_out.end(), p, p + size);
    }
    void SerializeInt(const char*, int32_t& value) override { Put(uint32_t(value)); }
    void SerializeUInt(const char*, uint32_t& value) override { Put(value); }
    void SerializeFloat(const char*, float& value) override
    {
        // The bit pattern goes through Put as an integer and so gets the same byte order: 1.0f is
        // 0x3F800000 and is stored as 00 00 80 3F.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Put(bits);
    }
    bool IsWriting() const override { return true; }

private:
    void Put(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) m_out.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t>& m_out;
};

// Reads the same values back; a read past the end keeps its value and is counted.
class ByteReader : public cameralib::Stream {
public:
    explicit ByteReader(const std::vector<uint8_t>& in) : m_in(in) {}
    int BeginObject(const char*, int version) override
    {
        // Holds the caller's version, which is returned when fewer than four bytes are left.
        uint32_t stored = uint32_t(version);
        Get(&stored, 4);
        return int(stored);
    }
    void EndObject() override {}
    void SerializeBytes(const char*, void* bytes, size_t size) override { Get(bytes, size); }
    void SerializeInt(const char*, int32_t& value) override { GetWord(&value); }
    void SerializeUInt(const char*, uint32_t& value) override { GetWord(&value); }
    void SerializeFloat(const char*, float& value) override { GetWord(&value); }
    bool IsWriting() const override { return false; }
    int64_t GetRemaining() const override { return int64_t(m_in.size() - m_at); }
    bool IsShort() const { return m_short; }

private:
    template <typename T>
    void GetWord(T* value)
    {
        uint8_t b[4];
        if (!Get(b, 4)) return;
        const uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        std::memcpy(value, &v, sizeof v);
    }
    bool Get(void* to, size_t size)
    {
        // m_at moves only after a read that fits, so it cannot pass the end and the subtraction
        // cannot wrap. A short read changes neither the target nor m_at.
        if (m_in.size() - m_at < size) {
            m_short = true;
            return false;
        }
        std::memcpy(to, m_in.data() + m_at, size);
        m_at += size;
        return true;
    }
    const std::vector<uint8_t>& m_in;
    size_t m_at = 0;
    bool m_short = false;
};

} // namespace

std::vector<uint8_t> AfxNodeFile::Write(const std::vector<Node>& nodes)
{
    ZUN::CGrowableArray<Node> array;
    if (!array.Resize(nodes.size())) return {};
    for (size_t i = 0; i < nodes.size(); ++i) array[i] = nodes[i];
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(cameralib::CXR_AfxTimeLineBehav::kHeaderBytes) +
                  nodes.size() * size_t(cameralib::CXR_AfxTimeLineBehav::kNodeBytes));
    ByteWriter writer(bytes);
    cameralib::CXR_AfxTimeLineBehav::SerializeNodes(writer, array);
    return bytes;
}

bool AfxNodeFile::Read(const std::vector<uint8_t>& bytes, std::vector<Node>& nodes, std::string& error)
{
    nodes.clear();
    const int64_t header = cameralib::CXR_AfxTimeLineBehav::kHeaderBytes;
    const int64_t each = cameralib::CXR_AfxTimeLineBehav::kNodeBytes;
    if (int64_t(bytes.size()) < header) {
        error = "shorter than the 8 bytes of a node file's header";
        return false;
    }
    const uint32_t count = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    // The size must match exactly: three nodes need 8 + 3 * 94 = 290 bytes. The product is taken
    // in 64 bits because a count read from the file can reach 4294967295, and 94 times that does
    // not fit in 32.
    if (int64_t(bytes.size()) != header + int64_t(count) * each) {
        error = std::to_string(bytes.size()) + " bytes for " + std::to_string(count) + " nodes, which take " +
                std::to_string(header + int64_t(count) * each);
        return false;
    }
    ZUN::CGrowableArray<Node> array;
    ByteReader reader(bytes);
    cameralib::CXR_AfxTimeLineBehav::SerializeNodes(reader, array);
    // The size test covers the total; this one covers what the walk did with it. nodes is filled
    // only after both, so a refused file leaves it empty.
    if (reader.IsShort() || array.Count() != count) {
        error = "the nodes end before the count they give";
        return false;
    }
    nodes.assign(array.begin(), array.end());
    return true;
}
