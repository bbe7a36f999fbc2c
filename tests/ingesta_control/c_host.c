/* A host written in C: loads libingesta.so with dlopen and runs background imports through
 * the dispatch identifiers only, keeping control during them through the yield callback.
 * Arguments: the library, the `ingesta` command (to make the management database).
 * Exits 0 when every check holds; prints the failed check. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ingesta/control/ingesta_abi.h"

#define CHECK(cond)                                                            \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "c_host:%d: check failed: %s\n", __LINE__, #cond); \
            return 1;                                                          \
        }                                                                      \
    } while (0)

enum {
    ID_ACTIVAR_LOG = 0x6803000F,
    ID_PATH_NTQ = 0x6803000A,
    ID_PATH_FILE = 0x68030009,
    ID_PATH_BASE = 0x68030008,
    ID_PORCENTAJE = 0x68030005,
    ID_EXITO = 0x68030004,
    ID_VERSION = 0x68030003,
    ID_CANCELAR_IMPORTACION = 0x6003001A,
    ID_IMPORTAR_BACKGROUND = 0x6003001B,
    ID_IDIOMA = 0x68030002,
    ID_TERMINATE = 0x6003001F
};

typedef ingesta_control* (*create_fn)(void);
typedef void (*destroy_fn)(ingesta_control*);
typedef int (*invoke_fn)(ingesta_control*, int32_t, const ingesta_value*, size_t, ingesta_value*);
typedef const char* (*name_fn)(int32_t);
typedef int (*set_callback_fn)(ingesta_control*, ingesta_yield_callback, void*);
typedef int (*status_fn)(const ingesta_control*);

/* What the yield callback of the host does, and what it saw. */
struct host_state {
    invoke_fn invoke;
    destroy_fn destroy;
    const char* result_file; /* exists once the article import has started its records */
    int cancel_at;           /* cancel at this yield of the records; 0: at the very first yield */
    int destroy_at_first;    /* destroy the control at the first yield instead */
    int yields, record_yields, member_calls_failed;
};

static void on_yield(ingesta_control* c, void* user) {
    struct host_state* st = (struct host_state*)user;
    ingesta_value r;
    ++st->yields;
    if (st->destroy_at_first) {
        st->destroy(c);
        return;
    }
    /* The host's own members work from here, as from its event handlers. */
    if (st->invoke(c, ID_PORCENTAJE, NULL, 0, &r) != INGESTA_OK || r.type != INGESTA_TEXT) {
        ++st->member_calls_failed;
    }
    if (access(st->result_file, F_OK) == 0) ++st->record_yields;
    if ((st->cancel_at == 0 && st->yields == 1) ||
        (st->cancel_at > 0 && st->record_yields == st->cancel_at)) {
        if (st->invoke(c, ID_CANCELAR_IMPORTACION, NULL, 0, NULL) != INGESTA_OK) {
            ++st->member_calls_failed;
        }
    }
}

static ingesta_value text(const char* s) {
    ingesta_value v = {INGESTA_TEXT, 0, 0, 0.0, s};
    return v;
}

static ingesta_value int16(int16_t i) {
    ingesta_value v = {INGESTA_INT16, 0, i, 0.0, NULL};
    return v;
}

static ingesta_value boolean(int b) {
    ingesta_value v = {INGESTA_BOOLEAN, b, 0, 0.0, NULL};
    return v;
}

static int file_contains(const char* path, const char* needle) {
    char buffer[65536];
    FILE* f = fopen(path, "rb");
    size_t n;
    if (!f) return 0;
    n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    buffer[n] = '\0';
    return strstr(buffer, needle) != NULL;
}

static int count_lines(const char* path) {
    int n = 0, ch;
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    while ((ch = fgetc(f)) != EOF) {
        if (ch == '\n') ++n;
    }
    fclose(f);
    return n;
}

static int write_file(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

static int remove_entry(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
    (void)st;
    (void)flag;
    (void)ftw;
    return remove(path);
}

int main(int argc, char** argv) {
    char root[] = "/tmp/ingesta-c-host-XXXXXX";
    char ntq[256], etc[256], files[256], base[256], control[256], log[256], layout[256], data[256],
        result_file[256], command[1024], lines[4096];
    void* lib;
    create_fn create;
    destroy_fn destroy;
    invoke_fn invoke;
    name_fn member_name;
    set_callback_fn set_callback;
    status_fn import_status;
    ingesta_control* c;
    ingesta_value arg, result;
    struct host_state st;
    int i;

    CHECK(argc == 3);
    CHECK(mkdtemp(root) != NULL);
    snprintf(ntq, sizeof ntq, "%s/ntq", root);
    snprintf(etc, sizeof etc, "%s/ntq/etc", root);
    snprintf(files, sizeof files, "%s/files", root);
    snprintf(base, sizeof base, "%s/gestion.db", root);
    snprintf(control, sizeof control, "%s/control", root);
    snprintf(log, sizeof log, "%s/ntq/logtessel.txt", root);
    snprintf(layout, sizeof layout, "%s/ntq/etc/fart.dat.fia", root);
    snprintf(data, sizeof data, "%s/files/fart.dat", root);
    snprintf(result_file, sizeof result_file, "%s/control/fart.log", root);
    CHECK(mkdir(ntq, 0700) == 0 && mkdir(etc, 0700) == 0);
    CHECK(mkdir(files, 0700) == 0 && mkdir(control, 0700) == 0);
    setenv("INGESTA_CONTROL_DIR", control, 1);

    lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    CHECK(lib != NULL);
    *(void**)(&create) = dlsym(lib, "ingesta_create");
    *(void**)(&destroy) = dlsym(lib, "ingesta_destroy");
    *(void**)(&invoke) = dlsym(lib, "ingesta_invoke");
    *(void**)(&member_name) = dlsym(lib, "ingesta_member_name");
    *(void**)(&set_callback) = dlsym(lib, "ingesta_set_yield_callback");
    *(void**)(&import_status) = dlsym(lib, "ingesta_import_status");
    CHECK(create && destroy && invoke && member_name && set_callback && import_status);
    CHECK(strcmp(member_name(ID_EXITO), "Exito") == 0);

    c = create();
    CHECK(c != NULL);

    arg = text(ntq);
    CHECK(invoke(c, ID_PATH_NTQ, &arg, 1, NULL) == INGESTA_OK);
    arg = text(files);
    CHECK(invoke(c, ID_PATH_FILE, &arg, 1, NULL) == INGESTA_OK);
    arg = text(base);
    CHECK(invoke(c, ID_PATH_BASE, &arg, 1, NULL) == INGESTA_OK);
    arg = boolean(1);
    CHECK(invoke(c, ID_ACTIVAR_LOG, &arg, 1, NULL) == INGESTA_OK);
    arg = int16(0);
    CHECK(invoke(c, ID_IDIOMA, &arg, 1, NULL) == INGESTA_OK);

    CHECK(invoke(c, ID_VERSION, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_TEXT && strcmp(result.text, "1.0.1") == 0);
    CHECK(invoke(c, ID_PORCENTAJE, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_TEXT && strcmp(result.text, "0") == 0);

    /* The import runs to its end before the call returns. */
    arg = text("tramos.dat");
    CHECK(invoke(c, ID_IMPORTAR_BACKGROUND, &arg, 1, NULL) == INGESTA_OK);
    CHECK(invoke(c, ID_EXITO, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_INT16 && result.int16 == 0);
    CHECK(file_contains(log, "importar_background:tramos.dat"));
    CHECK(file_contains(log, "Importando Fichero : Tramos.DAT"));

    /* Refusals. */
    arg = boolean(1);
    CHECK(invoke(c, ID_PATH_NTQ, &arg, 1, &result) == INGESTA_E_TYPE);
    CHECK(result.type == INGESTA_EMPTY);
    CHECK(invoke(c, ID_EXITO, &arg, 1, NULL) == INGESTA_E_ARGCOUNT);
    CHECK(invoke(c, 0x12345, NULL, 0, NULL) == INGESTA_E_MEMBER);
    CHECK(invoke(NULL, ID_EXITO, NULL, 0, NULL) == INGESTA_E_NULL);

    CHECK(invoke(c, ID_TERMINATE, NULL, 0, NULL) == INGESTA_OK);

    /* An article file of ten records and a management database. */
    snprintf(command, sizeof command, "'%s' initdb '%s' >/dev/null 2>&1", argv[2], base);
    CHECK(system(command) == 0);
    CHECK(write_file(layout,
                     "1\r\n\"COD\",\"Codigo\",1,6,0\r\n\"PLU\",\"Plu\",7,10,0\r\n"
                     "\"MOS\",\"Mostrador\",11,12,0\r\n\"PRC\",\"Precio\",13,19,0\r\n"
                     "\"TXT\",\"Texto\",20,39,0\r\n"));
    lines[0] = '\0';
    for (i = 1; i <= 10; ++i) {
        snprintf(lines + strlen(lines), sizeof lines - strlen(lines), "%06d%04d%02d%07d%-20s\r\n",
                 i, i, 1, 100 * i, "ARTICULO");
    }
    CHECK(write_file(data, lines));
    memset(&st, 0, sizeof st);
    st.invoke = invoke;
    st.destroy = destroy;
    st.result_file = result_file;

    /* A cancel at the third yield of the records: those three are imported, the import ends
     * stopped on the request (Exito reads 0 after any background import). */
    CHECK(set_callback(c, on_yield, &st) == INGESTA_OK);
    st.cancel_at = 3;
    arg = text("fart.dat");
    CHECK(invoke(c, ID_IMPORTAR_BACKGROUND, &arg, 1, NULL) == INGESTA_OK);
    CHECK(import_status(c) == 1);
    CHECK(st.record_yields >= 3); /* the yield that ran the import is answered after it */
    CHECK(st.member_calls_failed == 0);
    CHECK(count_lines(result_file) == 3);
    CHECK(!file_contains(log, "Error en ImportarArticulos"));
    CHECK(invoke(c, ID_EXITO, NULL, 0, &result) == INGESTA_OK && result.int16 == 0);

    /* A cancel before the hidden form has started the import: nothing is imported, and the
     * status does not stay 4. */
    remove(result_file);
    memset(&st, 0, sizeof st);
    st.invoke = invoke;
    st.destroy = destroy;
    st.result_file = result_file;
    st.cancel_at = 0;
    CHECK(invoke(c, ID_IMPORTAR_BACKGROUND, &arg, 1, NULL) == INGESTA_OK);
    CHECK(st.yields >= 1);
    CHECK(import_status(c) == 1);
    CHECK(access(result_file, F_OK) != 0);

    /* Without a callback the import runs to its end. */
    CHECK(set_callback(c, NULL, NULL) == INGESTA_OK);
    st.yields = 0;
    CHECK(invoke(c, ID_IMPORTAR_BACKGROUND, &arg, 1, NULL) == INGESTA_OK);
    CHECK(st.yields == 0);
    CHECK(import_status(c) == 0);
    CHECK(count_lines(result_file) == 10);
    destroy(c);

    /* A control destroyed from its callback lives until the call around it returns. */
    c = create();
    CHECK(c != NULL);
    memset(&st, 0, sizeof st);
    st.destroy = destroy;
    st.destroy_at_first = 1;
    CHECK(set_callback(c, on_yield, &st) == INGESTA_OK);
    CHECK(invoke(c, ID_IMPORTAR_BACKGROUND, &arg, 1, &result) == INGESTA_OK);
    CHECK(st.yields == 1 && result.type == INGESTA_EMPTY);
    CHECK(set_callback(NULL, on_yield, &st) == INGESTA_E_NULL);
    CHECK(import_status(NULL) == -1);
    dlclose(lib);
    nftw(root, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
