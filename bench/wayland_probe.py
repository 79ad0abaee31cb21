#!/usr/bin/env python3
"""What the Wayland resource figures need from the compositor besides the program itself.

  wayland_probe.py first-frame TIMEOUT_MS COMMAND [ARGS...]
      Starts COMMAND and measures the time until its window shows a picture: mapped by the
      compositor (sway's window event) with at least one pixel that is not black (grim).
      Prints that time in milliseconds, the program's process id and its window's rectangle
      (X Y W H) as soon as they are known; then stays until the program ends and exits with
      its status. The compositor's sockets are opened before the program starts.
  wayland_probe.py input X Y ACTION...
      Sends pointer and key events through wayvnc, at window coordinates from the window's
      top-left corner X Y: click:X,Y (left button), move:X,Y, key:NAME (F1, Return, ...).

The compositor is the one the environment names: SWAYSOCK, WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
and QB_VNC_SOCKET for input (tests/e2e/wayland.sh env prints them).
"""
import json
import os
import select
import socket
import struct
import subprocess
import sys
import time

IPC_MAGIC = b"i3-ipc"
IPC_SUBSCRIBE = 2
IPC_WINDOW_EVENT = 0x80000003


def ipc_send(sock, kind, payload):
    data = payload.encode()
    sock.sendall(IPC_MAGIC + struct.pack("<II", len(data), kind) + data)


def ipc_read(sock):
    def exact(n):
        b = b""
        while len(b) < n:
            chunk = sock.recv(n - len(b))
            if not chunk:
                raise EOFError("sway closed its socket")
            b += chunk
        return b

    head = exact(len(IPC_MAGIC) + 8)
    length, kind = struct.unpack("<II", head[len(IPC_MAGIC):])
    return kind, json.loads(exact(length))


def shown(rect):
    """Whether any pixel of the rectangle of the output is not black."""
    x, y, w, h = rect
    ppm = subprocess.run(["grim", "-g", f"{x},{y} {w}x{h}", "-t", "ppm", "-"],
                         capture_output=True, check=False).stdout
    # P6\n<w> <h>\n255\n then the pixels
    parts = ppm.split(b"\n", 3)
    return len(parts) == 4 and any(parts[3])


def first_frame(timeout_ms, command):
    sway = socket.socket(socket.AF_UNIX)
    sway.connect(os.environ["SWAYSOCK"])
    ipc_send(sway, IPC_SUBSCRIBE, '["window"]')
    ipc_read(sway)
    start = time.monotonic()
    program = subprocess.Popen(command)
    deadline = start + timeout_ms / 1000
    rect = None
    while rect is None and time.monotonic() < deadline and program.poll() is None:
        ready, _, _ = select.select([sway], [], [], 0.05)
        if not ready:
            continue
        kind, event = ipc_read(sway)
        c = event.get("container", {})
        r = c.get("rect", {})
        # The window's first events come before it has a place; the first one with a place.
        if kind == IPC_WINDOW_EVENT and c.get("pid") == program.pid and r.get("width", 0) > 0:
            rect = (r["x"], r["y"], r["width"], r["height"])
    while rect and time.monotonic() < deadline and program.poll() is None:
        if shown(rect):
            ms = (time.monotonic() - start) * 1000
            print(f"{ms:.0f} {program.pid} {rect[0]} {rect[1]} {rect[2]} {rect[3]}", flush=True)
            break
    sway.close()
    return program.wait()


# X keysyms of the keys the figures press; a letter or digit stands for itself.
KEYSYMS = {"F1": 0xFFBE, "F11": 0xFFC8, "Return": 0xFF0D, "Escape": 0xFF1B}


def send_input(left, top, actions):
    vnc = socket.socket(socket.AF_UNIX)
    vnc.connect(os.environ["QB_VNC_SOCKET"])

    def exact(n):
        b = b""
        while len(b) < n:
            b += vnc.recv(n - len(b))
        return b

    # RFB 3.8: version, the security type None, its result, ClientInit (shared), ServerInit.
    exact(12)
    vnc.sendall(b"RFB 003.008\n")
    exact(exact(1)[0])
    vnc.sendall(b"\x01")
    exact(4)
    vnc.sendall(b"\x01")
    exact(20)
    exact(struct.unpack(">I", exact(4))[0])
    for action in actions:
        what, _, arg = action.partition(":")
        if what in ("click", "move"):
            x, y = (int(v) for v in arg.split(","))
            vnc.sendall(struct.pack(">BBHH", 5, 0, left + x, top + y))
            time.sleep(0.05)
            if what == "click":
                vnc.sendall(struct.pack(">BBHH", 5, 1, left + x, top + y))
                time.sleep(0.05)
                vnc.sendall(struct.pack(">BBHH", 5, 0, left + x, top + y))
        elif what == "key":
            sym = KEYSYMS.get(arg, ord(arg[0]))
            vnc.sendall(struct.pack(">BBxxI", 4, 1, sym))
            time.sleep(0.05)
            vnc.sendall(struct.pack(">BBxxI", 4, 0, sym))
        time.sleep(0.05)
    vnc.close()


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "first-frame":
        sys.exit(first_frame(int(sys.argv[2]), sys.argv[3:]))
    if len(sys.argv) >= 4 and sys.argv[1] == "input":
        send_input(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])
        sys.exit(0)
    sys.exit(__doc__)
