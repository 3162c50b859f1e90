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
uniform sampler2D TerrainHeight;
uniform vec4 TerrainHeightRange;
uniform vec4 HeightMapStartRange;
out vec4 fragColour;
// 16 bits a texel, the high byte in red and the low in green, over the lowest height and the range.
float PatchTexel(ivec2 at)
{
    vec4 t = texelFetch(TerrainHeight, at, 0);
    return TerrainHeightRange.x + (floor(t.r * 255.0 + 0.5) * 256.0 + floor(t.g * 255.0 + 0.5)) / 65535.0 * TerrainHeightRange.y;
}
float PatchHeightAt(vec2 texel)
{
    ivec2 last = ivec2(TerrainHeightRange.zw) - 1;
    vec2 at = clamp(texel, vec2(0.0), vec2(last));
    ivec2 a = min(ivec2(floor(at)), last);
    ivec2 b = min(a + 1, last);
    vec2 f = at - vec2(a);
    float low = mix(PatchTexel(a), PatchTexel(ivec2(b.x, a.y)), f.x);
    float high = mix(PatchTexel(ivec2(a.x, b.y)), PatchTexel(b), f.x);
    return mix(low, high, f.y);
}
void main()
{
    float h = PatchHeightAt(clamp(acrossPatch, 0.0, 1.0) * (TerrainHeightRange.zw - 1.0));
    fragColour = vec4((h - HeightMapStartRange.x) / max(HeightMapStartRange.y, 1e-6), 0.0, 0.0, 1.0);
}
