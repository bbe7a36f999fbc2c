#!/usr/bin/env python3
"""A host in Python: drives libingesta.so through ctypes, as a scripting host would, and keeps
control during a background import through the yield callback, from which it reads the
progress and cancels. Arguments: the library, the `ingesta` command (to make the database).
Exits 0 when every check holds."""

import ctypes
import os
import subprocess
import sys
import tempfile

INGESTA_EMPTY, INGESTA_BOOLEAN, INGESTA_INT16, INGESTA_DOUBLE, INGESTA_TEXT = range(5)
INGESTA_OK = 0

PATH_NTQ, PATH_FILE, PATH_BASE = 0x6803000A, 0x68030009, 0x68030008
PORCENTAJE, EXITO = 0x68030005, 0x68030004
CANCELAR_IMPORTACION, IMPORTAR_BACKGROUND = 0x6003001A, 0x6003001B


class Value(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int32), ("boolean", ctypes.c_int32),
                ("int16", ctypes.c_int16), ("number", ctypes.c_double),
                ("text", ctypes.c_char_p)]


YIELD = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_void_p)


def load(path):
    lib = ctypes.CDLL(path)
    lib.ingesta_create.restype = ctypes.c_void_p
    lib.ingesta_destroy.argtypes = [ctypes.c_void_p]
    lib.ingesta_invoke.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.POINTER(Value),
                                   ctypes.c_size_t, ctypes.POINTER(Value)]
    lib.ingesta_set_yield_callback.argtypes = [ctypes.c_void_p, YIELD, ctypes.c_void_p]
    lib.ingesta_import_status.argtypes = [ctypes.c_void_p]
    return lib


class Control:
    def __init__(self, lib):
        self.lib = lib
        self.handle = lib.ingesta_create()
        assert self.handle

    def call(self, dispid, arg=None):
        result = Value()
        if arg is None:
            rc = self.lib.ingesta_invoke(self.handle, dispid, None, 0, ctypes.byref(result))
        else:
            value = Value(INGESTA_TEXT, 0, 0, 0.0, arg.encode())
            rc = self.lib.ingesta_invoke(self.handle, dispid, ctypes.byref(value), 1,
                                         ctypes.byref(result))
        assert rc == INGESTA_OK, rc
        if result.type == INGESTA_TEXT:
            return result.text.decode()
        if result.type == INGESTA_INT16:
            return result.int16
        return None


def main(library, command):
    with tempfile.TemporaryDirectory(prefix="ingesta-python-host-") as root:
        ntq, files, control = (os.path.join(root, d) for d in ("ntq", "files", "control"))
        base = os.path.join(root, "gestion.db")
        for d in (os.path.join(ntq, "etc"), files, control):
            os.makedirs(d)
        os.environ["INGESTA_CONTROL_DIR"] = control
        subprocess.run([command, "initdb", base], check=True, capture_output=True)
        with open(os.path.join(ntq, "etc", "fart.dat.fia"), "wb") as f:
            f.write(b'1\r\n"COD","Codigo",1,6,0\r\n"PLU","Plu",7,10,0\r\n'
                    b'"MOS","Mostrador",11,12,0\r\n"PRC","Precio",13,19,0\r\n'
                    b'"TXT","Texto",20,39,0\r\n')
        with open(os.path.join(files, "fart.dat"), "wb") as f:
            for i in range(1, 21):
                f.write(b"%06d%04d%02d%07d%-20s\r\n" % (i, i, 1, 100 * i, b"ARTICULO"))
        result_file = os.path.join(control, "fart.log")

        lib = load(library)
        c = Control(lib)
        c.call(PATH_NTQ, ntq)
        c.call(PATH_FILE, files)
        c.call(PATH_BASE, base)

        seen = {"records": 0, "progress": set(), "status": set()}

        def on_yield(_control, _user):
            if not os.path.exists(result_file):
                return
            seen["records"] += 1
            if seen["records"] <= 5:
                seen["progress"].add(c.call(PORCENTAJE))
                seen["status"].add(c.call(EXITO))
            if seen["records"] == 5:
                c.call(CANCELAR_IMPORTACION)

        callback = YIELD(on_yield)  # kept referenced for as long as it is registered
        assert lib.ingesta_set_yield_callback(c.handle, callback, None) == INGESTA_OK
        c.call(IMPORTAR_BACKGROUND, "fart.dat")

        assert lib.ingesta_import_status(c.handle) == 1, lib.ingesta_import_status(c.handle)
        # The yield in which the hidden form's timer ran the import is answered after it.
        assert seen["records"] == 6, seen
        assert seen["progress"] == {"0"}, seen  # Porcentaje reads "0" while under way
        assert seen["status"] == {4}, seen  # and Exito 4
        with open(result_file, "rb") as f:
            assert len(f.read().splitlines()) == 5
        with open(os.path.join(ntq, "logtessel.txt"), "rb") as f:
            assert b"Error en ImportarArticulos" not in f.read()
        assert c.call(EXITO) == 0  # any background ending reads 0

        lib.ingesta_set_yield_callback(c.handle, YIELD(), None)
        lib.ingesta_destroy(c.handle)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
