#include "tools/sim/sim.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any recorded game; a larger script is refused before it runs.
constexpr off_t largestScript = off_t{64} << 20;

// The whole text of a named script: only a regular file, opened without
// blocking (a pipe or a device at the path is refused, not read), and none
// larger than the bound. Standard input serves scripts that come as a stream.
bool readScript(const char* path, std::string& text, std::string& problem)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    bool read = false;
    if (::fstat(fd, &status) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        problem = "not a regular file";
    else if (status.st_size > largestScript)
        problem = "larger than 64 MiB";
    else
        read = true;
    char buffer[65536];
    while (read) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = std::strerror(errno);
            read = false;
        } else if (text.append(buffer, static_cast<std::size_t>(got)).size() > static_cast<std::size_t>(largestScript)) {
            problem = "larger than 64 MiB";
            read = false;
        }
    }
    ::close(fd);
    return read;
}

} // namespace

// gravitix-sim [SCRIPT] prints the trace of the script (standard input without
// SCRIPT); gravitix-sim --verify SCRIPT prints only the last score; --help and
// --version say what they say and end. A wrong command line or a script that
// cannot be read exits with 2 and one line on standard error, before anything
// runs, so nothing goes to standard output.
int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << "usage: gravitix-sim [SCRIPT] | gravitix-sim --verify SCRIPT\n"
                     "Plays a Gravitix script (a recorded game, or events written by hand) on the\n"
                     "game's own rules without a window, and prints what a player would see change\n"
                     "after every event. The script is read from SCRIPT, or from standard input.\n"
                     "\n"
                     "  --verify SCRIPT  print only the last score shown, as \"score N\"\n"
                     "  -h, --help       show this and end\n"
                     "  --version        show the version and end\n"
                     "\n"
                     "Exit status: 0 the script ran to its end; 2 a wrong command line, a script\n"
                     "that cannot be read or a malformed line; 3 the script ran out of random draws.\n";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "gravitix-sim " GRAVITIX_VERSION "\n";
        return 0;
    }
    const bool verifying = argc >= 2 && std::strcmp(argv[1], "--verify") == 0;
    if (verifying ? argc != 3 : argc > 2) {
        std::cerr << "usage: gravitix-sim [SCRIPT] | gravitix-sim --verify SCRIPT\n";
        return 2;
    }
    if (argc == 1)
        return gravitix::sim::run(std::cin, std::cout, std::cerr);
    const char* path = argv[argc - 1];
    std::string text;
    std::string problem;
    if (!readScript(path, text, problem)) {
        std::cerr << "cannot open " << path << (problem.empty() ? "" : ": " + problem) << '\n';
        return 2;
    }
    std::istringstream file(std::move(text));
    return verifying ? gravitix::sim::verify(file, std::cout, std::cerr) : gravitix::sim::run(file, std::cout, std::cerr);
}
