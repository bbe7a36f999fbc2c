/* A host of the import control in C: sets the paths and options, imports one file without a
 * user and reads the outcome, through the installed header and library only.
 *
 *     cc host.c $(pkg-config --cflags --libs ingesta) -o host
 *     ./host NTQ FILES BASE FILE
 *
 * NTQ holds etc/FILE.fia (the layout) and receives logtessel.txt; FILES holds FILE; BASE is the
 * management database. Prints the progress text and the status; exits 0 when the import
 * finished normally. */
#include <stdio.h>
#include <stdlib.h>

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

int main(int argc, char** argv) {
    ingesta_control* c;
    ingesta_value v, version, status, progress;
    int failed = 0;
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

    /* Returns when the import has ended; a host that must stay responsive meanwhile runs it
     * from its event loop and reads the progress in between. */
    v = text(argv[4]);
    if (call(c, INGESTA_DISPID_Importar_Background, &v, NULL) != INGESTA_OK) {
        ingesta_destroy(c);
        return 1;
    }
    do { /* Exito pauses 200 ms per call; 4 means the import is still under way. */
        if (call(c, INGESTA_DISPID_Exito, NULL, &status) != INGESTA_OK) break;
        call(c, INGESTA_DISPID_Porcentaje, NULL, &progress);
        printf("progress %s\n", progress.type == INGESTA_TEXT ? progress.text : "?");
    } while (status.type == INGESTA_INT16 && status.int16 == 4);
    printf("status %d\n", status.int16);

    ingesta_destroy(c);
    return status.type == INGESTA_INT16 && status.int16 == 0 ? 0 : 1;
}
