/* cuefloor: the least a program has to do to sound a cue with its picture, as the
 * floor for the game's own cue latency.
 *
 *   cuefloor WAVEFILE
 *
 * Opens a 160x100 window named "cuefloor" and a PulseAudio playback stream in the
 * wave file's format with a 20 ms target buffer, which then waits, open and empty.
 * On every key press it fills the window with the next colour and hands the whole
 * file (16-bit PCM) at once to a writer thread that writes it into the open stream.
 * Runs until killed.
 * Build: cc -O2 -o cuefloor cuefloor.c -lX11 -lpulse-simple -lpulse -lpthread
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pthread.h>
#include <pulse/simple.h>
#include <pulse/error.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static pa_simple *stream;
static unsigned char *pcm;
static size_t pcm_bytes;
static pthread_mutex_t mu = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t cv = PTHREAD_COND_INITIALIZER;
static int pending;

static uint32_t le32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
static uint16_t le16(const unsigned char *p) { return p[0] | p[1] << 8; }

/* The fmt and data chunks of a RIFF WAVE file of 16-bit PCM. */
static int read_wave(const char *path, pa_sample_spec *spec) {
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char *all = malloc(size);
    if (!all || fread(all, 1, size, f) != (size_t)size) { fclose(f); return 0; }
    fclose(f);
    if (size < 12 || memcmp(all, "RIFF", 4) || memcmp(all + 8, "WAVE", 4)) return 0;
    int have_fmt = 0;
    for (long at = 12; at + 8 <= size;) {
        uint32_t length = le32(all + at + 4);
        const unsigned char *body = all + at + 8;
        if (at + 8 + (long)length > size) length = size - at - 8;
        if (!memcmp(all + at, "fmt ", 4) && length >= 16) {
            if (le16(body) != 1 || le16(body + 14) != 16) return 0;
            spec->format = PA_SAMPLE_S16LE;
            spec->channels = le16(body + 2);
            spec->rate = le32(body + 4);
            have_fmt = 1;
        } else if (!memcmp(all + at, "data", 4) && have_fmt) {
            pcm = malloc(length);
            memcpy(pcm, body, length);
            pcm_bytes = length;
            return 1;
        }
        at += 8 + length + (length & 1);
    }
    return 0;
}

static void *writer(void *unused) {
    (void)unused;
    for (;;) {
        pthread_mutex_lock(&mu);
        while (!pending) pthread_cond_wait(&cv, &mu);
        pending = 0;
        pthread_mutex_unlock(&mu);
        int err;
        if (pa_simple_write(stream, pcm, pcm_bytes, &err) < 0) {
            fprintf(stderr, "cuefloor: write: %s\n", pa_strerror(err));
            exit(1);
        }
    }
    return 0;
}

int main(int argc, char **argv) {
    if (argc != 2) { fprintf(stderr, "usage: cuefloor WAVEFILE\n"); return 2; }
    pa_sample_spec spec;
    if (!read_wave(argv[1], &spec)) { fprintf(stderr, "cuefloor: %s is no 16-bit PCM wave file\n", argv[1]); return 1; }
    pa_buffer_attr attr = {(uint32_t)-1, (uint32_t)pa_usec_to_bytes(20000, &spec), (uint32_t)-1, (uint32_t)-1, (uint32_t)-1};
    int err;
    stream = pa_simple_new(NULL, "cuefloor", PA_STREAM_PLAYBACK, NULL, "cue", &spec, NULL, &attr, &err);
    if (!stream) { fprintf(stderr, "cuefloor: no stream: %s\n", pa_strerror(err)); return 1; }
    pthread_t thread;
    pthread_create(&thread, 0, writer, 0);

    Display *d = XOpenDisplay(0);
    if (!d) { fprintf(stderr, "cuefloor: no display\n"); return 1; }
    int screen = DefaultScreen(d);
    Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 160, 100, 0, 0, WhitePixel(d, screen));
    XStoreName(d, w, "cuefloor");
    XSelectInput(d, w, KeyPressMask | ExposureMask);
    XMapWindow(d, w);
    GC gc = XCreateGC(d, w, 0, 0);
    unsigned long colours[] = {0x000000, 0xff0000, 0x00a000, 0x0000ff};
    int next = 0;
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != KeyPress) continue;
        XSetForeground(d, gc, colours[next++ % 4]);
        XFillRectangle(d, w, gc, 0, 0, 160, 100);
        XFlush(d);
        pthread_mutex_lock(&mu);
        pending = 1;
        pthread_cond_signal(&cv);
        pthread_mutex_unlock(&mu);
    }
}
