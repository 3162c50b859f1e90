// Effect manifests: technique names with their pass counts, damaged manifests refused
// whole with the offset of the fault, and effects declared from the installation's
// "Media/Shaders" folder when first loaded. Effect files with their programs, render
// states, samplers and uniforms, and what their passes bind and log.
#include "platform/render/Effect.h"
#include "platform/render/RenderDevice.h"

#include <cstring>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/HeatDistortionMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderStates.h"

using namespace ZUN;

TEST(EffectManifest, TechniquesTakeTheirPassCounts)
{
    CEffect effect("Glow.fx");
    TString error = "untouched";
    EXPECT_EQ(4u, effect.LoadManifest("Glow:2; Plain\r\n Outline : 16 ,\n\nLast:1", &error));
    ASSERT_EQ(4u, effect.GetTechniqueCount());
    const uint32_t passes[] = {2, 1, 16, 1};
    const char* names[] = {"Glow", "Plain", "Outline", "Last"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(names[i], effect.GetTechnique(i).name);
        EXPECT_EQ(passes[i], effect.GetTechnique(i).passes) << names[i];
        EXPECT_EQ(&effect.GetTechnique(i), effect.FindTechnique(effect.GetTechnique(i).handle));
    }
    EXPECT_EQ(nullptr, effect.FindTechnique(nullptr));
    EXPECT_EQ(nullptr, effect.FindTechnique(reinterpret_cast<const void*>(uintptr_t(5))));
}

TEST(EffectManifest, DamagedManifestsAddNothingAndSayWhere)
{
    const struct {
        const char* manifest;
        const char* offset;
    } cases[] = {
        {"Good\nBad:0", "offset 9"},
        {"Bad:17", "offset 4"},
        {"Bad:x", "offset 4"},
        {"Bad:", "offset 4"},
        {"Bad:1:2", "offset 4"},
        {":2", "offset 0"},
        {"Ok\nTab\x01Name", "offset 6"},
        {"Bad:100", "offset 4"},
    };
    for (const auto& c : cases) {
        CEffect effect("Broken.fx");
        TString error;
        EXPECT_EQ(0u, effect.LoadManifest(c.manifest, &error)) << c.manifest;
        EXPECT_EQ(0u, effect.GetTechniqueCount()) << c.manifest;
        EXPECT_NE(TString::npos, error.find(c.offset)) << c.manifest << ": " << error;
        EXPECT_FALSE(CEffect::CheckManifest(c.manifest));
    }
}

class EffectFiles : public ::testing::Test {
protected:
    // The sample installation's mesh effect, loaded by `device` from the sample's files (none
    // when it does not load: the device's last effect error says why).
    TRef<CEffect> SampleMeshEffect(CRenderDevice& device)
    {
        if (!SetInstallRoot(QEL_SAMPLE_FILES)) return {};
        TRef<CEffect> effect(device.LoadEffect("Generic.fx"));
        ObjectRef::Release(effect.Get());
        return effect;
    }
    void SetUp() override
    {
        // The game mounts the disk's file system at start.
        IFileSystem::MountDefaultFileSystem();
        m_savedRoot = GetInstallRoot();
        m_folder = QelTest::TempFolder() + "effects-" + std::to_string(std::random_device{}()) + "/";
        std::filesystem::create_directories(m_folder + "Media/Shaders");
        ASSERT_TRUE(SetInstallRoot(m_folder.c_str()));
    }
    void TearDown() override
    {
        SetInstallRoot(m_savedRoot.empty() ? nullptr : m_savedRoot.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    void Write(const char* name, const char* text)
    {
        FILE* f = std::fopen((m_folder + "Media/Shaders/" + name).c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fputs(text, f);
        std::fclose(f);
    }

    // Draws the material's first pass once on the device and gives the values its pass
    // recorded for the uniforms the material feeds, by name (up to four floats each).
    static std::map<std::string, std::array<float, 4>> RecordedMaterialValues(CRenderDevice& device, Material& material)
    {
        std::map<std::string, std::array<float, 4>> recorded;
        device.BeginFrame();
        {
            CRenderDeviceStateContext context(&device);
            EXPECT_EQ(1u, material.Begin(&context));
            material.BeginPass(0);
            material.EndPass();
            material.End();
        }
        const RenderEvent* begin = nullptr;
        for (const RenderEvent& e : device.GetEvents())
            if (e.kind == RenderEventKind::kPassBegin) begin = &e;
        if (!begin || !begin->GetPass().pass) {
            ADD_FAILURE() << "no pass began";
            return recorded;
        }
        const SPassRecord& record = begin->GetPass();
        const uint8_t* values = device.GetPassValues() + record.valueOffset;
        uint32_t at = 0;
        for (const CEffect::Uniform& u : static_cast<const CEffect::Pass*>(record.pass)->uniforms) {
            if (u.source == CEffect::kFromEngine) continue;
            std::array<float, 4>& into = recorded[std::string(u.name.c_str())];
            into = {};
            std::memcpy(into.data(), values + at, std::min<size_t>(u.byteSize, sizeof(into)));
            at += u.byteSize;
        }
        EXPECT_EQ(record.valueBytes, at);
        return recorded;
    }

    std::string m_savedRoot;
    std::string m_folder;
};

TEST_F(EffectFiles, AnUndeclaredEffectIsDeclaredFromItsManifestFile)
{
    Write("Water.fx", "Surface:2\nUnder\n");
    CRenderDevice device(64, 64);
    CEffect* effect = device.LoadEffect("Water.fx");
    ASSERT_NE(nullptr, effect);
    ASSERT_EQ(2u, effect->GetTechniqueCount());
    EXPECT_EQ(2u, effect->GetTechnique(0).passes);
    EXPECT_TRUE(device.GetLastEffectError().empty());
    ObjectRef::Release(effect);
    // Declared now: a changed file is not read again.
    Write("Water.fx", "Other\n");
    effect = device.LoadEffect("water.FX");
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ("Surface", effect->GetTechnique(0).name);
    ObjectRef::Release(effect);
}

TEST_F(EffectFiles, ADamagedOrMissingManifestDeclaresNothingAndIsReported)
{
    Write("Broken.fx", "Fine\nBroken:99\n");
    CRenderDevice device(64, 64);
    EXPECT_EQ(nullptr, device.LoadEffect("Broken.fx"));
    EXPECT_NE(TString::npos, device.GetLastEffectError().find("Media/Shaders/Broken.fx"));
    EXPECT_NE(TString::npos, device.GetLastEffectError().find("offset 12"));
    // Mended on disk, it loads: nothing of the damaged one was kept.
    Write("Broken.fx", "Fine\n");
    CEffect* effect = device.LoadEffect("Broken.fx");
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(1u, effect->GetTechniqueCount());
    ObjectRef::Release(effect);

    EXPECT_EQ(nullptr, device.LoadEffect("Missing.fx"));
    EXPECT_NE(TString::npos, device.GetLastEffectError().find("Missing.fx"));
}

namespace {

const char kLitEffect[] = R"(effect 1
# A lit surface with a tint of its own.
param Tint float4 1 0.5 0.25 1
technique Main
pass
  program Lit.glsl
  define SKINNED 1
  state BlendEnable 1
  state BlendSource 4
  sampler 0 DiffuseMap linear wrap
  sampler 2 ShadowMap point clamp
  uniform WorldViewProjection float4x4
  uniform Diffuse float4
  uniform Tint float4
technique Outline
pass
pass
)";

const char kLitProgram[] = R"(// Lit: vertices in world space, the diffuse map tinted.
[vertex]
in vec3 inPosition;
uniform mat4 WorldViewProjection;
void main() { gl_Position = vec4(inPosition, 1.0) * WorldViewProjection; }
[fragment]
uniform vec4 Diffuse;
out vec4 colour;
void main() { colour = Diffuse; }
)";

// Whether the pass takes the uniform `name` from its material.
bool PassReadsFromMaterial(const CEffect::Pass& pass, const char* name)
{
    for (const CEffect::Uniform& u : pass.uniforms)
        if (u.name == name) return u.source == CEffect::kFromMaterial;
    return false;
}

} // namespace

TEST_F(EffectFiles, ATestEffectLoadsWithItsProgramsAndGivesMaterialsWhatTheyRead)
{
    Write("Lit.fx", kLitEffect);
    Write("Lit.glsl", kLitProgram);
    CRenderDevice device(64, 64);
    CEffect* effect = device.LoadEffect("Lit.fx");
    ASSERT_NE(nullptr, effect) << device.GetLastEffectError();
    ASSERT_EQ(2u, effect->GetTechniqueCount());
    EXPECT_EQ(2u, effect->GetTechnique(1).passes);
    const CEffect::Pass* pass = effect->FindPass(effect->GetTechnique(0).handle, 0);
    ASSERT_NE(nullptr, pass);
    ASSERT_TRUE(pass->hasProgram);
    EXPECT_EQ("Lit.glsl", pass->program.file);
    EXPECT_NE(TString::npos, pass->program.vertex.find("gl_Position"));
    EXPECT_EQ(TString::npos, pass->program.vertex.find("colour ="));
    EXPECT_NE(TString::npos, pass->program.fragment.find("colour = Diffuse"));
    ASSERT_EQ(1u, pass->program.defines.size());
    EXPECT_EQ("SKINNED", pass->program.defines[0].first);
    ASSERT_EQ(3u, pass->uniforms.size());
    EXPECT_EQ(CEffect::kFromEngine, pass->uniforms[0].source);
    EXPECT_EQ(32u, pass->materialValueBytes);
    EXPECT_FALSE(effect->GetTechnique(1).passList[0].hasProgram);

    Material material;
    material.SetEffect(effect);
    const uint32_t diffuse = material.GetParamIndex(Graphics::kSemanticDiffuse);
    ASSERT_LT(diffuse, material.GetParamCount());
    EXPECT_EQ(16u, material.GetParamEntry(diffuse).byteSize);
    EXPECT_TRUE(material.HasResource(Graphics::kSemanticDiffuseMap));
    EXPECT_FALSE(material.HasResource(Graphics::kSemanticNormalMap));
    float tint[4] = {};
    ASSERT_TRUE(material.GetUnknownParamRaw(Graphics::ParamSemantic("Tint"), tint, sizeof tint));
    EXPECT_EQ(0.25f, tint[2]);
    material.SetEffect(nullptr);
    ObjectRef::Release(effect);
}

TEST_F(EffectFiles, APassBindsItsStatesTexturesAndValuesAndUndoesItsStates)
{
    Write("Lit.fx", kLitEffect);
    Write("Lit.glsl", kLitProgram);
    CRenderDevice device(64, 64);
    TRef<CEffect> effect(device.LoadEffect("Lit.fx"));
    ASSERT_NE(nullptr, effect.Get());
    ObjectRef::Release(effect.Get());
    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("Main"));
    auto* texture = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    texture->Create(4, 4, 1, kFormatA8R8G8B8, 0, 0, kUsageTexture, 0, 0);
    material.SetResource(Graphics::kSemanticDiffuseMap, texture);
    const GVector4 red{1.0f, 0.0f, 0.0f, 1.0f};
    material.SetVector4Param(Graphics::kSemanticDiffuse, &red);

    device.BeginFrame();
    {
        CRenderDeviceStateContext context(&device);
        ASSERT_EQ(1u, material.Begin(&context));
        material.BeginPass(0);
        EXPECT_EQ(1u, device.GetRenderState(RenderStates::kBlend, RenderStates::kBlendEnable));
        EXPECT_EQ(4u, device.GetRenderState(RenderStates::kBlend, RenderStates::kBlendSource));
        EXPECT_EQ(texture, device.GetTexture(0));
        material.EndPass();
        material.End();
        EXPECT_EQ(0u, device.GetRenderState(RenderStates::kBlend, RenderStates::kBlendEnable));
        EXPECT_EQ(0u, device.GetRenderState(RenderStates::kBlend, RenderStates::kBlendSource));
    }
    const RenderEvent* begin = nullptr;
    for (const RenderEvent& e : device.GetEvents())
        if (e.kind == RenderEventKind::kPassBegin) begin = &e;
    ASSERT_NE(nullptr, begin);
    const SPassRecord& record = begin->GetPass();
    EXPECT_EQ(effect.Get(), record.effect);
    EXPECT_EQ(effect->FindPass(effect->GetTechnique(0).handle, 0), record.pass);
    ASSERT_EQ(2u, record.textureCount);
    EXPECT_EQ(texture->GetSerial(), record.textures[0]);
    EXPECT_EQ(0u, record.textures[1]); // no shadow map this frame
    ASSERT_EQ(32u, record.valueBytes);
    float values[8];
    std::memcpy(values, device.GetPassValues() + record.valueOffset, sizeof values);
    EXPECT_EQ(1.0f, values[0]); // Diffuse
    EXPECT_EQ(0.0f, values[1]);
    EXPECT_EQ(0.5f, values[5]); // Tint's default
    material.SetEffect(nullptr);
    material.SetResource(Graphics::kSemanticDiffuseMap, nullptr);
    ObjectRef::Release(texture);
}

TEST_F(EffectFiles, ADamagedEffectFileIsRefusedWithItsFileAndLine)
{
    Write("Lit.glsl", kLitProgram);
    Write("Half.glsl", "[vertex]\nvoid main() {}\n");
    Write("Versioned.glsl", "[vertex]\n#version 330 core\n[fragment]\n");
    const struct {
        const char* text;
        const char* where;
        const char* why;
    } cases[] = {
        {"effect 1\ntechnique Main\npass\nuniform Nowhere float4\n", ":4: ", "unknown uniform \"Nowhere\""},
        {"effect 1\ntechnique Main\npass\n\nuniform Diffuse float3\n", ":5: ", "is no float3"},
        {"effect 1\ntechnique Main\npass\nprogram Missing.glsl\n", ":4: ", "cannot be read"},
        {"effect 1\ntechnique Main\npass\nprogram Half.glsl\n", ":4: ", "no [fragment] section"},
        {"effect 1\ntechnique Main\npass\nprogram Versioned.glsl\n", ":4: ", "Versioned.glsl:2: the GLSL version"},
        {"effect 1\ntechnique Main\npass\nstate Fog 1\n", ":4: ", "unknown render state \"Fog\""},
        {"effect 1\ntechnique Main\npass\nsampler 8 DiffuseMap linear wrap\n", ":4: ", "slot outside 0..7"},
        {"effect 1\ntechnique Main\npass\nsampler 0 DiffuseMap blurry wrap\n", ":4: ", "unknown filter"},
        {"effect 1\nuniform Diffuse float4\n", ":2: ", "outside a pass"},
        {"effect 2\ntechnique Main\n", ":1: ", "effect 1"},
        {"effect 1\n", ":2: ", "no technique"},
        {"effect 1\ntechnique Main\ntechnique Main\n", ":3: ", "given twice"},
    };
    CRenderDevice device(64, 64);
    for (const auto& c : cases) {
        Write("Damaged.fx", c.text);
        EXPECT_EQ(nullptr, device.LoadEffect("Damaged.fx")) << c.text;
        const TString error = device.GetLastEffectError();
        EXPECT_NE(TString::npos, error.find(TString("Media/Shaders/Damaged.fx") + c.where)) << error;
        EXPECT_NE(TString::npos, error.find(c.why)) << error;
    }
}

// A program's line `#include "FILE.glsl"` takes in a shared file beside it in the shaders'
// folder, in its place, in the stage it stands in (the file's own includes in theirs); the
// line itself is not handed to the backend.
TEST_F(EffectFiles, AProgramTakesInTheSharedFilesItIncludes)
{
    Write("Halves.glsl", "// Halves a value.\nfloat Half(float v) { return v * 0.5; }\n#include \"Quarters.glsl\"\n");
    Write("Quarters.glsl", "float Quarter(float v) { return Half(Half(v)); }\n");
    Write("Shared.glsl", "[vertex]\nin vec3 inPosition;\n  #include \"Halves.glsl\"\nvoid main() { gl_Position = "
                         "vec4(inPosition * Quarter(1.0), 1.0); }\n[fragment]\nout vec4 colour;\n#include "
                         "\"Quarters.glsl\"\nvoid main() { colour = vec4(1.0); }\n");
    Write("Shared.fx", "effect 1\ntechnique Main\npass\n  program Shared.glsl\n");
    CRenderDevice device(64, 64);
    CEffect* effect = device.LoadEffect("Shared.fx");
    ASSERT_NE(nullptr, effect) << device.GetLastEffectError();
    const CEffect::Pass* pass = effect->FindPass(effect->GetTechnique(0).handle, 0);
    ASSERT_NE(nullptr, pass);
    EXPECT_EQ("in vec3 inPosition;\n// Halves a value.\nfloat Half(float v) { return v * 0.5; }\n"
              "float Quarter(float v) { return Half(Half(v)); }\nvoid main() { gl_Position = vec4(inPosition * "
              "Quarter(1.0), 1.0); }\n",
              pass->program.vertex);
    EXPECT_EQ("out vec4 colour;\nfloat Quarter(float v) { return Half(Half(v)); }\nvoid main() { colour = vec4(1.0); }\n",
              pass->program.fragment);
    ObjectRef::Release(effect);
}

// A damaged include is refused with the effect's line, the program's line and the file it
// names: one that cannot be read, one not a shared file beside the program, one holding a
// stage or a version, one including itself round a chain.
TEST_F(EffectFiles, ADamagedIncludeIsRefusedNamingTheFile)
{
    Write("WithStage.glsl", "float A() { return 1.0; }\n[fragment]\n");
    Write("Versioned.glsl", "\n#version 330 core\n");
    Write("Loop.glsl", "#include \"Round.glsl\"\n");
    Write("Round.glsl", "#include \"Loop.glsl\"\n");
    const struct {
        const char* include;
        const char* why;
    } cases[] = {
        {"#include \"Missing.glsl\"", "program Including.glsl:3: included \"Missing.glsl\" cannot be read"},
        {"#include Missing.glsl", "program Including.glsl:3: #include \"FILE.glsl\""},
        {"#include \"Sub/Part.glsl\"", "program Including.glsl:3: an included file is a \".glsl\" file beside"},
        {"#include \"Part.txt\"", "program Including.glsl:3: an included file is a \".glsl\" file beside"},
        {"#include \"WithStage.glsl\"", "WithStage.glsl:2: an included file holds no [fragment] section"},
        {"#include \"Versioned.glsl\"", "Versioned.glsl:2: the GLSL version"},
        {"#include \"Loop.glsl\"", "\"Loop.glsl\" includes itself"},
        {"#include \"Including.glsl\"", "\"Including.glsl\" includes itself"},
    };
    Write("Including.fx", "effect 1\ntechnique Main\npass\n  program Including.glsl\n");
    CRenderDevice device(64, 64);
    for (const auto& c : cases) {
        Write("Including.glsl", (std::string("[vertex]\nvoid main() {}\n") + c.include + "\n[fragment]\nvoid main() {}\n").c_str());
        EXPECT_EQ(nullptr, device.LoadEffect("Including.fx")) << c.include;
        const TString error = device.GetLastEffectError();
        EXPECT_NE(TString::npos, error.find("Media/Shaders/Including.fx:4: ")) << error;
        EXPECT_NE(TString::npos, error.find(c.why)) << c.include << ": " << error;
    }
}

// The sample's terrain programs read a patch's heights picture through one shared file: the
// displaced grid's vertex stage and the height-map writer's fragment stage hold the same code.
TEST_F(EffectFiles, TheSampleTerrainProgramsShareTheirHeightsReading)
{
    ASSERT_TRUE(SetInstallRoot(QEL_SAMPLE_FILES));
    CRenderDevice device(64, 64);
    CEffect* effect = device.LoadEffect("Terrain.fx");
    ASSERT_NE(nullptr, effect) << device.GetLastEffectError();
    const CEffect::Pass* displace = nullptr;
    const CEffect::Pass* writer = nullptr;
    for (size_t i = 0; i < effect->GetTechniqueCount(); ++i) {
        const CEffect::Technique& t = effect->GetTechnique(i);
        if (t.name == "DisplaceTechnique") displace = effect->FindPass(t.handle, 0);
        if (t.name == "TerrainHeights") writer = effect->FindPass(t.handle, 0);
    }
    ASSERT_NE(nullptr, displace);
    ASSERT_NE(nullptr, writer);
    const std::string shared = "float TerrainHeightAt(vec2 texel)\n";
    const size_t inGrid = displace->program.vertex.find(shared), inWriter = writer->program.fragment.find(shared);
    ASSERT_NE(TString::npos, inGrid);
    ASSERT_NE(TString::npos, inWriter);
    const std::string end = "    return mix(low, high, f.y);\n}\n";
    const size_t gridEnd = displace->program.vertex.find(end, inGrid), writerEnd = writer->program.fragment.find(end, inWriter);
    ASSERT_NE(TString::npos, gridEnd);
    ASSERT_NE(TString::npos, writerEnd);
    EXPECT_EQ(displace->program.vertex.substr(inGrid, gridEnd - inGrid), writer->program.fragment.substr(inWriter, writerEnd - inWriter));
    EXPECT_EQ(TString::npos, displace->program.vertex.find("#include"));
    EXPECT_EQ(TString::npos, writer->program.fragment.find("#include"));
    ObjectRef::Release(effect);
}

// The sample's heat effect reads what the heat material is given by name: its pass binds the
// scene's picture, the two noises and the mask to its samplers in that order, and its value
// "HeatValues" holds the quad's scale, the time and the strength.
TEST_F(EffectFiles, TheSampleHeatEffectReadsTheHeatMaterialsTexturesAndValues)
{
    ASSERT_TRUE(SetInstallRoot(QEL_SAMPLE_FILES));
    CRenderDevice device(64, 64);
    IHeatDistorsionMaterial material;
    ASSERT_TRUE(material.Initialize(&device, "HeatDistortion.fx")) << device.GetLastEffectError();
    CTexture2D* textures[5] = {};
    for (CTexture2D*& t : textures) {
        t = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
        t->Create(4, 4, 1, kFormatA8R8G8B8, 0, 0, kUsageTexture, 0, 0);
    }
    material.SetSceneInputs(textures[0], textures[1]);
    material.SetMaskTexture(textures[2]);
    material.SetNoiseTexture1(textures[3]);
    material.SetNoiseTexture2(textures[4]);
    material.SetScale(GVector2{12.0f, 1.5f});
    material.SetTimeScale(2.5f);
    material.SetStrength(0.75f);

    device.BeginFrame();
    {
        CRenderDeviceStateContext context(&device);
        ASSERT_EQ(1u, material.Begin(&context));
        material.BeginPass(0);
        material.EndPass();
        material.End();
    }
    const RenderEvent* begin = nullptr;
    for (const RenderEvent& e : device.GetEvents())
        if (e.kind == RenderEventKind::kPassBegin) begin = &e;
    ASSERT_NE(nullptr, begin);
    const SPassRecord& record = begin->GetPass();
    ASSERT_EQ(4u, record.textureCount);
    EXPECT_EQ(textures[0]->GetSerial(), record.textures[0]) << "the scene's picture";
    EXPECT_EQ(textures[3]->GetSerial(), record.textures[1]) << "the first noise";
    EXPECT_EQ(textures[4]->GetSerial(), record.textures[2]) << "the second noise";
    EXPECT_EQ(textures[2]->GetSerial(), record.textures[3]) << "the mask";
    ASSERT_EQ(16u, record.valueBytes);
    float values[4];
    std::memcpy(values, device.GetPassValues() + record.valueOffset, sizeof values);
    EXPECT_EQ(12.0f, values[0]);
    EXPECT_EQ(1.5f, values[1]);
    EXPECT_EQ(2.5f, values[2]);
    EXPECT_EQ(0.75f, values[3]);
    material.SetSceneInputs(nullptr, nullptr);
    material.SetMaskTexture(nullptr);
    material.SetNoiseTexture1(nullptr);
    material.SetNoiseTexture2(nullptr);
    material.SetEffect(nullptr);
    for (CTexture2D* t : textures) ObjectRef::Release(t);
}

// The sample's mesh effect (Media/Shaders/Generic.fx): every lit technique takes the
// environment's values for its object from its material ("AmbientColour" mid-grey,
// "ShadowIntensity" 1 and "ShadowFade" none until the world gives others), which its passes
// record as the material holds them; the probe-lit technique also reads the ambient probe's
// six colours and the probes' two intensity scales from the engine, the lit ones the
// shadows' fading. The sky reads none of them.
TEST_F(EffectFiles, TheSampleMeshEffectsLitTechniquesTakeTheEnvironmentsValuesForTheirObject)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    const auto reads = [](const CEffect::Pass& pass, const char* name, CEffect::eSource source) {
        for (const CEffect::Uniform& u : pass.uniforms)
            if (u.name == name) return u.source == source;
        return false;
    };
    size_t lit = 0;
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const CEffect::Pass& pass = technique.passList[0];
        const std::string name = technique.name.c_str();
        SCOPED_TRACE(name);
        const bool sky = name == "Sky", probed = name == "Probed" || name == "ProbedDirt";
        for (const char* value : {"AmbientColour", "ShadowIntensity", "ShadowFade"})
            EXPECT_EQ(!sky, reads(pass, value, CEffect::kFromMaterial)) << value;
        EXPECT_EQ(!sky, reads(pass, "ShadowFading", CEffect::kFromEngine));
        EXPECT_EQ(probed, reads(pass, "AmbientProbe", CEffect::kFromEngine));
        EXPECT_EQ(probed, reads(pass, "ProbeScales", CEffect::kFromEngine));
        lit += sky ? 0 : 1;
    }
    EXPECT_EQ(8u, lit);

    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("Probed"));
    GVector4 ambient{-1, -1, -1, -1}, fade{-1, -1, -1, -1};
    float intensity = -1.0f;
    ASSERT_TRUE(material.FindVector4Param(Graphics::kSemanticAmbientColour, &ambient));
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticShadowIntensity, &intensity));
    ASSERT_TRUE(material.FindVector4Param(Graphics::kSemanticShadowFade, &fade));
    EXPECT_EQ(0.5f, ambient.x);
    EXPECT_EQ(0.5f, ambient.z);
    EXPECT_EQ(1.0f, ambient.w);
    EXPECT_EQ(1.0f, intensity);
    EXPECT_EQ(0.0f, fade.x);
    EXPECT_EQ(0.0f, fade.y);
    // What the world gives the material is what its pass records.
    const GVector4 given{0.25f, 0.5f, 0.75f, 1.0f}, givenFade{0.85f, 1.0f, 0.0f, 0.0f};
    const float givenIntensity = 0.4f;
    ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticAmbientColour, &given));
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticShadowIntensity, &givenIntensity));
    ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticShadowFade, &givenFade));
    auto recorded = RecordedMaterialValues(device, material);
    EXPECT_EQ(0.25f, recorded["AmbientColour"][0]);
    EXPECT_EQ(0.75f, recorded["AmbientColour"][2]);
    EXPECT_EQ(0.4f, recorded["ShadowIntensity"][0]);
    EXPECT_EQ(0.85f, recorded["ShadowFade"][0]);
    EXPECT_EQ(1.0f, recorded["ShadowFade"][1]);
    material.SetEffect(nullptr);
}

// The environment's shading of an object in the sample's mesh effect: every lit technique
// takes the colour the sun's light is tinted by ("DiffuseColour", mid-grey until the world
// gives another), how sharply it falls off ("DiffuseContrast", 1) and the share of the
// ambient light ("GlobalIllumination", white) from its material, the vertex-painted ones
// also how strongly their paint shows ("VertexPaint", 1); the passes record them as the
// material holds them.
TEST_F(EffectFiles, TheSampleMeshEffectsLitTechniquesTakeTheEnvironmentsShadingOfTheirObject)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    const auto reads = PassReadsFromMaterial;
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const CEffect::Pass& pass = technique.passList[0];
        const std::string name = technique.name.c_str();
        SCOPED_TRACE(name);
        const bool sky = name == "Sky", painted = name == "VertexColour" || name == "InstancedVertexColour";
        for (const char* value : {"DiffuseColour", "DiffuseContrast", "GlobalIllumination"})
            EXPECT_EQ(!sky, reads(pass, value)) << value;
        EXPECT_EQ(painted, reads(pass, "VertexPaint"));
    }

    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("VertexColour"));
    GVector4 diffuse{-1, -1, -1, -1}, share{-1, -1, -1, -1};
    float contrast = -1.0f, paint = -1.0f;
    ASSERT_TRUE(material.FindVector4Param(Graphics::kSemanticDiffuseColour, &diffuse));
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticDiffuseContrast, &contrast));
    ASSERT_TRUE(material.FindVector4Param(Graphics::kSemanticGlobalIllumination, &share));
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticVertexPaint, &paint));
    EXPECT_EQ(0.5f, diffuse.x);
    EXPECT_EQ(0.5f, diffuse.z);
    EXPECT_EQ(1.0f, contrast);
    EXPECT_EQ(1.0f, share.x);
    EXPECT_EQ(1.0f, share.z);
    EXPECT_EQ(1.0f, paint);
    const GVector4 givenDiffuse{0.7f, 0.6f, 0.5f, 1.0f}, givenShare{0.3f, 0.4f, 0.5f, 0.0f};
    const float givenContrast = 2.5f, givenPaint = 0.25f;
    ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticDiffuseColour, &givenDiffuse));
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticDiffuseContrast, &givenContrast));
    ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticGlobalIllumination, &givenShare));
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticVertexPaint, &givenPaint));
    auto recorded = RecordedMaterialValues(device, material);
    EXPECT_EQ(0.7f, recorded["DiffuseColour"][0]);
    EXPECT_EQ(0.5f, recorded["DiffuseColour"][2]);
    EXPECT_EQ(2.5f, recorded["DiffuseContrast"][0]);
    EXPECT_EQ(0.3f, recorded["GlobalIllumination"][0]);
    EXPECT_EQ(0.5f, recorded["GlobalIllumination"][2]);
    EXPECT_EQ(0.25f, recorded["VertexPaint"][0]);
    material.SetEffect(nullptr);
}

// A car's paint in the sample's mesh effect: the probe-lit technique (the cars') takes the
// world's reflection amount and how much of it follows the Fresnel term, the paint's own
// reflectivity and its diffuse level from its material ("ReflectionAmount", "FresnelReflection"
// and "EnvReflectivity" none, "MaterialDiffuseLevel" 1 until the world, the car or its graphics
// give others); no other technique reads them. The pass records them as the material holds them.
TEST_F(EffectFiles, TheSampleCarsTechniqueTakesThePaintsReflectionAndDiffuseLevel)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    const auto reads = PassReadsFromMaterial;
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const std::string name = technique.name.c_str();
        SCOPED_TRACE(name);
        for (const char* value : {"ReflectionAmount", "FresnelReflection", "EnvReflectivity", "MaterialDiffuseLevel"})
            EXPECT_EQ(name == "Probed" || name == "ProbedDirt", reads(technique.passList[0], value)) << value;
    }

    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("Probed"));
    float amount = -1.0f, fresnel = -1.0f, reflectivity = -1.0f, level = -1.0f;
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticReflectionAmount, &amount));
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticFresnelReflection, &fresnel));
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticEnvReflectivity, &reflectivity));
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticMaterialDiffuseLevel, &level));
    EXPECT_EQ(0.0f, amount) << "no mirror until the world gives an amount";
    EXPECT_EQ(0.0f, fresnel);
    EXPECT_EQ(0.0f, reflectivity) << "no mirror on a material without a reflectivity of its own";
    EXPECT_EQ(1.0f, level);
    const float givenAmount = 0.6f, givenFresnel = 0.3f, givenReflectivity = 0.45f, givenLevel = 0.8f;
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticReflectionAmount, &givenAmount));
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticFresnelReflection, &givenFresnel));
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticEnvReflectivity, &givenReflectivity));
    ASSERT_TRUE(material.SetFloatParam(Graphics::kSemanticMaterialDiffuseLevel, &givenLevel));
    auto recorded = RecordedMaterialValues(device, material);
    EXPECT_EQ(0.6f, recorded["ReflectionAmount"][0]);
    EXPECT_EQ(0.3f, recorded["FresnelReflection"][0]);
    EXPECT_EQ(0.45f, recorded["EnvReflectivity"][0]);
    EXPECT_EQ(0.8f, recorded["MaterialDiffuseLevel"][0]);
    material.SetEffect(nullptr);
}

// More of a car's paint and the dynamic objects' light in the sample's mesh effect: the
// probe-lit technique (the cars') takes its highlight's level, its Fresnel remover and falloff
// (the car's own values, which its graphics scale by the environment's) and the level of the
// light on the side away from the sun and its falloff towards the outline (the world's), each
// by its semantic, 1 until the car or the world gives another; no other technique reads them.
// The pass records them as the material holds them.
TEST_F(EffectFiles, TheSampleCarsTechniqueTakesThePaintsHighlightFresnelShapeAndTheDynamicLightByTheirSemantics)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    const struct {
        const char* name;
        Graphics::eParamSemantic semantic;
        uint32_t id;
        float given;
    } values[] = {
        {"MaterialSpecularLevel", Graphics::kSemanticMaterialSpecularLevel, 0x57BC44A6u, 0.4f},
        {"FresnelRemover", Graphics::kSemanticFresnelRemover, 0x2BB5EFB8u, 2.5f},
        {"FresnelFalloff", Graphics::kSemanticFresnelFalloff, 0x3544B58Du, 0.3f},
        {"DiffuseMinLevel", Graphics::kSemanticDiffuseMinLevel, 0x25B0F35Cu, 0.6f},
        {"DiffuseViewDependantFalloff", Graphics::kSemanticDiffuseViewDependantFalloff, 0x593630C8u, 3.0f},
    };
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const std::string name = technique.name.c_str();
        SCOPED_TRACE(name);
        for (const auto& v : values)
            EXPECT_EQ(name == "Probed" || name == "ProbedDirt", PassReadsFromMaterial(technique.passList[0], v.name)) << v.name;
    }

    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("Probed"));
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        // The semantic is the number the world and the car's graphics hand the value by.
        EXPECT_EQ(v.id, uint32_t(v.semantic));
        float held = -1.0f;
        ASSERT_TRUE(material.FindFloatParam(v.semantic, &held));
        EXPECT_EQ(1.0f, held) << "as the effect has it until the car or the world scales it";
        ASSERT_TRUE(material.SetFloatParam(Graphics::ParamSemantic::FromId(v.id), &v.given));
    }
    auto recorded = RecordedMaterialValues(device, material);
    for (const auto& v : values) EXPECT_EQ(v.given, recorded[v.name][0]) << v.name;
    material.SetEffect(nullptr);
}

// The cars' dirt in the sample's mesh effect: its dirt technique alone reads the body's six
// sector values, the three planes, the mask's place and the layers' alphas, hardness, colours
// and levels from the material, by the semantics the car's graphics hand them by, and the mask
// as a texture of the material's own; a material starts with no dirt on any sector, each layer
// whole, a hardness of 1 and white. The pass records them as the material holds them.
TEST_F(EffectFiles, TheSampleCarsDirtTechniqueTakesTheSectorsPlanesAndLayersByTheirSemantics)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    const struct {
        const char* name;
        uint32_t id;
        std::array<float, 4> start;
    } values[] = {
        {"DirtFrontLeft", 0x0FD6BE00u, {0, 0, 0, 0}},   {"DirtFrontRight", 0x0FD6C400u, {0, 0, 0, 0}},
        {"DirtMiddleLeft", 0x0FD6BE07u, {0, 0, 0, 0}},  {"DirtMiddleRight", 0x0FD6C407u, {0, 0, 0, 0}},
        {"DirtRearLeft", 0x0FD6BE0Cu, {0, 0, 0, 0}},    {"DirtRearRight", 0x0FD6C40Cu, {0, 0, 0, 0}},
        {"FrontPlane", 0x16E440AFu, {0, 0, 0, 1}},      {"RearPlane", 0x24459728u, {0, 0, 0, 1}},
        {"MedianPlane", 0x1FF43B69u, {0, 0, 0, 1}},     {"DamageAlpha", 0x75FE72E9u, {1, 1, 1, 1}},
        {"DamageMaskHardness", 0x56379498u, {1, 1, 1, 1}}, {"DirtMudColor", 0x3AA1DE63u, {1, 1, 1, 1}},
        {"DirtDustColor", 0x25699B75u, {1, 1, 1, 1}},   {"ScratchesColor", 0x61EAD83Eu, {1, 1, 1, 1}},
        {"MudLevels", 0x388CB21Bu, {1, 0, 0, 1}},       {"DustLevels", 0x59852822u, {1, 0, 0, 1}},
        {"ScratchLevels", 0x288FF52Fu, {1, 0, 0, 1}},
    };
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const std::string name = technique.name.c_str();
        SCOPED_TRACE(name);
        for (const auto& v : values)
            EXPECT_EQ(name == "ProbedDirt", PassReadsFromMaterial(technique.passList[0], v.name)) << v.name;
    }
    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("ProbedDirt"));
    float k = 0.1f;
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        GVector4 held{-1, -1, -1, -1};
        ASSERT_TRUE(material.FindVector4Param(Graphics::ParamSemantic::FromId(v.id), &held));
        EXPECT_EQ(v.start, (std::array<float, 4>{held.x, held.y, held.z, held.w}));
        const GVector4 given{k, k + 0.01f, k + 0.02f, k + 0.03f};
        ASSERT_TRUE(material.SetVector4Param(Graphics::ParamSemantic::FromId(v.id), &given));
        k += 0.05f;
    }
    auto recorded = RecordedMaterialValues(device, material);
    k = 0.1f;
    for (const auto& v : values) {
        EXPECT_EQ(k, recorded[v.name][0]) << v.name;
        EXPECT_EQ(k + 0.03f, recorded[v.name][3]) << v.name;
        k += 0.05f;
    }
    material.SetEffect(nullptr);
}

// The water's mirror of the world over it in the sample's mesh effect: its planar technique
// alone takes how far the ripples bend it ("PerturbationWater", the semantic the world hands
// the environment's "Perturbation_Water_Range_0_1" by; the engine's 0.25 until the world gives
// another), recorded as the material holds it.
TEST_F(EffectFiles, TheSampleWatersPlanarTechniqueTakesItsRipplesBendByItsSemantic)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const std::string name = technique.name.c_str();
        EXPECT_EQ(name == "PlanarEnvMapTechnique", PassReadsFromMaterial(technique.passList[0], "PerturbationWater"))
            << name;
    }
    EXPECT_EQ(0x6A76627Du, uint32_t(Graphics::kSemanticPerturbationWater));
    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("PlanarEnvMapTechnique"));
    float bend = -1.0f;
    ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticPerturbationWater, &bend));
    EXPECT_EQ(0.25f, bend);
    const float given = 0.7f;
    ASSERT_TRUE(material.SetFloatParam(Graphics::ParamSemantic::FromId(0x6A76627Du), &given));
    auto recorded = RecordedMaterialValues(device, material);
    EXPECT_EQ(0.7f, recorded["PerturbationWater"][0]);
    material.SetEffect(nullptr);
}

// The water's fine ripples in the sample's mesh effect: both its techniques ("Water" and its
// planar one) take the material's normal map ("NormalMap") and the frame's time; the planar
// one alone takes how far the map's tilt bends its mirror ("ReflectionPerturbation", the
// semantic the world hands the environment's "fPerturbationReduction" and its perturbation
// scale by, and "PerturbationRange", the one of "Perturbation_Min_Max_Range_0_1"), the
// environment's own values until the world gives others, recorded as the material holds them.
TEST_F(EffectFiles, TheSampleWatersTakeTheirNormalMapAndThePlanarOneItsBendBySemantic)
{
    CRenderDevice device(64, 64);
    TRef<CEffect> effect = SampleMeshEffect(device);
    ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
        const CEffect::Technique& technique = effect->GetTechnique(t);
        ASSERT_FALSE(technique.passList.empty());
        const CEffect::Pass& pass = technique.passList[0];
        const std::string name = technique.name.c_str();
        SCOPED_TRACE(name);
        const bool water = name == "Water" || name == "PlanarEnvMapTechnique";
        bool mapped = false, timed = false;
        for (const CEffect::Sampler& s : pass.samplers)
            mapped |= s.name == "NormalMap" && s.semantic == Graphics::kSemanticNormalMap &&
                      s.address == CEffect::kAddressWrap;
        for (const CEffect::Uniform& u : pass.uniforms)
            timed |= u.name == "Times" && u.source == CEffect::kFromEngine;
        EXPECT_EQ(water, mapped);
        EXPECT_EQ(water, timed);
        EXPECT_EQ(name == "PlanarEnvMapTechnique", PassReadsFromMaterial(pass, "ReflectionPerturbation"));
        EXPECT_EQ(name == "PlanarEnvMapTechnique", PassReadsFromMaterial(pass, "PerturbationRange"));
    }
    EXPECT_EQ(0x729320CCu, uint32_t(Graphics::kSemanticReflectionPerturbation));
    EXPECT_EQ(0x148ACCF4u, uint32_t(Graphics::kSemanticPerturbationRange));
    Material material;
    material.SetEffect(effect.Get());
    ASSERT_TRUE(material.SetTechniqueByName("PlanarEnvMapTechnique"));
    auto recorded = RecordedMaterialValues(device, material);
    EXPECT_EQ(0.6f, recorded["ReflectionPerturbation"][0]);
    EXPECT_EQ(0.1f, recorded["ReflectionPerturbation"][1]);
    EXPECT_EQ(0.01f, recorded["PerturbationRange"][0]);
    EXPECT_EQ(0.2f, recorded["PerturbationRange"][1]);
    const GVector2 perturbation{0.3f, 0.25f}, range{0.02f, 0.15f};
    ASSERT_TRUE(material.SetVector2Param(Graphics::ParamSemantic::FromId(0x729320CCu), &perturbation));
    ASSERT_TRUE(material.SetVector2Param(Graphics::ParamSemantic::FromId(0x148ACCF4u), &range));
    recorded = RecordedMaterialValues(device, material);
    EXPECT_EQ(0.3f, recorded["ReflectionPerturbation"][0]);
    EXPECT_EQ(0.25f, recorded["ReflectionPerturbation"][1]);
    EXPECT_EQ(0.02f, recorded["PerturbationRange"][0]);
    EXPECT_EQ(0.15f, recorded["PerturbationRange"][1]);
    material.SetEffect(nullptr);
}

// The environment's horizon colour, sky light and shadows' exponential falloff for an object,
// and the terrain taking the environment's values: every lit technique of the sample's mesh
// effect and every drawing technique of its terrain effect takes "HorizonColour" (mid-grey
// until the world gives another), "SkyLight" (none) and "ShadowExpStrength" and
// "ShadowExpBias" (none: the plain comparison) from its material beside the rest of the
// environment's shading; the height map's writer and the sky take none. The passes record the values as
// the material holds them.
TEST_F(EffectFiles, TheSampleEffectsTakeTheHorizonColourAndSkyLightAndTheTerrainTheEnvironmentsValues)
{
    ASSERT_TRUE(SetInstallRoot(QEL_SAMPLE_FILES));
    CRenderDevice device(64, 64);
    const auto reads = PassReadsFromMaterial;
    const struct {
        const char* file;
        const char* unlit;
        const char* drawn;
    } effects[] = {{"Generic.fx", "Sky", "Main"}, {"Terrain.fx", "TerrainHeights", "DisplaceRTTechniqueOpt"}};
    for (const auto& e : effects) {
        SCOPED_TRACE(e.file);
        TRef<CEffect> effect(device.LoadEffect(e.file));
        ASSERT_NE(nullptr, effect.Get()) << device.GetLastEffectError();
        ObjectRef::Release(effect.Get());
        for (size_t t = 0; t < effect->GetTechniqueCount(); ++t) {
            const CEffect::Technique& technique = effect->GetTechnique(t);
            ASSERT_FALSE(technique.passList.empty());
            const std::string name = technique.name.c_str();
            SCOPED_TRACE(name);
            const bool lit = name != e.unlit;
            for (const char* value : {"AmbientColour", "ShadowIntensity", "ShadowFade", "DiffuseColour", "DiffuseContrast",
                                      "GlobalIllumination", "HorizonColour", "SkyLight", "ShadowExpStrength",
                                      "ShadowExpBias"})
                EXPECT_EQ(lit, reads(technique.passList[0], value)) << value;
        }

        Material material;
        material.SetEffect(effect.Get());
        ASSERT_TRUE(material.SetTechniqueByName(e.drawn));
        GVector4 horizon{-1, -1, -1, -1}, sky{-1, -1, -1, -1};
        float strength = -1.0f, bias = -1.0f;
        ASSERT_TRUE(material.FindVector4Param(Graphics::kSemanticHorizonColour, &horizon));
        ASSERT_TRUE(material.FindVector4Param(Graphics::kSemanticSkyLight, &sky));
        ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticShadowExpStrength, &strength));
        ASSERT_TRUE(material.FindFloatParam(Graphics::kSemanticShadowExpBias, &bias));
        EXPECT_EQ(0.0f, strength) << "the plain comparison until the world gives a strength";
        EXPECT_EQ(0.0f, bias);
        EXPECT_EQ(0.5f, horizon.x);
        EXPECT_EQ(0.5f, horizon.z);
        EXPECT_EQ(0.0f, sky.y);
        EXPECT_EQ(0.0f, sky.w);
        const GVector4 givenHorizon{0.7f, 0.6f, 0.4f, 1.0f}, givenSky{0.2f, 0.25f, 0.3f, 0.5f}, givenAmbient{0.9f, 0.8f, 0.7f, 1.0f};
        ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticHorizonColour, &givenHorizon));
        ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticSkyLight, &givenSky));
        ASSERT_TRUE(material.SetVector4Param(Graphics::kSemanticAmbientColour, &givenAmbient));
        device.BeginFrame();
        {
            CRenderDeviceStateContext context(&device);
            ASSERT_EQ(1u, material.Begin(&context));
            material.BeginPass(0);
            material.EndPass();
            material.End();
        }
        const RenderEvent* begin = nullptr;
        for (const RenderEvent& event : device.GetEvents())
            if (event.kind == RenderEventKind::kPassBegin) begin = &event;
        ASSERT_NE(nullptr, begin);
        const SPassRecord& record = begin->GetPass();
        const uint8_t* values = device.GetPassValues() + record.valueOffset;
        uint32_t at = 0;
        float recorded[3][4] = {};
        ASSERT_NE(nullptr, record.pass);
        for (const CEffect::Uniform& u : static_cast<const CEffect::Pass*>(record.pass)->uniforms) {
            if (u.source == CEffect::kFromEngine) continue;
            const int slot = u.name == "HorizonColour" ? 0 : u.name == "SkyLight" ? 1 : u.name == "AmbientColour" ? 2 : -1;
            if (slot >= 0) std::memcpy(recorded[slot], values + at, u.byteSize);
            at += u.byteSize;
        }
        ASSERT_EQ(record.valueBytes, at);
        EXPECT_EQ(0.7f, recorded[0][0]);
        EXPECT_EQ(0.4f, recorded[0][2]);
        EXPECT_EQ(0.25f, recorded[1][1]);
        EXPECT_EQ(0.5f, recorded[1][3]);
        EXPECT_EQ(0.9f, recorded[2][0]);
        material.SetEffect(nullptr);
    }
}

TEST_F(EffectFiles, TheSampleInstallationsManifestsStillLoad)
{
    ASSERT_TRUE(SetInstallRoot(QEL_SAMPLE_FILES));
    size_t loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QEL_SAMPLE_FILES) + "/Media/Shaders")) {
        if (entry.path().extension() != ".fx") continue;
        CRenderDevice device(64, 64);
        CEffect* effect = device.LoadEffect(entry.path().filename().c_str());
        ASSERT_NE(nullptr, effect) << entry.path() << ": " << device.GetLastEffectError();
        EXPECT_GT(effect->GetTechniqueCount(), 0u) << entry.path();
        ObjectRef::Release(effect);
        ++loaded;
    }
    EXPECT_GE(loaded, 5u);
}
