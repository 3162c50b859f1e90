// ztdtool: builds the game's text dictionaries (".ztd") from the translators' text
// sources, and lists a dictionary's texts as such a source.
//
//   ztdtool build SOURCE.txt OUT.ztd
//   ztdtool dump FILE.ztd        a source "build" takes back to the same bytes: one line per
//                                row, "[key] = text", the rows of a text in their order
//
// A dictionary keeps the keys of its texts, not their names, so the listing names each text
// by its key; a translator changes the texts after the "=" and builds the listing again.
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
    // The listing is made whole first: it is printed only when it builds this very file, so
    // a listing is never a translator's start that quietly changes the game's data.
    std::string listing;
    TextDictionaryBuilder again;
    bool rowless = false;
    for (uint32_t i = 0; i < d->GetEntryCount(); ++i) {
        CXR_ZTextInfo e = d->GetEntry(i);
        const std::string name = TextDictionaryBuilder::KeyName(e.key);
        rowless = rowless || e.rowCount == 0;
        for (uint32_t row = 0; row < e.rowCount; ++row) {
            const char16_t* text = d->GetRowText(i, row);
            listing += name + " = " + TextDictionaryBuilder::Escape(text) + "\n";
            again.Add(name, text);
        }
    }
    CXR_ZTextDictionary::Destroy(d);
    if (rowless) return kTool.Fail("%s: a text without rows, which no source can write", path);
    std::vector<uint8_t> image;
    if (!again.Build(&image, &error)) return kTool.Fail("%s: %s", path, error.c_str());
    if (std::string(image.begin(), image.end()) != bytes)
        return kTool.Fail("%s: laid out otherwise than this tool builds a dictionary; its listing would not build "
                          "the same bytes",
                          path);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return ToolMain::Run(kTool, argc, argv, Build, Dump); }
