#include "session/readertrace.h"

#include <QtGlobal>

#include <chrono>
#include <cstdio>

namespace gravitix {

namespace {

// The wall clock, which the listener on the other side of the bus reads too.
std::int64_t wallMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

ReaderTrace::ReaderTrace() : on(!qEnvironmentVariableIsEmpty("GRAVITIX_READER_TRACE")) {}

void ReaderTrace::changed()
{
    if (on && since == 0)
        since = wallMicroseconds();
}

void ReaderTrace::told(const std::string& sentence)
{
    if (!on)
        return;
    const std::int64_t at = since != 0 ? since : wallMicroseconds();
    since = 0;
    if (sentence.empty())
        return;
    std::fprintf(stderr, "reader %lld %s\n", static_cast<long long>(at), sentence.c_str());
    std::fflush(stderr);
}

} // namespace gravitix
