// Holds write locks on the files it is given, taken as apt and dpkg take them
// (fcntl, the whole file), until it is stopped; prints "held" once it has them
// all. It stands in for the automatic updates in the test of the wait for the
// package manager.
// Usage: gravitix-hold-locks FILE...

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0640);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) {
            std::perror(argv[i]);
            return 1;
        }
    }
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        pause();
}
