// A pointer inside a wlroots compositor for the end-to-end tests: XTest into the compositor's X
// server moves nothing the compositor sees, so the tests move and press a virtual pointer of the
// compositor's own instead.
//
//   kalmora_virtual_pointer <width> <height>
//
// <width> x <height> is the compositor's output layout in pixels; positions are pixels in it. Prints
// "ready" once the pointer exists, then reads commands from standard input, one a line, and answers
// each with "ok" once the compositor has handled it ("failed" otherwise):
//   move <x> <y>                       the pointer to a place
//   press <button> / release <button>  1 left, 2 middle, 3 right
// Exit status 2 when the compositor has no virtual pointers, 1 on a lost connection.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

struct pointer_state {
    struct wl_display *display;
    struct wl_seat *seat;
    struct zwlr_virtual_pointer_manager_v1 *manager;
    struct zwlr_virtual_pointer_v1 *pointer;
    unsigned width;
    unsigned height;
};

static void global_added(
    void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    struct pointer_state *state = data;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && state->seat == NULL)
        state->seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
    else if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        state->manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void global_removed(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = { global_added, global_removed };

static uint32_t now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint32_t)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// Sends what was queued and waits until the compositor has handled it.
static int flush(struct pointer_state *state)
{
    zwlr_virtual_pointer_v1_frame(state->pointer);
    return wl_display_roundtrip(state->display) >= 0;
}

static int move_to(struct pointer_state *state, long x, long y)
{
    if (x < 0 || y < 0 || (unsigned long)x >= state->width || (unsigned long)y >= state->height) {
        fprintf(stderr, "kalmora_virtual_pointer: %ld,%ld is outside %ux%u\n", x, y, state->width, state->height);
        return 0;
    }
    zwlr_virtual_pointer_v1_motion_absolute(
        state->pointer, now_ms(), (uint32_t)x, (uint32_t)y, state->width, state->height);
    return flush(state);
}

static int button(struct pointer_state *state, long which, int down)
{
    uint32_t code = 0;
    switch (which) {
    case 1:
        code = BTN_LEFT;
        break;
    case 2:
        code = BTN_MIDDLE;
        break;
    case 3:
        code = BTN_RIGHT;
        break;
    default:
        fprintf(stderr, "kalmora_virtual_pointer: no button %ld\n", which);
        return 0;
    }
    zwlr_virtual_pointer_v1_button(
        state->pointer, now_ms(), code, down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    return flush(state);
}

static int number(const char *text, long *value)
{
    char *end = NULL;
    *value = strtol(text, &end, 10);
    return text[0] != '\0' && *end == '\0';
}

int main(int argc, char **argv)
{
    struct pointer_state state = { 0 };
    long width = 0;
    long height = 0;
    if (argc != 3 || !number(argv[1], &width) || !number(argv[2], &height) || width <= 0 || height <= 0) {
        fprintf(stderr, "usage: kalmora_virtual_pointer <width> <height> (commands on standard input)\n");
        return 1;
    }
    state.width = (unsigned)width;
    state.height = (unsigned)height;
    state.display = wl_display_connect(NULL);
    if (state.display == NULL) {
        fprintf(stderr, "kalmora_virtual_pointer: no Wayland display\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(state.display);
    wl_registry_add_listener(registry, &registry_listener, &state);
    wl_display_roundtrip(state.display);
    if (state.manager == NULL) {
        fprintf(stderr, "kalmora_virtual_pointer: the compositor has no virtual pointers\n");
        return 2;
    }
    state.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(state.manager, state.seat);
    if (wl_display_roundtrip(state.display) < 0)
        return 1;
    printf("ready\n");
    fflush(stdout);

    // One pointer for the whole session: a compositor may not take pointers coming and going
    // between commands well.
    char line[256];
    while (fgets(line, sizeof line, stdin) != NULL) {
        char command[16] = { 0 };
        long v[2] = { 0 };
        const int fields = sscanf(line, "%15s %ld %ld", command, &v[0], &v[1]);
        int ok = 0;
        if (fields == 3 && strcmp(command, "move") == 0)
            ok = move_to(&state, v[0], v[1]);
        else if (fields == 2 && strcmp(command, "press") == 0)
            ok = button(&state, v[0], 1);
        else if (fields == 2 && strcmp(command, "release") == 0)
            ok = button(&state, v[0], 0);
        else
            fprintf(stderr, "kalmora_virtual_pointer: bad command %s", line);
        printf(ok ? "ok\n" : "failed\n");
        fflush(stdout);
        if (wl_display_get_error(state.display) != 0)
            return 1;
    }
    zwlr_virtual_pointer_v1_destroy(state.pointer);
    zwlr_virtual_pointer_manager_v1_destroy(state.manager);
    wl_display_roundtrip(state.display);
    wl_display_disconnect(state.display);
    return 0;
}
