/* A host written in C: loads libingesta.so with dlopen and runs the price-range and the cattle
 * records imports through their dispatch identifiers (ImportarTramos, ImportarFichaVacuno) on a
 * management database made by `ingesta initdb`. Exits 0 when every check holds; prints the
 * failed check. Arguments: the library, the ingesta command. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <ftw.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ingesta/control/ingesta_abi.h"

/* CHECK makes the enclosing function return 1, so it only fits main and other int-returning
   functions. On failure it prints the source line and the text of the failed expression. A failure
   stops the run before the nftw cleanup at the end, so the temporary tree stays on disk. */
#define CHECK(cond)                                                                     \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            fprintf(stderr, "c_host_maestros:%d: check failed: %s\n", __LINE__, #cond); \
            return 1;                                                                   \
        }                                                                               \
    } while (0)

/* Identifiers passed to invoke as its second argument. Setters send one value, the two imports
   send none, and the readers ID_EXITO and ID_PORCENTAJE fill result. */
enum {
    ID_MUESTRA_MENSAJES = 0x68030013,
    ID_MOSTRAR_FORMULARIO = 0x68030011,
    ID_PATH_NTQ = 0x6803000A,
    ID_PATH_FILE = 0x68030009,
    ID_PATH_BASE = 0x68030008,
    ID_PORCENTAJE = 0x68030005,
    ID_EXITO = 0x68030004,
    ID_IMPORTAR_FICHA_VACUNO = 0x60030018,
    ID_IMPORTAR_TRAMOS = 0x60030019,
    ID_IDIOMA = 0x68030002
};

typedef ingesta_control* (*create_fn)(void);
typedef void (*destroy_fn)(ingesta_control*);
typedef int (*invoke_fn)(ingesta_control*, int32_t, const ingesta_value*, size_t, ingesta_value*);

/* Kept at file scope because set_text and set_boolean call it. It must be resolved by dlsym before
   either helper runs. */
static invoke_fn invoke;

static int set_text(ingesta_control* c, int32_t id, const char* s) {
    /* Positional initializer: the order of ingesta_value's fields must match it, with the type
       first and the text pointer last. */
    ingesta_value v = {INGESTA_TEXT, 0, 0, 0.0, s};
    return invoke(c, id, &v, 1, NULL);
}

static int set_boolean(ingesta_control* c, int32_t id, int b) {
    ingesta_value v = {INGESTA_BOOLEAN, b, 0, 0.0, NULL};
    return invoke(c, id, &v, 1, NULL);
}

/* Returns 1 only when both the open and the close succeed. fputs is not checked, so a failed write
   shows up only through fclose. Binary mode keeps the "\r\n" endings byte for byte. */
static int write_file(const char* path, const char* text) {
    FILE* f = fopen(path, "wb");
    if (!f) return 0;
    fputs(text, f);
    return fclose(f) == 0;
}

/* The first column of the first row of `sql` as text, into `out`. */
static int query(sqlite3* db, const char* sql, char* out, size_t size) {
    sqlite3_stmt* st;
    int found = 0;
    /* A statement that fails to prepare counts as not found. */
    if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) return 0;
    /* An SQL NULL in the first column counts as not found, the same as no row. snprintf cuts a
       longer value to size-1 characters. */
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0)) {
        snprintf(out, size, "%s", (const char*)sqlite3_column_text(st, 0));
        found = 1;
    }
    sqlite3_finalize(st);
    return found;
}

/* nftw callback. With FTW_DEPTH a directory's contents are visited before the directory itself, so
   remove() finds it already empty. A nonzero return stops the walk. */
static int remove_entry(const char* path, const struct stat* st, int flag, struct FTW* ftw) {
    (void)st;
    (void)flag;
    (void)ftw;
    return remove(path);
}

int main(int argc, char** argv) {
    /* mkdtemp rewrites the trailing XXXXXX in place, so root must be a writable array, not a
       pointer to a literal. */
    char root[] = "/tmp/ingesta-c-host-maestros-XXXXXX";
    char ntq[256], files[256], base[256], control[256], path[512], command[1024], value[256];
    char ficha[256];
    void* lib;
    create_fn create;
    destroy_fn destroy;
    ingesta_control* c;
    ingesta_value result;
    sqlite3* db;

    CHECK(argc == 3);
    CHECK(mkdtemp(root) != NULL);
    snprintf(ntq, sizeof ntq, "%s/ntq", root);
    snprintf(files, sizeof files, "%s/files", root);
    snprintf(base, sizeof base, "%s/gestion.db", root);
    snprintf(control, sizeof control, "%s/control", root);
    CHECK(mkdir(ntq, 0700) == 0 && mkdir(files, 0700) == 0 && mkdir(control, 0700) == 0);
    snprintf(path, sizeof path, "%s/etc", control);
    /* mkdir is not recursive, so control/etc can only be made after control exists. */
    CHECK(mkdir(path, 0700) == 0);
    /* Set before initdb runs and before the library is loaded. The child started by system()
       inherits it. */
    setenv("INGESTA_CONTROL_DIR", control, 1);

    /* Both paths are wrapped in single quotes for the shell, so a path that itself contains a
       quote would break the command. */
    snprintf(command, sizeof command, "'%s' initdb '%s'", argv[2], base);
    CHECK(system(command) == 0);
    CHECK(sqlite3_open(base, &db) == SQLITE_OK);
    /* usatramos starts at 0, so reading 1 at the end shows the tramos import changed it. */
    CHECK(sqlite3_exec(db, "insert into articulo (codigo, borrado, usatramos) values (1, 0, 0)",
                       NULL, NULL, NULL) == SQLITE_OK);
    CHECK(sqlite3_close(db) == SQLITE_OK);

    snprintf(path, sizeof path, "%s/etc/tramos.dat.fia", control);
    /* Fields by column: COD 1–6, TRM1 7–12, PRC1 13–18. The data line below holds "000001", "
       1500" and "   250", which the final query expects as tramo1 1.5 and euros1 2.5. */
    CHECK(write_file(path,
                     "1\r\n\"COD\",\"\",1,6,0\r\n\"TRM1\",\"\",7,12,0\r\n"
                     "\"PRC1\",\"\",13,18,0\r\n"));
    snprintf(path, sizeof path, "%s/tramos.dat", files);
    CHECK(write_file(path, "000001  1500   250\r\n"));
    /* Text fields are left-aligned (%-Ns) and numbers right-aligned (%Ns). The three ddmmyy dates
       have no width. For example, "150395" is checked later as Fecha_Nac 1995-03-15, and code
       "007" is looked up as '7'. */
    snprintf(ficha, sizeof ficha,
             "%-3s%-20s%3s%3s%3s%3s%3s%-20s%-20s%5s%5s%-20s%-25s%3s%1s%6s%s%s%s\r\n", "007",
             "ES0123456789", "724", "724", "724", "724", "724", "10.12345/B", "10.54321/M", "1",
             "12", "L-26-001", "Vaca", "18", "M", "250.5", "150395", "010105", "020105");
    snprintf(path, sizeof path, "%s/fichas.dat", files);
    CHECK(write_file(path, ficha));

    /* RTLD_NOW resolves every symbol at load, so a missing dependency fails here instead of at the
       first call. */
    lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    CHECK(lib != NULL);
    *(void**)(&create) = dlsym(lib, "ingesta_create");
    *(void**)(&destroy) = dlsym(lib, "ingesta_destroy");
    *(void**)(&invoke) = dlsym(lib, "ingesta_invoke");
    CHECK(create && destroy && invoke);
    c = create();
    CHECK(c != NULL);
    CHECK(set_text(c, ID_PATH_NTQ, ntq) == INGESTA_OK);
    CHECK(set_text(c, ID_PATH_FILE, files) == INGESTA_OK);
    CHECK(set_text(c, ID_PATH_BASE, base) == INGESTA_OK);
    CHECK(set_boolean(c, ID_MOSTRAR_FORMULARIO, 0) == INGESTA_OK);
    CHECK(set_boolean(c, ID_MUESTRA_MENSAJES, 0) == INGESTA_OK);
    {
        /* The language goes in as a 16-bit integer 0. The two imports then report their progress
           with different words ("Línea" with UTF-8 í, and "Linea"). */
        ingesta_value idioma = {INGESTA_INT16, 0, 0, 0.0, NULL};
        CHECK(invoke(c, ID_IDIOMA, &idioma, 1, NULL) == INGESTA_OK);
    }

    /* Each import has ended when its call returns. */
    CHECK(invoke(c, ID_IMPORTAR_TRAMOS, NULL, 0, NULL) == INGESTA_OK);
    CHECK(invoke(c, ID_EXITO, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_INT16 && result.int16 == 0);
    CHECK(invoke(c, ID_PORCENTAJE, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_TEXT && strcmp(result.text, "L\xc3\xadnea : 1") == 0);

    CHECK(invoke(c, ID_IMPORTAR_FICHA_VACUNO, NULL, 0, NULL) == INGESTA_OK);
    CHECK(invoke(c, ID_EXITO, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_INT16 && result.int16 == 0);
    CHECK(invoke(c, ID_PORCENTAJE, NULL, 0, &result) == INGESTA_OK);
    CHECK(result.type == INGESTA_TEXT && strcmp(result.text, "Linea : 1") == 0);
    /* destroy is code inside the library, so it must run before dlclose. */
    destroy(c);
    dlclose(lib);

    CHECK(sqlite3_open(base, &db) == SQLITE_OK);
    CHECK(query(db, "select tramo1 || '|' || euros1 || '|' || precio1 from tramos where codigo=1",
                value, sizeof value));
    /* Worked result: the tramos line's 1500 and 250 read back as 1.5 and 2.5. */
    CHECK(strcmp(value, "1.5|2.5|1.0") == 0);
    CHECK(query(db, "select usatramos from articulo where codigo=1", value, sizeof value));
    CHECK(strcmp(value, "1") == 0);
    CHECK(query(db, "select Raza || '|' || Fecha_Nac from fichavacuno where codigo='7'", value,
                sizeof value));
    /* Only the first 15 characters are compared: "12.0|1995-03-15". Whatever time part follows the
       date is ignored. */
    CHECK(strncmp(value, "12.0|1995-03-15", 15) == 0);
    CHECK(sqlite3_close(db) == SQLITE_OK);

    /* Runs only when every check passed, and its result is ignored. 16 caps the open descriptors.
       FTW_PHYS removes symbolic links themselves rather than following them. */
    nftw(root, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
