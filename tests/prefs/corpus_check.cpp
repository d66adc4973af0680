// Feeds every file of the fuzzer's corpus folders to the fuzzer's check, so that the
// seeds and every input the fuzzer once crashed on stay tested without clang.
#include "tests/prefs/roundtrip_check.h"

#include "prefs/prefsfile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i]))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::cerr << "no corpus files found\n";
        return 1;
    }
    int faults = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << file.string() << ": cannot be opened\n";
            ++faults;
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string fault = gravitix::roundTripFault(bytes);
        const char* verdict = gravitix::readPreferencesFile(bytes) ? "reads back the same" : "a failed read";
        std::cout << file.filename().string() << ": " << (fault.empty() ? verdict : fault) << '\n';
        faults += fault.empty() ? 0 : 1;
    }
    return faults == 0 ? 0 : 1;
}
