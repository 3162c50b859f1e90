// The render scene of a stage made from its centre line: what the race draws of the stage
// (road, shoulders and verges on the collision ground, the ground round them, posts along
// the road, trees beyond the verges, gates at the start and the finish), written as the
// scene tool's XML.
//
// The look comes from "dress" lines in the line's text (the centre line passes them by):
//   dress posts 50       metres between the marker posts on each side (0: none; 5 to 1000)
//   dress trees 4        trees per 100 m on each side (0 to 50)
//   dress seed 7         where the trees stand (0 to 2147483647)
//   dress shoulder 1     gravel shoulder beside the road, metres (0 to 10)
//   dress verge 3        grass verge beyond the shoulder, metres (0.5 to 50)
//   dress start 0        the start gate's distance along the line (default 0)
//   dress finish 1300    the finish gate's (default: the line's end)
//   dress flags 1        flags beside the gates (0: none, the default; 1): on each side of
//                        the road a cloth banner hung between two poles 5 m apart, which the
//                        race's cloth simulates ("PhyClothType" "Net1"); a finish within
//                        10 m of the start (a closed course's) shares the start's
//   dress wood 20        a wood along a stretch of the line: trees per 100 m on each side
//   dress woodfrom 9100  (0 to 50), standing close to the verges, from and to these
//   dress woodto 9600    distances along the line (0 to 60000; none unless wood is above 0)
//   dress instances 1    the trees and the posts as instanced objects (1, the default: each
//                        kind one object drawn once per copy, its copies in view only and
//                        simpler far away) or each tree and post an object of its own (0)
//   dress probes 20      metres between the light probes along the line (0: none, the
//                        default; 5 to 1000), which "trackgen probes" bakes (ProbeBaker.h)
//   dress sunazimuth 35  the sun the probes' sky brightens towards: its bearing from +z
//   dress sunheight 53   round +y towards +x (0 to 360 degrees), its height over the
//                        horizon (0 to 90 degrees)
//
// With a road texture the ribbon's material ("TrackRoad") takes it as its diffuse map (U
// across each band, a repeat every 10 m along the line).
// A named stage's scene also gets the stage's layout objects: the stage object round the
// whole scene, its "Road" (the road band's box, the line's surface) and its "StartLine" at
// the start gate, facing along the line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"

class TrackScene {
public:
    struct Dress {
        float PostSpacing = 50.0f;
        float TreesPer100m = 4.0f;
        uint32_t Seed = 1;
        float Shoulder = 1.0f;
        float Verge = 3.0f;
        float Start = 0.0f;
        float Finish = -1.0f; // the line's end
        bool Flags = false;
        float WoodTreesPer100m = 0.0f;
        float WoodFrom = 0.0f;
        float WoodTo = 0.0f;
        float ProbeSpacing = 0.0f; // none
        float SunAzimuth = 35.0f;
        float SunHeight = 53.0f;
        bool Instances = true;
    };
    struct Vertex {
        ZUN::GVector3 position;
        uint32_t colour = 0; // 0xAARRGGBB
        float u = 0.0f, v = 0.0f;
    };
    // About 100 m of the ribbon: the sections it holds, the first shared with the chunk before.
    struct Chunk {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        ZUN::GVector3 boxMin, boxMax;
    };
    // A placed copy of one of the scene's meshes.
    struct Placed {
        std::string mesh;
        ZUN::GVector3 position;
        ZUN::GVector3 heading; // the object's +z
        float scale = 1.0f;    // the same along every axis
    };

    // Metres between sections and the sections a chunk spans.
    static constexpr float kSectionStep = 2.0f;
    static constexpr int kSectionsPerChunk = 50;
    // Vertices of a section: two for each band across (verge, shoulder, road, shoulder, verge).
    static constexpr int kBands = 5;
    static constexpr int kRoadBand = 2;
    // A tree's trunk and crown as its mesh "TrackTree" draws it: an upright cylinder round
    // its placed position, scaled by the placement's scale.
    static constexpr float kTreeRadius = 1.6f;
    static constexpr float kTreeHeight = 5.0f;

    // Reads the "dress" lines of a centre line's text; false with the line number and the
    // reason for an unknown word or a value out of its range, the dress left as it was.
    bool ParseDress(std::string_view text, std::string* error);
    const Dress& GetDress() const { return m_dress; }

    void Build(const CollisionLib::TrackCentreLine& line);

    const std::vector<Chunk>& Chunks() const { return m_chunks; }
    // The distance along the line of every section, in order (chunk k holds sections
    // k * kSectionsPerChunk to (k + 1) * kSectionsPerChunk).
    const std::vector<float>& SectionsAlong() const { return m_along; }
    const std::vector<Placed>& Objects() const { return m_placed; }
    // The ground beyond the verges over the collision ground's extent, a little below it: on
    // a flat line one quad; over a line that climbs a grid of large cells that lies under
    // the finer tiles (GroundTiles) wherever the road passes near.
    const Chunk& Ground() const { return m_ground; }
    // Over a line that climbs, the ground near the road in square tiles of fine cells that
    // follow the road's heights, each drawn only near the eye (the coarse ground under them
    // beyond).
    struct GroundTile {
        Chunk chunk;
    };
    const std::vector<GroundTile>& GroundTiles() const { return m_groundTiles; }

    // Triangles of the ribbon's chunks and the ground.
    size_t Triangles() const;

    // The picture file (beside the written scene) the ribbon's material takes as its diffuse
    // map, times the bands' colours; none: the colours alone.
    void SetRoadTexture(const std::string& file) { m_roadTexture = file; }
    const std::string& GetRoadTexture() const { return m_roadTexture; }

    // The road band's box over the whole line, and the start line's place and heading.
    const ZUN::GVector3& RoadMin() const { return m_roadMin; }
    const ZUN::GVector3& RoadMax() const { return m_roadMax; }
    const ZUN::GVector3& StartPoint() const { return m_startPoint; }
    const ZUN::GVector3& StartHeading() const { return m_startHeading; }

    // The scene's elements (materials, meshes and objects), named "Track...", for a
    // <Scene Kind="World">; with the layout objects of the stage `stage` when it is named.
    std::string Elements(const std::string& stage = {}) const;
    // `base`, a scene's XML, with the elements (and `stage`'s layout) put before its closing
    // tag; a whole scene of its own when `base` is empty. False when `base` has no closing
    // "</Scene>".
    bool Scene(const std::string& base, std::string& out, const std::string& stage = {}) const;

private:
    Dress m_dress;
    std::vector<Chunk> m_chunks;
    std::vector<float> m_along;
    std::vector<Placed> m_placed;
    // The flags' poles, in pairs (each pair one banner).
    std::vector<Placed> m_flagPoles;
    Chunk m_ground;
    std::vector<GroundTile> m_groundTiles;
    ZUN::GVector3 m_roadMin, m_roadMax;
    ZUN::GVector3 m_startPoint, m_startHeading{0.0f, 0.0f, 1.0f};
    std::string m_surface = "Tarmac";
    std::string m_roadTexture;
};
