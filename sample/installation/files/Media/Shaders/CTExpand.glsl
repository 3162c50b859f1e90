// The seam spreading of CTExpand.fx: a quad over the whole work target, each texel read
// from the picture before the pass at its own place.
[vertex]
uniform vec4 CornerX;
uniform vec4 CornerY;
void main()
{
    // A little past the target's edges: the engine's half-texel shift would otherwise put
    // the quad's edge on a row of texel centres.
    gl_Position = vec4(CornerX[gl_VertexID] * 2.0, CornerY[gl_VertexID] * 2.0, 0.5, 1.0);
}
[fragment]
uniform sampler2D g_OriginalColorTexture;
#ifdef WITH_MASK
uniform sampler2D g_OriginalMaskTexture;
layout(location = 0) out vec4 fragColour;
layout(location = 1) out vec4 fragMask;
#else
out vec4 fragColour;
#endif
// Whether a texel holds a colour: half a level above nothing.
bool Held(ivec2 at)
{
#ifdef WITH_MASK
    return texelFetch(g_OriginalMaskTexture, at, 0).r > 0.5 / 255.0;
#else
    return texelFetch(g_OriginalColorTexture, at, 0).a > 0.5 / 255.0;
#endif
}
void main()
{
    const ivec2 around[8] = ivec2[8](ivec2(-1, 0), ivec2(1, 0), ivec2(0, -1), ivec2(0, 1), ivec2(-1, -1),
                                     ivec2(1, -1), ivec2(-1, 1), ivec2(1, 1));
    ivec2 size = textureSize(g_OriginalColorTexture, 0);
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 from = at;
    if (!Held(at)) {
        for (int i = 0; i < 8; ++i) {
            ivec2 p = at + around[i];
            if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) continue;
            if (Held(p)) {
                from = p;
                break;
            }
        }
    }
    vec4 colour = texelFetch(g_OriginalColorTexture, from, 0);
#ifdef UNMARK
    // The coverage pass's mark alone is no coverage.
    if (colour.a < 1.5 / 255.0) colour.a = 0.0;
#endif
    fragColour = colour;
#ifdef WITH_MASK
    fragMask = texelFetch(g_OriginalMaskTexture, from, 0);
#endif
}
