// The height map's writer (Terrain.fx's "TerrainHeights"): a quad over one terrain patch's
// rectangle of the map, each texel the patch's height there, read from its heights picture
// as the displaced grid reads it, written as a share of the map's lowest height and range.
[vertex]
uniform vec4 CornerX;
uniform vec4 CornerY;
uniform vec4 CornerS;
uniform vec4 CornerT;
// Where the texel lies across the patch, 0 to 1 from its lowest x and z.
out vec2 acrossPatch;
void main()
{
    acrossPatch = vec2(CornerS[gl_VertexID], CornerT[gl_VertexID]);
    gl_Position = vec4(CornerX[gl_VertexID], CornerY[gl_VertexID], 0.5, 1.0);
}
[fragment]
in vec2 acrossPatch;
uniform vec4 HeightMapStartRange;
out vec4 fragColour;
#include "TerrainPatchHeights.glsl"
void main()
{
    float h = TerrainHeightAt(clamp(acrossPatch, 0.0, 1.0) * (TerrainHeightRange.zw - 1.0));
    fragColour = vec4((h - HeightMapStartRange.x) / max(HeightMapStartRange.y, 1e-6), 0.0, 0.0, 1.0);
}
