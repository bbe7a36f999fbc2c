#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ingesta {

// The import form: every import of the control runs through it, shown to the user or loaded
// hidden for an unattended import. The user picks a file (typed, by one of the eight layout
// buttons or by the fixed master-data buttons); cmdimportar_Click decides from its name which
// importer runs. When Fichero is set before the load, Form_Load starts the import itself from
// Timer1 and returns only once it has ended.
//
// Handlers keep the form alive while they run (the control may drop its instance from inside
// an import, through CancelarImportacion), so the form is made with std::make_shared; those
// that run an importer also mark an import under way (EnImportacion), which keeps the database
// workspace open until the importer has ended.
class frmimportar : public ui::Form, public std::enable_shared_from_this<frmimportar> {
  public:
    frmimportar();

    ui::Timer Timer1{*this, "Timer1", 100, false};
    ui::Label Label1{*this, "Label1", "Fichero"};
    ui::TextBox txtfichero{*this, "txtfichero"};
    ui::Button cmdimportar{*this, "cmdimportar", "&Importar"};
    ui::ControlArray<ui::Button> Command1{*this, "Command1", 8};
    ui::Button CmdFichas{*this, "CmdFichas", "Fichas.dat"};
    ui::Button CmdClientes{*this, "CmdClientes", "Clientes.dat"};
    ui::Button CmdTaras{*this, "CmdTaras", "Taras.dat"};
    ui::Button CmdFamilias{*this, "CmdFamilias", "FamPos.dat"};
    ui::Button CmdVend{*this, "CmdVend", "VenPos.dat"};
    ui::Label LblAyuda{
        *this, "LblAyuda",
        "Elija un Fichero Predefinido, o escríbalo explícitamente, y pulse importar..."};
    ui::ListBox Lista{*this, "Lista"};
    ui::Button cmdcancelar{*this, "cmdcancelar", "&Cancelar"};
    ui::ProgressBar BarraProgreso{*this, "BarraProgreso"};
    ui::Label LblProgreso{*this, "LblProgreso", "100%"};
    ui::FileListBox File1{*this, "File1"};

    // Filled by cmdimportar_Click for the host article pre-pass (adaptaGigante).
    std::string rutaGigante;  // folder of the host export, ending in a separator, or empty
    std::string modoGigante;  // "ESP", "STD" or empty
    std::int16_t numTienda = 0;

    // Sets the cancel request and status 2, and unloads the form.
    void cmdcancelar_Click();
    // The cattle-record import, through the importer table.
    void CmdFichas_Click();
    // Merges plrm.asc, reads the shop number, and runs the importer that the name in
    // txtfichero (or gigante.txt) calls for, with the controls disabled meanwhile. An error of
    // its own steps ends the import with status 12 and a log line; the controls are enabled
    // again in every case.
    void cmdimportar_Click();
    // The price-range import, through the importer table.
    void CmdTramos_Click();
    // The host article pre-pass, through the importer table.
    void adaptaGigante(const std::string& path);

  private:
    void CmdClientes_Click();
    void CmdFamilias_Click();
    void CmdTaras_Click();
    void CmdVend_Click();
    void Command1_Click(int index);
    void Form_Load();
    void Timer1_Timer();

    void colocarControles();
    void mostrarPlantillas();
    void deshabilitarControles();
    void rehabilitarControles();
    void despacharImportacion();
    void despacharGigante();
    void despacharPorNombre();
    void terminarConError(const std::string& descripcion);
};

}  // namespace ingesta
