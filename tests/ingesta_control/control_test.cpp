/*
 * In-process tests of ControlImportQV and its dispatch layer, against the shared VarPublics state
 * from varPublics(), which outlives each control object; so tests often build a control inside a
 * block and read varPublics() after it. Invocar finds a member by dispatch identifier in the
 * Miembros table, converts each Valor argument and throws support::RuntimeError with a number when
 * a call does not fit. Grabadora, installed before a control runs an import, records each importer
 * call by name and runs alLlamar with the form at that moment, so a test can set Exito or inspect
 * the form there. Marker files under the fixture's control folder are read when a control is
 * constructed, so tests write them before construction.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dbaccess/database.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/dispatch.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "instalacion.h"
#include "support/runtime_error.h"
#include "ui/form.h"
#include "ui/headless_host.h"

namespace ingesta::test {
namespace {

using Control = Instalacion;

// Each setter goes through Invocar with one argument and must return monostate; its lambda then
// checks the matching VarPublics field, and a failure names the member found by BuscarMiembro.
TEST_F(Control, EveryLetStoresItsSettingThroughItsDispatchIdentifier) {
    ControlImportQV c;
    struct Caso {
        std::int32_t id;
        Valor valor;
        std::function<bool(const VarPublics&)> guardado;
    };
    const std::vector<Caso> casos{
        {dispid::RechazarPrecioCero, true, [](auto& v) { return v.RechazarPrecioCero; }},
        {dispid::FactorEuro, 1.5, [](auto& v) { return v.FactorEuro == 1.5; }},
        {dispid::MuestraMensajes, false, [](auto& v) { return !v.MuestraMensajes; }},
        {dispid::NumeroDecimales, std::int16_t{3}, [](auto& v) { return v.NumeroDecimales == 3; }},
        {dispid::MostrarFormulario, false, [](auto& v) { return !v.MostrarFormulario; }},
        {dispid::Euros, true, [](auto& v) { return v.Euros; }},
        {dispid::ActivarLog, true, [](auto& v) { return v.ActivarLog; }},
        {dispid::No_modWGH, true, [](auto& v) { return v.No_modWGH; }},
        {dispid::FamVacuno, std::string("12"), [](auto& v) { return v.FamVacuno == "12"; }},
        {dispid::EtiquetaEspecial, std::string("7"),
         [](auto& v) { return v.EtiquetaEspecial == "7"; }},
        {dispid::PathNTQ, std::string("/n"), [](auto& v) { return v.PathNTQ == "/n"; }},
        {dispid::PathFile, std::string("/f"), [](auto& v) { return v.PathFile == "/f"; }},
        {dispid::PathBase, std::string("/b.db"), [](auto& v) { return v.PathBase == "/b.db"; }},
        {dispid::Fichero, std::string("fart.dat"), [](auto& v) { return v.Fichero == "fart.dat"; }},
        {dispid::activarC9COD, std::int16_t{1}, [](auto& v) { return v.activarC9COD == 1; }},
        {dispid::Idioma, std::int16_t{0}, [](auto& v) { return v.Idioma == 0; }},
        {dispid::FamFijas, true, [](auto& v) { return v.FamFijas; }},
        {dispid::SubFijas, true, [](auto& v) { return v.SubFijas; }},
    };
    for (const Caso& caso : casos) {
        const Valor r = Invocar(c, caso.id, std::vector<Valor>{caso.valor});
        EXPECT_TRUE(std::holds_alternative<std::monostate>(r));
        EXPECT_TRUE(caso.guardado(varPublics())) << BuscarMiembro(caso.id)->nombre;
    }
}

// The table must hold exactly these thirty names in this order, including Supermercado, which
// stores nothing an import sees, and UserControl_Terminate.
TEST_F(Control, DispatchTableHasEveryMemberInInterfaceOrder) {
    std::vector<std::string> nombres;
    for (const Miembro& m : Miembros())
        nombres.emplace_back(m.nombre);
    const std::vector<std::string> esperados{"RechazarPrecioCero",
                                             "FactorEuro",
                                             "MuestraMensajes",
                                             "NumeroDecimales",
                                             "MostrarFormulario",
                                             "Euros",
                                             "ActivarLog",
                                             "No_modWGH",
                                             "Supermercado",
                                             "FamVacuno",
                                             "EtiquetaEspecial",
                                             "PathNTQ",
                                             "PathFile",
                                             "PathBase",
                                             "Fichero",
                                             "activarC9COD",
                                             "Porcentaje",
                                             "Exito",
                                             "version",
                                             "configurar",
                                             "importar",
                                             "ImportarFichaVacuno",
                                             "ImportarTramos",
                                             "CancelarImportacion",
                                             "Importar_Background",
                                             "LblProgreso_Click",
                                             "Idioma",
                                             "FamFijas",
                                             "SubFijas",
                                             "UserControl_Terminate"};
    EXPECT_EQ(nombres, esperados);
    // Lookups by raw identifier, the numbers c_host.c uses: 0x6803000A is PathNTQ, 0x6003001B
    // (Importar_Background) takes text and 0x68030004 (Exito) returns a 16-bit integer.
    EXPECT_EQ(BuscarMiembro(0x6803000A)->nombre, "PathNTQ");
    EXPECT_EQ(BuscarMiembro(0x6003001B)->argumento, TipoValor::Texto);
    EXPECT_EQ(BuscarMiembro(0x68030004)->resultado, TipoValor::Entero16);
}

TEST_F(Control, InvocarConvertsArgumentsAndRefusesWhatDoesNotFit) {
    ControlImportQV c;
    // 2.5 becomes 2 under half-to-even rounding; the lines below show that an int16 of -1 turns
    // into true and the text "2" into 2.0.
    Invocar(c, dispid::NumeroDecimales, std::vector<Valor>{2.5});  // half to even
    EXPECT_EQ(varPublics().NumeroDecimales, 2);
    Invocar(c, dispid::ActivarLog, std::vector<Valor>{std::int16_t{-1}});
    EXPECT_TRUE(varPublics().ActivarLog);
    Invocar(c, dispid::FactorEuro, std::vector<Valor>{std::string("2")});
    EXPECT_EQ(varPublics().FactorEuro, 2.0);

    // Returns the RuntimeError number, or 0 when nothing was thrown, so a missing throw fails the
    // comparison.
    auto numeroDelError = [&](std::int32_t id, std::vector<Valor> args) {
        try {
            Invocar(c, id, args);
        } catch (const support::RuntimeError& e) {
            return e.number();
        }
        return 0;
    };
    // In order: a boolean where text is wanted, 70000 beyond the int16 range, an argument to
    // Exito, which takes none, no argument to PathFile, which needs one, and an unknown
    // identifier.
    EXPECT_EQ(numeroDelError(dispid::PathNTQ, {true}), support::kErrTypeMismatch);
    EXPECT_EQ(numeroDelError(dispid::Idioma, {70000.0}), support::kErrOverflow);
    EXPECT_EQ(numeroDelError(dispid::Exito, {true}), kErrArgumentos);
    EXPECT_EQ(numeroDelError(dispid::PathFile, {}), kErrArgumentos);
    EXPECT_EQ(numeroDelError(0x12345678, {}), kErrMiembroDesconocido);
}

TEST_F(Control, SupermercadoIsDiscardedAndVersionIsOneZeroOne) {
    ControlImportQV c;
    // Supermercado accepts a value but changes neither the version nor, per
    // KeptSettingsChangeNothingAnImportSees, anything an import sees.
    c.Supermercado("cliente");
    EXPECT_EQ(c.version(), "1.0.1");
    EXPECT_EQ(std::get<std::string>(Invocar(c, dispid::version, {})), "1.0.1");
}

TEST_F(Control, IdiomaSelectsTheBlockAndNeverGerman) {
    ControlImportQV c;
    struct Caso {
        std::int16_t dado, guardado;
        const char* fichero;
    };
    // 0, 1000 and 2000 are stored as given and pick the block Res(745) reads; 2001 and 3000 fall
    // back to 1000, so the 3000 block that LoadResString holds is never selected through Idioma.
    for (const Caso& caso :
         {Caso{0, 0, "Fichero"}, Caso{1000, 1000, "File"}, Caso{2000, 2000, "Ficheiro"},
          Caso{2001, 1000, "File"}, Caso{3000, 1000, "File"}}) {
        c.Idioma(caso.dado);
        EXPECT_EQ(varPublics().Idioma, caso.guardado) << caso.dado;
        EXPECT_EQ(Res(745), caso.fichero) << caso.dado;
    }
}

TEST_F(Control, StringTableHoldsFourBlocks) {
    struct Caso {
        int numero;
        const char* texto;
    };
    // 537, 1537, 2537 and 3537 show the same offset in each of four blocks of a thousand giving
    // one text per language.
    for (const Caso& caso :
         {Caso{537, "Línea"}, Caso{1537, "Line"}, Caso{2537, "Linha"}, Caso{3537, "Zeile"},
          Caso{1048, "Description"}, Caso{2048, "Descriç"}, Caso{1893, "Font "}, Caso{2916, "-"},
          Caso{1288, "&Cancel"}, Caso{795, "No se puede insertar el elemento en esa posición"}}) {
        EXPECT_EQ(LoadResString(caso.numero), caso.texto) << caso.numero;
    }
    // Numbers the table lacks, below, between and beyond those shown, must throw
    // kErrRecursoNoEncontrado.
    for (int ausente : {0, 999, 1538, 4537, -1}) {
        try {
            LoadResString(ausente);
            ADD_FAILURE() << ausente;
        } catch (const support::RuntimeError& e) {
            EXPECT_EQ(e.number(), kErrRecursoNoEncontrado);
        }
    }
}

TEST_F(Control, CreationResetsItsSettingsAndKeepsTheOthers) {
    {
        // The first control is destroyed at the block's end, before the second exists, so the
        // second's construction alone explains the values checked below.
        ControlImportQV primero;
        primero.SubFijas(true);
        primero.FamFijas(true);
        primero.MuestraMensajes(false);
        primero.NumeroDecimales(2);
        primero.Euros(true);
        primero.Idioma(0);
        primero.FactorEuro(1);
        primero.RechazarPrecioCero(true);
        primero.MostrarFormulario(false);
        primero.activarC9COD(1);
        primero.ActivarLog(true);
        primero.No_modWGH(true);
        primero.FamVacuno("5");
        primero.PathFile("/datos");
        varPublics().Exito = 0;
    }
    ControlImportQV segundo;
    const VarPublics& vp = varPublics();
    EXPECT_FALSE(vp.SubFijas);
    EXPECT_FALSE(vp.FamFijas);
    EXPECT_TRUE(vp.MuestraMensajes);
    EXPECT_EQ(vp.NumeroDecimales, 0);
    EXPECT_FALSE(vp.Euros);
    EXPECT_EQ(vp.Idioma, 1000);
    EXPECT_DOUBLE_EQ(vp.FactorEuro, 166.386);
    // Creation puts Exito back to 4, the value the other tests treat as an import under way.
    EXPECT_EQ(vp.Exito, 4);
    EXPECT_FALSE(vp.RechazarPrecioCero);
    EXPECT_TRUE(vp.MostrarFormulario);
    EXPECT_EQ(vp.activarC9COD, 0);
    // Not reset by a creation.
    EXPECT_TRUE(vp.ActivarLog);
    EXPECT_TRUE(vp.No_modWGH);
    EXPECT_EQ(vp.FamVacuno, "5");
    EXPECT_EQ(vp.PathFile, "/datos");
}

// While Exito is 4, Porcentaje answers "0" through both the method and dispatch, hiding the stored
// progress text; once Exito changes, the text shows through.
TEST_F(Control, PorcentajeReadsZeroWhileTheImportIsUnderWay) {
    ControlImportQV c;
    VarPublics& vp = varPublics();
    vp.Porcentaje = "Line : 57";
    vp.Exito = 4;
    EXPECT_EQ(c.Porcentaje(), "0");
    EXPECT_EQ(std::get<std::string>(Invocar(c, dispid::Porcentaje, {})), "0");
    vp.Exito = 0;
    EXPECT_EQ(c.Porcentaje(), "Line : 57");
}

TEST_F(Control, MarkerFlagsFollowTheFilesOfTheControlFolder) {
    struct Caso {
        std::vector<std::string> ficheros;
        std::function<bool(const VarPublics&)> flag;
        const char* nombre;
    };
    const std::vector<Caso> casos{
        {{"SUPECO.SUP"}, [](auto& v) { return v.SUPECO; }, "SUPECO"},
        {{"notext.txt"}, [](auto& v) { return v.NOTEXT; }, "NOTEXT (any case)"},
        {{"cocobio.cfg"}, [](auto& v) { return v.cocobio; }, "cocobio"},
        {{"asigfam.cfg"}, [](auto& v) { return v.cocobio; }, "asigfam"},
        {{"famplu.pos"}, [](auto& v) { return v.famplu; }, "famplu"},
        {{"gestmag.imp"}, [](auto& v) { return v.gestmag; }, "gestmag"},
        {{"numtiqueunico"}, [](auto& v) { return v.numtiqueunico; }, "numtiqueunico"},
        {{"etc/modifica.bal.fia", "etc/articulo.bal.fia"},
         [](auto& v) { return v.CodigoComoPlu; },
         "both .bal layouts"},
    };
    // Each case constructs a control without its files, then with them, and removes them
    // afterwards so the next case starts clean; asigfam.cfg sets the same cocobio flag as
    // cocobio.cfg.
    for (const Caso& caso : casos) {
        {
            ControlImportQV sinFichero;
            EXPECT_FALSE(caso.flag(varPublics())) << caso.nombre;
        }
        for (const auto& f : caso.ficheros)
            escribir(control / f, "");
        {
            ControlImportQV conFichero;
            EXPECT_TRUE(caso.flag(varPublics())) << caso.nombre;
        }
        for (const auto& f : caso.ficheros)
            std::filesystem::remove(control / f);
    }
}

TEST_F(Control, CodeAsPluNeedsBothBalLayouts) {
    for (const char* solo : {"etc/modifica.bal.fia", "etc/articulo.bal.fia"}) {
        escribir(control / solo, "");
        ControlImportQV c;
        EXPECT_FALSE(varPublics().CodigoComoPlu) << solo;
        std::filesystem::remove(control / solo);
    }
    // A folder of that name is no layout.
    std::filesystem::create_directories(control / "etc" / "modifica.bal.fia");
    escribir(control / "etc/articulo.bal.fia", "");
    ControlImportQV c;
    EXPECT_FALSE(varPublics().CodigoComoPlu);
}

// bdp and bdpnot stay on once a creation has seen their files, while SUPECO follows its file again
// at each creation.
TEST_F(Control, BdpFlagsAreOnlyEverSwitchedOn) {
    escribir(control / "bdp.txt", "");
    escribir(control / "bdpnot.txt", "");
    escribir(control / "SUPECO.SUP", "");
    { ControlImportQV c; }
    std::filesystem::remove(control / "bdp.txt");
    std::filesystem::remove(control / "bdpnot.txt");
    std::filesystem::remove(control / "SUPECO.SUP");
    ControlImportQV c;
    EXPECT_TRUE(varPublics().bdp);
    EXPECT_TRUE(varPublics().bdpnot);
    EXPECT_FALSE(varPublics().SUPECO);
}

TEST_F(Control, ExitoAfterBackgroundImportReadsZeroAndKeepsTheRealCode) {
    Grabadora grabadora;
    grabadora.alLlamar = [](frmimportar&) { varPublics().Exito = kExitoSinFormato; };
    grabadora.instalar();
    ControlImportQV c;
    c.Importar_Background("fart.dat");
    EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{"ImportarArticulos(fart.dat)"});
    // Exito() answers 0 after a background import, while the stored Exito keeps the code the
    // importer set.
    EXPECT_EQ(c.Exito(), 0);
    EXPECT_EQ(varPublics().Exito, kExitoSinFormato);
    // The background call forces ModoBackground on and MostrarFormulario off, and the form is
    // released before the call returns.
    EXPECT_TRUE(varPublics().ModoBackground);
    EXPECT_FALSE(varPublics().MostrarFormulario);
    EXPECT_EQ(varPublics().FrmImportar, nullptr);  // dropped by the termination
}

TEST_F(Control, ExitoAfterImportarReadsTheEndingCode) {
    Grabadora grabadora;
    grabadora.alLlamar = [](frmimportar&) { varPublics().Exito = kExitoSinEntrada; };
    grabadora.instalar();
    ControlImportQV c;
    c.Fichero("stale.dat");
    // importar clears Fichero and leaves the form loaded and visible, with Exito at 4 until the
    // user picks a file and clicks import.
    c.importar();
    EXPECT_EQ(varPublics().Fichero, "");
    auto form = varPublics().FrmImportar;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->loaded());
    EXPECT_TRUE(form->visible());
    EXPECT_EQ(c.Exito(), 4);  // the form waits for the user
    form->txtfichero.setText("fart.dat");
    form->cmdimportar.click();
    EXPECT_EQ(c.Exito(), kExitoSinEntrada);
    // Unlike the background path, the form stays loaded after its import ends.
    EXPECT_TRUE(form->loaded());
}

TEST_F(Control, TiendamtMakesABackgroundImportUnderWayReadZero) {
    ControlImportQV c;
    VarPublics& vp = varPublics();
    vp.ModoBackground = true;
    vp.Exito = kExitoEnCurso;
    auto form = frmImportar();
    form->load();
    EXPECT_EQ(c.Exito(), 4);
    EXPECT_TRUE(form->loaded());
    // With a background import under way, Exito reads 4 until tiendamt.txt appears; the next read
    // then answers 0 and unloads the form.
    escribir(control / "tiendamt.txt", "");
    EXPECT_EQ(c.Exito(), 0);
    EXPECT_FALSE(form->loaded());
}

TEST_F(Control, ImportarTramosRunsThePriceRangeImportOnTheHiddenForm) {
    Grabadora grabadora;
    bool visible = true;
    grabadora.alLlamar = [&](frmimportar& f) { visible = f.visible(); };
    grabadora.instalar();
    ControlImportQV c;
    c.MostrarFormulario(false);
    c.ImportarTramos();
    c.ImportarFichaVacuno();
    // Both price-range and fichas imports run through the form's button handlers, in call order,
    // on a form hidden because MostrarFormulario is false, and the form stays loaded.
    EXPECT_EQ(grabadora.llamadas, (std::vector<std::string>{"CmdTramos_Click", "CmdFichas_Click"}));
    EXPECT_FALSE(visible);
    EXPECT_TRUE(varPublics().FrmImportar->loaded());
}

TEST_F(Control, KeptSettingsChangeNothingAnImportSees) {
    // Runs the same background import twice, once after changing the settings the control keeps to
    // itself, and builds one string from what the importer sees plus the final Exito and call
    // name; equal strings show those settings reach no import.
    auto loQueVeLaImportacion = [this](bool cambiarGuardados) {
        // Both runs start with DescargarVarPublics and the same two paths, so any difference could
        // come only from cambiarGuardados.
        DescargarVarPublics();
        varPublics().PathNTQ = ntq.string();
        varPublics().PathFile = files.string();
        Grabadora grabadora;
        std::string visto;
        grabadora.alLlamar = [&](frmimportar& f) {
            const VarPublics& v = varPublics();
            visto = f.txtfichero.text() + "|" + v.Fichero + "|" + v.PathNTQ + "|" + v.PathFile +
                    "|" + std::to_string(v.Idioma) + std::to_string(v.RechazarPrecioCero) +
                    std::to_string(v.MuestraMensajes) + std::to_string(v.activarC9COD) +
                    std::to_string(v.No_modWGH) + v.FamVacuno + v.EtiquetaEspecial;
            varPublics().Exito = 0;
        };
        grabadora.instalar();
        ControlImportQV c;
        if (cambiarGuardados) {
            c.Supermercado("X");
            c.FactorEuro(-1);
            c.NumeroDecimales(-7);
            c.Euros(true);
            c.FamFijas(true);
            c.SubFijas(true);
        }
        c.Importar_Background("tramos.dat");
        return visto + "|" + std::to_string(varPublics().Exito) + "|" + grabadora.llamadas.at(0);
    };
    EXPECT_EQ(loQueVeLaImportacion(true), loQueVeLaImportacion(false));
}

TEST_F(Control, TerminateLogsEachFailedStepAndGoesOn) {
    auto db = dbaccess::Database::create((raiz / "w.db").string());
    // Checked first so that the later zero shows the termination closed the database opened here.
    ASSERT_GT(dbaccess::Database::openCount(), 0);
    VarPublics& vp = varPublics();
    auto configurador = std::make_shared<ui::Form>("frmconfigurator");
    configurador->onUnload = [](bool&) { throw support::RuntimeError(91, "sin objeto"); };
    configurador->load();
    vp.FrmConfigurator = configurador;
    auto importar = frmImportar();
    importar->load();
    importar->onUnload = [](bool&) { throw support::RuntimeError(5, "llamada no válida"); };

    ControlImportQV c;
    // Both unload handlers throw; termination must log each error number and description and still
    // close every open database.
    c.UserControl_Terminate();
    EXPECT_TRUE(logContiene("Err. Cerrando Configurator: 91 Desc.:sin objeto"));
    EXPECT_TRUE(logContiene("Err. Cerrando Importar: 5 Desc.:llamada no válida"));
    EXPECT_EQ(dbaccess::Database::openCount(), 0);
    EXPECT_FALSE(db->isOpen());

    configurador->onUnload = nullptr;
    importar->onUnload = nullptr;
    // With the handlers cleared, a second termination drops both form references and unloads the
    // import form.
    c.UserControl_Terminate();
    EXPECT_EQ(vp.FrmConfigurator, nullptr);
    EXPECT_EQ(vp.FrmImportar, nullptr);
    EXPECT_FALSE(importar->loaded());
}

// CancelarImportacion made from inside the importer sets Cancelar and clears the control's
// FrmImportar, yet the form object must stay usable until the click that started the import
// returns.
TEST_F(Control, CancelFromInsideAnImportKeepsTheFormAlive) {
    ControlImportQV c;
    Grabadora grabadora;
    grabadora.alLlamar = [&](frmimportar& f) {
        c.CancelarImportacion();  // the host's call during a yield of the import
        EXPECT_TRUE(varPublics().Cancelar);
        EXPECT_EQ(varPublics().FrmImportar, nullptr);
        f.Lista.addItem("still here");  // the form outlives the control's reference
        varPublics().Exito = kExitoCancelado;
    };
    grabadora.instalar();
    c.importar();
    // Only the control holds the form now, as when the user clicks in a window.
    frmimportar* form = varPublics().FrmImportar.get();
    form->txtfichero.setText("fart.dat");
    form->cmdimportar.click();
    EXPECT_EQ(grabadora.llamadas, std::vector<std::string>{"ImportarArticulos(fart.dat)"});
    EXPECT_EQ(varPublics().Exito, kExitoCancelado);
}

// A host cancel that comes before any importer has started (the user has not chosen a file, or
// the hidden form still waits for its timer) unloads the form; the status must not stay 4, or a
// host polling Exito would wait for ever.
TEST_F(Control, CancelBeforeTheImportStartsEndsTheStatus) {
    // A headless host that runs alCeder after each yield, so the test can act while the hidden
    // form waits.
    struct Anfitrion : ui::HeadlessHost {
        std::function<void()> alCeder;
        void yield() override {
            HeadlessHost::yield();
            if (alCeder) alCeder();
        }
    } host;
    // The previous host is put back at the end; the EXPECT checks in between never return early,
    // so the restore always runs.
    ui::Host* anterior = ui::setHost(&host);
    Grabadora grabadora;
    grabadora.instalar();
    {
        ControlImportQV c;
        c.importar();
        c.CancelarImportacion();
        // A visible form still waiting for the user: the cancel alone must end the status with
        // kExitoCancelado.
        EXPECT_EQ(c.Exito(), kExitoCancelado);
    }
    {
        ControlImportQV c;
        int yields = 0;
        // Cancels at the first yield only; yields staying at 1 shows the background wait stopped
        // there.
        host.alCeder = [&] {
            if (++yields == 1) c.CancelarImportacion();
        };
        c.Importar_Background("fart.dat");
        host.alCeder = nullptr;
        EXPECT_EQ(yields, 1);  // the form's wait ended with the cancel
        EXPECT_EQ(varPublics().Exito, kExitoCancelado);
    }
    ui::setHost(anterior);
    // No importer ran in either case, so the cancel came before any import started.
    EXPECT_TRUE(grabadora.llamadas.empty());
}

}  // namespace
}  // namespace ingesta::test
