#include "tools/sim/sim.h"

#include <cstring>
#include <fstream>
#include <iostream>

// gravitix-sim [SCRIPT] prints the trace of the script (standard input without
// SCRIPT); gravitix-sim --verify SCRIPT prints only the last score. A wrong
// command line or a script that cannot be read exits with 2 and one line on
// standard error, before anything runs, so nothing goes to standard output.
int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    const bool verifying = argc >= 2 && std::strcmp(argv[1], "--verify") == 0;
    if (verifying ? argc != 3 : argc > 2) {
        std::cerr << "usage: gravitix-sim [SCRIPT] | gravitix-sim --verify SCRIPT\n";
        return 2;
    }
    if (argc == 1)
        return gravitix::sim::run(std::cin, std::cout, std::cerr);
    const char* path = argv[argc - 1];
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "cannot open " << path << '\n';
        return 2;
    }
    return verifying ? gravitix::sim::verify(file, std::cout, std::cerr) : gravitix::sim::run(file, std::cout, std::cerr);
}
