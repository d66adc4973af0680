/* cueprobe: how soon a cue is heard, and how soon its picture is seen.
 *
 *   cueprobe GAME_WINDOW FLOOR_WINDOW PAUSE_MS ROWS
 *
 * Plays the game's main window through XTEST keys, in a game of one-square pieces
 * in the 8-column container that has just begun with sound off: each row is filled
 * by drops into columns 1 to 7 (U, then L, then Space), then the piece for column
 * 8 is brought over and, right after it has fallen a step, dropped with the
 * measured Space, which completes the row. The row cue sounds at the end of the
 * row-removal pause (PAUSE_MS for the first row), with the repaint of the rows.
 *
 * Row 1: S (sound on; the game loads its speaker) is pressed PAUSE_MS - 30 ms after
 * the drop, so that the cue is asked for right after S.  Prints
 *   first S_TO_CUE REPAINT_TO_CUE S_TO_REPAINT
 * Rows 2 to ROWS, each followed by one press of a key on the floor window (cuefloor):
 *   game KEY_TO_SCREEN KEY_TO_REPAINT KEY_TO_CUE REPAINT_TO_CUE
 *   floor KEY_TO_SCREEN KEY_TO_CUE SCREEN_TO_CUE
 * All in ms; NA for what did not come within 2 s. A screen change is the first
 * XDamage report on the window; the repaint is the first one at least 60 ms after
 * it. A cue is heard at the first sample above 100 (of 32767) in the monitor of
 * the PulseAudio sink "nowhere" (PULSE_SERVER), recorded in 1 ms fragments: its
 * time is when its fragment arrived, less the samples after it.
 * Build: cc -O2 -o cueprobe cueprobe.c -lX11 -lXtst -lXdamage -lXfixes -lpulse-simple -lpulse -lpthread
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <pthread.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#define RATE 44100
#define CHANNELS 2
#define FRAMES 44 /* 1 ms */
#define LOUD 100

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
    if (ms > 0) usleep((useconds_t)(ms * 1000));
}

/* The recorder thread's findings. */
static pthread_mutex_t mu = PTHREAD_MUTEX_INITIALIZER;
static double armed = 1e300, first_loud = -1, last_loud = -1e300;
static int recording;

static void *recorder(void *unused) {
    (void)unused;
    pa_sample_spec spec = {PA_SAMPLE_S16LE, RATE, CHANNELS};
    pa_buffer_attr attr = {(uint32_t)-1, (uint32_t)-1, (uint32_t)-1, (uint32_t)-1, FRAMES * CHANNELS * 2};
    int err;
    pa_simple *s = pa_simple_new(NULL, "cueprobe", PA_STREAM_RECORD, "nowhere.monitor", "monitor", &spec, NULL, &attr, &err);
    if (!s) { fprintf(stderr, "cueprobe: cannot record nowhere.monitor: %s\n", pa_strerror(err)); exit(1); }
    short buf[FRAMES * CHANNELS];
    for (;;) {
        if (pa_simple_read(s, buf, sizeof buf, &err) < 0) { fprintf(stderr, "cueprobe: read: %s\n", pa_strerror(err)); exit(1); }
        double t = now_ms();
        pthread_mutex_lock(&mu);
        recording = 1;
        for (int j = 0; j < FRAMES * CHANNELS; j++) {
            if (buf[j] > LOUD || buf[j] < -LOUD) {
                double at = t - (FRAMES - j / CHANNELS) * 1000.0 / RATE;
                last_loud = at;
                if (first_loud < 0 && at >= armed) first_loud = at;
            }
        }
        pthread_mutex_unlock(&mu);
    }
    return 0;
}

static void arm(double t) {
    pthread_mutex_lock(&mu);
    armed = t;
    first_loud = -1;
    pthread_mutex_unlock(&mu);
}

static double heard(void) {
    pthread_mutex_lock(&mu);
    double t = first_loud;
    pthread_mutex_unlock(&mu);
    return t;
}

/* Waits until nothing has been heard for ms. */
static void wait_silence(double ms) {
    for (int i = 0; i < 5000; i++) {
        pthread_mutex_lock(&mu);
        int quiet = recording && now_ms() - last_loud >= ms;
        pthread_mutex_unlock(&mu);
        if (quiet) return;
        sleep_ms(2);
    }
    fprintf(stderr, "cueprobe: the sink never fell silent\n");
    exit(1);
}

static Display *d;
static int damage_base;

/* Drains events, clearing each report's damage so that the next change is reported
 * again; the time of the last report on window w, or -1. */
static double drain(Damage dm, Window w) {
    (void)dm;
    double seen = -1;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != damage_base + XDamageNotify) continue;
        XDamageNotifyEvent *report = (XDamageNotifyEvent *)&e;
        XDamageSubtract(d, report->damage, None, None);
        if (report->drawable == w) seen = now_ms();
    }
    return seen;
}

static void wait_x(double ms) {
    struct pollfd p = {ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, ms < 1 ? 1 : (int)ms);
}

static void focus(Window w) {
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

static void press(const char *key) {
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key));
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
    XFlush(d);
    sleep_ms(2);
}

/* Waits for the falling piece's next step, then 30 ms more, so that no step of the
 * fall comes right after the measured key. */
static void after_a_step(Damage dm, Window w) {
    drain(dm, w);
    double end = now_ms() + 1500;
    while (now_ms() < end && drain(dm, w) < 0) wait_x(end - now_ms());
    sleep_ms(30);
    drain(dm, w);
}

/* Drops into columns 1 to 7, then brings the next piece over column 8. */
static void prepare_row(Damage dm, Window w) {
    for (int column = 1; column <= 7; column++) {
        press("u");
        for (int i = 1; i < column; i++) press("l");
        press("space");
    }
    press("u");
    for (int i = 1; i < 8; i++) press("l");
    after_a_step(dm, w);
}

struct seen { double screen, repaint, cue, s_key; };

/* Watches the window and the sink from t0 until the repaint (when asked for) and
 * the cue have come, or for 2 s; presses S at s_at when that is not 0. */
static struct seen watch(Damage dm, Window w, double t0, int want_repaint, double s_at) {
    struct seen s = {-1, -1, -1, -1};
    double end = t0 + 2000;
    while (now_ms() < end) {
        if (s_at > 0 && s.s_key < 0 && now_ms() >= s_at) {
            s.s_key = now_ms();
            arm(s.s_key);
            press("s");
        }
        double t = drain(dm, w);
        if (t >= 0 && s.screen < 0) s.screen = t;
        else if (t >= 0 && s.repaint < 0 && t >= s.screen + 60) s.repaint = t;
        if (s.cue < 0) s.cue = heard();
        if (s.screen >= 0 && s.cue >= 0 && (!want_repaint || s.repaint >= 0)) break;
        wait_x(1);
    }
    return s;
}

/* Milliseconds from t0 to t as text, or NA for what did not come. */
static const char *since(double t0, double t) {
    static char text[4][32];
    static int next;
    char *out = text[next++ % 4];
    if (t0 < 0 || t < 0) snprintf(out, sizeof text[0], "NA");
    else snprintf(out, sizeof text[0], "%.2f", t - t0);
    return out;
}

int main(int argc, char **argv) {
    if (argc != 5) { fprintf(stderr, "usage: cueprobe GAME_WINDOW FLOOR_WINDOW PAUSE_MS ROWS\n"); return 2; }
    Window game = (Window)strtoul(argv[1], 0, 0), floor = (Window)strtoul(argv[2], 0, 0);
    double pause = atof(argv[3]);
    int rows = atoi(argv[4]);
    d = XOpenDisplay(0);
    int err, ev, maj, min;
    if (!d || !XDamageQueryExtension(d, &damage_base, &err) || !XTestQueryExtension(d, &ev, &err, &maj, &min)) {
        fprintf(stderr, "cueprobe: no display with DAMAGE and XTEST\n");
        return 1;
    }
    Damage game_damage = XDamageCreate(d, game, XDamageReportNonEmpty);
    Damage floor_damage = XDamageCreate(d, floor, XDamageReportNonEmpty);
    pthread_t thread;
    pthread_create(&thread, 0, recorder, 0);
    wait_silence(200);
    setvbuf(stdout, 0, _IOLBF, 0);

    focus(game);
    prepare_row(game_damage, game);
    double t0 = now_ms();
    press("space");
    struct seen s = watch(game_damage, game, t0, 1, t0 + pause - 30);
    printf("first %s %s %s\n", since(s.s_key, s.cue), since(s.repaint, s.cue), since(s.s_key, s.repaint));
    wait_silence(150);

    for (int row = 2; row <= rows; row++) {
        focus(game);
        prepare_row(game_damage, game);
        t0 = now_ms();
        arm(t0);
        press("space");
        s = watch(game_damage, game, t0, 1, 0);
        printf("game %s %s %s %s\n", since(t0, s.screen), since(t0, s.repaint), since(t0, s.cue), since(s.repaint, s.cue));
        wait_silence(150);

        focus(floor);
        sleep_ms(50);
        drain(floor_damage, floor);
        t0 = now_ms();
        arm(t0);
        press("space");
        s = watch(floor_damage, floor, t0, 0, 0);
        printf("floor %s %s %s\n", since(t0, s.screen), since(t0, s.cue), since(s.screen, s.cue));
        wait_silence(150);
    }
    return 0;
}
