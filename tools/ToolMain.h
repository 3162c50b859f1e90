// What the track builder's "build" and "dump" tools share: whole-file reads and writes,
// error lines that name the tool, and the choice between the two commands.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace ToolMain {

struct Tool {
    const char* name;  // starts every error line
    const char* usage; // printed for a command line the tool does not understand

    // The usage on standard error; 2, the exit status of a misused tool.
    int Usage() const
    {
        std::fputs(usage, stderr);
        return 2;
    }
    // "name: message" on standard error; 1, the exit status of a failed command.
    [[gnu::format(printf, 2, 3)]] int Fail(const char* format, ...) const
    {
        std::fprintf(stderr, "%s: ", name);
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
        return 1;
    }
};

// The whole file; false when it cannot be opened.
inline bool ReadFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The bytes as the whole file; false when it cannot be written.
inline bool WriteFile(const char* path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    return bool(out);
}

// "TOOL build SOURCE OUT [options]" runs build with the whole command line, "TOOL dump FILE"
// runs dump; anything else prints the usage.
inline int Run(const Tool& tool, int argc, char** argv, int (*build)(int, char**), int (*dump)(const char*))
{
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) return build(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return dump(argv[2]);
    return tool.Usage();
}

} // namespace ToolMain
