// The glyph lines of a bitmap font's ".met" file, shared by the fonts painted into textures
// and the UI movie fonts: "code left top right bottom # comment", each line ended by a
// carriage return.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"

struct FontMetricLine {
    int64_t code, x0, y0, x1, y1;
};

namespace FontMetrics {

// A line holds at most 259 characters; a longer one is dropped whole.
constexpr size_t kLineBuffer = 260;

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// One decimal integer after optional blanks and a sign; false without digits or when the
// value does not fit 32 bits.
inline bool ReadInt(const char*& p, int64_t& out)
{
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t value = 0;
    bool fits = true;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 0x80000000LL) {
            fits = false;
            value = 0x80000000LL;
        }
    }
    out = negative ? -value : value;
    return fits && out <= 0x7FFFFFFFLL;
}

// A line is used when its five numbers are read, none is negative and the code is one
// 16-bit unit of the text it will draw (a larger code is skipped).
inline bool ParseLine(const char* line, FontMetricLine& out)
{
    const char* p = line;
    int64_t* fields[5] = {&out.code, &out.x0, &out.y0, &out.x1, &out.y1};
    for (int64_t* f : fields)
        if (!ReadInt(p, *f) || *f < 0) return false;
    return out.code <= 0xFFFF;
}

} // namespace FontMetrics

// Calls `use` for every usable line, in file order: lines end at a carriage return, line
// feeds are ignored (a file with line feeds only has no lines), text after the last
// carriage return is not read.
template <typename Use>
void ForEachFontMetricLine(const uint8_t* data, size_t size, Use use)
{
    if (!data) return;
    char line[FontMetrics::kLineBuffer + 1];
    size_t length = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\n') continue;
        if (c == '\r') {
            line[length] = 0;
            length = 0;
            FontMetricLine parsed;
            if (FontMetrics::ParseLine(line, parsed)) use(parsed);
            continue;
        }
        line[length++] = c == 0 ? ' ' : c;
        if (length == FontMetrics::kLineBuffer) length = 0; // too long: dropped, collection starts again
    }
}

// A font file read whole through the file layer, at most `limit` bytes kept; false when it
// cannot be opened or read (an empty file reads as no bytes).
inline bool ReadFontFile(const char* path, std::vector<uint8_t>& bytes, size_t limit = SIZE_MAX)
{
    if (!path) return false;
    CEnFile* file = CreateEnFile();
    if (!file) return false;
    bool ok = false;
    if (file->Open(path, "rb")) {
        int64_t size = 0;
        if (uint8_t* block = ReadWholeFileBlock(*file, &size)) {
            bytes.assign(block, block + (size_t(size) < limit ? size_t(size) : limit));
            MemFreeAligned(block);
            ok = true;
        } else {
            bytes.clear();
            ok = file->GetSize() == 0;
        }
    }
    file->Release();
    return ok;
}
