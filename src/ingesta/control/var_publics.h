#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Form;
}

namespace ingesta {

class frmimportar;

// The import statuses that Exito reports. Each import sets its own ending code; these are the
// ones the control and the form set themselves.
inline constexpr std::int16_t kExitoTerminado = 0;
inline constexpr std::int16_t kExitoCancelado = 1;         // article import stopped on request
inline constexpr std::int16_t kExitoCanceladoUsuario = 2;  // Cancel button of the import form
inline constexpr std::int16_t kExitoEnCurso = 4;
inline constexpr std::int16_t kExitoSinFormato = 10;
inline constexpr std::int16_t kExitoSinEntrada = 11;
inline constexpr std::int16_t kExitoErrorEjecucion = 12;
inline constexpr std::int16_t kExitoErrorFormato = 18;

// The settings module of the control: every setting the host sets, the status values the host
// reads and the flags the imports test. One set per thread, shared by every ControlImportQV of
// that thread, by the import form and by the configurator; nothing is persisted.
//
// The defaults below are those of a fresh thread; ControlImportQV resets part of them on every
// creation (see UserControl_Initialize).
struct VarPublics {
    // --- Settings set by the host (write-only through the control) ---
    bool RechazarPrecioCero = false;
    double FactorEuro = 166.386;  // kept; no import reads it
    bool MuestraMensajes = true;
    std::int16_t NumeroDecimales = 0;  // kept; no import reads it
    bool MostrarFormulario = true;
    bool Euros = false;  // kept; no import reads it
    bool ActivarLog = false;
    bool No_modWGH = false;
    std::string FamVacuno;
    std::string EtiquetaEspecial;
    std::string PathNTQ;   // working folder: etc/ with the layouts, and logtessel.txt
    std::string PathFile;  // folder of the host's data files
    std::string PathBase;  // the management database
    std::string Fichero;   // file to import, relative to PathFile; also the layout's name
    std::int16_t activarC9COD = 0;
    std::int16_t Idioma = 1000;  // language offset into the string table
    bool FamFijas = false;       // kept; no import reads it
    bool SubFijas = false;       // kept; no import reads it

    // --- Status ---
    std::int16_t Exito = kExitoEnCurso;  // import status; Exito() of the control reads it
    std::string Porcentaje;              // progress text
    bool Cancelar = false;               // cancel request, read by the importers per record
    bool ModoBackground = false;         // set by Importar_Background, never cleared
    bool ConversorPresente = false;      // transpluasc.exe in the control folder
    int ImportacionesEnCurso = 0;        // importers running on this thread (see EnImportacion)
    bool CierrePendiente = false;        // workspace to close once they have ended

    // --- Marker flags, computed by UserControl_Initialize ---
    bool SUPECO = false;         // SUPECO.SUP
    bool NOTEXT = false;         // NOTEXT.TXT
    bool bdp = false;            // bdp.txt (only ever switched on)
    bool bdpnot = false;         // bdpnot.txt (only ever switched on)
    bool cocobio = false;        // cocobio.cfg or asigfam.cfg
    bool famplu = false;         // famplu.pos
    bool gestmag = false;        // gestmag.imp
    bool CodigoComoPlu = false;  // etc/modifica.bal.fia and etc/articulo.bal.fia both present
    bool numtiqueunico = false;  // numtiqueunico

    // --- The forms, created on first use and dropped by UserControl_Terminate ---
    // Shared so that code running on a form keeps it alive when the control drops it meanwhile.
    std::shared_ptr<frmimportar> FrmImportar;
    std::shared_ptr<ui::Form> FrmConfigurator;

    VarPublics();
    ~VarPublics();
    VarPublics(const VarPublics&) = delete;
    VarPublics& operator=(const VarPublics&) = delete;
};

// The calling thread's settings module, created on first use.
VarPublics& varPublics();

// Unloads the calling thread's settings module, as the end of a host session does: the next
// varPublics() starts from the defaults again (background mode off, no forms).
void DescargarVarPublics();

// The import form of this thread, created (not loaded) on first use.
std::shared_ptr<frmimportar> frmImportar();

}  // namespace ingesta
