/* A host written in C: loads libingesta.so with dlopen and runs a background import through
 * the dispatch identifiers only. Exits 0 when every check holds; prints the failed check. */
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
    ID_IMPORTAR_BACKGROUND = 0x6003001B,
    ID_IDIOMA = 0x68030002,
    ID_TERMINATE = 0x6003001F
};

typedef ingesta_control* (*create_fn)(void);
typedef void (*destroy_fn)(ingesta_control*);
typedef int (*invoke_fn)(ingesta_control*, int32_t, const ingesta_value*, size_t, ingesta_value*);
typedef const char* (*name_fn)(int32_t);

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

static int remove_entry(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
    (void)st;
    (void)flag;
    (void)ftw;
    return remove(path);
}

int main(int argc, char** argv) {
    char root[] = "/tmp/ingesta-c-host-XXXXXX";
    char ntq[256], etc[256], files[256], base[256], control[256], log[256];
    void* lib;
    create_fn create;
    destroy_fn destroy;
    invoke_fn invoke;
    name_fn member_name;
    ingesta_control* c;
    ingesta_value arg, result;

    CHECK(argc == 2);
    CHECK(mkdtemp(root) != NULL);
    snprintf(ntq, sizeof ntq, "%s/ntq", root);
    snprintf(etc, sizeof etc, "%s/ntq/etc", root);
    snprintf(files, sizeof files, "%s/files", root);
    snprintf(base, sizeof base, "%s/gestion.db", root);
    snprintf(control, sizeof control, "%s/control", root);
    snprintf(log, sizeof log, "%s/ntq/logtessel.txt", root);
    CHECK(mkdir(ntq, 0700) == 0 && mkdir(etc, 0700) == 0);
    CHECK(mkdir(files, 0700) == 0 && mkdir(control, 0700) == 0);
    setenv("INGESTA_CONTROL_DIR", control, 1);

    lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    CHECK(lib != NULL);
    *(void**)(&create) = dlsym(lib, "ingesta_create");
    *(void**)(&destroy) = dlsym(lib, "ingesta_destroy");
    *(void**)(&invoke) = dlsym(lib, "ingesta_invoke");
    *(void**)(&member_name) = dlsym(lib, "ingesta_member_name");
    CHECK(create && destroy && invoke && member_name);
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
    destroy(c);
    dlclose(lib);
    nftw(root, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
