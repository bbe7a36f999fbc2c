#!/usr/bin/env python3
"""A host of the import control in Python, through ctypes and the installed libingesta.so.

    python3 host.py NTQ FILES BASE FILE

NTQ holds etc/FILE.fia (the layout) and receives logtessel.txt; FILES holds FILE; BASE is the
management database. Prints the progress while the import runs and the status at its end;
exits 0 when the import finished normally. INGESTA_LIBRARY may name the library file; else the dynamic linker finds
libingesta.so.1.
"""
import ctypes
import os
import sys

# Type tags and results of <ingesta/ingesta_abi.h>.
EMPTY, BOOLEAN, INT16, DOUBLE, TEXT = range(5)
OK = 0

# Dispatch identifiers of <ingesta/ingesta_dispid.h>.
ACTIVAR_LOG = 0x6803000F
MUESTRA_MENSAJES = 0x68030013
PATH_NTQ = 0x6803000A
PATH_FILE = 0x68030009
PATH_BASE = 0x68030008
PORCENTAJE = 0x68030005
EXITO = 0x68030004
VERSION = 0x68030003
IMPORTAR_BACKGROUND = 0x6003001B


# void (*)(ingesta_control*, void*): called by the control at its yields, on this thread.
YIELD_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p)


class Value(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int32), ("boolean", ctypes.c_int32),
                ("int16", ctypes.c_int16), ("number", ctypes.c_double),
                ("text", ctypes.c_char_p)]


def load():
    lib = ctypes.CDLL(os.environ.get("INGESTA_LIBRARY", "libingesta.so.1"))
    lib.ingesta_create.restype = ctypes.c_void_p
    lib.ingesta_destroy.argtypes = [ctypes.c_void_p]
    lib.ingesta_invoke.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.POINTER(Value),
                                   ctypes.c_size_t, ctypes.POINTER(Value)]
    lib.ingesta_last_error.argtypes = [ctypes.c_void_p]
    lib.ingesta_last_error.restype = ctypes.c_char_p
    lib.ingesta_set_yield_callback.argtypes = [ctypes.c_void_p, YIELD_CALLBACK, ctypes.c_void_p]
    lib.ingesta_import_status.argtypes = [ctypes.c_void_p]
    return lib


class Control:
    def __init__(self, lib):
        self.lib = lib
        self.handle = lib.ingesta_create()
        if not self.handle:
            raise RuntimeError("the control could not be created")

    def invoke(self, dispid, arg=None):
        result = Value()
        args = ctypes.byref(arg) if arg is not None else None
        rc = self.lib.ingesta_invoke(self.handle, dispid, args, 1 if arg is not None else 0,
                                     ctypes.byref(result))
        if rc != OK:
            error = self.lib.ingesta_last_error(self.handle).decode()
            raise RuntimeError(f"member 0x{dispid:08X} failed ({rc}): {error}")
        if result.type == TEXT:
            return result.text.decode()
        if result.type == INT16:
            return result.int16
        return None

    def let_text(self, dispid, text):
        self.invoke(dispid, Value(TEXT, 0, 0, 0.0, text.encode()))

    def let_boolean(self, dispid, flag):
        self.invoke(dispid, Value(BOOLEAN, 1 if flag else 0, 0, 0.0, None))

    def close(self):
        self.lib.ingesta_destroy(self.handle)
        self.handle = None


def main(argv):
    if len(argv) != 5:
        print("usage: host.py NTQ FILES BASE FILE", file=sys.stderr)
        return 64
    control = Control(load())
    try:
        print("control", control.invoke(VERSION))
        control.let_text(PATH_NTQ, argv[1])
        control.let_text(PATH_FILE, argv[2])
        control.let_text(PATH_BASE, argv[3])
        control.let_boolean(MUESTRA_MENSAJES, False)
        control.let_boolean(ACTIVAR_LOG, True)
        # The import runs on this thread and returns when it has ended; at every 100th yield
        # meanwhile the callback polls the status and the progress (Exito pauses 200 ms).
        calls = [0]
        shown = [None]

        def on_yield(_control, _user):
            calls[0] += 1
            if calls[0] % 100 != 1:
                return
            if control.invoke(EXITO) == 4:
                progress = control.invoke(PORCENTAJE)
                if progress != shown[0]:
                    shown[0] = progress
                    print("progress", progress)

        callback = YIELD_CALLBACK(on_yield)  # kept alive until the import has ended
        control.lib.ingesta_set_yield_callback(control.handle, callback, None)
        control.let_text(IMPORTAR_BACKGROUND, argv[4])
        control.lib.ingesta_set_yield_callback(control.handle, YIELD_CALLBACK(), None)
        # After a background import Exito reads 0 whatever the ending; the real code is kept.
        print("exito", control.invoke(EXITO))
        status = control.lib.ingesta_import_status(control.handle)
        print("status", status)
        return 0 if status == 0 else 1
    finally:
        control.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
