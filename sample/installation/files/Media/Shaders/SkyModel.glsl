// The sky-gradient section's program (SkyModel.fx): the sky's colour is worked out at each
// point of the section's grid, which lies over the whole screen in clip space, and spread
// between them. Matrices come as the engine keeps them (a point goes through on the left).
[vertex]
in vec3 inPosition;
uniform vec3 CHANNELVALUEVECTOR0; // towards the sun
uniform vec3 CHANNELVALUEVECTOR1; // Perez's A, B, C, D and E, for x, y and Y
uniform vec3 CHANNELVALUEVECTOR2;
uniform vec3 CHANNELVALUEVECTOR3;
uniform vec3 CHANNELVALUEVECTOR4;
uniform vec3 CHANNELVALUEVECTOR5;
uniform vec3 CHANNELVALUEVECTOR6; // the zenith
uniform vec3 CHANNELVALUEVECTOR7; // the zenith's x, y and Y (thousands of candelas a square metre)
uniform vec3 CHANNELVALUEVECTOR8; // the function's value at the zenith
uniform float CHANNELVALUE0;      // exposure, a candela a square metre
uniform float CHANNELVALUE1;      // desaturation
uniform mat4 CHANNELVALUEMATRIX1; // the view's directions to the world's
uniform mat4 CHANNELVALUEMATRIX2; // the screen's points to the view's
out vec3 skyColour;
vec3 Perez(float cosTheta, float gamma, float cosGamma)
{
    return (1.0 + CHANNELVALUEVECTOR1 * exp(CHANNELVALUEVECTOR2 / cosTheta)) *
           (1.0 + CHANNELVALUEVECTOR3 * exp(CHANNELVALUEVECTOR4 * gamma) + CHANNELVALUEVECTOR5 * cosGamma * cosGamma);
}
void main()
{
    gl_Position = vec4(inPosition, 1.0);
    vec4 seen = CHANNELVALUEMATRIX2 * vec4(inPosition, 1.0);
    vec3 direction = (CHANNELVALUEMATRIX1 * vec4(seen.xyz / seen.w, 0.0)).xyz;
    direction = length(direction) > 0.0 ? normalize(direction) : CHANNELVALUEVECTOR6;
    // Below the horizon the sky is its horizon's (the ground hides it).
    float cosTheta = max(dot(direction, CHANNELVALUEVECTOR6), 0.02);
    float cosGamma = clamp(dot(direction, CHANNELVALUEVECTOR0), -1.0, 1.0);
    vec3 xyY = CHANNELVALUEVECTOR7 * Perez(cosTheta, acos(cosGamma), cosGamma) / max(CHANNELVALUEVECTOR8, vec3(1e-4));
    float Y = xyY.z * 1000.0;
    float y = max(xyY.y, 1e-4);
    vec3 XYZ = vec3(xyY.x * Y / y, Y, (1.0 - xyY.x - xyY.y) * Y / y);
    vec3 rgb = mat3(3.2406, -0.9689, 0.0557, -1.5372, 1.8758, -0.2040, -0.4986, 0.0415, 1.0570) * XYZ;
    // Exposed, then to the display's gamma.
    vec3 shown = pow(1.0 - exp(-CHANNELVALUE0 * max(rgb, vec3(0.0))), vec3(1.0 / 2.2));
    float grey = dot(shown, vec3(0.299, 0.587, 0.114));
    skyColour = mix(shown, vec3(grey), clamp(CHANNELVALUE1, 0.0, 1.0));
}
[fragment]
in vec3 skyColour;
out vec4 fragColour;
void main() { fragColour = vec4(skyColour, 1.0); }
