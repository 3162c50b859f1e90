// Reading and writing the skeleton file.
#include "game/race/animators/DeformableSkeletonFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace PhysicsAnimators {

namespace {

// Shifting puts the lowest byte first whatever the host's byte order: kMagic, 0x000F4241, goes out
// as 41 42 0F 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t bits;
    // Copies the bit pattern instead of converting the value, so 1.0f is stored as 0x3F800000 and
    // no precision is lost.
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

std::string At(size_t offset, const char* what) { return "offset " + std::to_string(offset) + ": " + what; }

} // namespace

// Walks kPointRanges in order and reports the first value that fails; both limits count as inside.
// A mass of -1 gives: a point's "mass" is -1, not within 0 to 100000.
std::string DeformableSkeletonFile::CheckPoint(const Point& p)
{
    for (const Range& r : kPointRanges) {
        const float v = p.*r.value;
        if (std::isfinite(v) && v >= r.min && v <= r.max) continue;
        char text[160];
        std::snprintf(text, sizeof(text), "a point's \"%s\" is %g, not within %g to %g", r.key, double(v), double(r.min),
                      double(r.max));
        return text;
    }
    return std::string();
}

bool DeformableSkeletonFile::Parse(const void* data, size_t size, std::string& error)
{
    ZUN::ByteReader in(data, size);
    const uint32_t magic = in.ReadU32();
    // The comma form stores the message and then yields false. Everything is read into locals, so
    // a refusal at any step leaves the fields alone.
    if (in.Failed()) return error = At(0, "too short for the magic"), false;
    if (magic != kMagic) return error = At(0, "the magic is not 1000001"), false;
    const uint32_t n = in.ReadU32();
    if (in.Failed()) return error = At(4, "too short for the point count"), false;
    if (n > kMaxPoints) return error = At(4, "more than 64 points"), false;
    // Checked once for all points, so the reads in the loop cannot run short and need no Failed()
    // test of their own.
    if (!in.Has(size_t(n) * kPointBytes)) return error = At(8, "the points run past the end of the file"), false;
    std::vector<Point> readPoints(n);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t at = in.Position();
        Point& p = readPoints[i];
        p.x = in.ReadFloat();
        p.y = in.ReadFloat();
        p.z = in.ReadFloat();
        p.mass = in.ReadFloat();
        p.maxDisplacement = in.ReadFloat();
        const std::string fault = CheckPoint(p);
        // The offset is that of the point's first byte, not of the bad value: a fault in the
        // second point is reported at 8 + 20 = 28.
        if (!fault.empty()) return error = At(at, fault.c_str()), false;
    }
    const size_t countAt = in.Position();
    const uint32_t m = in.ReadU32();
    if (in.Failed()) return error = At(countAt, "too short for the link count"), false;
    // Dividing what is left, instead of multiplying m, cannot overflow for a huge count, and it
    // bounds the allocation below. With 15 bytes left, 15 / 8 = 1, so a count of 2 is refused.
    if (in.Remaining() / kLinkBytes < m) return error = At(countAt + 4, "the links run past the end of the file"), false;
    std::vector<Link> readLinks(m);
    for (uint32_t i = 0; i < m; ++i) {
        const size_t at = in.Position();
        readLinks[i].a = in.ReadU32();
        readLinks[i].b = in.ReadU32();
        if (readLinks[i].a >= n || readLinks[i].b >= n) return error = At(at, "a link names a point the file does not have"), false;
    }
    if (in.Remaining() != 0) return error = At(in.Position(), "bytes follow the last link"), false;
    points = std::move(readPoints);
    links = std::move(readLinks);
    return true;
}

bool DeformableSkeletonFile::Load(const char* fileName, std::string& error)
{
    ZUN::GFile* file = ZUN::fopen(fileName, ZUN::kFileRead);
    if (!file) return error = std::string(fileName) + ": cannot be opened (" + ZUN::GetLastFileError() + ")", false;
    const int64_t size = ZUN::fsize(file);
    // The largest whole file: the magic, two counts, 64 points and as many links as a
    // reader can be asked to hold without a limit of its own.
    constexpr int64_t kLargest = 1 << 24;
    if (size < 0 || size > kLargest) {
        ZUN::fclose(file);
        return error = std::string(fileName) + ": its size cannot be read or is too large", false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and is left for Parse to refuse as too short for the magic.
    const size_t got = bytes.empty() ? 0 : ZUN::fread(bytes.data(), 1, bytes.size(), file);
    ZUN::fclose(file);
    if (got != bytes.size()) return error = std::string(fileName) + ": cannot be read", false;
    if (!Parse(bytes.data(), bytes.size(), error)) return error = std::string(fileName) + ": " + error, false;
    return true;
}

// Writes the fields as they stand, in the order Parse reads them. No limit is checked here: more
// than 64 points or a value out of range gives bytes that Parse refuses.
std::vector<uint8_t> DeformableSkeletonFile::Serialize() const
{
    std::vector<uint8_t> out;
    // 12 covers the magic and the two counts.
    out.reserve(12 + points.size() * kPointBytes + links.size() * kLinkBytes);
    PutU32(out, kMagic);
    PutU32(out, uint32_t(points.size()));
    for (const Point& p : points) {
        PutFloat(out, p.x);
        PutFloat(out, p.y);
        PutFloat(out, p.z);
        PutFloat(out, p.mass);
        PutFloat(out, p.maxDisplacement);
    }
    PutU32(out, uint32_t(links.size()));
    for (const Link& l : links) {
        PutU32(out, l.a);
        PutU32(out, l.b);
    }
    return out;
}

} // namespace PhysicsAnimators
