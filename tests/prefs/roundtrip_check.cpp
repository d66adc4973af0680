/*
 * Chains reader and writer and reports the first step that disagrees; bytes the reader refuses are
 * no fault.
 */
#include "tests/prefs/roundtrip_check.h"

#include "prefs/prefsfile.h"

namespace gravitix {

std::string roundTripFault(std::string_view bytes)
{
    const auto first = readPreferencesFile(bytes);
    if (!first)
        return {};
    const std::string written = preferencesFileBytes(*first);
    const auto second = readPreferencesFile(written);
    if (!second)
        return "the written file does not read back";
    if (*second != *first)
        return "the written file reads back other content";
    // Compared with the first writing, not the input, which may spell 1 as "001".
    if (preferencesFileBytes(*second) != written)
        return "writing the content again gives other bytes";
    return {};
}

} // namespace gravitix
