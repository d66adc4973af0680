#include "shell/platform.h"

#include <gtest/gtest.h>

#include <optional>

namespace gravitix {
namespace {

// Only a display of this machine can be its session's Xwayland; a forwarded one
// (localhost:10) must not be taken for the local display of the same number.
TEST(LocalDisplayNumber, NamesOnlyDisplaysOfThisMachine)
{
    struct Case {
        const char* display;
        std::optional<int> want;
    };
    const Case cases[] = {
        {":0", 0},
        {":1.0", 1},
        {"unix:2", 2},
        {":12.3", 12},
        {"localhost:10.0", std::nullopt},
        {"host.example:0", std::nullopt},
        {"::0", std::nullopt},
        {"", std::nullopt},
        {":", std::nullopt},
        {":x", std::nullopt},
        {":-1", std::nullopt},
        {":1x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(localDisplayNumber(c.display), c.want);
    }
}

} // namespace
} // namespace gravitix
