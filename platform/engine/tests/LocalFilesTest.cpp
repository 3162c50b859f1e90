// Local files and folders by native path: replacements that never leave a mixture, reads
// that tell a missing file from one that cannot be read, folder creation and modes, and the
// process queries the launcher makes.
#include "platform/engine/LocalFiles.h"
#include "platform/engine/ProcessQueries.h"
#include "platform/engine/SecureWipe.h"
#include "platform/engine/SystemInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "cmake/TestTempFolder.h"

namespace fs = std::filesystem;

namespace {

// A new, empty folder for one test, removed with everything in it when the test ends, including
// when an assertion returns early.
class Scratch {
public:
    Scratch()
    {
        // mkdtemp writes the folder's real name over the X's, so it needs the string's own
        // writable buffer and the pattern then holds the path.
        std::string pattern = (fs::path(QelTest::TempFolder()) / "localfiles-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Scratch()
    {
        // The error_code overloads report failure without throwing, which matters in a destructor.
        // Owner permissions are added first because a folder without them could not be emptied.
        std::error_code ec;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_root, ec);
    }
    std::string Path(const std::string& name) const { return m_root + "/" + name; }

private:
    std::string m_root;
};

bool Replace(const std::string& path, const std::string& bytes, std::string* error = nullptr)
{
    // Always asks for mode 0600, the mode the first test then expects to find on the replaced
    // file.
    return ZUN::ReplaceLocalFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0600, error);
}

std::string Read(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // Reads at most 1 MiB, far above what the tests write. A failed read is recorded against the
    // path, and the test goes on with whatever bytes came back.
    EXPECT_EQ(ZUN::ReadLocalFile(path, bytes, size_t(1) << 20, nullptr, nullptr), ZUN::LocalReadStatus::Read) << path;
    return std::string(bytes.begin(), bytes.end());
}

unsigned Mode(const std::string& path)
{
    // Keeps the nine permission bits and drops set-user-id, set-group-id and sticky, which a
    // folder may inherit.
    return unsigned(fs::status(path).permissions()) & 0777u;
}

size_t EntryCount(const std::string& folder)
{
    // Counts every entry, hidden ones too, so a forgotten temporary file shows whatever its name
    // is.
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Files may not grow beyond `bytes` while it lives: a write past that fails half-way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        // Going past the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with an error that the code under test can handle.
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Lowers only the soft limit. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        limit.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // Put back after the limit, so no write can meet the low limit with the default signal
        // action in force.
        std::signal(SIGXFSZ, m_oldSignal);
    }
    bool Ok() const { return m_ok; }

private:
    rlimit m_old {};
    void (*m_oldSignal)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

TEST(LocalFiles, ReplaceWritesANewFileAndRenamesIt)
{
    Scratch scratch;
    const std::string path = scratch.Path("Settings.dat");
    ASSERT_TRUE(Replace(path, "old contents"));
    // A second name for the same file on disk. Replacing by rename gives the first name a new file
    // and leaves this one on the old contents, while writing in place would change both.
    fs::create_hard_link(path, scratch.Path("second-name"));
    std::string error;
    ASSERT_TRUE(Replace(path, "new contents, longer than before", &error)) << error;
    EXPECT_EQ(Read(path), "new contents, longer than before");
    EXPECT_EQ(Read(scratch.Path("second-name")), "old contents") << "written over instead of replaced";
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(EntryCount(scratch.Path("")), 2u) << "no temporary file left behind";
}

TEST(LocalFiles, AWriteThatFailsHalfWayLeavesTheOldFileWhole)
{
    Scratch scratch;
    const std::string path = scratch.Path("Config.ini");
    const std::string old(300, 'o');
    ASSERT_TRUE(Replace(path, old));
    std::string error;
    bool replaced = true;
    {
        // The new contents are 400 bytes, so the write breaks off after 100. The old 300 bytes
        // were written before the limit applied. The limit holds for the whole process, test
        // output to a file included, so this block ends before the results are checked.
        FileSizeLimit limit(100);
        if (!limit.Ok()) GTEST_SKIP() << "the file size limit cannot be set";
        replaced = Replace(path, std::string(400, 'n'), &error);
    }
    EXPECT_FALSE(replaced);
    // rfind with position 0 can only match at the start, so this tests the beginning of the
    // message and leaves the system's reason open.
    EXPECT_EQ(error.rfind("cannot write", 0), 0u) << error;
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(EntryCount(scratch.Path("")), 1u) << "the half-written new file is removed";
}

TEST(LocalFiles, ReadTellsMissingFromUnreadable)
{
    Scratch scratch;
    std::vector<uint8_t> bytes;
    std::string error;
    // Starts as true, so the check below shows that a missing file clears it.
    bool truncated = true;
    EXPECT_EQ(ZUN::ReadLocalFile(scratch.Path("none"), bytes, 10, &truncated, &error), ZUN::LocalReadStatus::Missing);
    EXPECT_FALSE(truncated);

    fs::create_directory(scratch.Path("folder"));
    EXPECT_EQ(ZUN::ReadLocalFile(scratch.Path("folder"), bytes, 10, nullptr, &error), ZUN::LocalReadStatus::Failed);
    EXPECT_EQ(error, "is a folder, not a file");
    // The link points to itself, so following it never reaches a file.
    fs::create_symlink("loop", scratch.Path("loop"));
    EXPECT_EQ(ZUN::ReadLocalFile(scratch.Path("loop"), bytes, 10, nullptr, &error), ZUN::LocalReadStatus::Failed);
    EXPECT_EQ(error, "cannot open: Too many levels of symbolic links");
    // Opening a pipe to read normally waits until someone opens it to write. Nobody does here, so
    // a plain open would hang the test.
    ASSERT_EQ(::mkfifo(scratch.Path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(ZUN::ReadLocalFile(scratch.Path("pipe"), bytes, 10, nullptr, &error), ZUN::LocalReadStatus::Failed)
        << "and without waiting for a writer";
    EXPECT_EQ(error, "is not a regular file");
    // A link to nothing is a missing file: writing creates the file it names.
    fs::create_symlink("nothing", scratch.Path("dangling"));
    EXPECT_EQ(ZUN::ReadLocalFile(scratch.Path("dangling"), bytes, 10, nullptr, &error), ZUN::LocalReadStatus::Missing);

    ASSERT_TRUE(Replace(scratch.Path("file"), "0123456789abc"));
    // The file has 13 bytes and the cap is 10: the read succeeds, keeps the first ten and reports
    // the cut through the flag, not as a failure.
    EXPECT_EQ(ZUN::ReadLocalFile(scratch.Path("file"), bytes, 10, &truncated, &error), ZUN::LocalReadStatus::Read);
    EXPECT_TRUE(truncated);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
}

TEST(LocalFiles, FoldersAreCreatedLevelByLevelAndTheFirstFailureIsTheReason)
{
    Scratch scratch;
    bool created = false;
    std::string error;
    const std::string deep = scratch.Path("a/b/c");
    ASSERT_TRUE(ZUN::CreateLocalFolders(deep, 0700, &created, &error)) << error;
    EXPECT_TRUE(created);
    EXPECT_EQ(Mode(scratch.Path("a")), 0700u);
    EXPECT_EQ(Mode(deep), 0700u);
    ASSERT_TRUE(ZUN::CreateLocalFolders(deep, 0700, &created, &error)) << error;
    EXPECT_FALSE(created) << "it was there already";

    ASSERT_TRUE(Replace(scratch.Path("file"), "x"));
    EXPECT_FALSE(ZUN::CreateLocalFolders(scratch.Path("file/b"), 0700, &created, &error));
    EXPECT_EQ(error, "\"" + scratch.Path("file") + "\" is not a folder");

    // A level the system refuses to make: its own reason, not the missing level below it.
    const std::string refused = "/sys/qel-local-files-test";
    // Tries the refusal first. Where the folder can be made after all, it is removed again and the
    // rest is skipped, since there is nothing to refuse.
    if (!fs::is_directory("/sys") || ZUN::CreateLocalFolders(refused, 0700, &created, nullptr)) {
        std::error_code ec;
        fs::remove(refused, ec);
        GTEST_SKIP() << "/sys takes new folders here";
    }
    // Two more levels lie below the refused one. Carrying on to them would give "No such file",
    // which hides the real cause, so the work has to stop at the first failure.
    EXPECT_FALSE(ZUN::CreateLocalFolders(refused + "/Greyfen/Qel2", 0700, &created, &error));
    EXPECT_EQ(error.rfind("cannot create \"" + refused + "\": ", 0), 0u) << error;
    EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
}

TEST(LocalFiles, RestrictingAFolderTakesOffGroupAndOtherBits)
{
    Scratch scratch;
    const std::string folder = scratch.Path("open");
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0755), fs::perm_options::replace);
    std::string error;
    ASSERT_TRUE(ZUN::RestrictLocalFolderToOwner(folder, &error)) << error;
    EXPECT_EQ(Mode(folder), 0700u);
    ASSERT_TRUE(Replace(scratch.Path("file"), "x"));
    // Neither a plain file nor a missing path is accepted as a folder.
    EXPECT_FALSE(ZUN::RestrictLocalFolderToOwner(scratch.Path("file"), &error));
    EXPECT_FALSE(ZUN::RestrictLocalFolderToOwner(scratch.Path("none"), &error));
}

TEST(LocalFiles, CurrentFolderOfAnyLengthOrWhyItIsUnknown)
{
    Scratch scratch;
    const fs::path here = fs::current_path();
    // Deeper than the first buffer the look-up tries, made one level at a time (the whole
    // path is too long for a single call).
    const std::string level(200, 'd');
    fs::current_path(scratch.Path(""));
    // Each level adds 201 characters with its slash, so 25 add 5025, beyond Linux's 4096-byte
    // limit for a path passed in one call. That is why the way down and back up uses relative
    // names.
    for (int i = 0; i < 25; ++i) {
        fs::create_directory(level);
        fs::current_path(level);
    }
    std::string folder, error;
    // The result is only stored here. The checks wait until the process is back in its starting
    // folder, because the current folder is shared with every later test.
    const bool found = ZUN::CurrentLocalFolder(folder, &error);
    for (int i = 0; i < 25; ++i) {
        fs::current_path("..");
        fs::remove(level);
    }
    fs::current_path(here);
    EXPECT_TRUE(found) << error;
    EXPECT_GT(folder.size(), 5000u);
    // The system reports the current folder with links resolved, so the scratch path is resolved
    // as well before comparing.
    EXPECT_EQ(folder.rfind(fs::canonical(scratch.Path("")).string(), 0), 0u);
    EXPECT_EQ(folder.substr(folder.size() - level.size() - 1), "/" + level);

    fs::create_directory(scratch.Path("gone"));
    fs::current_path(scratch.Path("gone"));
    // Linux lets a process stay in a folder that has been removed, but it no longer has a path to
    // report.
    fs::remove(scratch.Path("gone"));
    const bool foundGone = ZUN::CurrentLocalFolder(folder, &error);
    fs::current_path(here);
    EXPECT_FALSE(foundGone);
    EXPECT_EQ(error, "cannot read the current folder: No such file or directory");
}

TEST(LocalFiles, HomeFolderFromTheEnvironmentOrTheAccount)
{
    const char* old = std::getenv("HOME");
    // Copies the text, because the pointer from getenv may stop being valid once setenv changes
    // the variable.
    const std::string saved = old ? old : "";
    ::setenv("HOME", "/somewhere/else", 1);
    EXPECT_EQ(ZUN::UserHomeFolder(), "/somewhere/else");
    ::unsetenv("HOME");
    const passwd* account = ::getpwuid(::getuid());
    EXPECT_EQ(ZUN::UserHomeFolder(), account && account->pw_dir ? account->pw_dir : "") << "the account's own";
    // Restored only if it was set before. Otherwise it stays unset, as the test found it.
    if (old) ::setenv("HOME", saved.c_str(), 1);
}

TEST(LocalFiles, SecureWipeClearsEveryByte)
{
    char secret[] = "hunter2secret";
    // sizeof counts the terminator, so all 14 bytes are wiped and checked.
    ZUN::SecureWipe(secret, sizeof secret);
    EXPECT_TRUE(std::all_of(std::begin(secret), std::end(secret), [](char c) { return c == 0; }));
    // A null pointer has to be tolerated even with a length that is not zero.
    ZUN::SecureWipe(nullptr, 5);
}

TEST(ProcessQueries, ModulesAndArgumentsOfThisProcess)
{
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(ZUN::LoadedModuleFileNames(ZUN::GetCurrentProcessId(), names, &error)) << error;
    EXPECT_NE(std::find(names.begin(), names.end(), "engine_tests"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "libEngine.so"), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "libEngine.so"), 1) << "each name once";
    EXPECT_FALSE(ZUN::LoadedModuleFileNames(0, names, &error));
    EXPECT_FALSE(error.empty());

    std::vector<std::string> expected = ::testing::internal::GetArgvs();
    // The first entry is the program's own name, which is not an argument to compare.
    expected.erase(expected.begin());
    // GoogleTest takes its own switches out of its copy: compare what both hold.
    const std::vector<std::string> args = ZUN::ProcessArguments();
    for (const std::string& a : expected) EXPECT_NE(std::find(args.begin(), args.end(), a), args.end()) << a;
}
