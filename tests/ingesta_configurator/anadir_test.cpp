/*
 * These tests cover the editor's add and delete buttons through the Editor fixture. Each test
 * opens the form in a language and edits a layout. It then types a code and two columns and
 * presses add, and checks the message boxes shown, the entries the form keeps and the rows of its
 * list. A refused field must leave entries and list unchanged and be reported in the form's
 * language. Accepted fields are kept in start order, and indexed codes take their index from an
 * answer queued before the click.
 */
#include <gtest/gtest.h>

#include "editor.h"
#include "ingesta/control/var_publics.h"

namespace ingesta::test {
namespace {

using Anadir = Editor;

// The Spanish refusal for overlaps and columns out of range; the English one follows, and in
// language 1000 it also replaces the end-before-start text.
const char* const kNoSePuede = "No se puede insertar el elemento en esa posición";
const char* const kNoSePuedeEn = "Field Can't be added in that place";

// Every refused field, against an existing field at 5-10: the message in Spanish and in
// English, and nothing added.
TEST_F(Anadir, RefusedFieldsSayWhyInTheLanguageAndChangeNothing) {
    // Each case gives the start and end typed, then the expected message in language 0 and in
    // language 1000; non-numeric input gets the same Spanish text in both.
    const struct {
        const char *inicio, *fin, *es, *en;
    } casos[] = {
        {"a", "12", "Inicio y Fin deben ser numéricos", "Inicio y Fin deben ser numéricos"},
        {"12", "", "Inicio y Fin deben ser numéricos", "Inicio y Fin deben ser numéricos"},
        {"20", "15", "El punto de inicio no puede ser mayor que el final", kNoSePuedeEn},
        {"7", "12", kNoSePuede, kNoSePuedeEn},            // starts inside 5-10
        {"1", "5", kNoSePuede, kNoSePuedeEn},             // ends on its start
        {"10", "10", kNoSePuede, kNoSePuedeEn},           // on its end
        {"0", "3", kNoSePuede, kNoSePuedeEn},             // column 0
        {"-2", "3", kNoSePuede, kNoSePuedeEn},            // before column 1
        {"3", "4.6", kNoSePuede, kNoSePuedeEn},           // rounds to 5, inside
        {"12", "99999999999", kNoSePuede, kNoSePuedeEn},  // no column that far
    };
    // A fresh layout and form for every case, so that one refusal cannot leave state for the next.
    for (std::int16_t idioma : {0, 1000}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.inicio) + "-" + c.fin);
            escribir(etc / "a.fia", "0\r\n\"PRC\",\"Precio\",5,10,0\r\n");
            // Clears the recorded boxes so that mensajes() holds only this case's message.
            host.clear();
            frmconfigurator& f = abrir(idioma);
            editar("a");
            anadir("COD", c.inicio, c.fin);
            EXPECT_EQ(mensajes(), std::vector<std::string>{idioma == 0 ? c.es : c.en});
            EXPECT_EQ(f.entradas().size(), 1u);
            EXPECT_EQ(f.Lista.rowCount(), 1);
            // Unloaded here because the next abrir replaces form.
            form->unload();
        }
    }
}

TEST_F(Anadir, WithoutMessagesRefusalsAreSilentAndWithoutACodeNothingHappens) {
    frmconfigurator& f = abrir(0);
    // With messages off, COD 1-6 is added, then PRC 3-9 (overlapping) and PRC x-9 (not numeric)
    // are both refused without a box and without the insertion text in the log.
    varPublics().MuestraMensajes = false;
    editar("a");
    anadir("COD", "1", "6");
    anadir("PRC", "3", "9");
    anadir("PRC", "x", "9");
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(codigosEnLista(), std::vector<std::string>{"COD"});
    EXPECT_FALSE(logContiene("No se puede insertar"));

    varPublics().MuestraMensajes = true;
    // Index -1 leaves no code chosen, and anadir with an empty code keeps it so; add then does
    // nothing even with messages back on.
    f.cmbtipo.setListIndex(-1);
    anadir("", "20", "30");
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(f.entradas().size(), 1u);
}

// The refusals above are for a start or end inside 5-10; COD 1-20 spans past both ends of PRC and
// is accepted.
TEST_F(Anadir, AFieldAroundAnotherIsAcceptedAsItAlwaysWas) {
    frmconfigurator& f = abrir(0);
    editar("a");
    anadir("PRC", "5", "10");
    anadir("COD", "1", "20");
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(codigosEnLista(), (std::vector<std::string>{"COD", "PRC"}));
    // COD is entry 0 because entries are ordered by start (1 before 5).
    EXPECT_EQ(f.entradas()[0].fin, 20);
}

TEST_F(Anadir, FieldsAreKeptInStartOrderWithTheChosenDescription) {
    frmconfigurator& f = abrir(0);
    editar("a");
    anadir("PRC", "7", "13");
    // Chosen by hand so that the description typed after the code replaces the one the code fills
    // in.
    f.cmbtipo.setText("COD");
    f.txtdescripcion.setText("Código interno");
    f.txtinicio.setText("1");
    f.txtfin.setText("6");
    f.cmdnuevo.click();
    EXPECT_EQ(f.Lista.rows(),
              (std::vector<std::vector<std::string>>{{"COD", "Código interno", "1", "6"},
                                                     {"PRC", "Precio", "7", "13"}}));
    // " 2.5E1 " is trimmed and read as 25; "37.5" rounds up to 38. Both land at entry 2 because 25
    // is after 1 and 7.
    anadir("CBA", " 2.5E1 ", "37.5");  // numbers as the regional settings write them, rounded
    EXPECT_EQ(f.entradas()[2].inicio, 25);
    EXPECT_EQ(f.entradas()[2].fin, 38);
}

// Fields of equal start can only come from a hand-edited layout; adding a field before them
// must not swap them.
TEST_F(Anadir, FieldsOfEqualStartKeepTheirOrder) {
    // TXT and TLT both start at 5; FAM at 4-4 ends before them and after COD at 1-3.
    escribir(etc / "a.fia",
             "0\r\n\"COD\",\"C\",1,3,0\r\n\"TXT\",\"X\",5,9,1\r\n\"TLT\",\"Y\",5,9,1\r\n"
             "\"PRC\",\"P\",12,14,0\r\n");
    frmconfigurator& f = abrir(0);
    editar("a");
    anadir("FAM", "4", "4");
    EXPECT_EQ(codigosEnLista(),
              (std::vector<std::string>{"COD", "FAM", "TXT(1)", "TLT(1)", "PRC"}));
    // Entry 3 is still TLT, so the add kept TXT before it.
    EXPECT_EQ(f.entradas()[3].descripcion, "Y");
}

// Answers are read by their leading integer: "12abc" gives 12 and "2.5" gives 2. An empty answer
// gives 0, which is valid for TXT but refused for TARIF., whose range starts at 1.
TEST_F(Anadir, IndexedCodesAskForTheirIndex) {
    const struct {
        std::int16_t idioma;
        const char *codigo, *respuesta;
        int indice;  // -1: refused
        const char *pregunta, *titulo;
    } casos[] = {
        {0, "TXT", "3", 3, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "", 0, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "40", 40, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "41", -1, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "12abc", 12, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "tres", -1, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "-1", -1, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TXT", "2.5", 2, "¿Qué línea de descriptivo (0-40) ?", "Descriptivo"},
        {0, "TLT", "10", 10, "¿Qué TLT corresponde (0-10) ?", "Tipo de Letra"},
        {0, "TLT", "11", -1, "¿Qué TLT corresponde (0-10) ?", "Tipo de Letra"},
        {0, "TARIF.", "", -1, "¿Qué Tarifa corresponde (1-10) ?", "Tarifa"},
        {0, "TARIF.", "1", 1, "¿Qué Tarifa corresponde (1-10) ?", "Tarifa"},
        {1000, "TXT", "41", -1, "¿TXT (0-40) ?", "Tessel Basic"},
        {1000, "TLT", "0", 0, "¿TLT (0-10) ?", "TesselBasic"},
        {2000, "TARIF.", "10", 10, "¿TARIFA (1-10) ?", "TesselBasic"},
        {2000, "TARIF.", "0", -1, "¿TARIFA (1-10) ?", "TesselBasic"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.respuesta);
        host.clear();
        frmconfigurator& f = abrir(c.idioma);
        editar("a");
        // Columns 1-6 are free on the empty new layout; the answer is queued before the click so
        // the index box reads it.
        anadir(c.codigo, "1", "6", c.respuesta);
        // Exactly one input box per add.
        ASSERT_EQ(host.inputs().size(), 1u);
        EXPECT_EQ(host.inputs()[0].prompt, c.pregunta);
        EXPECT_EQ(host.inputs()[0].title, c.titulo);
        if (c.indice < 0) {
            EXPECT_EQ(mensajes(),
                      std::vector<std::string>{c.idioma == 0 ? "Valor no válido" : "Error."});
            EXPECT_TRUE(f.entradas().empty());
        } else {
            EXPECT_TRUE(mensajes().empty());
            ASSERT_EQ(f.entradas().size(), 1u);
            EXPECT_EQ(f.entradas()[0].indice, c.indice);
        }
        form->unload();
    }
}

// IMAGE asks nothing and is stored with index 0.
TEST_F(Anadir, OtherCodesAskNothingAndTakeIndexZero) {
    frmconfigurator& f = abrir(0);
    editar("a");
    anadir("IMAGE", "1", "250");
    EXPECT_TRUE(host.inputs().empty());
    EXPECT_EQ(f.entradas().at(0).indice, 0);
    EXPECT_EQ(codigosEnLista(), std::vector<std::string>{"IMAGE"});
}

TEST_F(Anadir, DeleteRemovesTheSelectedRowOnly) {
    escribir(etc / "a.fia",
             "0\r\n\"COD\",\"C\",1,6,0\r\n\"PRC\",\"P\",7,13,0\r\n\"FAM\",\"F\",14,17,0\r\n");
    frmconfigurator& f = abrir(0);
    editar("a");
    // Selects row 1, PRC.
    f.Lista.clickRow(1);
    f.cmdborrar.click();
    EXPECT_EQ(codigosEnLista(), (std::vector<std::string>{"COD", "FAM"}));
    f.cmdborrar.click();  // the refilled list has no selected row
    // The second press removed nothing.
    EXPECT_EQ(f.entradas().size(), 2u);
    f.Lista.clickRow(1);
    f.cmdborrar.click();
    f.Lista.clickRow(0);
    f.cmdborrar.click();
    // After FAM and then COD are removed, one more press on the empty list is harmless.
    f.cmdborrar.click();  // empty list
    EXPECT_TRUE(f.entradas().empty());
    EXPECT_EQ(f.Lista.rowCount(), 0);
}

}  // namespace
}  // namespace ingesta::test
