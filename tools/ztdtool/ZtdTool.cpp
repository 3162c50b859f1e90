// ztdtool: builds the game's text dictionaries (".ztd") from the translators' text
// sources, and lists a dictionary's texts.
//
//   ztdtool build SOURCE.txt OUT.ztd
//   ztdtool dump FILE.ztd        one line per text: key (hex), row, text (escaped)
#include <cstdio>
#include <string>
#include <vector>

#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/ZTextDictionary.h"
#include "tools/ToolMain.h"

namespace {

constexpr ToolMain::Tool kTool{"ztdtool", "usage: ztdtool build SOURCE.txt OUT.ztd\n"
                                          "       ztdtool dump FILE.ztd\n"};

int Build(int argc, char** argv)
{
    if (argc != 4) return kTool.Usage();
    const char* source = argv[2];
    const char* out = argv[3];
    std::string text, error;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("cannot read %s", source);
    TextDictionaryBuilder builder;
    if (!builder.ParseSource(text, &error)) return kTool.Fail("%s: %s", source, error.c_str());
    std::vector<uint8_t> image;
    if (!builder.Build(&image, &error)) return kTool.Fail("%s: %s", source, error.c_str());
    if (!ToolMain::WriteFile(out, image.data(), image.size())) return kTool.Fail("cannot write %s", out);
    return 0;
}

int Dump(const char* path)
{
    std::string bytes, error;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, path, bytes.data(), bytes.size(), &error);
    if (!d) return kTool.Fail("%s: %s", path, error.c_str());
    for (uint32_t i = 0; i < d->GetEntryCount(); ++i) {
        CXR_ZTextInfo e = d->GetEntry(i);
        for (uint32_t row = 0; row < e.rowCount; ++row)
            std::printf("%08x %u %s\n", e.key, row, TextDictionaryBuilder::Escape(d->GetRowText(i, row)).c_str());
    }
    CXR_ZTextDictionary::Destroy(d);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return ToolMain::Run(kTool, argc, argv, Build, Dump); }
