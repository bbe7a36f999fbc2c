/*
 * The C interface of libingesta.so, for hosts written in any language.
 *
 * A host creates a control, sets its settings and calls its members by their dispatch
 * identifiers with tagged values, exactly as it would through the control's dispatch
 * interface, and destroys the control at the end. Every call must come from the thread that
 * created the control: the settings are shared by all controls of one thread.
 *
 *     ingesta_control* c = ingesta_create();
 *     ingesta_value path = {INGESTA_TEXT, 0, 0, 0.0, "/srv/tessel"};
 *     ingesta_invoke(c, INGESTA_DISPID_PathNTQ, &path, 1, NULL);
 *     ...
 *     ingesta_value r;
 *     ingesta_invoke(c, INGESTA_DISPID_Exito, NULL, 0, &r);   // r.int16
 *     ingesta_destroy(c);
 *
 * A host that must stay responsive during an import, or cancel it, registers a yield callback
 * (ingesta_set_yield_callback) before it starts the import.
 *
 * The members and their identifiers are listed, each with its argument and effect, in
 * ingesta_dispid.h. Installed, this header is <ingesta/ingesta_abi.h>; `pkg-config --cflags
 * --libs ingesta` or CMake's find_package(ingesta) (target ingesta::ingesta) give the flags.
 *
 * The control folder (marker files, converters, result files) is the folder named by the
 * environment variable INGESTA_CONTROL_DIR; without it, the folder of libingesta.so in a build
 * tree, or the user's ~/.local/share/tessel/ingesta ($XDG_DATA_HOME/tessel/ingesta) when the
 * library is installed, created on first use.
 */
#ifndef INGESTA_ABI_H
#define INGESTA_ABI_H

#include <stddef.h>
#include <stdint.h>

#include "ingesta_dispid.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define INGESTA_EXPORT __attribute__((visibility("default")))
#else
#define INGESTA_EXPORT
#endif

/* The type tag of a value. */
enum {
    INGESTA_EMPTY = 0,   /* no value (a member without result) */
    INGESTA_BOOLEAN = 1, /* field boolean: 0 is False, anything else True */
    INGESTA_INT16 = 2,   /* field int16 */
    INGESTA_DOUBLE = 3,  /* field number */
    INGESTA_TEXT = 4     /* field text: UTF-8, NUL-terminated */
};

/* A tagged value. Only the field of its type is read or written. A text result points into
 * storage of the control, valid until the next call on that control or its destruction. */
typedef struct ingesta_value {
    int32_t type;
    int32_t boolean;
    int16_t int16;
    double number;
    const char* text;
} ingesta_value;

/* Results of ingesta_invoke. */
enum {
    INGESTA_OK = 0,
    INGESTA_E_MEMBER = 1,   /* no member has that dispatch identifier */
    INGESTA_E_ARGCOUNT = 2, /* wrong number of arguments */
    INGESTA_E_TYPE = 3,     /* an argument of a type that does not convert, or out of range */
    INGESTA_E_FAILED = 4,   /* the member raised an error; see ingesta_last_error */
    INGESTA_E_NULL = 5      /* no control given */
};

typedef struct ingesta_control ingesta_control;

/* Creates a control (its creation resets the per-creation settings and reads the marker files
 * of the control folder). Returns NULL when it cannot be created. */
INGESTA_EXPORT ingesta_control* ingesta_create(void);

/* Runs the control's termination (unloads its forms, closes the database workspace) and frees
 * it. NULL is ignored. */
INGESTA_EXPORT void ingesta_destroy(ingesta_control* control);

/* Calls member `dispid` with `nargs` arguments (0 or 1). When `result` is not NULL it receives
 * the member's result (INGESTA_EMPTY for a member without one, and on any error). */
INGESTA_EXPORT int ingesta_invoke(ingesta_control* control, int32_t dispid,
                                  const ingesta_value* args, size_t nargs, ingesta_value* result);

/* The description of the last failed call on `control` ("" after a successful one). Valid
 * until the next call on that control. */
INGESTA_EXPORT const char* ingesta_last_error(const ingesta_control* control);

/* The name of the member with that dispatch identifier ("Exito"), or NULL. */
INGESTA_EXPORT const char* ingesta_member_name(int32_t dispid);

/* A function of the host that the control calls at every yield. */
typedef void (*ingesta_yield_callback)(ingesta_control* control, void* user);

/* Registers `callback` with the host's pointer `user` (NULL callback: none). An import runs on
 * the caller's thread and returns only when it has ended; without a callback the host gets no
 * control meanwhile. With one, every yield of a member called on `control` (between the records
 * of an import, while the hidden import form waits for its timer, in the waits for converters
 * that yield) calls `callback(control, user)` on that same thread, so the host can run its own
 * window events there, as hosts of the control always have during its yields. From the
 * callback the host may call ingesta_invoke on the control: Porcentaje, Exito, and
 * CancelarImportacion, which stops the import at its next record boundary (the article import
 * then ends with status 1; see ingesta_import_status). Yields inside a call made from the
 * callback do not call it again. ingesta_destroy called from the callback destroys the control
 * when the member running around the callback returns. Returns INGESTA_OK, or INGESTA_E_NULL
 * without a control. */
INGESTA_EXPORT int ingesta_set_yield_callback(ingesta_control* control,
                                              ingesta_yield_callback callback, void* user);

/* The import status as the last import left it: 4 while one runs, else its ending code (0
 * finished, 1 stopped on a cancel request, 10, 11, 12, 18, ...). Exito reads 0 for any ending
 * after Importar_Background; this keeps the real code, as the `ingesta` command's exit status
 * does. -1 without a control. */
INGESTA_EXPORT int ingesta_import_status(const ingesta_control* control);

#ifdef __cplusplus
}
#endif

#endif /* INGESTA_ABI_H */
