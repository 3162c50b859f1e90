// afxtool: a stage's after-effect time line, the grading and haze along it.
//   afxtool build NAME.sba.txt NAME.sba   the node file from its text source
//   afxtool dump NAME.sba                 the node file's listing, a source that builds it again
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ToolMain.h"
#include "tools/afxtool/AfxNodeFile.h"
#include "tools/afxtool/AfxNodeSource.h"

namespace {

const ToolMain::Tool kTool{"afxtool", "usage: afxtool build SOURCE.sba.txt OUT.sba\n"
                                      "       afxtool dump FILE.sba\n"};

int Build(const char* source, const char* out)
{
    std::string text;
    if (!ToolMain::ReadFile(source, text)) return kTool.Fail("%s: cannot be read", source);
    std::vector<AfxNodeSource::Node> nodes;
    std::string error;
    if (!AfxNodeSource::Parse(text, source, nodes, error)) return kTool.Fail("%s", error.c_str());
    const std::vector<uint8_t> bytes = AfxNodeFile::Write(nodes);
    ToolMain::Output output;
    if (!output.Write(out, bytes.data(), bytes.size())) return kTool.Fail("%s: cannot be written", out);
    output.Keep();
    return 0;
}

int Dump(const char* file)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(file, bytes)) return kTool.Fail("%s: cannot be read", file);
    std::vector<AfxNodeFile::Node> nodes;
    std::string error;
    if (!AfxNodeFile::Read(bytes, nodes, error)) return kTool.Fail("%s: %s", file, error.c_str());
    std::fputs(AfxNodeSource::List(nodes).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kTool.Fail("the listing cannot be written");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "build") == 0) return Build(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
    return kTool.Usage();
}
