#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ingesta/frmconfigurator/lista_codigos.h"
#include "ingesta/importararticulos/layout_file.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ingesta {

// The layout editor: edits one layout file PathNTQ/etc/<name>.fia per load. The user types the
// name of a data file and presses cmdeditar, which loads its layout (or starts an empty one);
// then adds fields (a code, its description and its first and last column), deletes them,
// ticks the both-systems box and saves with cmdaceptar or leaves with cmdcancelar. The entries
// stay sorted by start column and never overlap the start or end of another. Message boxes
// only when MuestraMensajes is set; the index input boxes always.
//
// Shown modal by the control's configurar, which returns once the form is unloaded. Handlers
// keep the form alive while they run (a box they show lets the host drop the control's
// instance), so the form is made with std::make_shared.
class frmconfigurator : public ui::Form, public std::enable_shared_from_this<frmconfigurator> {
  public:
    frmconfigurator();

    ui::Picture Image1{*this, "Image1"};
    ui::Label Label1{*this, "Label1", "Nombre del fichero  :"};
    ui::TextBox txtfichero{*this, "txtfichero"};
    ui::Button cmdeditar{*this, "cmdeditar", "Editar"};
    ui::Label Label6{*this, "Label6", "Elija el fichero de importación y pulse \"Editar\""};
    ui::Label Label2{*this, "Label2", "Tipo de Campo"};
    ui::ComboBox cmbtipo{*this, "cmbtipo", ui::ComboBox::Style::DropDownList};
    ui::TextBox txtdescripcion{*this, "txtdescripcion"};
    ui::Label Label4{*this, "Label4", "Inicio"};
    ui::TextBox txtinicio{*this, "txtinicio"};
    ui::Label Label3{*this, "Label3", "Fin"};
    ui::TextBox txtfin{*this, "txtfin"};
    ui::Button cmdnuevo{*this, "cmdnuevo", "Añadir"};
    ui::ListView Lista{*this, "Lista"};
    ui::Button cmdborrar{*this, "cmdborrar", "Borrar Campo"};
    ui::CheckBox ChkBalenv{*this, "ChkBalenv",
                           "Enviar los artículos de este fichero a Ambos Sistemas"};
    ui::Button cmdaceptar{*this, "cmdaceptar", "&Aceptar"};
    ui::Button cmdcancelar{*this, "cmdcancelar", "&Cancelar"};

    // The fields of the layout being edited, sorted by start column.
    const std::vector<CampoFormato>& entradas() const { return entradas_; }
    // The layout file the editor reads and saves; empty until cmdeditar.
    const std::filesystem::path& rutaFormato() const { return rutaFormato_; }

    // Loads the layout named in txtfichero and opens the editing controls. A layout that does
    // not exist gives an empty editor, for a new layout; one that cannot be read gives an
    // empty editor too, after a message, and stays untouched until saved.
    void cmdeditar_Click();
    // Adds the field that the code, description and column boxes describe, after its checks
    // (columns numeric, end not before start, no overlap, the index for TXT, TLT and TARIF.);
    // a failed check changes nothing.
    void cmdnuevo_Click();
    // Deletes the selected field.
    void cmdborrar_Click();
    // Writes the layout and unloads the form. When it cannot be written the error is shown
    // (or logged) and the form stays open with its entries.
    void cmdaceptar_Click();
    // Unloads the form; nothing is written.
    void cmdcancelar_Click();

  private:
    void Form_Load();
    void cmbtipo_Click();
    void Lista_Click();

    void colocarControles();
    void ponerTextos();
    void habilitarEdicion(bool on);
    void llenarLista();
    // A refused input: a message box when MuestraMensajes is set, else nothing.
    void avisar(const std::string& texto);
    // A file that cannot be read or written: a message box, or a line in the system log.
    void avisarError(const std::string& texto);
    bool leerColumnas(std::int32_t& inicio, std::int32_t& fin);
    bool pedirIndice(const std::string& codigo, std::int16_t& indice);

    std::vector<CodigoConfigurador> codigos_;
    std::vector<CampoFormato> entradas_;
    std::filesystem::path rutaFormato_;
};

}  // namespace ingesta
