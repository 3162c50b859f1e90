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
#include <vector>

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
    // In blocks rather than byte by byte through a stream iterator: the archives' tools read
    // every file of the installation, tens of megabytes, and a call or more a byte was most of
    // their time unoptimised under AddressSanitizer.
    try {
        out.clear();
        std::vector<char> block(size_t(1) << 16);
        for (;;) {
            in.read(block.data(), std::streamsize(block.size()));
            const std::streamsize got = in.gcount();
            if (got > 0) out.insert(out.end(), block.data(), block.data() + got);
            if (!in) break;
        }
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

// The files of one command's output and the folders they go in. Folders are made only when
// the command is about to write (its arguments and sources checked first); when a write
// fails, or the command ends before Keep, the files written and the folders made go again,
// so that a failed command leaves nothing behind.
class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output()
    {
        if (m_kept) return;
        std::error_code ec;
        for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) std::filesystem::remove(*it, ec);
        // Deepest first; a folder something else has put files in meanwhile stays.
        for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) std::filesystem::remove(*it, ec);
    }

    // The folder and its missing parents; false when one cannot be made or is not a folder.
    bool MakeFolder(const std::filesystem::path& folder)
    {
        std::error_code ec;
        const std::filesystem::path full = std::filesystem::absolute(folder, ec).lexically_normal();
        if (ec) return false;
        std::vector<std::filesystem::path> missing;
        for (std::filesystem::path p = full; !p.empty(); p = p.parent_path()) {
            if (std::filesystem::exists(p, ec)) break;
            missing.push_back(p);
            if (p == p.parent_path()) break;
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
            if (!std::filesystem::create_directory(*it, ec) || ec) return false;
            m_folders.push_back(*it);
        }
        return std::filesystem::is_directory(full, ec);
    }
    // As WriteFile; the file is taken back when the command fails.
    bool Write(const std::filesystem::path& path, const void* data, size_t size)
    {
        // A folder in the file's place is not the command's to take away.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) return false;
        m_files.push_back(path);
        return WriteFile(path.string().c_str(), data, size);
    }
    // The command succeeded: everything stays.
    void Keep() { m_kept = true; }

private:
    std::vector<std::filesystem::path> m_files;
    std::vector<std::filesystem::path> m_folders;
    bool m_kept = false;
};

// "TOOL build SOURCE OUT [options]" runs build with the whole command line, "TOOL dump FILE"
// runs dump; anything else prints the usage.
inline int Run(const Tool& tool, int argc, char** argv, int (*build)(int, char**), int (*dump)(const char*))
{
    if (argc >= 4 && std::strcmp(argv[1], "build") == 0) return build(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return dump(argv[2]);
    return tool.Usage();
}

} // namespace ToolMain
