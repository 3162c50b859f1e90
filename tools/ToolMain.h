// What the data tools share: whole-file reads and writes, error lines that name the tool,
// and, for the track builder's tools, the choice between their "build" and "dump" commands.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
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
    // "name: message" on standard error.
    [[gnu::format(printf, 2, 3)]] void Note(const char* format, ...) const
    {
        va_list args;
        va_start(args, format);
        Print(format, args);
        va_end(args);
    }
    // The same for a failed command; 1, its exit status.
    [[gnu::format(printf, 2, 3)]] int Fail(const char* format, ...) const
    {
        va_list args;
        va_start(args, format);
        Print(format, args);
        va_end(args);
        return 1;
    }

private:
    void Print(const char* format, va_list args) const
    {
        std::fprintf(stderr, "%s: ", name);
        std::vfprintf(stderr, format, args);
        std::fputc('\n', stderr);
    }
};

// A path the tool was given as the whole disk's path: the tools that read through the game's
// file layer have the whole disk as their installation folder ("/"), where a relative path
// would be taken from the root rather than from the folder the tool runs in.
inline std::string DiskPath(const char* path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : p).lexically_normal().string();
}

// The whole file into a byte container (std::string or std::vector<uint8_t>); false when it
// cannot be opened or read. A folder opens like a file and fails only at the first read,
// which the stream library throws from: that is a file that cannot be read too.
template <typename Bytes>
bool ReadFile(const char* path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
    return !in.bad();
}

// The bytes as the whole file; false when it cannot be written, to the last byte flushed.
inline bool WriteFile(const char* path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    out.close();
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
