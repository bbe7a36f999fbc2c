/*
 * Checks how the import form routes a typed file name to an importer, and what it does around that
 * call: the log lines, host mode from gigante.txt and gianshop.txt, merging of plrm.asc sources,
 * the layout buttons built from etc, the enabled state of controls, cancelling, the background
 * start and the captions per language. Each test drives the form through importar(), which loads
 * it, types the name and clicks cmdimportar. The importers are replaced by grabadora, whose
 * llamadas list shows which entry point was reached and with what name. Tests then read that list,
 * the form's fields, the shared varPublics() state or the log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "instalacion.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

class Despacho : public Instalacion {
  protected:
    void SetUp() override {
        Instalacion::SetUp();
        // Base setup comes first; grabadora.instalar() then routes the importer entry points into
        // grabadora.llamadas for every test of this fixture.
        grabadora.instalar();
    }

    // Loads the import form as the user sees it and imports `nombre` through cmdimportar.
    std::shared_ptr<frmimportar> importar(const std::string& nombre) {
        auto form = frmImportar();
        form->load();
        form->txtfichero.setText(nombre);
        form->cmdimportar.click();
        // The form is returned loaded unless the import unloaded it, so tests can read
        // rutaGigante, modoGigante and control states after the click.
        return form;
    }

    // Records each importer call as text, e.g. CmdTramos_Click or ImportarArticulos(fart.dat); its
    // alLlamar hook, when set, runs at that call with the form, while the import is under way.
    Grabadora grabadora;
};

// Known master file names match regardless of case and surrounding spaces, but only as the whole
// name. A folder prefix or an extra suffix falls through to ImportarArticulos with the name as
// typed, e.g. sub/tramos.dat gives ImportarArticulos(sub/tramos.dat).
TEST_F(Despacho, NameChoosesTheImporter) {
    struct Caso {
        const char* nombre;
        const char* llamada;
    };
    for (const Caso& caso : {
             Caso{"tramos.dat", "CmdTramos_Click"},
             Caso{"Tramos.Dat", "CmdTramos_Click"},
             Caso{"  TRAMOS.DAT ", "CmdTramos_Click"},
             Caso{"taras.dat", "CmdTaras_Click"},
             Caso{"fichas.dat", "CmdFichas_Click"},
             Caso{"Clientes.dat", "CmdClientes_Click"},
             Caso{"fampos.dat", "CmdFamilias_Click"},
             Caso{"venpos.DAT", "CmdVend_Click"},
             Caso{"fart.dat", "ImportarArticulos(fart.dat)"},
             Caso{"sub/tramos.dat", "ImportarArticulos(sub/tramos.dat)"},
             Caso{"tramos.dat.bak", "ImportarArticulos(tramos.dat.bak)"},
         }) {
        // Cleared per case so each name must produce exactly one call.
        grabadora.llamadas.clear();
        importar(caso.nombre);
        EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{caso.llamada}) << caso.nombre;
    }
}

// Idioma 0 gives the Spanish lines and 1000 the English ones, and the language is read at each
// import. The optional line spells master files in a fixed form (clientes.dat logs as
// Clientes.DAT) and other files as typed, while the wait line ends with ':' and the file name.
TEST_F(Despacho, LogLineOfTheDispatchFollowsTheLanguage) {
    varPublics().ActivarLog = true;
    varPublics().Idioma = 0;
    importar("tramos.dat");
    varPublics().Idioma = 1000;
    importar("clientes.dat");
    importar("fart.dat");
    EXPECT_TRUE(logContiene("Importando Fichero : Tramos.DAT"));
    EXPECT_TRUE(logContiene("Importing file : Clientes.DAT"));
    EXPECT_TRUE(logContiene("Importing file : fart.dat"));
    EXPECT_TRUE(logContiene(
        "Importando el Fichero. Puede tardar varios minutos. Por favor, espere...:tramos.dat"));
    EXPECT_TRUE(logContiene("Please wait...:clientes.dat"));
}

// ActivarLog is not set here, so the Importando Fichero line is absent, while the wait line ending
// in ...:tramos.dat is still written.
TEST_F(Despacho, OptionalLogLinesNeedActivarLog) {
    importar("tramos.dat");
    EXPECT_FALSE(logContiene("Tramos.DAT"));
    EXPECT_TRUE(logContiene("...:tramos.dat"));
}

// With gigante.txt present, any file name, here taras.dat, becomes a host export: adaptaGigante on
// the host's fart.sec, then the article import of fart.dat. The first line is trimmed and gets a
// trailing / (' /srv/host ' becomes /srv/host/), and the second line is the mode.
TEST_F(Despacho, GiganteTurnsEveryImportIntoTheHostArticleImport) {
    escribir(control / "gigante.txt", " /srv/host \r\nESP\r\n");
    auto form = importar("taras.dat");
    EXPECT_EQ(grabadora.llamadas, (std::vector<std::string>{"adaptaGigante(/srv/host/fart.sec)",
                                                            "ImportarArticulos(fart.dat)"}));
    EXPECT_EQ(form->rutaGigante, "/srv/host/");
    EXPECT_EQ(form->modoGigante, "ESP");
}

// A one-line file gives the control folder plus / as path and STD as mode. Lowercase esp is not
// taken as ESP and gives STD, and a path already ending in a backslash is kept unchanged. Without
// gigante.txt both fields stay empty.
TEST_F(Despacho, GiganteDefaultsAndUnknownModes) {
    struct Caso {
        std::string contenido, ruta, modo;
    };
    const std::string porDefecto = control.string() + "/";
    for (const Caso& caso : {Caso{"/srv/solo-una-linea\n", porDefecto, "STD"},
                             Caso{"/srv/x/\nesp\n", "/srv/x/", "STD"},
                             Caso{"C:\\host\\\nSTD\n", "C:\\host\\", "STD"}}) {
        escribir(control / "gigante.txt", caso.contenido);
        auto form = importar("fart.dat");
        EXPECT_EQ(form->rutaGigante, caso.ruta) << caso.contenido;
        EXPECT_EQ(form->modoGigante, caso.modo) << caso.contenido;
    }
    fs::remove(control / "gigante.txt");
    auto form = importar("fart.dat");
    EXPECT_EQ(form->rutaGigante, "");
    EXPECT_EQ(form->modoGigante, "");
}

// The second line of gianshop.txt is the shop number put before fart.sec in two digits: no file or
// 1 gives no prefix, 7 gives 07, ' 123 ' is trimmed to 123, and 6.6 gives 07 just as 7 does.
TEST_F(Despacho, ShopNumberPrefixesTheHostExport) {
    escribir(control / "gigante.txt", "/h/\nSTD\n");
    struct Caso {
        const char* gianshop;  // nullptr: no file
        const char* export_;
    };
    for (const Caso& caso :
         {Caso{nullptr, "/h/fart.sec"}, Caso{"tienda\n1\n", "/h/fart.sec"},
          Caso{"tienda\n7\n", "/h/07fart.sec"}, Caso{"tienda\r\n 123 \r\n", "/h/123fart.sec"},
          Caso{"tienda\n6.6\n", "/h/07fart.sec"}}) {
        // The file is written only when a case has content and is never removed between cases, so
        // the nullptr case has to run first.
        if (caso.gianshop) escribir(control / "gianshop.txt", caso.gianshop);
        grabadora.llamadas.clear();
        importar("fart.dat");
        ASSERT_FALSE(grabadora.llamadas.empty());
        EXPECT_EQ(grabadora.llamadas[0], std::string("adaptaGigante(") + caso.export_ + ")");
    }
}

// A gianshop.txt with one line, or with a shop number of 70000, must stop before any importer is
// called. Exito ends as kExitoErrorEjecucion, cmdimportar and txtfichero are usable again, and the
// log names both the file and the error.
TEST_F(Despacho, BadGianshopEndsTheImportInAnOrderlyWay) {
    for (const char* gianshop : {"solo una linea\n", "tienda\n70000\n"}) {
        escribir(control / "gianshop.txt", gianshop);
        // 4 is the value an import sets on starting (see ImportResetsStatusAndCancelRequestFirst),
        // so the check below shows that the error path replaced it.
        varPublics().Exito = 4;
        grabadora.llamadas.clear();
        auto form = importar("fart.dat");
        EXPECT_TRUE(grabadora.llamadas.empty()) << gianshop;
        EXPECT_EQ(varPublics().Exito, kExitoErrorEjecucion) << gianshop;
        EXPECT_TRUE(form->cmdimportar.enabled());
        EXPECT_TRUE(form->txtfichero.enabled());
        EXPECT_TRUE(logContiene("Err. Importando fart.dat:")) << gianshop;
        EXPECT_TRUE(logContiene("gianshop.txt")) << gianshop;
    }
}

// Only .fia files count, and each button shows the name without .fia, in sorted order. With nine
// layouts, i.fia gets no button, and notes.txt is ignored.
TEST_F(Despacho, LayoutButtonsShowTheFirstEightLayouts) {
    for (const char* f : {"b.dat.fia", "A.DAT.FIA", "c.dat.fia", "d.fia", "e.fia", "f.fia", "g.fia",
                          "h.fia", "i.fia"}) {
        escribir(etc / f, "1\n");
    }
    escribir(etc / "notes.txt", "");
    auto form = frmImportar();
    form->load();
    const std::vector<std::string> esperados{"A.DAT", "b.dat", "c.dat", "d", "e", "f", "g", "h"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(form->Command1[i].caption(), esperados[i]);
        EXPECT_TRUE(form->Command1[i].enabled());
    }
}

// With three layouts, sorted as fart.dat, plrm.asc, tec.dat, only buttons 0 to 2 are enabled and
// the rest have empty captions. Clicking a layout button copies its caption into txtfichero and
// imports that name.
TEST_F(Despacho, FewLayoutsLeaveTheOtherButtonsEmptyAndDisabled) {
    for (const char* f : {"fart.dat.fia", "tec.dat.fia", "plrm.asc.fia"})
        escribir(etc / f, "");
    auto form = frmImportar();
    form->load();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(form->Command1[i].enabled(), i < 3) << i;
        if (i >= 3) {
            EXPECT_EQ(form->Command1[i].caption(), "") << i;
        }
    }
    form->Command1[0].click();
    EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{"ImportarArticulos(fart.dat)"});
    EXPECT_EQ(form->txtfichero.text(), "fart.dat");
}

// Without etc the form still loads, logs the missing folder and leaves the layout buttons
// disabled.
TEST_F(Despacho, MissingLayoutFolderLeavesNoLayoutButtons) {
    fs::remove_all(etc);
    auto form = frmImportar();
    form->load();
    EXPECT_TRUE(form->loaded());
    EXPECT_FALSE(form->Command1[0].enabled());
    EXPECT_TRUE(logContiene("Carpeta de formatos no encontrada"));
}

// Eight layout files exist, yet after the import only the first three layout buttons are enabled
// again. So are cmdimportar, txtfichero, CmdFichas, CmdTaras and cmdcancelar, while CmdClientes,
// CmdFamilias and CmdVend stay disabled.
TEST_F(Despacho, ControlsAreDisabledDuringTheImportAndPartlyEnabledAfter) {
    for (int i = 0; i < 8; ++i)
        escribir(etc / ("l" + std::to_string(i) + ".fia"), "");
    std::vector<bool> durante;
    // Runs at the importer call, so it sees the controls as they are while the import runs.
    grabadora.alLlamar = [&](frmimportar& f) {
        for (ui::Control* c : f.controls()) {
            if (c->kind() == ui::Control::Kind::Button || c == &f.txtfichero) {
                // cmdcancelar counts as off here so it may stay usable to stop the import; every
                // other button and txtfichero must be disabled.
                durante.push_back(c->enabled() && c != &f.cmdcancelar);
            }
        }
    };
    auto form = importar("fart.dat");
    EXPECT_EQ(std::count(durante.begin(), durante.end(), true), 0);
    EXPECT_TRUE(form->cmdimportar.enabled());
    EXPECT_TRUE(form->txtfichero.enabled());
    EXPECT_TRUE(form->CmdFichas.enabled());
    EXPECT_TRUE(form->CmdTaras.enabled());
    EXPECT_FALSE(form->CmdClientes.enabled());
    EXPECT_FALSE(form->CmdFamilias.enabled());
    EXPECT_FALSE(form->CmdVend.enabled());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(form->Command1[i].enabled(), i < 3) << i;
    EXPECT_TRUE(form->cmdcancelar.enabled());
}

// Before the importer runs, Cancelar is cleared, Exito is set to 4 and Fichero holds the typed
// name trimmed of spaces.
TEST_F(Despacho, ImportResetsStatusAndCancelRequestFirst) {
    varPublics().Cancelar = true;
    varPublics().Exito = 0;
    bool cancelarAlEmpezar = true;
    int exitoAlEmpezar = 0;
    grabadora.alLlamar = [&](frmimportar&) {
        cancelarAlEmpezar = varPublics().Cancelar;
        exitoAlEmpezar = varPublics().Exito;
    };
    importar("  fart.dat ");
    EXPECT_FALSE(cancelarAlEmpezar);
    EXPECT_EQ(exitoAlEmpezar, 4);
    EXPECT_EQ(varPublics().Fichero, "fart.dat");
}

// Importing plrm.asc first rebuilds control/plrm.asc from the plrm.asc of each folder listed in
// plrm.txt, found in any case. Folders without the file are skipped, files are joined in list
// order, lines end in CRLF (tres\n becomes tres\r\n) and the old content is replaced. Here the
// list lines carry text before each folder, and the folders end in / or \.
TEST_F(Despacho, PlrmMergeGathersTheSourcesThatExist) {
    const fs::path a = raiz / "tienda1", b = raiz / "tienda2", vacia = raiz / "sin-fichero";
    escribir(a / "PLRM.ASC", "uno\r\ndos\r\n");
    escribir(b / "plrm.asc", "tres\n");
    fs::create_directories(vacia);
    escribir(control / "plrm.txt",
             "x:" + vacia.string() + "/\r\n  1 " + a.string() + "\\\r\nz:" + b.string() + "/\n");
    escribir(control / "plrm.asc", "viejo\r\n");
    importar("plrm.asc");
    EXPECT_EQ(leer(control / "plrm.asc"), "uno\r\ndos\r\ntres\r\n");
    EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{"ImportarArticulos(plrm.asc)"});
}

// When no listed folder holds plrm.asc the old file stays, and the name PLRM.ASC is matched
// regardless of case.
TEST_F(Despacho, PlrmMergeWithoutSourcesKeepsTheOldFile) {
    escribir(control / "plrm.txt", "x:" + (raiz / "no-existe").string() + "/\n");
    escribir(control / "plrm.asc", "viejo\r\n");
    importar("PLRM.ASC");
    EXPECT_EQ(leer(control / "plrm.asc"), "viejo\r\n");
    importar("fart.dat");  // only an import of PLRM.ASC merges
    EXPECT_EQ(leer(control / "plrm.asc"), "viejo\r\n");
}

// Cancel outside an import sets Cancelar and sets Exito to kExitoCanceladoUsuario. It also unloads
// the form and logs the Spanish message, since Idioma is 0.
TEST_F(Despacho, CancelSetsStatusTwoAndUnloadsTheForm) {
    varPublics().ActivarLog = true;
    varPublics().Idioma = 0;
    auto form = frmImportar();
    form->load();
    form->cmdcancelar.click();
    EXPECT_TRUE(varPublics().Cancelar);
    EXPECT_EQ(varPublics().Exito, kExitoCanceladoUsuario);
    EXPECT_FALSE(form->loaded());
    EXPECT_TRUE(logContiene("Importación interrumpida por Usuario"));
}

// The status set by the cancel click is overwritten by the importer's kExitoCancelado. The
// dispatcher keeps that value and still unloads the form once the importer returns.
TEST_F(Despacho, CancelDuringAnImportLeavesTheImportersCode) {
    grabadora.alLlamar = [](frmimportar& f) {
        f.cmdcancelar.click();  // the user, during a yield of the import
        if (varPublics().Cancelar) varPublics().Exito = kExitoCancelado;
    };
    auto form = importar("fart.dat");
    EXPECT_EQ(varPublics().Exito, kExitoCancelado);
    EXPECT_FALSE(form->loaded());
}

// Importar_Background only logs and waits for the timer; the timer entry then runs the same
// import. The first four log lines must appear in this order.
TEST_F(Despacho, BackgroundLoadRunsTheImportFromTheTimer) {
    ControlImportQV c;
    c.Importar_Background("fart.dat");
    EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{"ImportarArticulos(fart.dat)"});
    const auto log = lineasDelLog();
    const std::vector<std::string> esperadas{
        "importar_background:fart.dat", "Se espera Timer importación.:fart.dat",
        "Entrada Timer Importación...", "Please wait...:fart.dat"};
    ASSERT_GE(log.size(), esperadas.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4), esperadas);
}

// cmdimportar keeps the caption Import in all three languages, and each form is unloaded so the
// next case loads a fresh one.
TEST_F(Despacho, FormLoadCaptionsFollowTheLanguage) {
    struct Caso {
        std::int16_t idioma;
        const char* titulo;
        const char* label1;
        const char* ayuda;
        const char* cancelar;
    };
    for (const Caso& caso :
         {Caso{0, "Importación", "Fichero",
               "Elija un Fichero Predefinido, o escríbalo explícitamente, y pulse importar...",
               "Cancelar"},
          Caso{1000, "Import", "File", "Import File", "&Cancel"},
          Caso{2000, "Import", "Ficheiro", "Ficheiro de Importação", "Cancelar"}}) {
        varPublics().Idioma = caso.idioma;
        auto form = frmImportar();
        form->load();
        EXPECT_EQ(form->caption(), caso.titulo);
        EXPECT_EQ(form->Label1.caption(), caso.label1);
        EXPECT_EQ(form->LblAyuda.caption(), caso.ayuda);
        EXPECT_EQ(form->cmdimportar.caption(), "Import");
        EXPECT_EQ(form->cmdcancelar.caption(), caso.cancelar);
        form->unload();
    }
}

}  // namespace
}  // namespace ingesta::test
