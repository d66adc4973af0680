// Feeds every file of the fuzzer's corpus folders to the fuzzer's check, so that the
// seeds and every input the fuzzer once crashed on stay tested without clang; each
// file must also read, or fail to read, as its line in the verdicts file says.
//   gravitix_prefs_corpus_check VERDICTS FOLDER...
#include "tests/prefs/roundtrip_check.h"

#include "prefs/prefsfile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// File name to "reads" or "fails"; comments and empty lines skipped.
std::map<std::string, std::string> readVerdicts(const char* path, bool& ok)
{
    std::map<std::string, std::string> verdicts;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        std::string verdict;
        if (!(words >> name) || name[0] == '#')
            continue;
        words >> verdict;
        if (verdict != "reads" && verdict != "fails") {
            std::cerr << path << ": " << name << ": the verdict must be reads or fails\n";
            ok = false;
        }
        verdicts[name] = verdict;
    }
    return verdicts;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: gravitix_prefs_corpus_check VERDICTS FOLDER...\n";
        return 2;
    }
    bool verdictsOk = false;
    const std::map<std::string, std::string> verdicts = readVerdicts(argv[1], verdictsOk);
    if (!verdictsOk) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::vector<std::filesystem::path> files;
    for (int i = 2; i < argc; ++i)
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
        const std::string name = file.filename().string();
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << name << ": cannot be opened\n";
            ++faults;
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string fault = gravitix::roundTripFault(bytes);
        const std::string verdict = gravitix::readPreferencesFile(bytes) ? "reads" : "fails";
        const auto expected = verdicts.find(name);
        if (!fault.empty()) {
            std::cout << name << ": " << fault << '\n';
            ++faults;
        } else if (expected == verdicts.end()) {
            std::cout << name << ": " << verdict << ", with no verdict to check it against\n";
            ++faults;
        } else if (expected->second != verdict) {
            std::cout << name << ": " << verdict << ", where the verdict says it " << expected->second << '\n';
            ++faults;
        } else {
            std::cout << name << ": " << verdict << " as it must\n";
        }
    }
    return faults == 0 ? 0 : 1;
}
