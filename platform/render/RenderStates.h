// The device's render states: five families, each a table of codes. Every caller names a
// state through this table (numbers in data files and XML are the same codes), and the
// effect files name them by the names below. Where older headers gave one code two
// meanings the table settles it from what the callers do with it:
//   misc 43 is the cull mode (0: nothing culled): full-screen copies and 2D drawing set it
//     to 0, and self-drawn objects drawn mirrored start from it;
//   pixel-test 20 is the alpha test (0: off), switched off with depth testing for copies.
#pragma once
#include <cstdint>
#include <string_view>

namespace ZUN::RenderStates {

enum eFamily : uint32_t { kGeneral = 0, kPixelTest = 1, kFog = 2, kBlend = 3, kMisc = 4, kFamilyCount = 5 };

// Pixel tests.
constexpr uint32_t kColourWrite = 0;      // mask: red 1, green 2, blue 4, alpha 8
constexpr uint32_t kDepthTest = 1;
constexpr uint32_t kDepthWrite = 2;
constexpr uint32_t kDepthFunction = 3;    // 7: always passes
constexpr uint32_t kStencilEnable = 4;
constexpr uint32_t kStencilFail = 5;      // stencil operations: 0 keep, 2 replace
constexpr uint32_t kStencilDepthFail = 6;
constexpr uint32_t kStencilPass = 7;
constexpr uint32_t kStencilFunction = 8;
constexpr uint32_t kStencilReference = 9;
constexpr uint32_t kStencilMask = 10;
constexpr uint32_t kStencilWriteMask = 11;
constexpr uint32_t kAlphaTest = 20;
constexpr uint32_t kScissorTest = 24;
// Blending.
constexpr uint32_t kBlendEnable = 33;
constexpr uint32_t kBlendSource = 34;     // factors: 0 zero, 1 one, 4 source alpha, 5 its inverse, 8 target colour
constexpr uint32_t kBlendDestination = 35;
constexpr uint32_t kBlendOperation = 36;  // 0, 1 add, 2 subtract, 3 subtract from the source, 4 larger, 5 smaller
constexpr uint32_t kBlendSeparateAlpha = 37;
constexpr uint32_t kBlendAlphaSource = 38;
constexpr uint32_t kBlendAlphaDestination = 39;
constexpr uint32_t kBlendAlphaOperation = 40;  // alpha's own, as kBlendOperation, while kBlendSeparateAlpha is on
constexpr uint32_t kBlendColour = 41;     // the constant factor colour (13, 14: it and its inverse)
// Miscellaneous.
constexpr uint32_t kSceneDepthWrite = 2;  // a section's depth writes, the depth-as-colour target's too
constexpr uint32_t kCullMode = 43;        // 0: nothing culled
constexpr uint32_t kSrgbWrite = 48;       // 0 for 2D drawing
constexpr uint32_t kTexture = 62;         // the texture of a quad drawn outside effects (serial; 0 none)
constexpr uint32_t kInvertedCull = 66;    // mirrored geometry: faces culled the other way

struct SStateName {
    eFamily family;
    uint32_t state;
    const char* name;
};
constexpr SStateName kNames[] = {
    {kPixelTest, kColourWrite, "ColourWrite"},
    {kPixelTest, kDepthTest, "DepthTest"},
    {kPixelTest, kDepthWrite, "DepthWrite"},
    {kPixelTest, kDepthFunction, "DepthFunction"},
    {kPixelTest, kStencilEnable, "StencilEnable"},
    {kPixelTest, kStencilFail, "StencilFail"},
    {kPixelTest, kStencilDepthFail, "StencilDepthFail"},
    {kPixelTest, kStencilPass, "StencilPass"},
    {kPixelTest, kStencilFunction, "StencilFunction"},
    {kPixelTest, kStencilReference, "StencilReference"},
    {kPixelTest, kStencilMask, "StencilMask"},
    {kPixelTest, kStencilWriteMask, "StencilWriteMask"},
    {kPixelTest, kAlphaTest, "AlphaTest"},
    {kPixelTest, kScissorTest, "ScissorTest"},
    {kBlend, kBlendEnable, "BlendEnable"},
    {kBlend, kBlendSource, "BlendSource"},
    {kBlend, kBlendDestination, "BlendDestination"},
    {kBlend, kBlendOperation, "BlendOperation"},
    {kBlend, kBlendSeparateAlpha, "BlendSeparateAlpha"},
    {kBlend, kBlendAlphaSource, "BlendAlphaSource"},
    {kBlend, kBlendAlphaDestination, "BlendAlphaDestination"},
    {kBlend, kBlendAlphaOperation, "BlendAlphaOperation"},
    {kBlend, kBlendColour, "BlendColour"},
    {kMisc, kSceneDepthWrite, "SceneDepthWrite"},
    {kMisc, kCullMode, "CullMode"},
    {kMisc, kSrgbWrite, "SrgbWrite"},
    {kMisc, kTexture, "Texture"},
    {kMisc, kInvertedCull, "InvertedCull"},
};

// The state of that name (exact case), or null.
constexpr const SStateName* FindState(std::string_view name)
{
    for (const SStateName& s : kNames)
        if (name == s.name) return &s;
    return nullptr;
}

} // namespace ZUN::RenderStates
