/*
 * Builds the CLI11 parser for the ingesta command. The settings and report options fill a single
 * Opciones directly, and each subcommand stores its own name in comando when it is parsed.
 * AnalizarLineaDeComandos returns the filled options. When help was asked for or the line was
 * refused, it returns an exit status instead, and CLI11 has already printed the message.
 */
#include "opciones.h"

#include <CLI/CLI.hpp>

namespace ingesta::cli {

namespace {

void opcionesDeAjustes(CLI::App& app, Opciones& o) {
    // option_defaults sets the help group for every option added after it, so the settings appear
    // under one heading.
    app.option_defaults()->group("Settings of the control");
    app.add_option("--ntq", o.ntq, "working folder (PathNTQ): etc/ with the layouts, the log");
    app.add_option("--files", o.files, "folder of the data files (PathFile)");
    app.add_option("--base", o.base,
                   "management database (PathBase): a file or odbc:<connection string>");
    // Optional fields stay empty unless given, and aplicarAjustes passes only the set ones to the
    // control; plain flags are always applied.
    app.add_option("--lang", o.idioma, "language offset (Idioma): 0 es, 1000 en, 2000 pt");
    app.add_flag("--log", o.log, "optional log lines (ActivarLog)");
    app.add_flag("--quiet", o.quiet, "no message boxes (MuestraMensajes False)");
    app.add_flag("--reject-zero-price", o.rechazarPrecioCero,
                 "reject articles of price 0 (RechazarPrecioCero)");
    app.add_flag("--no-mod-wgh", o.noModWgh, "keep the sale type of known articles (No_modWGH)");
    app.add_option("--c9cod", o.c9cod, "PLU and counter limits when not 0 (activarC9COD)");
    app.add_option("--fam-vacuno", o.famVacuno, "family number of cattle (FamVacuno)");
    app.add_option("--etiqueta-especial", o.etiquetaEspecial,
                   "label number of cattle articles (EtiquetaEspecial)");
    app.add_flag("--show-form", o.mostrarFormulario,
                 "tramos/fichas: show the import form (MostrarFormulario; needs a display)");
    app.add_option("--factor-euro", o.factorEuro, "kept, read by no import (FactorEuro)");
    app.add_option("--decimals", o.decimales, "kept, read by no import (NumeroDecimales)");
    app.add_flag("--euros", o.euros, "kept, read by no import (Euros)");
    app.add_flag("--fam-fijas", o.famFijas, "kept, read by no import (FamFijas)");
    app.add_flag("--sub-fijas", o.subFijas, "kept, read by no import (SubFijas)");
    app.add_option("--supermercado", o.supermercado, "accepted and discarded (Supermercado)");
}

void opcionesDeInforme(CLI::App& app, Opciones& o) {
    app.option_defaults()->group("Reports of an import");
    app.add_flag("--dry-run", o.enSeco,
                 "import into copies of the database and folders, print what would happen, "
                 "change nothing (outside converters are not run)");
    // The check accepts only the word json, and the callback ignores the value and just sets
    // resumenJson; any other value is refused as a parse error.
    app.add_option_function<std::string>(
           "--summary", [&o](const std::string&) { o.resumenJson = true; },
           "json: print one JSON object with the status and counts at the end")
        ->check(CLI::IsMember({"json"}));
}

void comandos(CLI::App& app, Opciones& o) {
    // Exactly one subcommand must be given; none, or two, is a parse error that ends the run with
    // kSalidaUso.
    app.require_subcommand(1);
    auto* initdb = app.add_subcommand("initdb", "create an empty management database DB");
    // The positional arguments of initdb, import and check all fill argumento, which works because
    // only one subcommand is parsed per run.
    initdb
        ->add_option(
            "DB", o.argumento,
            "database file to create, or odbc:<connection string> of an empty server database")
        ->required();
    auto* import = app.add_subcommand("import", "import FILE of --files without a user");
    import->add_option("FILE", o.argumento, "data file, relative to --files")->required();
    app.add_subcommand("tramos",
                       "import tramos.dat of --files (price ranges), cut by the layout "
                       "etc/tramos.dat.fia of the control folder");
    app.add_subcommand("fichas", "import fichas.dat of --files (cattle traceability records)");
    app.add_subcommand("form", "open the import form in a window");
    app.add_subcommand("configure", "open the layout editor in a window");
    auto* check = app.add_subcommand(
        "check", "check LAYOUT (a .fia file) and show how DATA's first lines are cut");
    check->add_option("LAYOUT", o.argumento, "layout file to check")->required();
    check->add_option("DATA", o.datos, "data file for the longest-line check and the preview");
    check->add_option("--lines", o.lineas, "lines of DATA shown in the preview (default 5)")
        ->group("Options");
    app.add_subcommand("version", "print the control's version");
    // fallthrough lets options of the main app, such as --ntq, appear after the subcommand name.
    // The callback records which subcommand ran, which is how Ejecutar picks the command.
    for (auto* sub : app.get_subcommands([](CLI::App*) { return true; })) {
        sub->fallthrough();
        sub->callback([&o, sub] { o.comando = sub->get_name(); });
    }
}

}  // namespace

Analisis AnalizarLineaDeComandos(int argc, char** argv) {
    Opciones o;
    CLI::App app{
        "ingesta: imports the host's master-data files into the management database.\n"
        "The exit status of an import is its import status (0 finished normally)."};
    app.name("ingesta");
    app.footer(
        "Control folder (marker files, outside converters, result files): INGESTA_CONTROL_DIR\n"
        "when set; else the folder of the command, or ~/.local/share/tessel/ingesta\n"
        "($XDG_DATA_HOME/tessel/ingesta) when ingesta is installed, shared with the hosts of\n"
        "libingesta.so. Layouts and the system log live in --ntq.");
    opcionesDeAjustes(app, o);
    opcionesDeInforme(app, o);
    comandos(app, o);
    try {
        // The subcommand callbacks run during parse, so comando is set only when parsing succeeds.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // app.exit prints the help and returns CLI11's status for it, which becomes the process's
        // exit status.
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        // CLI11's message is printed, but its status is replaced with kSalidaUso so every usage
        // error shares one code.
        app.exit(e);
        return {std::nullopt, kSalidaUso};
    }
    return {std::move(o), 0};
}

}  // namespace ingesta::cli
