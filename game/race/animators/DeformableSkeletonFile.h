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

    // The range of each value of a point, by the key the skeleton tool's text names it with:
    // a car's body lies within 10 m of its centre and no dent goes further.
    struct Range {
        const char* key;
        float Point::*value;
        float min, max;
    };
    static constexpr Range kPointRanges[] = {
        {"x", &Point::x, -10.0f, 10.0f},
        {"y", &Point::y, -10.0f, 10.0f},
        {"z", &Point::z, -10.0f, 10.0f},
        {"mass", &Point::mass, 0.0f, 100000.0f},
        {"maxDisplacement", &Point::maxDisplacement, 0.0f, 10.0f},
    };
    // Empty when every value of the point lies within its range (finite); else what is out,
    // naming the key.
    static std::string CheckPoint(const Point& p);

    std::vector<Point> points;
    std::vector<Link> links;

    // Replaces the content with the bytes' when they are a whole, consistent file: the
    // magic, at most 64 points, counts that fit the bytes exactly, every point's values within
    // their ranges (kPointRanges), link indices below the point count. Otherwise the content
    // is left as it was and `error` says where and what was wrong.
    bool Parse(const void* data, size_t size, std::string& error);
    // Reads the file through the engine's file functions; false with the reason when it
    // cannot be opened or read, or is refused.
    bool Load(const char* fileName, std::string& error);
    // The file's bytes.
    std::vector<uint8_t> Serialize() const;
};

} // namespace PhysicsAnimators
