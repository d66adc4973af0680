// Synthesises the game's wave files.
// Usage: gravitix-sounds OUTPUT_DIR

#include "tools/sounds/sounds.h"
#include "tools/sounds/wave.h"

#include <exception>
#include <iostream>
#include <string>

// Makes and writes the sounds one at a time, so an exception ends the run with status 1 and leaves
// the files already written in place. A wrong argument count gives 2.
int main(int argc, char** argv)
{
    using namespace gravitix::sounds;
    if (argc != 2) {
        std::cerr << "usage: gravitix-sounds OUTPUT_DIR\n";
        return 2;
    }
    const std::string output = std::string(argv[1]) + '/';
    try {
        writeWave(makeApplause(), output + "APPLAUSE.WAV");
        writeWave(makeDrop(), output + "DROP.WAV");
        writeWave(makeWater(), output + "WATER.WAV");
        writeWave(makeBomb(), output + "BOMB.WAV");
        // Both bounds are included. The name pads to two digits, so number 3 would give SND03.WAV.
        for (int number = firstChime; number <= lastChime; ++number)
            writeWave(makeChime(number), output + chimeName(number) + ".WAV");
    } catch (const std::exception& error) {
        std::cerr << "gravitix-sounds: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
