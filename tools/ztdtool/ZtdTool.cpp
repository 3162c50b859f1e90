// ztdtool: builds the game's text dictionaries (".ztd") from the translators' text
// sources, and lists a dictionary's texts.
//
//   ztdtool build SOURCE.txt OUT.ztd
//   ztdtool dump FILE.ztd        one line per text: key (hex), row, text (escaped)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/ZTextDictionary.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: ztdtool build SOURCE.txt OUT.ztd\n"
                         "       ztdtool dump FILE.ztd\n");
    return 2;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "ztdtool: %s\n", what.c_str());
    return 1;
}

bool ReadFile(const char* path, std::string* out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    *out = s.str();
    return !f.bad();
}

int Build(const char* source, const char* out)
{
    std::string text, error;
    if (!ReadFile(source, &text)) return Fail(std::string("cannot read ") + source);
    TextDictionaryBuilder builder;
    if (!builder.ParseSource(text, &error)) return Fail(std::string(source) + ": " + error);
    std::vector<uint8_t> image;
    if (!builder.Build(&image, &error)) return Fail(std::string(source) + ": " + error);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    f.close();
    if (!f) return Fail(std::string("cannot write ") + out);
    return 0;
}

int Dump(const char* path)
{
    std::string bytes, error;
    if (!ReadFile(path, &bytes)) return Fail(std::string("cannot read ") + path);
    CXR_ZTextDictionary* d = CXR_ZTextDictionary::FromImage(nullptr, path, bytes.data(), bytes.size(), &error);
    if (!d) return Fail(std::string(path) + ": " + error);
    for (uint32_t i = 0; i < d->GetEntryCount(); ++i) {
        CXR_ZTextInfo e = d->GetEntry(i);
        for (uint32_t row = 0; row < e.rowCount; ++row)
            std::printf("%08x %u %s\n", e.key, row, TextDictionaryBuilder::Escape(d->GetRowText(i, row)).c_str());
    }
    CXR_ZTextDictionary::Destroy(d);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) return Build(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    return Usage();
}
