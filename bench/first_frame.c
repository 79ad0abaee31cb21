/* Starts a program and measures the time until its window shows a picture: a window of the
 * given title, mapped, with at least one pixel that is not black. Prints that time, in
 * milliseconds, the started program's process id and the window's id, as soon as they are
 * known; then stays until the program ends and exits with its status.
 *
 *   first_frame TITLE TIMEOUT_MS COMMAND [ARGS...]
 *
 * The X connection is opened before the program starts, so that only the program's own
 * start-up is timed. Polls every millisecond.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static double Milliseconds(void) {
  struct timeval t;
  gettimeofday(&t, NULL);
  return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

// The title as the window's own bytes: SDL writes both names as UTF-8, which XFetchName (and
// so xdotool's search by name) does not read.
static int HasTitle(Display* d, Window w, Atom property, const char* title) {
  Atom type;
  int format;
  unsigned long n, left;
  unsigned char* value = NULL;
  if (XGetWindowProperty(d, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &n, &left,
                         &value) != Success ||
      !value) {
    return 0;
  }
  int same = format == 8 && n == strlen(title) && memcmp(value, title, n) == 0;
  XFree(value);
  return same;
}

static Window FindWindow(Display* d, Window w, const char* title, Atom netName) {
  if (HasTitle(d, w, netName, title) || HasTitle(d, w, XA_WM_NAME, title)) return w;
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i)
      found = FindWindow(d, children[i], title, netName);
    if (children) XFree(children);
  }
  return found;
}

static int ShowsPicture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return 0;
  int lit = 0;
  for (int y = 0; y < image->height && !lit; ++y) {
    for (int x = 0; x < image->width; ++x) {
      if (XGetPixel(image, x, y) != 0) {
        lit = 1;
        break;
      }
    }
  }
  XDestroyImage(image);
  return lit;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: first_frame TITLE TIMEOUT_MS COMMAND [ARGS...]\n");
    return 2;
  }
  const char* title = argv[1];
  double timeout = atof(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_frame: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);

  double start = Milliseconds();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    perror("first_frame: exec");
    _exit(127);
  }

  Window w = 0;
  for (;;) {
    double now = Milliseconds();
    if (now - start > timeout) {
      fprintf(stderr, "first_frame: no picture in \"%s\" after %.0f ms\n", title, timeout);
      kill(child, SIGKILL);
      return 1;
    }
    if (waitpid(child, NULL, WNOHANG) == child) {
      fprintf(stderr, "first_frame: the program ended before it showed a picture\n");
      return 1;
    }
    if (!w) w = FindWindow(d, DefaultRootWindow(d), title, netName);
    if (w && ShowsPicture(d, w)) {
      printf("%.1f %d %lu\n", Milliseconds() - start, (int)child, (unsigned long)w);
      fflush(stdout);
      break;
    }
    usleep(1000);
  }
  XCloseDisplay(d);

  int status = 0;
  if (waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
