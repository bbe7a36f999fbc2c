#include "ejecutar.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "comprobar.h"
#include "dbaccess/database.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/fichero_resultado.h"
#include "progreso.h"
#include "prueba_en_seco.h"
#include "resumen.h"
#include "schema/schema.h"
#include "support/sleep.h"
#include "ui/host.h"
#include "ventanas.h"

namespace ingesta::cli {

namespace {

namespace fs = std::filesystem;

void error(const std::string& mensaje) {
    fmt::print(stderr, "ingesta: {}\n", mensaje);
}

// A database on a server ("odbc:<connection string>"), which no file path stands for.
bool esServidor(const std::string& base) {
    return base.starts_with("odbc:") || base.starts_with("ODBC:");
}

// Every path an import needs, checked before anything is opened or written.
bool rutasValidas(const Opciones& o) {
    std::error_code ec;
    if (o.ntq.empty() || !fs::is_directory(o.ntq, ec)) {
        error(o.ntq.empty() ? "--ntq is required: the working folder (etc/ and the log)"
                            : "--ntq: no such folder: " + o.ntq);
        return false;
    }
    if (o.files.empty() || !fs::is_directory(o.files, ec)) {
        error(o.files.empty() ? "--files is required: the folder of the data files"
                              : "--files: no such folder: " + o.files);
        return false;
    }
    // A server database is checked when it is opened.
    if (o.base.empty() || (!esServidor(o.base) && !fs::is_regular_file(o.base, ec))) {
        error(o.base.empty() ? "--base is required: the management database"
                             : "--base: no such database file: " + o.base);
        return false;
    }
    return true;
}

// The paths as the user meant them from the folder the command was started in: an import may
// change the current folder (the xmsb200.exe step runs in --files).
std::string absoluta(const std::string& ruta) {
    return ruta.empty() ? ruta : fs::absolute(ruta).lexically_normal().string();
}

Opciones conRutasAbsolutas(Opciones o) {
    o.ntq = absoluta(o.ntq);
    o.files = absoluta(o.files);
    if (!esServidor(o.base)) o.base = absoluta(o.base);
    return o;
}

void aplicarAjustes(ControlImportQV& c, const Opciones& o) {
    c.PathNTQ(o.ntq);
    c.PathFile(o.files);
    c.PathBase(o.base);
    if (o.idioma) c.Idioma(*o.idioma);
    c.ActivarLog(o.log);
    c.MuestraMensajes(!o.quiet);
    c.RechazarPrecioCero(o.rechazarPrecioCero);
    c.No_modWGH(o.noModWgh);
    if (o.c9cod) c.activarC9COD(*o.c9cod);
    if (o.famVacuno) c.FamVacuno(*o.famVacuno);
    if (o.etiquetaEspecial) c.EtiquetaEspecial(*o.etiquetaEspecial);
    c.MostrarFormulario(o.mostrarFormulario);
    if (o.factorEuro) c.FactorEuro(*o.factorEuro);
    if (o.decimales) c.NumeroDecimales(*o.decimales);
    c.Euros(o.euros);
    c.FamFijas(o.famFijas);
    c.SubFijas(o.subFijas);
    if (o.supermercado) c.Supermercado(*o.supermercado);
}

// The status of the run: in background mode Exito() reads 0 for any ending, so the command
// reads the status the import set.
int estadoReal() {
    return varPublics().Exito;
}

using Importar = std::function<void(ControlImportQV&)>;

int importar(const Opciones& o, const std::string& titulo, int& argc, char** argv,
             const Importar& ejecutar) {
    HostConProgreso host(titulo);
    ui::Host* anterior = nullptr;
    if (o.mostrarFormulario) {
        std::string motivo;
        if (!InstalarVentanas(argc, argv, motivo)) {
            error("--show-form: " + motivo);
            return kSalidaNoDisponible;
        }
    } else {
        anterior = ui::setHost(&host);
    }
    int estado = 0;
    {
        ControlImportQV control;
        aplicarAjustes(control, o);
        ejecutar(control);
        host.terminar();
        estado = estadoReal();
    }
    if (o.mostrarFormulario) {
        QuitarVentanas();
    } else {
        ui::setHost(anterior);
    }
    return estado;
}

// The articles of the database `base`, or nothing when they cannot be counted.
std::optional<long> contarArticulos(const std::string& base) {
    try {
        auto db = dbaccess::Database::open(base);
        auto rs = db->openRecordset("select count(*) as n from articulo");
        return rs->get("n").toLong();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// What the import of `fichero` did, from its status and, when this run wrote one, its result
// file in `control` (a result file older than the run belongs to an earlier import).
Resumen resumir(int estado, const std::string& fichero, const fs::path& control,
                const std::string& ntq, std::chrono::steady_clock::time_point inicio,
                fs::file_time_type escritoDesde) {
    Resumen r;
    r.estado = estado;
    r.fichero = fichero;
    r.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    r.log = Ruta(ntq, "logtessel.txt");
    const fs::path resultado = control / NombreResultado(fichero);
    std::error_code ec;
    if (fs::last_write_time(resultado, ec) >= escritoDesde && !ec) {
        LeerResultado(resultado, 3, r);
    }
    return r;
}

int importacion(const Opciones& o, const std::string& titulo, int& argc, char** argv,
                const Importar& ejecutar) {
    if (!rutasValidas(o)) return kSalidaUso;
    const auto inicio = std::chrono::steady_clock::now();
    const auto escritoDesde = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    if (o.enSeco) {
        const PruebaEnSeco prueba(o, titulo);
        const auto antes = contarArticulos(prueba.opciones().base);
        const int estado = importar(prueba.opciones(), titulo, argc, argv, ejecutar);
        Resumen r = resumir(estado, titulo, prueba.carpetaControl(), prueba.opciones().ntq, inicio,
                            escritoDesde);
        const auto despues = contarArticulos(prueba.opciones().base);
        if (antes && despues && r.porCodigo.count(1) > 0) r.nuevos = *despues - *antes;
        if (o.resumenJson) {
            ImprimirJson(r, true);
        } else {
            ImprimirEnSeco(r, prueba.conversoresOmitidos());
        }
        return estado;
    }
    const int estado = importar(o, titulo, argc, argv, ejecutar);
    if (o.resumenJson) {
        ImprimirJson(resumir(estado, titulo, CarpetaControl(), o.ntq, inicio, escritoDesde), false);
    }
    return estado;
}

int initdb(const Opciones& o) {
    try {
        schema::createManagementDatabase(o.argumento);
        return 0;
    } catch (const std::exception& e) {
        error(fmt::format("initdb {}: {}", o.argumento, Atrapar(e).descripcion));
        return kSalidaFallo;
    }
}

// The import form in a window; the user chooses and imports until the window is closed.
int formulario(const Opciones& o, int& argc, char** argv) {
    std::string motivo;
    if (!InstalarVentanas(argc, argv, motivo)) {
        error("form: " + motivo);
        return kSalidaNoDisponible;
    }
    if (!rutasValidas(o)) {
        QuitarVentanas();
        return kSalidaUso;
    }
    int estado = 0;
    {
        ControlImportQV control;
        aplicarAjustes(control, o);
        control.MostrarFormulario(true);
        control.importar();
        auto form = frmImportar();
        while (form->loaded() && form->visible()) {
            ui::yield();
            support::sleepMilliseconds(10);
        }
        estado = estadoReal();
    }
    QuitarVentanas();
    return estado;
}

// The layout editor in a window, on the layouts of --ntq; returns when the window is closed.
int configurar(const Opciones& o, int& argc, char** argv) {
    std::string motivo;
    if (!InstalarVentanas(argc, argv, motivo)) {
        error("configure: " + motivo);
        return kSalidaNoDisponible;
    }
    // Without a working folder the editor would read and write /etc.
    std::error_code ec;
    if (o.ntq.empty() || !fs::is_directory(o.ntq, ec)) {
        error(o.ntq.empty() ? "--ntq is required: the working folder (etc/ with the layouts)"
                            : "--ntq: no such folder: " + o.ntq);
        QuitarVentanas();
        return kSalidaUso;
    }
    {
        ControlImportQV control;
        aplicarAjustes(control, o);
        control.configurar();
    }
    QuitarVentanas();
    return 0;
}

int ejecutarComando(const Opciones& o, int& argc, char** argv);

}  // namespace

int Ejecutar(const Opciones& dadas, int& argc, char** argv) {
    // Taken absolute before anything runs, so that the import, the dry run's copies and the
    // summary all mean the same folders whatever the current folder becomes.
    const Opciones o = conRutasAbsolutas(dadas);
    if (const char* dir = std::getenv("INGESTA_CONTROL_DIR"); dir != nullptr && *dir != '\0') {
        setenv("INGESTA_CONTROL_DIR", absoluta(dir).c_str(), 1);
    }
    // The control's methods trap the errors of the imports; what still escapes (a language
    // offset the string table has no block for, a form that cannot load) ends the run as a
    // run-time error rather than an abort.
    try {
        return ejecutarComando(o, argc, argv);
    } catch (const std::exception& e) {
        const ErrorAtrapado atrapado = Atrapar(e);
        error(fmt::format("{} {}: {}", o.comando, atrapado.numero, atrapado.descripcion));
        return kExitoErrorEjecucion;
    }
}

namespace {

int ejecutarComando(const Opciones& o, int& argc, char** argv) {
    if (o.comando == "version") {
        ControlImportQV control;
        fmt::print("{}\n", control.version());
        return 0;
    }
    if (o.comando == "initdb") return initdb(o);
    if (o.comando == "check") return Comprobar(o);
    if (o.comando == "import") {
        return importacion(o, o.argumento, argc, argv,
                           [&o](ControlImportQV& c) { c.Importar_Background(o.argumento); });
    }
    if (o.comando == "tramos") {
        return importacion(o, "tramos.dat", argc, argv,
                           [](ControlImportQV& c) { c.ImportarTramos(); });
    }
    if (o.comando == "fichas") {
        return importacion(o, "fichas.dat", argc, argv,
                           [](ControlImportQV& c) { c.ImportarFichaVacuno(); });
    }
    if (o.comando == "form") return formulario(o, argc, argv);
    if (o.comando == "configure") return configurar(o, argc, argv);
    error("unknown command " + o.comando);
    return kSalidaUso;
}

}  // namespace

}  // namespace ingesta::cli
