// A private PostgreSQL server for one test program: made by initdb in the program's own
// temporary folder, listening on a socket there only (no network port), started on first use
// and stopped when the program ends. initdb refuses to run as root, so a test run as root
// runs the server as the "postgres" account (or "nobody"). Each test takes a fresh database
// of its own on it. Where no server can run, the reason says what is missing.
#pragma once
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/PostgresDatabase.h"

namespace pgtest {

struct Server {
    bool tried = false;
    bool running = false;
    std::string reason; // why there is none
    std::string bin;
    std::string folder; // data, socket and log
    uid_t uid = 0;
    gid_t gid = 0;
    int databases = 0;
};

inline Server& TheServer()
{
    static Server s;
    return s;
}

// Runs a server program as the server's account; its exit status (-1 when it did not run).
inline int RunAs(const Server& s, const std::vector<std::string>& args)
{
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(s.gid) != 0 || ::setuid(s.uid) != 0))
            ::_exit(126);
        if (::chdir(s.folder.c_str()) != 0) ::_exit(126);
        // Quiet: the program's own messages go to the folder's log.
        const int log = ::open("tool.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void StopServer()
{
    Server& s = TheServer();
    if (!s.running) return;
    RunAs(s, {s.bin + "/pg_ctl", "-D", s.folder + "/data", "-m", "immediate", "-w", "stop"});
    s.running = false;
}

// The server, started on first use; false with the reason when none can run here.
inline bool EnsureServer(std::string& why)
{
    Server& s = TheServer();
    if (s.tried) {
        why = s.reason;
        return s.running;
    }
    s.tried = true;
    namespace fs = std::filesystem;
    std::error_code error;
    // Debian keeps the server programs out of the path, one folder per version.
    for (const char* root : {"/usr/lib/postgresql"}) {
        if (!fs::is_directory(root, error)) continue;
        for (const fs::directory_entry& version : fs::directory_iterator(root, error))
            if (fs::exists(version.path() / "bin/initdb", error) && fs::exists(version.path() / "bin/pg_ctl", error) &&
                version.path().string() + "/bin" > s.bin)
                s.bin = version.path().string() + "/bin";
    }
    if (s.bin.empty()) {
        s.reason = "no PostgreSQL server programs (initdb, pg_ctl) under /usr/lib/postgresql: the package postgresql "
                   "is missing";
        why = s.reason;
        return false;
    }
    s.uid = ::geteuid();
    s.gid = ::getegid();
    if (s.uid == 0) {
        const passwd* account = ::getpwnam("postgres");
        if (!account) account = ::getpwnam("nobody");
        if (!account) {
            s.reason = "running as root with no \"postgres\" or \"nobody\" account to run the server as";
            why = s.reason;
            return false;
        }
        s.uid = account->pw_uid;
        s.gid = account->pw_gid;
    }
    s.folder = QelTest::TempFolder() + "postgresql";
    fs::create_directories(s.folder, error);
    if (error || ::chown(s.folder.c_str(), s.uid, s.gid) != 0 || ::chmod(s.folder.c_str(), 0700) != 0) {
        s.reason = "cannot make the server's folder " + s.folder;
        why = s.reason;
        return false;
    }
    // The folders above must let the server's account through.
    ::chmod(QelTest::TempFolder().c_str(), 0711);
    if (RunAs(s, {s.bin + "/initdb", "-D", s.folder + "/data", "-U", "qel", "--auth=trust", "--no-sync", "-E", "UTF8",
                  "--locale=C", "--no-instructions"}) != 0) {
        s.reason = "initdb failed (see " + s.folder + "/tool.log)";
        why = s.reason;
        return false;
    }
    if (RunAs(s, {s.bin + "/pg_ctl", "-D", s.folder + "/data", "-l", s.folder + "/server.log", "-o",
                  "-k " + s.folder + " -c listen_addresses= -p 5432 -c fsync=off -c max_connections=60", "-w", "-t",
                  "60", "start"}) != 0) {
        s.reason = "the server did not start (see " + s.folder + "/server.log)";
        why = s.reason;
        return false;
    }
    s.running = true;
    std::atexit(StopServer);
    return true;
}

// The server stopped at once (its connections dropped, as a crash does) and started again
// with the options it had; whether it is back.
inline bool RestartServer()
{
    Server& s = TheServer();
    if (!s.running) return false;
    return RunAs(s, {s.bin + "/pg_ctl", "-D", s.folder + "/data", "-m", "immediate", "-w", "-t", "60", "restart"}) == 0;
}

// The connection text of a fresh database on the program's server; empty with the reason
// when there is no server.
inline std::string FreshDatabase(std::string& why)
{
    if (!EnsureServer(why)) return std::string();
    Server& s = TheServer();
    const std::string base = "host=" + s.folder + " port=5432 user=qel dbname=";
    OnlineService::PostgresDatabase admin;
    std::string error;
    if (!admin.Open(base + "postgres", error)) {
        why = error;
        return std::string();
    }
    const std::string name = "test" + std::to_string(++s.databases);
    if (!admin.Execute("CREATE DATABASE " + name)) {
        why = admin.Error();
        return std::string();
    }
    return base + name;
}

} // namespace pgtest
