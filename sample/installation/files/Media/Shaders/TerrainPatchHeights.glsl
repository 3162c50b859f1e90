// A terrain patch's heights picture (Terrain.fx's "TerrainHeight"), shared by the programs
// that read it (Generic.glsl's displaced grid, TerrainHeights.glsl's height-map writer): 16
// bits a texel, the high byte in red and the low in green, over "TerrainHeightRange"'s lowest
// height and range; its z and w the texels across and along.
uniform sampler2D TerrainHeight;
uniform vec4 TerrainHeightRange;
float TerrainTexel(ivec2 at)
{
    vec4 t = texelFetch(TerrainHeight, at, 0);
    return TerrainHeightRange.x + (floor(t.r * 255.0 + 0.5) * 256.0 + floor(t.g * 255.0 + 0.5)) / 65535.0 * TerrainHeightRange.y;
}
// The height between the texels round `texel` (in texels from the patch's lowest corner),
// weighed by its place among them.
float TerrainHeightAt(vec2 texel)
{
    ivec2 last = ivec2(TerrainHeightRange.zw) - 1;
    vec2 at = clamp(texel, vec2(0.0), vec2(last));
    ivec2 a = min(ivec2(floor(at)), last);
    ivec2 b = min(a + 1, last);
    vec2 f = at - vec2(a);
    float low = mix(TerrainTexel(a), TerrainTexel(ivec2(b.x, a.y)), f.x);
    float high = mix(TerrainTexel(ivec2(a.x, b.y)), TerrainTexel(b), f.x);
    return mix(low, high, f.y);
}
