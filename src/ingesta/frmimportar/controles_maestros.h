#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

namespace ingesta {

class frmimportar;

// The steps that every import of a fixed master-data file (families, vendors, clients, tares)
// takes on the import form and on the import status, in one place so that they look and behave
// alike.

// Disables what could start a second import meanwhile: cmdimportar, the eight layout buttons,
// CmdFichas, CmdClientes, CmdTaras, CmdFamilias, CmdVend and txtfichero.
void DeshabilitarControles(frmimportar& form);

// Enables what DeshabilitarControles disabled. txtfichero comes back too: after an import
// started from a button no dispatcher is there to give it back, and the user could no longer
// type a name.
void HabilitarControles(frmimportar& form);

// The start of an import: Exito 4, the controls disabled, LblAyuda the wait text (`espanol` when
// Idioma is 0, else string 152 of the language).
void EmpezarImportacion(frmimportar& form, std::string_view espanol);

// The progress of the line `numero` (counted from 1): BarraProgreso at `porcentaje`, Porcentaje
// and LblProgreso "Linea : " and the number; then a yield. REQUIRES: 0 <= porcentaje <= 100.
void MostrarLinea(frmimportar& form, std::size_t numero, double porcentaje);

// i × 100 / divisor as the imports compute their bar, 100 when the divisor is 0 or below (a file
// of one line, where the division would fail and end the import).
double Porcentaje(std::size_t i, double divisor);

// The message box of a failed import of one file: `ingles` for any language but Spanish.
struct AvisoFallo {
    std::string_view espanol;  // "Fallo en la lectura del archivo FAMPOS.DAT"
    std::string_view ingles;   // "ERROR : FAMPOS.DAT"
};

// The ending of an import by a run-time error: the log line "Error:" number " --> " description,
// with " (línea N)" when `linea` is not 0; Exito 12; the message box when MuestraMensajes is
// set and the import does not run in background mode; the controls enabled again, so that the
// form stays usable. Rows written before the error stay.
void TerminarConError(frmimportar& form, const std::exception& e, std::size_t linea,
                      const AvisoFallo& aviso);

// Any other ending: Exito `exito` (0 finished, 11 input missing) and the controls enabled again.
void TerminarImportacion(frmimportar& form, std::int16_t exito);

}  // namespace ingesta
