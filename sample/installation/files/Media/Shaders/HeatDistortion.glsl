// The heat-distortion section's program (HeatDistortion.fx): matrices come as the engine keeps
// them, so a position goes through WorldViewProjection on the left; InverseView's first two
// columns are the camera's right and up in the world.
[vertex]
in vec4 inPosition;
in vec2 inTexCoord0;
uniform mat4 WorldViewProjection;
uniform mat4 InverseView;
uniform vec4 HeatValues;
out vec2 uv;
void main()
{
    // The quad's corner (-0.5 .. 0.5) across and up the camera's view, in metres of the scale,
    // round the source (the world transform's place).
    vec3 offset = InverseView[0].xyz * inPosition.x * HeatValues.x + InverseView[1].xyz * inPosition.y * HeatValues.y;
    gl_Position = WorldViewProjection * vec4(offset, 1.0);
    uv = inTexCoord0;
}
[fragment]
in vec2 uv;
uniform sampler2D SceneColour;
uniform sampler2D HeatNoise1;
uniform sampler2D HeatNoise2;
uniform sampler2D HeatMask;
uniform vec4 HeatValues;
out vec4 fragColour;
void main()
{
    // The pixel under the fragment, of the picture the section copied through: both are the
    // scene's pictures, of one size.
    vec2 here = gl_FragCoord.xy / vec2(textureSize(SceneColour, 0));
    float time = HeatValues.z;
    // The noises are grey (one value a texel): the first shifts across, the second up.
    float across = texture(HeatNoise1, uv * vec2(2.0, 1.0) + vec2(0.0, time * 0.6)).r;
    float up = texture(HeatNoise2, uv * vec2(3.0, 1.5) + vec2(time * 0.1, time * 0.9)).r;
    float mask = texture(HeatMask, uv).a;
    vec2 shift = (vec2(across, up) * 2.0 - 1.0) * HeatValues.w * mask * vec2(0.008, 0.016);
    fragColour = texture(SceneColour, here + shift);
}
