#include <gtest/gtest.h>

#include <filesystem>

#include "editor.h"
#include "ingesta/control/control_import_qv.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/layout_file.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

using Guardar = Editor;

std::vector<std::string> ficherosDe(const fs::path& carpeta) {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta))
        nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// A new layout made by a user, written byte for byte as the import reads it.
TEST_F(Guardar, SaveWritesTheFlagAndTheSortedEntriesInCrLfLines) {
    frmconfigurator& f = abrir(0);
    editar("fart.dat");
    anadir("TXT", "14", "53", "2");
    anadir("PRC", "7", "13");
    anadir("COD", "1", "6");
    f.ChkBalenv.click();
    f.cmdaceptar.click();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(leer(etc / "fart.dat.fia"),
              "1\r\n"
              "\"COD\",\"C\xf3"
              "digo\",1,6,0\r\n"
              "\"PRC\",\"Precio\",7,13,0\r\n"
              "\"TXT\",\"Texto\",14,53,2\r\n");

    const FormatoFichero leido = LeerFormato(RutaFormato(ntq.string(), "fart.dat"));
    EXPECT_TRUE(leido.ambosSistemas);
    ASSERT_EQ(leido.campos.size(), 3u);
    const std::vector<std::tuple<std::string, std::string, int, int, int>> esperado{
        {"COD", "Código", 1, 6, 0}, {"PRC", "Precio", 7, 13, 0}, {"TXT", "Texto", 14, 53, 2}};
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        const CampoFormato& c = leido.campos[i];
        EXPECT_EQ(std::make_tuple(c.codigo, c.descripcion, c.inicio, c.fin, int{c.indice}),
                  esperado[i]);
    }
}

// What the editor reads it writes back unchanged, whatever it was written by.
TEST_F(Guardar, AnOpenedLayoutSavesBackUnchanged) {
    const std::string texto =
        "1\r\n\"COD\",\"C\xf3"
        "digo\",1,6,0\r\n\"TARIF.\",\"Tarifa, 2\",7,13,2\r\n\"TLT\",\"Letra\",14,14,10\r\n";
    escribir(etc / "fart.dat.fia", texto);
    frmconfigurator& f = abrir(1000);
    editar("fart.dat");
    f.cmdaceptar.click();
    EXPECT_EQ(leer(etc / "fart.dat.fia"), texto);
}

TEST_F(Guardar, TheBoxDecidesTheFirstLineAndAnEmptyLayoutKeepsOnlyIt) {
    escribir(etc / "a.fia", "1\r\n\"COD\",\"C\",1,6,0\r\n");
    frmconfigurator& f = abrir(0);
    editar("a");
    f.ChkBalenv.click();  // untick
    f.Lista.clickRow(0);
    f.cmdborrar.click();
    f.cmdaceptar.click();
    EXPECT_EQ(leer(etc / "a.fia"), "0\r\n");
}

TEST_F(Guardar, CancelWritesNothing) {
    escribir(etc / "a.fia", "1\r\n\"COD\",\"C\",1,6,0\r\n");
    frmconfigurator& f = abrir(0);
    editar("a");
    anadir("PRC", "7", "13");
    f.cmdcancelar.click();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(leer(etc / "a.fia"), "1\r\n\"COD\",\"C\",1,6,0\r\n");
    editar("b");  // a new layout, cancelled
    EXPECT_EQ(ficherosDe(etc), std::vector<std::string>{"a.fia"});
}

// Saving replaces the file that was read, in whatever letter case its extension has, so that no
// second layout of the same name is left for the import to pick.
TEST_F(Guardar, SaveReplacesTheLayoutThatWasReadNeverASecondFile) {
    escribir(etc / "plrm.asc.FIA", "0\r\n\"PLU\",\"Plu\",1,4,0\r\n");
    frmconfigurator& f = abrir(0);
    editar("PLRM.asc");
    anadir("PRC", "5", "11");
    f.cmdaceptar.click();
    EXPECT_EQ(ficherosDe(etc), std::vector<std::string>{"plrm.asc.FIA"});
    EXPECT_EQ(LeerFormato(RutaFormato(ntq.string(), "plrm.asc")).campos.size(), 2u);

    abrir(0);
    editar("nuevo.dat");
    anadir("COD", "1", "6");
    form->cmdaceptar.click();
    EXPECT_EQ(ficherosDe(etc), (std::vector<std::string>{"nuevo.dat.fia", "plrm.asc.FIA"}));
}

// A layout that cannot be written keeps the form open with the user's entries, says why, and
// saves once the cause is gone.
TEST_F(Guardar, AFailedSaveKeepsTheFormAndItsEntries) {
    fs::remove_all(etc);
    frmconfigurator& f = abrir(0);
    editar("fart.dat");
    anadir("COD", "1", "6");
    f.cmdaceptar.click();
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(f.entradas().size(), 1u);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].rfind(
                  "No se puede guardar el fichero " + (etc / "fart.dat.fia").string() + ": ", 0),
              0u)
        << mensajes()[0];
    EXPECT_EQ(host.messages()[0].style & 0x70, ui::mb::Critical);

    fs::create_directories(etc);
    f.cmdaceptar.click();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(leer(etc / "fart.dat.fia"), "0\r\n\"COD\",\"C\xf3\x64igo\",1,6,0\r\n");
}

TEST_F(Guardar, WithoutMessagesAFailedSaveIsLogged) {
    fs::create_directories(etc / "a.fia");  // a folder where the file should be
    frmconfigurator& f = abrir(1000);
    varPublics().MuestraMensajes = false;
    editar("a");
    anadir("COD", "1", "6");
    f.cmdaceptar.click();
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(mensajes().empty());
    EXPECT_TRUE(logContiene("The file " + (etc / "a.fia").string() + " cannot be saved"));
}

// configurar shows the editor modal and returns once the user has closed it.
TEST_F(Guardar, ConfigurarShowsTheEditorModalUntilItIsUnloaded) {
    escribir(control / "transpluasc.exe", "");
    ControlImportQV c;
    c.Idioma(0);
    c.PathNTQ(ntq.string());
    bool mostrado = false;
    host.setModalDriver([&](ui::Form& shown) {
        auto& f = dynamic_cast<frmconfigurator&>(shown);
        mostrado = f.visible();
        f.txtfichero.type("tec.dat");
        f.cmdeditar.click();
        f.cmbtipo.setText("TEC");
        f.txtinicio.type("1");
        f.txtfin.type("3");
        f.cmdnuevo.click();
        f.cmdaceptar.click();
    });
    c.configurar();
    EXPECT_TRUE(mostrado);
    EXPECT_TRUE(varPublics().ConversorPresente);
    ASSERT_NE(varPublics().FrmConfigurator, nullptr);
    EXPECT_FALSE(varPublics().FrmConfigurator->loaded());
    EXPECT_EQ(lineas(etc / "tec.dat.fia"),
              (std::vector<std::string>{"0", "\"TEC\",\"Tecla\",1,3,0"}));
}

}  // namespace
}  // namespace ingesta::test
