#include "platform/render/gl/GlPostPrograms.h"

namespace ZUN::gl_detail {

const char kBloomBrightFragment[] = R"(in vec2 uv;
uniform sampler2D Texture;
uniform vec4 Bloom;
uniform vec2 Footprint;
out vec4 fragColour;
vec3 Glow(vec3 c)
{
    c *= Bloom.w;
    float l = dot(c, vec3(0.299, 0.587, 0.114));
    if (!(Bloom.x < 1.0) || l <= Bloom.x) return vec3(0.0);
    float share = pow(clamp((l - Bloom.x) / (1.0 - Bloom.x), 0.0, 1.0), max(Bloom.y, 0.01));
    return clamp(mix(c, vec3(l), Bloom.z), 0.0, 1.0) * share;
}
void main()
{
    vec2 d = 0.25 * Footprint;
    vec3 sum = Glow(texture(Texture, uv + vec2(-d.x, -d.y)).rgb) + Glow(texture(Texture, uv + vec2(d.x, -d.y)).rgb) +
               Glow(texture(Texture, uv + vec2(-d.x, d.y)).rgb) + Glow(texture(Texture, uv + vec2(d.x, d.y)).rgb);
    fragColour = vec4(0.25 * sum, 1.0);
}
)";

const char kBloomSpreadFragment[] = R"(in vec2 uv;
uniform sampler2D Texture;
uniform vec2 Step;
out vec4 fragColour;
void main()
{
    // A nine-texel binomial kernel: the centre, then filtered taps between texels 1 and 2 and
    // between 3 and 4 on either side.
    vec3 sum = texture(Texture, uv).rgb * 0.2270270270;
    sum += (texture(Texture, uv + Step * 1.3846153846).rgb + texture(Texture, uv - Step * 1.3846153846).rgb) *
           0.3162162162;
    sum += (texture(Texture, uv + Step * 3.2307692308).rgb + texture(Texture, uv - Step * 3.2307692308).rgb) *
           0.0702702703;
    fragColour = vec4(sum, 1.0);
}
)";

} // namespace ZUN::gl_detail
