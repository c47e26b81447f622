#!/usr/bin/python3
"""Closes an X window as its close box would: WM_DELETE_WINDOW (Xvfb has no window manager).

    close_window.py WINDOW_ID
"""
import sys

from Xlib import X, display
from Xlib.protocol import event

d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
proto, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
w.send_event(event.ClientMessage(window=w, client_type=proto, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
d.flush()
