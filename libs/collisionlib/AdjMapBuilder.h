// Builds ".adj" adjacency maps for the track tools: from a triangle mesh it works out each
// triangle's plane and winding, its neighbours and partner edges, the border codes, the
// surface tables and the bounding box.
//
// Text mesh, one statement a line ('#' starts a comment):
//   v X Y Z               a vertex (metres, y up); vertices are numbered from 0
//   g MATERIAL [SOURCE]   a surface group: the triangles after it have this material
//                         (SOURCE, default the material name, is kept as the record's origin)
//   t A B C [UPPER]       a triangle over vertices A, B, C in any winding; UPPER is an
//                         optional second drivable height (a bridge deck above)
//   b A B CODE            the border along the edge A-B carries CODE (0..255; default 0)
// An edge shared by two triangles links them; an edge of one triangle is a border.
// A listing of a built map (adjtool dump) pins what a build would otherwise work out, so
// that it builds the very bytes it was read from:
//   version N             the format version (1 or 2), when the command line names none
//   box X0 Y0 Z0 X1 Y1 Z1 the map's bounding box, instead of the vertices' box
//   s GROUP               the triangles after it belong to a surface group given before
//   p NX NY NZ D          the plane of the triangle before it, instead of its vertices'
//                         (a map keeps no vertex heights: its planes are its heights)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace CollisionLib {

class AdjMapBuilder {
public:
    // Reads a text mesh, adding to what was given before. False with the line and reason.
    bool ParseText(std::string_view text, ZUN::TString& o_error);

    int AddVertex(const ZUN::GVector3& position);
    // Starts a surface group; returns its index (the surface record of its triangles).
    int BeginGroup(std::string_view material, std::string_view source = {});
    // A triangle of the current group (a group "DEFAULT" is started when none is).
    int AddTriangle(int a, int b, int c, float upperHeight);
    int AddTriangle(int a, int b, int c);
    void SetBorderCode(int a, int b, int code);
    // The triangles after it belong to group `group`; false when there is no such group.
    bool UseGroup(int group);
    // The plane of the last triangle as given; false when there is no triangle yet.
    bool SetLastPlane(const ZUN::GVector3& normal, float d);
    void SetBox(const ZUN::GVector3& lo, const ZUN::GVector3& hi);
    // The version a text named (0 when it named none).
    int GetTextVersion() const { return m_textVersion; }

    // The file bytes (format version 1 or 2). False with the reason when the mesh is not a
    // valid map: a degenerate or vertical triangle, an edge shared by more than two
    // triangles, a vertex index out of range, a name too long, or no triangles.
    bool Build(ZUN::CGrowableArray<uint8_t>& o_bytes, ZUN::TString& o_error, uint8_t version = 2) const;

    size_t GetTriangleCount() const { return m_triangles.size(); }
    size_t GetVertexCount() const { return m_vertices.size(); }

private:
    struct Triangle {
        int v[3];
        int group;
        float upper;
        bool planeGiven = false;
        ZUN::GVector3 normal{};
        float d = 0.0f;
    };
    struct Group {
        std::string material;
        std::string source;
    };
    struct BorderMark {
        int a, b, code;
    };

    std::vector<ZUN::GVector3> m_vertices;
    std::vector<Triangle> m_triangles;
    std::vector<Group> m_groups;
    std::vector<BorderMark> m_borders;
    int m_currentGroup = -1;
    bool m_boxGiven = false;
    ZUN::GVector3 m_boxLo{}, m_boxHi{};
    int m_textVersion = 0;
};

} // namespace CollisionLib
