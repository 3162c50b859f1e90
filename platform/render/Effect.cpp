/*
 * Turns the text of a shader description into an effect's techniques, params and passes.
 * LoadFromFile reads the text, and its first line picks the parser: LoadEffectFile for an effect
 * file, otherwise the short manifest syntax of names and pass counts. An effect file also names
 * programs, which SplitProgram cuts into two stages with their includes expanded. Both parsers
 * check the whole text before they change the effect, so a refused text leaves it as it was.
 * Techniques are then reached by handle through FindTechnique and FindPass.
 */
#include "platform/render/Effect.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/engine/FileSystem.h"
#include "platform/render/GpuDeathQueue.h"
#include "platform/render/Material.h"
#include "platform/render/RenderStates.h"

namespace ZUN {

namespace {
// Counts from 1, and atomically, so that effects made on different threads draw different serials.
std::atomic<uint32_t> s_nextEffectSerial{1};
}

CEffect::CEffect(std::string_view name) : m_name(name), m_serial(s_nextEffectSerial.fetch_add(1)) {}

// Only the serial goes to the queue, since the object itself is gone once this returns.
CEffect::~CEffect() { GpuDeathQueue::Instance().Note(GpuDeathQueue::eKind::kEffect, m_serial); }

void CEffect::AddTechnique(std::string_view name, uint32_t passes)
{
    // Handles are 1-based positions: stable while techniques are only added.
    m_techniques.push_back({reinterpret_cast<const void*>(m_techniques.size() + 1), 0, TString(name), passes});
}

// Undoes AddTechnique's numbering: handle 1 is index 0, handle 3 is index 2. A null handle reads
// as 0 and gives null, as does one past the last technique. The result points into the vector, so
// adding a technique can leave it dangling.
const CEffect::Technique* CEffect::FindTechnique(const void* handle) const
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(handle);
    return at >= 1 && at <= m_techniques.size() ? &m_techniques[at - 1] : nullptr;
}

static std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits at line ends, commas and semicolons and calls `visit` for each named entry as soon as it
// is read. Entries before a bad one have therefore been visited by the time this returns false.
// "Main:2, Glow" visits Main with 2 passes and Glow with 1.
template <typename Visit>
bool CEffect::ParseManifest(std::string_view manifest, TString* error, Visit visit)
{
    auto fail = [&](size_t offset, const char* what) {
        if (error) *error = "manifest offset " + std::to_string(offset) + ": " + what;
        return false;
    };
    size_t start = 0;
    // `<=` lets an empty manifest through as one blank entry, which is skipped. The last entry
    // puts `start` at size + 1 and ends the loop.
    while (start <= manifest.size()) {
        size_t end = manifest.find_first_of("\n\r,;", start);
        if (end == std::string_view::npos) end = manifest.size();
        const std::string_view entry = manifest.substr(start, end - start);
        const size_t colon = entry.find(':');
        const std::string_view name = Trim(entry.substr(0, colon));
        uint32_t passes = 1;
        for (size_t i = 0; i < name.size(); ++i) {
            // Taken as unsigned because a byte from 0x80 up is negative where char is signed and
            // would pass for a control byte.
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7F) return fail(start + i, "control byte in a technique name");
        }
        if (colon != std::string_view::npos) {
            const std::string_view count = Trim(entry.substr(colon + 1));
            // A blank entry, such as the one between CR and LF, is skipped further down, but a
            // count with no name before it is refused.
            if (name.empty()) return fail(start + colon, "pass count without a technique name");
            // Two digits are enough for the largest count and cannot overflow the sum. "08" reads
            // as 8, while "00" and "17" fail the range test.
            if (count.empty() || count.size() > 2) return fail(start + colon + 1, "pass count missing or too long");
            passes = 0;
            for (char c : count) {
                if (c < '0' || c > '9') return fail(start + colon + 1, "pass count is not a number");
                passes = passes * 10 + uint32_t(c - '0');
            }
            if (passes < 1 || passes > kMaxPasses) return fail(start + colon + 1, "pass count outside 1..16");
        }
        if (!name.empty()) visit(name, passes);
        start = end + 1;
    }
    return true;
}

bool CEffect::CheckManifest(std::string_view manifest, TString* error)
{
    return ParseManifest(manifest, error, [](std::string_view, uint32_t) {});
}

size_t CEffect::LoadManifest(std::string_view manifest, TString* error)
{
    // A dry run comes first because the second walk adds techniques as it goes and could not take
    // them back. A result of 0 stands both for a refused manifest and for one that names nothing;
    // only the refused one sets `error`.
    if (!CheckManifest(manifest, error)) return 0;
    size_t added = 0;
    ParseManifest(manifest, nullptr, [&](std::string_view name, uint32_t passes) {
        AddTechnique(name, passes);
        ++added;
    });
    return added;
}

} // namespace ZUN

// Effect files.

namespace ZUN {

namespace {

// The words of a line up to a '#'.
std::vector<std::string_view> Words(std::string_view line)
{
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    // The words are views into `line`, so they last only as long as the text behind it.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseUnsigned(std::string_view text, uint32_t max, uint32_t* out)
{
    // Ten digits hold any 32-bit value, and the largest ten-digit number, 9999999999, still fits
    // the 64-bit sum, so the test against `max` sees the true value.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v > max) return false;
    *out = uint32_t(v);
    return true;
}

bool ParseFloat(std::string_view text, float* out)
{
    if (text.empty() || text.size() > 63) return false;
    // strtof needs a terminated string, which a view does not promise. The limit of 63 characters
    // leaves room for the terminator.
    char buffer[64];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    char* end = nullptr;
    const float v = std::strtof(buffer, &end);
    // The whole word must be consumed, so "1.5x" fails. strtof also accepts "nan" and "inf": the
    // first is unequal to itself and the second lies outside the range.
    if (end != buffer + text.size() || !(v == v) || v > 3.4e38f || v < -3.4e38f) return false;
    *out = v;
    return true;
}

// "float4" or "float4[N]": the type and the count (1 without brackets).
bool ParseType(std::string_view text, eUniformType* type, uint32_t* count)
{
    *count = 1;
    const size_t open = text.find('[');
    if (open != std::string_view::npos) {
        // The closing bracket is tested first, so the length taken below cannot fall under 0. In
        // "float4[3]", `open` is 6 and the size 9, so one character from position 7 is read,
        // giving 3. A count of 0 or above 256 is refused.
        if (text.back() != ']' ||
            !ParseUnsigned(text.substr(open + 1, text.size() - open - 2), 256, count) || *count == 0)
            return false;
        text = text.substr(0, open);
    }
    static const struct {
        const char* name;
        eUniformType type;
    } kTypes[] = {{"float", eUniformType::kFloat},
                  {"float2", eUniformType::kFloat2},
                  {"float3", eUniformType::kFloat3},
                  {"float4", eUniformType::kFloat4},
                  {"float4x4", eUniformType::kFloat4x4}};
    for (const auto& t : kTypes)
        if (text == t.name) {
            *type = t.type;
            return true;
        }
    return false;
}

// Array elements take whole 16-byte vectors, as the material's array parameters do.
uint32_t TypeBytes(eUniformType type, uint32_t count)
{
    const uint32_t one = UniformTypeBytes(type);
    // A count of 1 keeps the plain size, even when written as "[1]". In a longer array an element
    // under 16 bytes is padded, so three of them take 48 bytes.
    return count == 1 ? one : count * (one < 16 ? 16 : one);
}

bool IsName(std::string_view name)
{
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return !(name[0] >= '0' && name[0] <= '9');
}

const MaterialParamDesc* FindMaterialParam(std::string_view name)
{
    for (uint32_t i = 0; i < g_uiInternalMaterialParamCount; ++i)
        if (name == g_aInternalMaterialParamDesc[i].name) return &g_aInternalMaterialParamDesc[i];
    return nullptr;
}

const MaterialResourceDesc* FindMaterialResource(std::string_view name)
{
    for (uint32_t i = 0; i < g_uiMaterialResourceCount; ++i)
        if (name == g_aMaterialResourceDesc[i].name) return &g_aMaterialResourceDesc[i];
    return nullptr;
}

// How deep shared program files may include one another.
constexpr int kProgramIncludeDepth = 8;

std::string_view ProgramLineTrimmed(std::string_view l)
{
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t')) l.remove_suffix(1);
    return l;
}

// The file a line `#include "NAME.glsl"` names; false for any other line. `why` is set for
// an include line that names no program file.
bool ProgramIncludeName(std::string_view trimmed, std::string_view* name, TString* why)
{
    // A true result says only that the line is an include. Callers must look at `why` before they
    // use `name`, which may be unset or unfit.
    if (trimmed.rfind("#include", 0) != 0) return false;
    std::string_view rest = ProgramLineTrimmed(trimmed.substr(8));
    // The second quote must also be the last character, so a third quote or any text after the
    // name is refused.
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"' || rest.find('"', 1) != rest.size() - 1) {
        *why = "#include \"FILE.glsl\"";
        return true;
    }
    *name = rest.substr(1, rest.size() - 2);
    if (name->size() < 6 || name->substr(name->size() - 5) != ".glsl" || name->find_first_of("/\\") != std::string_view::npos)
        *why = "an included file is a \".glsl\" file beside the program";
    return true;
}

// Appends a shared file's code, read through `read`, to a stage, the files it includes in
// their places; false with the reason (naming the file) for a file that cannot be read, holds
// a stage line or a version, a control byte, or includes itself.
bool AppendProgramInclude(std::string_view name, const CEffect::FileReader& read, TString* stage,
                          std::vector<std::string_view>& chain, TString* why)
{
    // `chain` lists the files now open, outermost first, with the program itself at the front.
    // Only a file that is still open counts as a cycle; two files that both include a third each
    // get a copy of its code.
    for (std::string_view open : chain)
        if (open == name) return *why = "\"" + TString(name) + "\" includes itself", false;
    // The program counts as one, so seven includes can nest below it. The form `return *why = ...,
    // false` stores the reason and then returns false.
    if (chain.size() >= size_t(kProgramIncludeDepth)) return *why = "includes nested deeper than 8 files", false;
    TString text;
    if (!read || !read(name, &text)) return *why = "included \"" + TString(name) + "\" cannot be read", false;
    // The views in `chain` point into text held by the calls further out, which stays alive until
    // the recursion has returned.
    chain.push_back(name);
    const std::string_view all = text;
    size_t start = 0, line = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view l = all.substr(start, end - start);
        start = end + 1;
        ++line;
        // Dropped before the control byte test, which would otherwise refuse each line of a file
        // with CRLF line ends.
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        const std::string_view trimmed = ProgramLineTrimmed(l);
        const TString where = TString(name) + ":" + std::to_string(line) + ": ";
        if (trimmed == "[vertex]" || trimmed == "[fragment]")
            return *why = where + "an included file holds no " + TString(trimmed) + " section", false;
        if (trimmed.rfind("#version", 0) == 0) return *why = where + "the GLSL version is put before each stage by the backend", false;
        for (char c : l)
            if ((unsigned char)c < 0x20 && c != '\t') return *why = where + "a control byte", false;
        std::string_view inner;
        TString bad;
        if (ProgramIncludeName(trimmed, &inner, &bad)) {
            if (!bad.empty()) return *why = where + bad, false;
            if (!AppendProgramInclude(inner, read, stage, chain, why)) return false;
            continue;
        }
        stage->append(l);
        stage->push_back('\n');
    }
    // Taken off so that a later include may name this file again. The failing returns leave it on,
    // which does no harm because they end the split of the whole program.
    chain.pop_back();
    return true;
}

// Splits a program file into its two stages, each line `#include "FILE.glsl"` replaced by
// that shared file's code (read through `read`, as the program was); false with the line and
// reason.
bool SplitProgram(std::string_view text, CEffect::Program* program, const CEffect::FileReader& read, size_t* line,
                  TString* why)
{
    TString* stage = nullptr;
    bool seenVertex = false, seenFragment = false;
    size_t start = 0;
    *line = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(start, end - start);
        // Counted before the line is checked, so a reason names the line it is about, starting
        // from 1.
        ++*line;
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        const std::string_view trimmed = ProgramLineTrimmed(l);
        std::string_view included;
        TString bad;
        if (trimmed == "[vertex]" || trimmed == "[fragment]") {
            const bool vertex = trimmed == "[vertex]";
            if (vertex ? seenVertex : seenFragment) return *why = "a second " + TString(trimmed) + " section", false;
            (vertex ? seenVertex : seenFragment) = true;
            // Lines go to this stage until the other header appears. The two sections may come in
            // either order.
            stage = vertex ? &program->vertex : &program->fragment;
        } else if (trimmed.rfind("#version", 0) == 0) {
            return *why = "the GLSL version is put before each stage by the backend", false;
        } else if (!stage) {
            if (!trimmed.empty() && trimmed.rfind("//", 0) != 0)
                return *why = "code before the [vertex] or [fragment] section", false;
        } else if (ProgramIncludeName(trimmed, &included, &bad)) {
            if (!bad.empty()) return *why = bad, false;
            // The chain starts with the program's own name, so an include that leads back to it is
            // caught. `program->file` therefore has to be set before this function is called.
            std::vector<std::string_view> chain{program->file};
            if (!AppendProgramInclude(included, read, stage, chain, why)) return false;
        } else {
            for (char c : l)
                if ((unsigned char)c < 0x20 && c != '\t') return *why = "a control byte", false;
            stage->append(l);
            stage->push_back('\n');
        }
        start = end + 1;
    }
    // A section that never came has no line of its own, so the reason points one past the last.
    ++*line;
    if (!seenVertex) return *why = "no [vertex] section", false;
    if (!seenFragment) return *why = "no [fragment] section", false;
    return true;
}

} // namespace

// Only the first line is looked at, and its first word must be exactly "effect". A file that opens
// with a blank line or a '#' comment is thus taken for a manifest.
bool CEffect::IsEffectFile(std::string_view text)
{
    const size_t end = text.find('\n');
    const std::vector<std::string_view> first = Words(text.substr(0, end));
    return first.size() >= 1 && first[0] == "effect";
}

// Also null for a technique from a manifest, which has a pass count but an empty `passList`.
const CEffect::Pass* CEffect::FindPass(const void* techniqueHandle, uint32_t pass) const
{
    const Technique* t = FindTechnique(techniqueHandle);
    return t && pass < t->passList.size() ? &t->passList[pass] : nullptr;
}

bool CEffect::LoadEffectFile(std::string_view text, std::string_view fileName, const FileReader& read,
                             TString* error)
{
    // Everything is gathered in these locals and moved into the effect only after the last check,
    // so a failure halfway adds nothing to it.
    std::vector<Technique> techniques;
    std::vector<Param> params;
    size_t lineNumber = 0;
    auto fail = [&](const TString& why) {
        if (error) *error = TString(fileName) + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    if (text.size() > 1024 * 1024) return fail("larger than 1 MiB");
    bool header = false;
    Pass* pass = nullptr;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        for (char c : line)
            if ((unsigned char)c < 0x20 && c != '\t' && c != '\r') return fail("a control byte");
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        const std::string_view key = w[0];
        const size_t n = w.size();
        if (!header) {
            if (key != "effect" || n != 2 || w[1] != "1") return fail("the first line must be \"effect 1\"");
            header = true;
            continue;
        }
        // A param may stand anywhere after the header and does not close the open pass, but a
        // uniform finds only the params above it.
        if (key == "param") {
            eUniformType type;
            uint32_t count = 0;
            if (n < 3 || !IsName(w[1])) return fail("param NAME TYPE [DEFAULT...]");
            if (!ParseType(w[2], &type, &count)) return fail("unknown type \"" + TString(w[2]) + "\"");
            Param p;
            p.name = TString(w[1]);
            p.semantic = Graphics::ParamSemantic(p.name.c_str());
            p.byteSize = TypeBytes(type, count);
            if (p.byteSize > Material::kMaxArrayBytes) return fail("param \"" + p.name + "\" larger than 1024 bytes");
            // Each default fills 4 bytes, and the padding of array elements counts: a 48-byte
            // param takes up to 12 values. Fewer, or none, are accepted.
            if (n - 3 > p.byteSize / 4) return fail("param \"" + p.name + "\" has more defaults than values");
            for (size_t i = 3; i < n; ++i) {
                float v;
                if (!ParseFloat(w[i], &v)) return fail("param \"" + p.name + "\": \"" + TString(w[i]) + "\" is no number");
                p.initial.push_back(v);
            }
            // Uniforms are looked up among the engine's values and the material's params first, so
            // a param sharing one of those names would never be reached.
            if (FindMaterialParam(p.name) || FindEngineValue(p.name)) return fail("param \"" + p.name + "\" hides a semantic of the engine");
            for (const Param& q : params)
                if (q.name == p.name) return fail("param \"" + p.name + "\" given twice");
            params.push_back(std::move(p));
        } else if (key == "technique") {
            if (n != 2 || !IsName(w[1])) return fail("technique NAME");
            for (const Technique& t : techniques)
                if (t.name == w[1]) return fail("technique \"" + TString(w[1]) + "\" given twice");
            techniques.push_back({nullptr, 0, TString(w[1]), 0, {}});
            // Closes the previous technique's pass, so a statement that comes before the next
            // `pass` line is refused instead of landing there.
            pass = nullptr;
        } else if (key == "pass") {
            if (n != 1) return fail("pass takes nothing after it");
            if (techniques.empty()) return fail("pass outside a technique");
            if (techniques.back().passList.size() >= kMaxPasses) return fail("more than 16 passes");
            // Points into `passList`, whose elements may move when the next pass is added; the
            // pointer is set anew at that moment.
            pass = &techniques.back().passList.emplace_back();
        } else if (!pass) {
            return fail("\"" + TString(key) + "\" outside a pass");
        } else if (key == "program") {
            if (n != 2) return fail("program FILE.glsl");
            if (pass->hasProgram) return fail("a second program in the pass");
            const std::string_view file = w[1];
            if (file.size() < 6 || file.substr(file.size() - 5) != ".glsl") return fail("a program is a \".glsl\" file");
            TString source;
            if (!read || !read(file, &source)) return fail("program \"" + TString(file) + "\" cannot be read");
            size_t programLine = 0;
            TString why;
            pass->program.file = TString(file);
            if (!SplitProgram(source, &pass->program, read, &programLine, &why))
                return fail("program " + TString(file) + ":" + std::to_string(programLine) + ": " + why);
            pass->hasProgram = true;
        } else if (key == "define") {
            if (n < 2 || n > 3 || !IsName(w[1])) return fail("define NAME [VALUE]");
            pass->program.defines.emplace_back(TString(w[1]), n == 3 ? TString(w[2]) : TString());
        } else if (key == "state") {
            uint32_t value = 0;
            if (n != 3) return fail("state NAME VALUE");
            const RenderStates::SStateName* state = RenderStates::FindState(w[1]);
            if (!state) return fail("unknown render state \"" + TString(w[1]) + "\"");
            if (!ParseUnsigned(w[2], 0xFFFFFFFFu, &value)) return fail("state value \"" + TString(w[2]) + "\" is no number");
            // Compared by family and state, not by the name as written, so two names for the same
            // state would clash as well.
            for (const StateSetting& s : pass->states)
                if (s.family == state->family && s.state == state->state) return fail("state \"" + TString(w[1]) + "\" set twice");
            pass->states.push_back({state->family, state->state, value});
        } else if (key == "sampler") {
            if (n != 5) return fail("sampler SLOT NAME FILTER ADDRESS");
            Sampler s;
            if (!ParseUnsigned(w[1], kMaxSamplers - 1, &s.slot)) return fail("sampler slot outside 0..7");
            for (const Sampler& o : pass->samplers)
                if (o.slot == s.slot) return fail("sampler slot " + std::to_string(s.slot) + " used twice");
            if (!IsName(w[2])) return fail("sampler name \"" + TString(w[2]) + "\"");
            s.name = TString(w[2]);
            // The name decides where the texture comes from: three names belong to the engine,
            // then the material's resource table is searched. Any other name gets a semantic
            // computed from its text and is not marked as known here.
            if (s.name == "ShadowMap") s.engine = eEngineTexture::kShadowMap;
            else if (s.name == "ReflectionMap") s.engine = eEngineTexture::kReflectionMap;
            else if (s.name == "HeightMap") s.engine = eEngineTexture::kHeightMap;
            else if (const MaterialResourceDesc* r = FindMaterialResource(s.name)) {
                s.semantic = r->semantic;
                s.known = true;
            } else {
                s.semantic = Graphics::ParamSemantic(s.name.c_str());
            }
            const std::string_view filter = w[3], address = w[4];
            if (filter == "point") s.filter = kFilterPoint;
            else if (filter == "linear") s.filter = kFilterLinear;
            else if (filter == "anisotropic") s.filter = kFilterAnisotropic;
            else return fail("unknown filter \"" + TString(filter) + "\"");
            if (address == "wrap") s.address = kAddressWrap;
            else if (address == "clamp") s.address = kAddressClamp;
            else if (address == "mirror") s.address = kAddressMirror;
            else if (address == "border") s.address = kAddressBorder;
            else return fail("unknown address mode \"" + TString(address) + "\"");
            pass->samplers.push_back(std::move(s));
        } else if (key == "uniform") {
            if (n != 3 || !IsName(w[1])) return fail("uniform NAME TYPE");
            if (pass->uniforms.size() >= kMaxUniforms) return fail("more than 64 uniforms in a pass");
            Uniform u;
            u.name = TString(w[1]);
            if (!ParseType(w[2], &u.type, &u.count)) return fail("unknown type \"" + TString(w[2]) + "\"");
            u.byteSize = TypeBytes(u.type, u.count);
            for (const Uniform& o : pass->uniforms)
                if (o.name == u.name) return fail("uniform \"" + u.name + "\" given twice");
            const TString type(w[2]);
            // Sources are tried in a fixed order: engine value, material param, then this file's
            // own params. The first match decides, and a mismatch there is an error, not a reason
            // to try the next source.
            if (const SEngineValue* v = FindEngineValue(u.name)) {
                // An engine array may be declared shorter than it is but not longer: for one of 60
                // elements, 30 passes and 61 fails. The element type must match exactly.
                if (v->type != u.type || u.count > v->count || (v->count == 1 && u.count != 1))
                    return fail("uniform \"" + u.name + "\" is no " + type);
                u.source = kFromEngine;
                u.engine = v->value;
            } else if (const MaterialParamDesc* m = FindMaterialParam(u.name)) {
                // Only the sizes are compared, so a different type with the same number of bytes
                // is accepted.
                if (m->byteSize != u.byteSize) return fail("uniform \"" + u.name + "\" is no " + type);
                u.source = kFromMaterial;
                u.semantic = m->semantic;
            } else {
                const Param* own = nullptr;
                for (const Param& p : params)
                    if (p.name == u.name) own = &p;
                if (!own) return fail("unknown uniform \"" + u.name + "\"");
                if (own->byteSize != u.byteSize) return fail("uniform \"" + u.name + "\" is no " + type);
                u.source = kFromEffectParam;
                u.semantic = own->semantic;
            }
            // Engine values stay out of this sum. The others add their own bytes, with no padding
            // between one uniform and the next.
            if (u.source != kFromEngine) pass->materialValueBytes += u.byteSize;
            pass->uniforms.push_back(std::move(u));
        } else {
            return fail("unknown statement \"" + TString(key) + "\"");
        }
    }
    // Reached by a text of nothing but blank lines and comments, since the check in the loop waits
    // for the first line with words.
    if (!header) return fail("the first line must be \"effect 1\"");
    if (techniques.empty()) return fail("no technique");
    for (Technique& t : techniques) {
        // A technique without a `pass` line gets one empty pass, so its count is at least 1.
        if (t.passList.empty()) t.passList.emplace_back();
        t.passes = uint32_t(t.passList.size());
    }
    m_params = std::move(params);
    // Walks the member because `params` has just been moved from.
    for (const Param& p : m_params) AddParameterName(p.name);
    for (Technique& t : techniques) {
        AddTechnique(t.name, t.passes);
        // AddTechnique appends and records only the count, so the passes are moved into the last
        // element here.
        m_techniques.back().passList = std::move(t.passList);
    }
    return true;
}

CEffect* CEffect::LoadFromFile(const char* fileName, TString* error, TString* manifest)
{
    auto readShader = [](std::string_view name, TString* text) {
        const TString path = "Media/Shaders/" + TString(name);
        GFile* file = fopen(path.c_str(), kFileRead);
        if (!file) return false;
        // Effect files and programs are a few pages; anything much larger is not one.
        constexpr int64_t kMaxFile = 1024 * 1024;
        const int64_t size = fsize(file);
        // A negative size is refused before the cast to size_t could turn it into a huge one.
        bool ok = size >= 0 && size <= kMaxFile;
        if (ok) {
            text->resize(size_t(size));
            ok = fread(text->data(), 1, text->size(), file) == text->size();
        }
        fclose(file);
        return ok;
    };
    if (!fileName) return nullptr;
    const TString shown = TString("Media/Shaders/") + fileName;
    TString text;
    if (!readShader(fileName, &text)) {
        if (error) *error = shown + ": no such effect";
        return nullptr;
    }
    auto* effect = new CEffect(fileName);
    // This reference is the one the caller receives; on failure it is released below.
    ObjectRef::AddRef(effect);
    TString why;
    // LoadManifest returns a count, which is 0 for a valid manifest that names no technique. The
    // comma therefore makes the result true once CheckManifest has passed.
    const bool ok = IsEffectFile(text) ? effect->LoadEffectFile(text, shown, readShader, &why)
                                       : CheckManifest(text, &why) && (effect->LoadManifest(text), true);
    if (!ok) {
        // Reasons from LoadEffectFile already begin with the shown path. Those from CheckManifest
        // begin with an offset and get the path put in front.
        if (error) *error = why.rfind(shown, 0) == 0 ? why : shown + ": " + why;
        ObjectRef::Release(effect);
        return nullptr;
    }
    // Only a manifest's text is handed back. It can be moved out here because the techniques hold
    // their own copies of the names.
    if (manifest && !IsEffectFile(text)) *manifest = std::move(text);
    return effect;
}

} // namespace ZUN
