/* padlat: pad-to-screen latency of the game's main window.
 *
 *   padlat WINDOW N PIPE
 *
 * For each of N samples: wait a random 150-350 ms, clear the window's damage,
 * press the virtual pad's d-pad left or right (in turn) through PIPE, which the
 * preloaded virtualpad reads in the game's process, and time until the X server
 * reports damage on the window (XDamage), up to 300 ms; then let the button go.
 * Then the same N times with no press at all: how soon the window changes by
 * itself (the falling piece), which a press's figure must be far below to mean
 * anything.
 * Prints "pad median min max misses" and "base median min max misses" in ms and
 * one "sample MS" line a press; a baseline wait with no change counts as 300.
 * Build: cc -O2 -o padlat padlat.c -lX11 -lXdamage -lXfixes
 */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int damage_base;

/* Drains the events; 1 when a damage report was among them. */
static int drain(Display *d, Damage damage)
{
    int seen = 0;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == damage_base + XDamageNotify)
            seen = 1;
    }
    if (seen)
        XDamageSubtract(d, damage, None, None);
    return seen;
}

/* Milliseconds from t0 to the next damage report, or -1 after limit ms. */
static double wait_damage(Display *d, Damage damage, double t0, double limit)
{
    for (;;) {
        if (drain(d, damage))
            return now_ms() - t0;
        const double left = t0 + limit - now_ms();
        if (left <= 0)
            return -1;
        struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, (int)(left < 1 ? 1 : left));
    }
}

static int compare(const void *a, const void *b)
{
    const double x = *(const double *)a, y = *(const double *)b;
    return x < y ? -1 : x > y;
}

static void report(const char *what, double *v, int n, int misses)
{
    if (n == 0) {
        printf("%s NA NA NA %d\n", what, misses);
        return;
    }
    qsort(v, n, sizeof *v, compare);
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    printf("%s %.2f %.2f %.2f %d\n", what, median, v[0], v[n - 1], misses);
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: padlat WINDOW N PIPE\n");
        return 2;
    }
    const Window w = (Window)strtoul(argv[1], 0, 0);
    const int n = atoi(argv[2]);
    const int pipe = open(argv[3], O_WRONLY);
    Display *d = XOpenDisplay(0);
    int error;
    if (pipe < 0 || d == NULL || !XDamageQueryExtension(d, &damage_base, &error)) {
        fprintf(stderr, "padlat: no pipe, no display or no DAMAGE\n");
        return 1;
    }
    const Damage damage = XDamageCreate(d, w, XDamageReportNonEmpty);
    double *pad = calloc(n, sizeof *pad), *base = calloc(n, sizeof *base);
    int np = 0, nb = 0, mp = 0, mb = 0;
    srand(12345);
    for (int i = 0; i < n; i++) {
        usleep((150 + rand() % 200) * 1000);
        drain(d, damage);
        XSync(d, False);
        drain(d, damage);
        const double t0 = now_ms();
        if (write(pipe, i % 2 ? "r" : "l", 1) != 1)
            return 1;
        const double l = wait_damage(d, damage, t0, 300);
        if (write(pipe, i % 2 ? "R" : "L", 1) != 1)
            return 1;
        if (l < 0)
            mp++;
        else {
            pad[np++] = l;
            printf("sample %.2f\n", l);
        }
    }
    for (int i = 0; i < n; i++) {
        usleep((150 + rand() % 200) * 1000);
        drain(d, damage);
        XSync(d, False);
        drain(d, damage);
        const double t0 = now_ms();
        double l = wait_damage(d, damage, t0, 300);
        if (l < 0) {
            mb++;
            l = 300;
        }
        base[nb++] = l;
    }
    report("pad", pad, np, mp);
    report("base", base, nb, mb);
    XDamageDestroy(d, damage);
    XCloseDisplay(d);
    return 0;
}
