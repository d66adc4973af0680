#include "tools/sim/sim.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    if (argc > 2) {
        std::cerr << "usage: gravitix-sim [SCRIPT]\n";
        return 2;
    }
    if (argc == 2) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << "cannot open " << argv[1] << '\n';
            return 2;
        }
        return gravitix::sim::run(file, std::cout, std::cerr);
    }
    return gravitix::sim::run(std::cin, std::cout, std::cerr);
}
