// texturetool: builds a picture file from its text description (see TextureSource.h).
//
//   texturetool build NAME.tex.txt OUT.dds|OUT.tga
//
// The output's extension chooses the file kind; the description chooses size, format,
// levels and what is painted. The same description gives the same bytes on every machine.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ToolMain.h"
#include "tools/texturetool/TextureFileWriter.h"
#include "tools/texturetool/TextureSource.h"

namespace {

const ToolMain::Tool kTool{"texturetool", "usage: texturetool build NAME.tex.txt OUT.dds|OUT.tga\n"};

bool EndsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

int Build(int argc, char** argv)
{
    if (argc != 4) return kTool.Usage();
    const std::string out = argv[3];
    const bool dds = EndsWith(out, ".dds"), tga = EndsWith(out, ".tga");
    if (!dds && !tga) return kTool.Fail("%s: the output is a \".dds\" or a \".tga\" file", argv[3]);
    std::string text, error;
    if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("%s: cannot be read", argv[2]);
    TextureSource source;
    if (!source.Parse(text, &error)) return kTool.Fail("%s: %s", argv[2], error.c_str());
    const std::vector<TextureSource::Level> levels = source.Levels();
    std::vector<uint8_t> bytes;
    if (dds) bytes = TextureFileWriter::Dds(source.GetFormat(), levels);
    else if (!TextureFileWriter::Tga(source.GetFormat(), levels, bytes, &error))
        return kTool.Fail("%s: %s", argv[2], error.c_str());
    ToolMain::Output output;
    if (!output.Write(out, bytes.data(), bytes.size())) return kTool.Fail("%s: cannot be written", argv[3]);
    output.Keep();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
    return kTool.Usage();
}
