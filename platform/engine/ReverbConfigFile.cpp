// Reading and writing our reverb configuration file.
#include "platform/engine/ReverbConfigFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/engine/Hash.h"

namespace ZUN::ReverbConfigFile {

namespace {

bool Refuse(std::vector<ReverbPreset>& o_presets, std::string& o_error, size_t line, const std::string& message)
{
    o_presets.clear();
    o_error = "reverb configuration: line " + std::to_string(line) + ": " + message;
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The next blank-separated word of `rest`, which moves past it; empty at the line's end.
std::string_view NextWord(std::string_view& rest)
{
    size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    const std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

bool ReadNumber(std::string_view word, float& o_value)
{
    if (word.empty()) return false;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, o_value);
    return error == std::errc() && stop == end && std::isfinite(o_value);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// One value of a preset line: its name in the message, its range.
struct Field {
    const char* what;
    float low;
    bool lowIncluded;
    float high;
    float ReverbPreset::*member;
};

constexpr Field kFields[] = {
    {"decay time", 0.0f, false, kMaxDecayTime, &ReverbPreset::decayTime},
    {"wet gain", 0.0f, true, 1.0f, &ReverbPreset::wetGain},
    {"pre-delay", 0.0f, true, kMaxPreDelayMs, &ReverbPreset::preDelayMs},
};

} // namespace

bool Read(const uint8_t* data, size_t size, std::vector<ReverbPreset>& o_presets, std::string& o_error)
{
    o_presets.clear();
    if (!data) size = 0;
    if (size > kMaxFileSize)
        return Refuse(o_presets, o_error, 1, "the file holds " + std::to_string(size) + " bytes, more than " +
                                                 std::to_string(kMaxFileSize));
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    size_t lineNumber = 0;
    while (pos < text.size() || lineNumber == 0) {
        ++lineNumber;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxLine)
            return Refuse(o_presets, o_error, lineNumber,
                          "longer than " + std::to_string(kMaxLine) + " characters");
        for (size_t i = 0; i < line.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(line[i]);
            if ((c < 0x20 && c != '\t') || c > 0x7E) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", c);
                return Refuse(o_presets, o_error, lineNumber,
                              "byte " + std::string(code) + " at column " + std::to_string(i + 1) +
                                  " is not text");
            }
        }
        if (lineNumber == 1) {
            if (line != std::string_view(kTag, sizeof kTag))
                return Refuse(o_presets, o_error, 1, "not a reverb configuration (no \"QRV1\" tag)");
            continue;
        }
        std::string_view rest = line;
        const std::string_view keyword = NextWord(rest);
        if (keyword.empty() || keyword.substr(0, 2) == "//") continue;
        if (keyword != "Preset")
            return Refuse(o_presets, o_error, lineNumber, "unknown keyword \"" + std::string(keyword) + "\"");
        ReverbPreset preset;
        const std::string_view name = NextWord(rest);
        if (name.empty()) return Refuse(o_presets, o_error, lineNumber, "the preset has no name");
        if (name.size() > kMaxName)
            return Refuse(o_presets, o_error, lineNumber,
                          "the name is longer than " + std::to_string(kMaxName) + " characters");
        for (char c : name)
            if (!IsNameChar(c))
                return Refuse(o_presets, o_error, lineNumber,
                              "the name \"" + std::string(name) + "\" holds a character other than letters, digits "
                                                                  "and '_'");
        if (EqualsNoCase(name, "NONE"))
            return Refuse(o_presets, o_error, lineNumber, "\"NONE\" switches the reverb off and names no preset");
        preset.name.assign(name);
        preset.id = Hash64(preset.name.c_str());
        for (const Field& field : kFields) {
            const std::string_view word = NextWord(rest);
            if (word.empty())
                return Refuse(o_presets, o_error, lineNumber,
                              "preset \"" + preset.name + "\": the " + field.what + " is missing");
            float value = 0.0f;
            if (!ReadNumber(word, value))
                return Refuse(o_presets, o_error, lineNumber,
                              "preset \"" + preset.name + "\": the " + field.what + " \"" + std::string(word) +
                                  "\" is not a number");
            const bool aboveLow = field.lowIncluded ? value >= field.low : value > field.low;
            if (!aboveLow || value > field.high)
                return Refuse(o_presets, o_error, lineNumber,
                              "preset \"" + preset.name + "\": the " + field.what + " " + std::string(word) +
                                  " lies outside " + (field.lowIncluded ? "[" : "(") + std::to_string(field.low) +
                                  ", " + std::to_string(field.high) + "]");
            preset.*field.member = value;
        }
        const std::string_view extra = NextWord(rest);
        if (!extra.empty())
            return Refuse(o_presets, o_error, lineNumber,
                          "preset \"" + preset.name + "\": unexpected \"" + std::string(extra) + "\" after the values");
        for (const ReverbPreset& other : o_presets)
            if (other.id == preset.id)
                return Refuse(o_presets, o_error, lineNumber,
                              "preset \"" + preset.name + "\" has the id of preset \"" + other.name + "\"");
        if (o_presets.size() == kMaxPresets)
            return Refuse(o_presets, o_error, lineNumber, "more than " + std::to_string(kMaxPresets) + " presets");
        o_presets.push_back(std::move(preset));
    }
    return true;
}

std::string Write(const std::vector<ReverbPreset>& presets)
{
    std::string text(kTag, sizeof kTag);
    text += '\n';
    char line[kMaxLine + 1];
    for (const ReverbPreset& preset : presets) {
        std::snprintf(line, sizeof line, "Preset %s %.9g %.9g %.9g\n", preset.name.c_str(), double(preset.decayTime),
                      double(preset.wetGain), double(preset.preDelayMs));
        text += line;
    }
    return text;
}

} // namespace ZUN::ReverbConfigFile
