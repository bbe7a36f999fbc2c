#pragma once

#include <cstdint>
#include <string>

#define INGESTA_API __attribute__((visibility("default")))

namespace ingesta {

// The import control, as its host drives it: write-only settings (Let), the status it reads
// (Porcentaje, Exito, version) and the methods that open the import form or the layout editor.
// The control holds no state of its own: every setting lives in the thread's settings module
// (VarPublics), shared by every control of the thread, so a setting made through one instance
// is seen by all. Members are listed in the order of the dispatch table (dispatch.h).
//
// Everything runs on the host's thread; a background import blocks its caller until it ends.
// Errors inside the imports end up in the import status and the system log, not here.
class INGESTA_API ControlImportQV {
  public:
    // UserControl_Initialize: resets the settings that every creation resets and computes the
    // marker flags of the control folder.
    ControlImportQV();
    // Runs UserControl_Terminate.
    ~ControlImportQV();
    ControlImportQV(const ControlImportQV&) = delete;
    ControlImportQV& operator=(const ControlImportQV&) = delete;

    void RechazarPrecioCero(bool yes_or_not);
    void FactorEuro(double Cantidad);
    void MuestraMensajes(bool Msg);
    void NumeroDecimales(std::int16_t Numero);
    void MostrarFormulario(bool si_o_no);
    void Euros(bool si_o_no);
    void ActivarLog(bool yes_or_not);
    void No_modWGH(bool verdadero);
    // Accepted and discarded.
    void Supermercado(const std::string& Cliente);
    void FamVacuno(const std::string& VacunoFamily);
    void EtiquetaEspecial(const std::string& EtiquetaVacuno);
    void PathNTQ(const std::string& fimport);
    void PathFile(const std::string& fimport);
    void PathBase(const std::string& sPath);
    void Fichero(const std::string& fimport);
    void activarC9COD(std::int16_t estado);

    // The progress text; "0" while the import status is 4.
    std::string Porcentaje() const;
    // The import status, after a 200 ms pause (hosts poll it). In background mode a finished
    // import always reads 0 and the import form is unloaded; so does one still under way when
    // tiendamt.txt exists in the control folder. The real ending code stays in the settings.
    std::int16_t Exito();
    // "1.0.1".
    std::string version() const;

    // Opens the layout editor modal; returns when it is closed.
    void configurar();
    // Opens the import form for the user to choose the file (shown, or loaded hidden when
    // MostrarFormulario is False).
    void importar();
    // Run the cattle-record import / price-range import on the import form and return when it
    // has ended.
    void ImportarFichaVacuno();
    void ImportarTramos();
    // Sets the cancel request, then unloads both forms and closes the database workspace. Called
    // during a yield of a running import (the host's own events), the import stops at its next
    // record boundary with its cancel code (1 for the article import) and the workspace is
    // closed when it has ended. With no import running, a status still 4 becomes 1, so that a
    // host polling Exito never waits for a form that is gone.
    void CancelarImportacion();
    // Imports `MiFichero` without a user, on the hidden import form; returns when it has ended.
    // Switches background mode on for as long as the thread's settings live.
    void Importar_Background(const std::string& MiFichero);
    // Does nothing.
    void LblProgreso_Click();
    // Values above 2000 store 1000.
    void Idioma(std::int16_t Lengua);
    void FamFijas(bool bFijas);
    void SubFijas(bool bFijas);
    // Unloads and drops both forms and closes the database workspace (once the running import
    // has ended, when one runs); each step logs its own error and goes on. Safe to call at any
    // time, also twice.
    void UserControl_Terminate();

  private:
    void UserControl_Initialize();
};

}  // namespace ingesta
