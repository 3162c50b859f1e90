// The sample world's program (Generic.fx): matrices come as the engine keeps them, so a
// position goes through WorldViewProjection on the left.
[vertex]
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
#ifdef VERTEX_COLOUR
in vec4 inColour;
#endif
uniform mat4 WorldViewProjection;
uniform mat4 World;
#ifndef SKY
uniform mat4 ShadowMapMatrix;
out vec3 mapPosition;
#endif
out vec3 normal;
out vec2 uv;
out vec4 colour;
out float height;
#ifdef INSTANCED
// The copy's place in the object, from the instance stream: its position, its rotation (a
// quaternion x y z w) and its scale.
in vec3 inTexCoord8;
in vec4 inTexCoord9;
in float inTexCoord11;
vec3 Turned(vec3 v)
{
    vec3 t = 2.0 * cross(inTexCoord9.xyz, v);
    return v + inTexCoord9.w * t + cross(inTexCoord9.xyz, t);
}
#endif
void main()
{
#ifdef INSTANCED
    vec3 position = Turned(inPosition * inTexCoord11) + inTexCoord8;
    vec3 facing = Turned(inNormal);
#else
    vec3 position = inPosition;
    vec3 facing = inNormal;
#endif
    gl_Position = WorldViewProjection * vec4(position, 1.0);
#ifndef SKY
    // Where the shadow map holds this point (all at depth 0 without a map).
    mapPosition = (ShadowMapMatrix * (World * vec4(position, 1.0))).xyz;
#endif
    normal = mat3(World) * facing;
    uv = inTexCoord0;
#ifdef VERTEX_COLOUR
    // A vertex's colour comes as the bytes blue, green, red, alpha.
    colour = inColour.bgra;
#else
    colour = vec4(1.0);
#endif
    height = position.y;
}
[fragment]
in vec3 normal;
in vec2 uv;
in vec4 colour;
in float height;
uniform vec4 Diffuse;
uniform vec4 SunDirection;
uniform vec4 Lighting;
#ifndef SKY
in vec3 mapPosition;
uniform vec4 LightDirections[1];
uniform vec4 LightColours[1];
uniform vec4 GlobalAmbient;
uniform sampler2D ShadowMap;
// The map's texel width and height, the constant depth bias and the bias per unit of slope.
uniform vec4 ShadowMapShading;
// 0 where the shadow map holds something nearer the light than this point, else 1, the
// four texels round the point compared and weighed by its place among them, so that a
// shadow's edge runs smooth across a texel; outside the map, 1. `facing` is the cosine
// between the face and the light.
float Unshadowed(float facing)
{
    if (mapPosition.x <= 0.0 || mapPosition.x >= 1.0 || mapPosition.y <= 0.0 || mapPosition.y >= 1.0) return 1.0;
    float c = clamp(facing, 0.05, 1.0);
    float depth = mapPosition.z - (ShadowMapShading.z + ShadowMapShading.w * sqrt(1.0 - c * c) / c);
    vec2 texel = ShadowMapShading.xy;
    vec2 at = mapPosition.xy / texel - 0.5;
    vec2 corner = (floor(at) + 0.5) * texel, share = fract(at);
    float a = depth > texture(ShadowMap, corner).r ? 0.0 : 1.0;
    float b = depth > texture(ShadowMap, corner + vec2(texel.x, 0.0)).r ? 0.0 : 1.0;
    float d = depth > texture(ShadowMap, corner + vec2(0.0, texel.y)).r ? 0.0 : 1.0;
    float e = depth > texture(ShadowMap, corner + texel).r ? 0.0 : 1.0;
    return mix(mix(a, b, share.x), mix(d, e, share.x), share.y);
}
#endif
#ifdef SKY
uniform vec4 SkyZenith;
#endif
uniform sampler2D DiffuseMap;
out vec4 fragColour;
void main()
{
    vec4 base = Diffuse * colour * texture(DiffuseMap, uv);
#ifdef SKY
    // The dome's height over its radius: 0 at the horizon, 1 overhead.
    float up = clamp(normalize(-normal).y, 0.0, 1.0);
    fragColour = vec4(mix(Diffuse.rgb, SkyZenith.rgb, up), 1.0);
#else
    // The sky's share everywhere, the sun's on faces turned to it: the world's light and
    // ambient colour while its section has set one (its direction is where the light goes),
    // else the effect's own sun.
    vec3 n = length(normal) > 0.0 ? normalize(normal) : vec3(0.0, 1.0, 0.0);
    vec3 light;
    if (LightDirections[0].w > 0.0 && dot(LightDirections[0].xyz, LightDirections[0].xyz) > 0.0) {
        float sun = max(dot(n, -normalize(LightDirections[0].xyz)), 0.0);
        if (sun > 0.0) sun *= Unshadowed(sun);
        light = GlobalAmbient.rgb + LightColours[0].rgb * sun;
    } else {
        float sun = max(dot(n, normalize(SunDirection.xyz)), 0.0);
        light = vec3(Lighting.x + Lighting.y * sun);
    }
    fragColour = vec4(base.rgb * light, base.a);
#endif
}
