// The UI's default 2D effect as a drawing backend reads it: a GLSL program for each of its
// four techniques, whose vertex inputs are those the UI's vertices carry, named by usage, and
// whose uniforms are the effect's own parameters.
#include "platform/render/EffectWrapper.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/render/VertexDeclaration.h"

using namespace ZUN;

namespace {

// The names declared by `keyword TYPE NAME;` lines of a stage.
std::set<std::string> Declared(const std::string& stage, const char* keyword)
{
    std::set<std::string> names;
    const std::regex line(std::string("(^|\\n)\\s*") + keyword + "\\s+\\w+\\s+(\\w+)\\s*;");
    for (std::sregex_iterator it(stage.begin(), stage.end(), line), end; it != end; ++it) names.insert((*it)[2]);
    return names;
}

} // namespace

TEST(EffectWrapperPrograms, EachTechniqueHasAProgramReadingTheUisVerticesAndTheEffectsParameters)
{
    // The UI's vertices: position, texture coordinates 0 and colour.
    const std::set<std::string> inputs = {
        CVertexDeclaration::GetInputName(CVertexDeclaration::kUsagePosition, 0),
        CVertexDeclaration::GetInputName(CVertexDeclaration::kUsageTexCoord, 0),
        CVertexDeclaration::GetInputName(CVertexDeclaration::kUsageColour, 0)};
    const std::set<std::string> parameters = {"Matrix", "ColourMultiplier", "Texture", "Mask0", "Mask1", "Mask2"};
    const struct {
        uint32_t technique;
        const char* textured;
        const char* masked;
    } cases[] = {{EffectWrapper::kTechniqueTextured, "1", "0"},
                 {EffectWrapper::kTechniqueUntextured, "0", "0"},
                 {EffectWrapper::kTechniqueTexturedMask, "1", "1"},
                 {EffectWrapper::kTechniqueUntexturedMask, "0", "1"}};
    for (const auto& c : cases) {
        const CEffect::Program* program = EffectWrapper::GetProgram(c.technique);
        ASSERT_NE(nullptr, program) << c.technique;
        ASSERT_EQ(2u, program->defines.size()) << c.technique;
        EXPECT_EQ("TEXTURED", program->defines[0].first);
        EXPECT_EQ(c.textured, program->defines[0].second) << c.technique;
        EXPECT_EQ("MASKED", program->defines[1].first);
        EXPECT_EQ(c.masked, program->defines[1].second) << c.technique;
        EXPECT_EQ(inputs, Declared(program->vertex, "in")) << c.technique;
        // Every uniform is a parameter of the effect, and every parameter is read.
        std::set<std::string> uniforms = Declared(program->vertex, "uniform");
        const std::set<std::string> fragment = Declared(program->fragment, "uniform");
        uniforms.insert(fragment.begin(), fragment.end());
        EXPECT_EQ(parameters, uniforms) << c.technique;
        // What the vertex stage hands on, the fragment stage takes.
        EXPECT_EQ(Declared(program->vertex, "out"), Declared(program->fragment, "in")) << c.technique;
        EXPECT_NE(std::string::npos, program->vertex.find("void main()"));
        EXPECT_NE(std::string::npos, program->fragment.find("void main()"));
    }
    EXPECT_EQ(nullptr, EffectWrapper::GetProgram(EffectWrapper::kTechniqueReserved));
    EXPECT_EQ(nullptr, EffectWrapper::GetProgram(0));
}
