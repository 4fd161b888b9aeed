// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a host with LD_PRELOAD: counts the X errors that reach the process's error handler,
// one line each into the file XERRCOUNT_LOG names (stderr without it), and hands each on to the
// handler the program installed, so that the host behaves as it would without it. A line names
// the connection, whether the program opened it itself (through its own XOpenDisplay: a
// plug-in's JUCE loads libX11 at run time and opens its connection past this), the library
// that was reading the connection when the error arrived and the resource the failed request
// named (its high bits tell which client created it, e.g. a plug-in's window).
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*Handler) (Display*, XErrorEvent*);

static Handler installed = NULL, xlibDefault = NULL;
static Handler (*realSetErrorHandler) (Handler) = NULL;
static Display* (*realOpenDisplay) (const char*) = NULL;
static Display* hostDisplays[64];
static int hostDisplayCount = 0;

static void writeLine (const char* format, ...)
{
    const char* path = getenv ("XERRCOUNT_LOG");
    FILE* file = path != NULL ? fopen (path, "a") : stderr;
    if (file == NULL)
        return;
    va_list args;
    va_start (args, format);
    vfprintf (file, format, args);
    va_end (args);
    if (file != stderr)
        fclose (file);
}

// The first library on the stack that is neither Xlib nor this one.
static const char* caller (void)
{
    static char name[256];
    void* frames[64];
    const int count = backtrace (frames, 64);
    strcpy (name, "?");
    for (int i = 0; i < count; ++i)
    {
        Dl_info info;
        if (dladdr (frames[i], &info) == 0 || info.dli_fname == NULL)
            continue;
        const char* file = info.dli_fname;
        if (strstr (file, "XErrorCount") || strstr (file, "libX11") || strstr (file, "libxcb")
            || strstr (file, "libc.so"))
            continue;
        const char* slash = strrchr (file, '/');
        snprintf (name, sizeof name, "%s", slash != NULL ? slash + 1 : file);
        break;
    }
    return name;
}

static int count (Display* display, XErrorEvent* event)
{
    int openedByHost = 0;
    for (int i = 0; i < hostDisplayCount; ++i)
        openedByHost |= hostDisplays[i] == display;
    writeLine ("xerror pid=%d display=%p opened-by-host=%d reader=%s code=%d request=%d.%d resource=0x%lx\n",
               (int) getpid(), (void*) display, openedByHost, caller(), event->error_code,
               event->request_code, event->minor_code, event->resourceid);
    const Handler handler = installed != NULL ? installed : xlibDefault;
    return handler != NULL ? handler (display, event) : 0;
}

static void start (void)
{
    if (realSetErrorHandler != NULL)
        return;
    realSetErrorHandler = (Handler (*) (Handler)) dlsym (RTLD_NEXT, "XSetErrorHandler");
    realOpenDisplay = (Display * (*) (const char*) ) dlsym (RTLD_NEXT, "XOpenDisplay");
    if (realSetErrorHandler != NULL)
        xlibDefault = realSetErrorHandler (count);
}

// The program's handler goes behind the counter; it gets back what it would have got.
Handler XSetErrorHandler (Handler handler)
{
    start();
    const Handler previous = installed != NULL ? installed : xlibDefault;
    installed = handler == xlibDefault ? NULL : handler;
    if (realSetErrorHandler != NULL)
        realSetErrorHandler (count);
    return previous;
}

Display* XOpenDisplay (const char* name)
{
    start();
    Display* display = realOpenDisplay != NULL ? realOpenDisplay (name) : NULL;
    if (display != NULL && hostDisplayCount < 64)
        hostDisplays[hostDisplayCount++] = display;
    return display;
}

__attribute__ ((constructor)) static void load (void)
{
    start();
}
