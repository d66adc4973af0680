#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace gravitix::testing_support {

// The device file of a pad of a test's making, which has none: a pipe that
// the test writes a byte into whenever it changes the pad, as a real pad's
// input makes its device node readable. The game waits on it as on a node.
class PadWire {
public:
    PadWire() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0); }
    ~PadWire()
    {
        ::close(ends[0]);
        if (ends[1] >= 0)
            ::close(ends[1]);
    }
    PadWire(const PadWire&) = delete;
    PadWire& operator=(const PadWire&) = delete;

    std::string file() const { return "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(ends[0]); }
    void signal() const { (void)!::write(ends[1], "x", 1); }
    // The writing end closed: the file ends, as a pad's node does when it is pulled out.
    void end()
    {
        ::close(ends[1]);
        ends[1] = -1;
    }

private:
    int ends[2] = {-1, -1};
};

} // namespace gravitix::testing_support
