// Replays a fuzz target's seed corpus: `FOLDER_replay TARGET PATH...` feeds every file under
// the given folders (or the files named) to the entry point of the fuzz target named, once.
// A crash or a sanitizer report fails the test; so does a target the program does not hold,
// and a named folder or file that is not there or cannot be read, so that a mistyped corpus
// path cannot pass as an empty corpus.
#include "cmake/FuzzReplayTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const QelFuzzReplayTarget* target = nullptr;
    for (size_t t = 0; argc > 1 && t < kQelFuzzReplayTargetCount; ++t)
        if (std::strcmp(argv[1], kQelFuzzReplayTargets[t].name) == 0) target = &kQelFuzzReplayTargets[t];
    if (target == nullptr) {
        std::fprintf(stderr, "%s: the first argument names none of its fuzz targets:", argc > 0 ? argv[0] : "replay");
        for (size_t t = 0; t < kQelFuzzReplayTargetCount; ++t) std::fprintf(stderr, " %s", kQelFuzzReplayTargets[t].name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    size_t count = 0;
    int missing = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<fs::path> files;
        std::error_code error;
        if (fs::is_directory(argv[i], error)) {
            for (const auto& e : fs::recursive_directory_iterator(argv[i], error))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::is_regular_file(argv[i], error)) {
            files.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "%s: no such folder or file\n", argv[i]);
            ++missing;
            continue;
        }
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot be read\n", f.string().c_str());
                ++missing;
                continue;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            target->entry(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("replayed %zu inputs%s\n", count, missing ? ", some named inputs are missing" : "");
    return count > 0 && missing == 0 ? 0 : 1;
}
