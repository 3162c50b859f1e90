// The decal projection of CTProjectUV.fx: a mesh drawn at its texture coordinates (u across
// the target, v down it), carrying its point in the projector's unit cube and its own
// texture coordinates to the fragment stage.
[vertex]
in vec3 inPosition;
in vec2 inTexCoord0;
uniform mat4 World;
out vec3 projected;
out vec2 uv;
void main()
{
    projected = (World * vec4(inPosition, 1.0)).xyz;
    uv = inTexCoord0;
    gl_Position = vec4(inTexCoord0.x * 2.0 - 1.0, 1.0 - inTexCoord0.y * 2.0, 0.5, 1.0);
}
[fragment]
in vec3 projected;
in vec2 uv;
uniform vec4 g_v4MultiplyColor;
uniform vec4 g_v4AlphaScaleOffset;
uniform sampler2D g_Pass0_Texture;
uniform sampler2D g_Pass0_Mask;
out vec4 fragColour;
void main()
{
#ifdef COVERAGE
    // Where the meshes lie, whatever the box: only the alpha the coverage pass writes.
    fragColour = vec4(0.0, 0.0, 0.0, g_v4AlphaScaleOffset.y);
    return;
#endif
    vec3 q = projected;
    // The box's depth bounds the decal on every layer: its far side stays unpainted.
    if (q.z < 0.0 || q.z > 1.0) discard;
#ifdef TILE_U
    q.x = fract(q.x);
#else
    if (q.x < 0.0 || q.x > 1.0) discard;
#endif
#ifdef TILE_V
    q.y = fract(q.y);
#else
    if (q.y < 0.0 || q.y > 1.0) discard;
#endif
    // The picture's top row at the box's upper end.
    vec4 picture = texture(g_Pass0_Texture, vec2(q.x, 1.0 - q.y)) * g_v4MultiplyColor;
    float coverage = picture.a * texture(g_Pass0_Mask, uv).r;
    fragColour = vec4(picture.rgb, coverage * g_v4AlphaScaleOffset.x + g_v4AlphaScaleOffset.y);
}
