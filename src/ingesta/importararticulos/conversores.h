#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ui {
class Label;
}

namespace ingesta {

class frmimportar;

// How the wait for a converter polls: A without pause; B turning the label's spinner on every
// poll; C turning it and pausing (yield, then 2 ms) on every poll.
enum class Espera { A, B, C };

// Starts the program `nombre` of `carpeta` (looked up without regard to letter case) with a
// hidden window and waits until it has ended, whatever its exit code. No time-out.
// Throws support::RuntimeError when the program cannot be started.
void EjecutarConversor(const std::filesystem::path& carpeta, std::string_view nombre, Espera espera,
                       ui::Label& etiqueta);

// The preparing converters of an article import, each run when present: transpluasc.exe (for
// balusera.dat with plu.asc), panxtra.exe and datisa.exe from the control folder, and
// xmsb200.exe from PathFile, which first removes PathFile/`nombreDado` and runs there (it
// becomes the current directory). Errors pass to the caller.
void EjecutarConversores(const std::string& nombreDado, frmimportar& form);

// The converter of a total withdrawal: crfpvp.exe of the control folder when present, waited
// for with a yield and a 1 ms pause per poll.
void EjecutarCrfpvp();

}  // namespace ingesta
