// Opens, before main, the folder that holds the checkout and its build on a file descriptor
// of a known number, so that a path written "/proc/self/fd/<number>/<path below it>" names a
// file of the checkout or the build whatever the working folder is now or becomes: the test
// programs' compile definitions name their data that way (cmake/PathFreeDefinitions.cmake)
// and so hold no checkout's place. The folder is found from the program's own file by a
// relative path (QEL_BASE_FROM_PROGRAM, from build/bin). The descriptor stays open across
// exec, so that a program the test starts (the game, the online service) reads the same
// paths when they are handed to it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#if !defined(QEL_PROGRAM_FOLDER_FD) || !defined(QEL_BASE_FROM_PROGRAM)
#error "QEL_PROGRAM_FOLDER_FD and QEL_BASE_FROM_PROGRAM say which folder to open on which descriptor"
#endif

namespace {

bool OpenBaseFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path base =
        error ? std::filesystem::path() : std::filesystem::weakly_canonical(program.parent_path() / QEL_BASE_FROM_PROGRAM, error);
    const int fd = error ? -1 : ::open(base.c_str(), O_PATH | O_DIRECTORY);
    if (fd < 0 || (fd != QEL_PROGRAM_FOLDER_FD && ::dup2(fd, QEL_PROGRAM_FOLDER_FD) < 0)) {
        // Every path of the program's data would fail one by one, each less clearly.
        std::fprintf(stderr, "cannot open the folder of the checkout %s on descriptor %d\n", base.c_str(),
                     QEL_PROGRAM_FOLDER_FD);
        std::_Exit(2);
    }
    if (fd != QEL_PROGRAM_FOLDER_FD) ::close(fd);
    return true;
}

const bool s_opened = OpenBaseFolder();

} // namespace
