/*
 * Draws a one-line progress display on standard error while an import yields to the host. yield
 * first passes through to the headless host; then, on a terminal and at most every 100 ms, it
 * redraws the line from the import form's bar and progress text. terminar erases the line if one
 * was drawn.
 */
#include "progreso.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"

namespace ingesta::cli {

namespace {

constexpr auto kCadaDibujo = std::chrono::milliseconds(100);
constexpr int kAnchoBarra = 30;

}  // namespace

HostConProgreso::HostConProgreso(std::string titulo)
    : titulo_(std::move(titulo)),
      terminal_(isatty(STDERR_FILENO) == 1),
      inicio_(std::chrono::steady_clock::now()) {}

void HostConProgreso::yield() {
    HeadlessHost::yield();
    if (!terminal_) return;
    const auto ahora = std::chrono::steady_clock::now();
    // ultimo_ starts at the clock's epoch, so the first yield draws at once.
    if (ahora - ultimo_ < kCadaDibujo) return;
    ultimo_ = ahora;
    dibujar();
}

void HostConProgreso::dibujar() {
    const VarPublics& vp = varPublics();
    const double segundos = std::chrono::duration<double>(ultimo_ - inicio_).count();
    double porcentaje = 0;
    if (vp.FrmImportar) porcentaje = vp.FrmImportar->BarraProgreso.value();
    std::string linea;
    if (porcentaje > 0) {
        // Scales the percentage to the 30-cell bar, so 50% gives 15 filled cells; the clamp keeps
        // a value over 100 from overflowing the bar.
        const int lleno =
            std::clamp(static_cast<int>(porcentaje * kAnchoBarra / 100), 0, kAnchoBarra);
        linea = fmt::format("{} [{}{}] {:3.0f}%", titulo_, std::string(lleno, '#'),
                            std::string(kAnchoBarra - lleno, '.'), porcentaje);
    } else {
        static constexpr char kGiro[] = {'|', '/', '-', '\\'};
        linea = fmt::format("{} {}", titulo_, kGiro[giro_++ % 4]);
    }
    linea += fmt::format("  {}  {:.1f} s", vp.Porcentaje, segundos);
    // \r returns to the start of the line and \033[K clears the rest, so each draw overwrites the
    // previous one.
    std::fprintf(stderr, "\r\033[K%s", linea.c_str());
    std::fflush(stderr);
    dibujado_ = true;
}

void HostConProgreso::terminar() {
    if (dibujado_) std::fprintf(stderr, "\r\033[K");
    dibujado_ = false;
}

}  // namespace ingesta::cli
