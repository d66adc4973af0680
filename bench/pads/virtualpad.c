/* virtualpad: a gamepad of SDL's own making inside the game's process, for the
 * pad benchmarks. Preloaded (LD_PRELOAD), it attaches one virtual pad before
 * the game starts, through the same game-controller layer as a real pad, so
 * that the game's module finds it as it would find a real one.
 *
 * With GRAVITIX_BENCH_PAD_FIFO set, a thread reads that pipe one byte at a
 * time and sets the pad's buttons: l / r press the d-pad left / right, L / R
 * let them go; s / S press and let go Start.
 *
 * A real pad's input makes its device node readable, which is what the game
 * waits on; a virtual pad has no node. So this library answers SDL's question
 * for the pad's device file with a pipe of its own, and writes a byte into it
 * after each change of the pad, as the kernel would make a node readable.
 *
 * Build: cc -O2 -shared -fPIC -o libvirtualpad.so virtualpad.c $(pkg-config --cflags --libs sdl2) -lpthread -ldl
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static SDL_Joystick *pad;
static int wire[2] = {-1, -1};
static char wire_file[64];

/* The device file the game watches for the pad: the real one for a real pad,
 * the wire for this one. */
const char *SDL_GameControllerPath(SDL_GameController *controller)
{
    const char *(*real)(SDL_GameController *) = (const char *(*)(SDL_GameController *))dlsym(RTLD_NEXT, "SDL_GameControllerPath");
    const char *path = real != NULL ? real(controller) : NULL;
    return path != NULL ? path : (wire_file[0] != '\0' ? wire_file : NULL);
}

static void set_button(SDL_GameControllerButton button, int down)
{
    SDL_JoystickSetVirtualButton(pad, button, down);
    if (wire[1] >= 0)
        (void)!write(wire[1], "x", 1);
}

static void *follow_pipe(void *path)
{
    int fd = open((const char *)path, O_RDONLY);
    if (fd < 0) {
        perror("virtualpad: the pipe");
        return NULL;
    }
    char c;
    while (read(fd, &c, 1) == 1) {
        switch (c) {
        case 'l': set_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1); break;
        case 'L': set_button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0); break;
        case 'r': set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1); break;
        case 'R': set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0); break;
        case 's': set_button(SDL_CONTROLLER_BUTTON_START, 1); break;
        case 'S': set_button(SDL_CONTROLLER_BUTTON_START, 0); break;
        default: break;
        }
    }
    close(fd);
    return NULL;
}

__attribute__((constructor)) static void attach(void)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        fprintf(stderr, "virtualpad: %s\n", SDL_GetError());
        return;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Gravitix bench pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad = index >= 0 ? SDL_JoystickOpen(index) : NULL;
    if (pad == NULL) {
        fprintf(stderr, "virtualpad: %s\n", SDL_GetError());
        return;
    }
    if (pipe2(wire, O_CLOEXEC | O_NONBLOCK) == 0)
        snprintf(wire_file, sizeof wire_file, "/proc/%d/fd/%d", (int)getpid(), wire[0]);
    const char *path = getenv("GRAVITIX_BENCH_PAD_FIFO");
    pthread_t thread;
    if (path != NULL && pthread_create(&thread, NULL, follow_pipe, (void *)path) == 0)
        pthread_detach(thread);
}
