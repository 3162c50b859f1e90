// The binary file of a car's deformable skeleton: its points (rest position in the body
// frame, mass, how far each may be dented) and the links between them. Read whole and
// checked before a skeleton is built from it; also written by the skeleton tool.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PhysicsAnimators {

class DeformableSkeletonFile {
public:
    static constexpr uint32_t kMagic = 1000001;
    // Point indices travel as single bytes and the replay blend works on fixed tables.
    static constexpr uint32_t kMaxPoints = 64;
    static constexpr size_t kPointBytes = 20;
    static constexpr size_t kLinkBytes = 8;

    struct Point {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float mass = 0.0f;
        float maxDisplacement = 0.0f;
    };
    struct Link {
        uint32_t a = 0, b = 0;
    };

    std::vector<Point> points;
    std::vector<Link> links;

    // Replaces the content with the bytes' when they are a whole, consistent file: the
    // magic, at most 64 points, counts that fit the bytes exactly, finite values, masses and
    // displacements not below 0, link indices below the point count. Otherwise the content
    // is left as it was and `error` says where and what was wrong.
    bool Parse(const void* data, size_t size, std::string& error);
    // Reads the file through the engine's file functions; false with the reason when it
    // cannot be opened or read, or is refused.
    bool Load(const char* fileName, std::string& error);
    // The file's bytes.
    std::vector<uint8_t> Serialize() const;
};

} // namespace PhysicsAnimators
