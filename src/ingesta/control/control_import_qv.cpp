/*
 * Setters for the import control, which write straight into the thread's shared VarPublics, plus
 * the creation reset and two read-only status members. The constructor gives a fixed group of
 * settings their start values and computes the marker flags. Settings outside that group (paths,
 * FamVacuno, ActivarLog, No_modWGH and others) keep whatever an earlier instance on the same
 * thread left in them. Two members, Supermercado and LblProgreso_Click, store nothing.
 */
#include "ingesta/control/control_import_qv.h"

#include <fmt/format.h>

#include "ingesta/control/marcadores.h"
#include "ingesta/control/var_publics.h"

namespace ingesta {

namespace {

// Idioma replaces any value above this with kIdiomaIngles.
constexpr std::int16_t kIdiomaMaximo = 2000;
// Also the language every new instance starts with.
constexpr std::int16_t kIdiomaIngles = 1000;

}  // namespace

ControlImportQV::ControlImportQV() {
    UserControl_Initialize();
}

ControlImportQV::~ControlImportQV() {
    UserControl_Terminate();
}

// Marks the status as in progress before any import has run, so Porcentaje reads "0" until an
// import sets a real ending code.
void ControlImportQV::UserControl_Initialize() {
    VarPublics& vp = varPublics();
    vp.SubFijas = false;
    vp.FamFijas = false;
    vp.MuestraMensajes = true;
    vp.NumeroDecimales = 0;
    vp.Euros = false;
    vp.Idioma = kIdiomaIngles;
    vp.FactorEuro = 166.386;
    vp.Exito = kExitoEnCurso;
    vp.RechazarPrecioCero = false;
    vp.MostrarFormulario = true;
    CalcularMarcadores(vp);
    vp.activarC9COD = 0;
}

void ControlImportQV::RechazarPrecioCero(bool yes_or_not) {
    varPublics().RechazarPrecioCero = yes_or_not;
}
void ControlImportQV::FactorEuro(double Cantidad) {
    varPublics().FactorEuro = Cantidad;
}
void ControlImportQV::MuestraMensajes(bool Msg) {
    varPublics().MuestraMensajes = Msg;
}
void ControlImportQV::NumeroDecimales(std::int16_t Numero) {
    varPublics().NumeroDecimales = Numero;
}
void ControlImportQV::MostrarFormulario(bool si_o_no) {
    varPublics().MostrarFormulario = si_o_no;
}
void ControlImportQV::Euros(bool si_o_no) {
    varPublics().Euros = si_o_no;
}
void ControlImportQV::ActivarLog(bool yes_or_not) {
    varPublics().ActivarLog = yes_or_not;
}
void ControlImportQV::No_modWGH(bool verdadero) {
    varPublics().No_modWGH = verdadero;
}
void ControlImportQV::Supermercado(const std::string& /*Cliente*/) {}
void ControlImportQV::FamVacuno(const std::string& VacunoFamily) {
    varPublics().FamVacuno = VacunoFamily;
}
void ControlImportQV::EtiquetaEspecial(const std::string& EtiquetaVacuno) {
    varPublics().EtiquetaEspecial = EtiquetaVacuno;
}
void ControlImportQV::PathNTQ(const std::string& fimport) {
    varPublics().PathNTQ = fimport;
}
void ControlImportQV::PathFile(const std::string& fimport) {
    varPublics().PathFile = fimport;
}
void ControlImportQV::PathBase(const std::string& sPath) {
    varPublics().PathBase = sPath;
}
void ControlImportQV::Fichero(const std::string& fimport) {
    varPublics().Fichero = fimport;
}
void ControlImportQV::activarC9COD(std::int16_t estado) {
    varPublics().activarC9COD = estado;
}

// Progress text left from an earlier import stays hidden until the status moves off kExitoEnCurso.
std::string ControlImportQV::Porcentaje() const {
    const VarPublics& vp = varPublics();
    return vp.Exito == kExitoEnCurso ? std::string("0") : vp.Porcentaje;
}

// Built from the build's version macros; major 1, minor 0 and patch 1 give "1.0.1".
std::string ControlImportQV::version() const {
    return fmt::format("{}.{}.{}", INGESTA_VERSION_MAJOR, INGESTA_VERSION_MINOR,
                       INGESTA_VERSION_PATCH);
}

void ControlImportQV::LblProgreso_Click() {}

// The German block stays out of reach: anything above Portuguese falls back to English.
void ControlImportQV::Idioma(std::int16_t Lengua) {
    // For example, 3000 stores 1000, 2000 is kept as is, and values at or below the limit,
    // negatives included, pass through unchanged.
    varPublics().Idioma = Lengua > kIdiomaMaximo ? kIdiomaIngles : Lengua;
}
void ControlImportQV::FamFijas(bool bFijas) {
    varPublics().FamFijas = bFijas;
}
void ControlImportQV::SubFijas(bool bFijas) {
    varPublics().SubFijas = bFijas;
}

}  // namespace ingesta
