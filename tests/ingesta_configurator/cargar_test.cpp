/*
 * These tests cover what the editor shows on load and on Editar. They check the captions and
 * column titles of each language and which controls are enabled before and after editing. They
 * also check the code combo against the field catalogue and how a layout file fills the list.
 * Missing, blank and unreadable layouts are covered too. Every test opens the form through the
 * fixture's abrir, and tests that try several languages or files unload it between them.
 */
#include <gtest/gtest.h>

#include "editor.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/catalogo_campos.h"

namespace ingesta::test {
namespace {

using Cargar = Editor;

// The list's column titles, compared per language.
std::vector<std::string> columnas(const frmconfigurator& f) {
    return f.Lista.columns();
}

// Each case gives the captions after Load in one language; Label2 is empty and Label6 hidden in
// languages 1000 and 2000.
TEST_F(Cargar, LoadPutsTheCaptionsOfTheLanguageAndLeavesOnlyNameEditAndCancelUsable) {
    const struct {
        std::int16_t idioma;
        const char *caption, *label1, *label2, *chk, *editar, *nuevo, *borrar, *aceptar;
        bool label6;
        std::vector<std::string> columnas;
    } casos[] = {
        {0,
         "Configuración",
         "Nombre",
         "Tipo de Campo",
         "Ambos Sistemas",
         "Configurar",
         "Añadir",
         "Borrar",
         "Aceptar",
         true,
         {"Campo", "Descripción", "Inicio", "Fin"}},
        {1000,
         "Configuration",
         "Name",
         "",
         "Both Systems",
         "Configure",
         "Add",
         "Delete",
         "&Accept",
         false,
         {"Field", "Description", "Start", "End"}},
        {2000,
         "Configuração",
         "Nome",
         "",
         "Ambos Sistemas",
         "Configurar",
         "Adicionar",
         "Apagar",
         "Aceitar",
         false,
         {"-", "Descriç", "Inicio", "Fim"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        frmconfigurator& f = abrir(c.idioma);
        EXPECT_EQ(f.caption(), c.caption);
        EXPECT_EQ(f.Label1.caption(), c.label1);
        EXPECT_EQ(f.Label2.caption(), c.label2);
        EXPECT_EQ(f.ChkBalenv.caption(), c.chk);
        EXPECT_EQ(f.cmdeditar.caption(), c.editar);
        EXPECT_EQ(f.cmdnuevo.caption(), c.nuevo);
        EXPECT_EQ(f.cmdborrar.caption(), c.borrar);
        EXPECT_EQ(f.cmdaceptar.caption(), c.aceptar);
        EXPECT_EQ(f.Label6.visible(), c.label6);
        EXPECT_EQ(columnas(f), c.columnas);
        // Before a layout is edited only the name box, Editar and Cancel may be used.
        for (ui::Control* usable :
             {static_cast<ui::Control*>(&f.txtfichero), static_cast<ui::Control*>(&f.cmdeditar),
              static_cast<ui::Control*>(&f.cmdcancelar)})
            EXPECT_TRUE(usable->enabled()) << usable->name();
        for (ui::Control* off : std::initializer_list<ui::Control*>{
                 &f.cmdaceptar, &f.txtinicio, &f.txtfin, &f.cmbtipo, &f.cmdnuevo, &f.cmdborrar,
                 &f.txtdescripcion, &f.ChkBalenv})
            EXPECT_FALSE(off->enabled()) << off->name();
        form->unload();
    }
}

// Constructed without load, so these are the design texts; Load replaces the window caption, e.g.
// with "Configuración" in Spanish.
TEST_F(Cargar, DesignTextsAndTipsAreThoseOfTheForm) {
    frmconfigurator f;
    EXPECT_EQ(f.caption(), "Ficheros de Configuración");
    EXPECT_EQ(f.Label6.caption(), "Elija el fichero de importación y pulse \"Editar\"");
    EXPECT_EQ(f.ChkBalenv.caption(), "Enviar los artículos de este fichero a Ambos Sistemas");
    EXPECT_EQ(f.txtinicio.toolTip(), "Posición inicial, contando desde 1");
    EXPECT_EQ(f.txtfin.toolTip(), "Posición final, contando desde 1");
    EXPECT_EQ(f.txtdescripcion.toolTip(), "Inserte aquí una descripción del contenido del campo");
    EXPECT_EQ(f.cmbtipo.style(), ui::ComboBox::Style::DropDownList);
    // Every control must lie inside the form's width and height.
    for (ui::Control* c : f.controls()) {
        EXPECT_GE(c->left(), 0) << c->name();
        EXPECT_LE(c->left() + c->width(), f.width()) << c->name() << " leaves the window";
        EXPECT_LE(c->top() + c->height(), f.height()) << c->name() << " leaves the window";
    }
}

TEST_F(Cargar, CodeListFollowsTheCatalogueWithTheDescriptionsOfTheLanguage) {
    frmconfigurator& f = abrir(0);
    // The combo has one item per catalogue field, in catalogue order, and choosing item i fills
    // the description with field i's Spanish text.
    ASSERT_EQ(f.cmbtipo.listCount(), kCamposCatalogo);
    for (int i = 0; i < kCamposCatalogo; ++i) {
        const CampoCatalogo& campo = CatalogoCampos()[static_cast<std::size_t>(i)];
        f.cmbtipo.setListIndex(i);
        EXPECT_EQ(f.cmbtipo.text(), campo.codigo);
        EXPECT_EQ(f.txtdescripcion.text(), campo.descripcion) << campo.codigo;
    }
    form->unload();

    // Other languages have their own descriptions, compared exactly, including the trailing space
    // of "Font " and Spanish text kept in some.
    const struct {
        std::int16_t idioma;
        const char *codigo, *descripcion;
    } casos[] = {
        {1000, "COD", "CODE"},        {1000, "WGH", "Weighed/Non-weighed"},
        {1000, "TLT", "Font "},       {1000, "JTEC", "Table:"},
        {1000, "TRM2", "Zone 2"},     {1000, "PRC1", "Spr Price 1"},
        {1000, "PLU", "Plu"},         {1000, "TARIF.", "TARIFAS 1 a 10"},
        {1000, "TEC", "KEY:"},        {2000, "TLT", "Fluente"},
        {2000, "IVA", "Tipo de IVA"}, {2000, "NPR", "Nº de Paquete Preseleccionado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Setting the code's text chooses it and fills the description box.
        abrir(c.idioma).cmbtipo.setText(c.codigo);
        EXPECT_EQ(form->txtdescripcion.text(), c.descripcion);
        form->unload();
    }
}

TEST_F(Cargar, EditLoadsTheLayoutTicksTheBoxAndShowsTheLastRow) {
    escribir(etc / "fart.dat.fia",
             "1\r\n"
             "\"COD\",\"Código\",1,6,0\r\n"
             "\"TXT\",\"Texto, l\xed"
             "nea 3\",7,30,3\r\n"
             "\"TARIF.\",\"Tarifa\",31,37,2\r\n"
             "\"TLT\",\"Letra\",38,38,10\r\n");
    frmconfigurator& f = abrir(0);
    editar("fart.dat");
    EXPECT_TRUE(f.ChkBalenv.checked());
    EXPECT_EQ(codigosEnLista(),
              (std::vector<std::string>{"COD", "TXT(3)", "TARIF.(2)", "TLT(10)"}));
    EXPECT_EQ(f.Lista.rows()[1], (std::vector<std::string>{"TXT(3)", "Texto, línea 3", "7", "30"}));
    // Both the selection and the first visible row are the last row, 3.
    EXPECT_EQ(f.Lista.listIndex(), 3);
    EXPECT_EQ(f.Lista.topIndex(), 3);
    EXPECT_EQ(f.Label6.caption(), "Edite el contenido del fichero, y pulse 'Aceptar' para guardar");
    EXPECT_FALSE(f.txtfichero.enabled());
    EXPECT_FALSE(f.cmdeditar.enabled());
    for (ui::Control* on : std::initializer_list<ui::Control*>{
             &f.cmdaceptar, &f.txtinicio, &f.txtfin, &f.cmbtipo, &f.cmdnuevo, &f.cmdborrar,
             &f.txtdescripcion, &f.ChkBalenv})
        EXPECT_TRUE(on->enabled()) << on->name();
    // The name box is disabled while editing, so typing leaves the name as it was.
    f.txtfichero.type("x");
    EXPECT_EQ(f.txtfichero.text(), "fart.dat") << "one layout per form";
    EXPECT_TRUE(mensajes().empty());
}

// A missing layout gives an empty editor, and the path it will save to is the name plus ".fia" in
// the etc folder.
TEST_F(Cargar, AMissingLayoutGivesAnEmptyEditorWithoutAMessage) {
    frmconfigurator& f = abrir(0);
    editar("nuevo.dat");
    EXPECT_EQ(f.Lista.rowCount(), 0);
    EXPECT_FALSE(f.ChkBalenv.checked());
    EXPECT_TRUE(f.cmdnuevo.enabled());
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(f.rutaFormato(), etc / "nuevo.dat.fia");
}

TEST_F(Cargar, EditWithoutANameDoesNothing) {
    frmconfigurator& f = abrir(0);
    // A name of only spaces leaves the form as Load left it.
    editar("  ");
    EXPECT_TRUE(f.txtfichero.enabled());
    EXPECT_FALSE(f.cmdnuevo.enabled());
}

// A broken layout is said so, the editor opens empty and the file stays as it was until the
// user saves; without message boxes the log says it.
TEST_F(Cargar, AnUnreadableLayoutIsReportedAndLeftUntouched) {
    // Four kinds of content that cannot be read as a layout, each expected to give an empty list.
    const std::string basura[] = {
        "1\r\nesto no es un formato\r\n",              // an entry of one item
        "0\r\n\"COD\",\"C\",uno,6,0\r\n",              // a column of letters
        "1\r\n\"COD\",\"C\",1,99999999999,0\r\n",      // beyond 32 bits
        "1\r\n\"COD\",\"C\x81\xff\",1,6,0\r\n\0\0\0",  // bytes of no text
    };
    for (bool mostrar : {true, false}) {
        for (const std::string& contenido : basura) {
            SCOPED_TRACE(contenido);
            escribir(etc / "roto.dat.fia", contenido);
            host.clear();
            frmconfigurator& f = abrir(0);
            // Set after abrir so that it holds while Editar reads the file.
            varPublics().MuestraMensajes = mostrar;
            editar("roto.dat");
            EXPECT_EQ(f.Lista.rowCount(), 0);
            EXPECT_TRUE(f.cmdnuevo.enabled());
            if (mostrar) {
                ASSERT_EQ(mensajes().size(), 1u);
                // rfind at position 0 checks a prefix: the message is the fixed text and the path,
                // then a reason.
                EXPECT_EQ(
                    mensajes()[0].rfind(
                        "No se puede leer el fichero " + (etc / "roto.dat.fia").string() + ": ", 0),
                    0u)
                    << mensajes()[0];
            } else {
                EXPECT_TRUE(mensajes().empty());
                EXPECT_TRUE(logContiene("No se puede leer el fichero"));
            }
            // Cancelling after a failed read must leave the file's bytes untouched.
            f.cmdcancelar.click();
            EXPECT_EQ(leer(etc / "roto.dat.fia"), contenido);
        }
    }
}

// Load after cancel must reset entries, list, box and name, keeping only the four columns and the
// full code list.
TEST_F(Cargar, AReloadedFormStartsAsDesigned) {
    escribir(etc / "a.fia", "1\r\n\"COD\",\"C\",1,6,0\r\n");
    frmconfigurator& f = abrir(0);
    editar("a");
    f.cmdcancelar.click();
    EXPECT_FALSE(f.loaded());
    f.load();
    EXPECT_TRUE(f.entradas().empty());
    EXPECT_EQ(f.Lista.rowCount(), 0);
    EXPECT_EQ(f.Lista.columns().size(), 4u);
    EXPECT_EQ(f.cmbtipo.listCount(), kCamposCatalogo);
    EXPECT_FALSE(f.ChkBalenv.checked());
    EXPECT_TRUE(f.txtfichero.enabled());
    EXPECT_EQ(f.txtfichero.text(), "");
}

}  // namespace
}  // namespace ingesta::test
