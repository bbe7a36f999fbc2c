/* A host of the import control in C: sets the paths and options, imports one file without a
 * user and reads the outcome, through the installed header and library only.
 *
 *     cc host.c $(pkg-config --cflags --libs ingesta) -o host
 *     ./host NTQ FILES BASE FILE
 *
 * NTQ holds etc/FILE.fia (the layout) and receives logtessel.txt; FILES holds FILE; BASE is the
 * management database. Prints the progress while the import runs and the status at its end;
 * exits 0 when the import finished normally. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <ingesta/ingesta_abi.h>

static ingesta_value text(const char* s) {
    ingesta_value v = {INGESTA_TEXT, 0, 0, 0.0, NULL};
    v.text = s;
    return v;
}

static ingesta_value boolean(int b) {
    ingesta_value v = {INGESTA_BOOLEAN, 0, 0, 0.0, NULL};
    v.boolean = b;
    return v;
}

/* Calls one member and reports a failure with the control's description. */
static int call(ingesta_control* c, int32_t id, const ingesta_value* arg, ingesta_value* out) {
    int rc = ingesta_invoke(c, id, arg, arg != NULL ? 1 : 0, out);
    if (rc != INGESTA_OK) {
        fprintf(stderr, "host: %s failed (%d): %s\n", ingesta_member_name(id), rc,
                ingesta_last_error(c));
    }
    return rc;
}

/* Called by the control at its yields during the import, on this thread: a host with windows
 * runs its own events here. This one polls the status and the progress text every 100 calls
 * (Exito pauses 200 ms per call), printing the progress when it changed. */
static void on_yield(ingesta_control* c, void* user) {
    static char last[64] = "";
    long* calls = user;
    ingesta_value status, progress;
    if ((*calls)++ % 100 != 0) return;
    if (ingesta_invoke(c, INGESTA_DISPID_Exito, NULL, 0, &status) != INGESTA_OK) return;
    if (ingesta_invoke(c, INGESTA_DISPID_Porcentaje, NULL, 0, &progress) != INGESTA_OK) return;
    if (status.int16 == 4 && progress.type == INGESTA_TEXT && strcmp(progress.text, last) != 0) {
        snprintf(last, sizeof last, "%s", progress.text);
        printf("progress %s\n", last);
    }
}

int main(int argc, char** argv) {
    ingesta_control* c;
    ingesta_value v, version, status;
    long calls = 0;
    int failed = 0, final;
    if (argc != 5) {
        fprintf(stderr, "usage: host NTQ FILES BASE FILE\n");
        return 64;
    }
    c = ingesta_create();
    if (c == NULL) {
        fprintf(stderr, "host: the control could not be created\n");
        return 1;
    }
    call(c, INGESTA_DISPID_version, NULL, &version);
    printf("control %s\n", version.text);

    v = text(argv[1]);
    failed |= call(c, INGESTA_DISPID_PathNTQ, &v, NULL);
    v = text(argv[2]);
    failed |= call(c, INGESTA_DISPID_PathFile, &v, NULL);
    v = text(argv[3]);
    failed |= call(c, INGESTA_DISPID_PathBase, &v, NULL);
    v = boolean(0);
    failed |= call(c, INGESTA_DISPID_MuestraMensajes, &v, NULL); /* no message boxes */
    v = boolean(1);
    failed |= call(c, INGESTA_DISPID_ActivarLog, &v, NULL);
    if (failed) {
        ingesta_destroy(c);
        return 1;
    }

    /* The import runs on this thread and returns when it has ended; the callback gives the
     * host control at every yield meanwhile. */
    ingesta_set_yield_callback(c, on_yield, &calls);
    v = text(argv[4]);
    if (call(c, INGESTA_DISPID_Importar_Background, &v, NULL) != INGESTA_OK) {
        ingesta_destroy(c);
        return 1;
    }
    /* After a background import Exito reads 0 whatever the ending; the real code is kept. */
    call(c, INGESTA_DISPID_Exito, NULL, &status);
    final = ingesta_import_status(c);
    printf("exito %d\n", status.int16);
    printf("status %d\n", final);

    ingesta_destroy(c);
    return final == 0 ? 0 : 1;
}
