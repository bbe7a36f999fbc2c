// ImportarArticulos: one article master file into the management database, one result line
// per record. The steps keep the order of the original routine, so that a record is handled
// exactly as before: preparation and converters, database, layout, progress, result file, the
// main loop in batches of 30 lines, the end.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "dbaccess/database.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/bajas.h"
#include "ingesta/importararticulos/bytes_conservados.h"
#include "ingesta/importararticulos/contar_lineas.h"
#include "ingesta/importararticulos/conversores.h"
#include "ingesta/importararticulos/cortar_linea.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/fichero_resultado.h"
#include "ingesta/importararticulos/layout_file.h"
#include "ingesta/importararticulos/lote_lineas.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "ingesta/importararticulos/teclas.h"
#include "ingesta/importararticulos/textos_largos.h"
#include "support/line_file.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"
#include "ui/host.h"

namespace ingesta {

namespace {

namespace fs = std::filesystem;

// Lines read per LeerLote call. Progress and cancellation are still checked line by line inside
// each batch.
inline constexpr std::size_t kLineasPorLote = 30;
// Once the form list holds more than ten rows, its top index follows the last ten.
inline constexpr int kLineasVisibles = 10;
inline constexpr std::int16_t kExitoErrorBase = kExitoErrorEjecucion;

// A line TrataDato refused, or a line that cannot be a text line at all.
enum class Fallo { Configuracion, Datos };

// Runs one import of the file named in the constructor. ejecutar calls the steps in order. A step
// that fails sets vp_.Exito and calls cerrar itself, so ejecutar only has to stop. The members
// hold the database, reader, result writer and counters that the steps share.
class ImportacionArticulos {
  public:
    explicit ImportacionArticulos(const std::string& nombreDado)
        : vp_(varPublics()), form_(frmImportar()), nombreDado_(nombreDado) {}

    void ejecutar();

  private:
    void preparar();
    void abrirBase();
    bool cargarFormato();
    bool abrirFicheroArticulos();
    void crearResultado();
    void bucle();
    bool procesarLinea(const std::string& linea);
    void mostrarProgreso();
    bool esBaja(const RegistroArticulo& r) const;
    void baja(const std::string& linea);
    void ficheroTeclas();
    void articulo(const std::string& linea);
    void teclas();
    void escribirResultado(const std::string& linea);
    void fallo(Fallo tipo);
    void errorEjecucion(const std::exception& e);
    void cerrar() noexcept;

    bool esFicheroTeclas() const { return vp_.Fichero == "ordtec.dat" || vp_.Fichero == "tec.dat"; }

    VarPublics& vp_;
    std::shared_ptr<frmimportar> form_;
    std::string nombreDado_;
    // Copied from ModoBackground in preparar. When set, progress display, list scrolling and
    // message boxes are skipped.
    bool fondo_ = false;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<dbaccess::Recordset> articulos_;
    FormatoFichero formato_;
    ReglaSalto regla_;
    bool respetarTeclas_ = false;  // pathmaj.txt without clkeymaj.txt
    std::unique_ptr<support::LineReader> fichero_;
    AvisoBytesConservados avisoBytes_;
    std::unique_ptr<support::LineWriter> resultado_;
    std::ofstream articusTmp_;
    // Percentage the progress bar advances per line, which is 100 divided by the line count: a
    // 400-line file gives 0.25.
    double paso_ = 0;
    // One more than the number of lines counted so far. Log messages report contador_ - 1 as the
    // current line.
    std::int32_t contador_ = 1;
};

// The result file is created only when no converter is present. Otherwise resultado_ stays null
// and every result write below is skipped. Any exception escaping a step ends in errorEjecucion.
void ImportacionArticulos::ejecutar() {
    try {
        preparar();
        abrirBase();
        // A false return means the step has already logged, set Exito and closed everything.
        if (!cargarFormato()) return;
        EscribirLog(std::string("Estado de Back:") + (fondo_ ? "True" : "False"));
        if (!abrirFicheroArticulos()) return;
        if (!vp_.ConversorPresente) crearResultado();
        contador_ = 1;
        if (!fondo_) form_->LblProgreso.setVisible(true);
        bucle();
    } catch (const std::exception& e) {
        errorEjecucion(e);
    }
}

void ImportacionArticulos::preparar() {
    fondo_ = vp_.ModoBackground;
    EstadoArticulos& estado = estadoArticulos();
    // Clearing the lists-loaded flag makes record processing reload the import lists from this
    // import's database.
    estado.listasCargadas = false;
    form_->Lista.clear();
    // _articus.tmp is created or truncated only when sabeco.sbc exists in PathNTQ; cerrar closes
    // it.
    if (Existe(vp_.PathNTQ, "sabeco.sbc")) {
        articusTmp_.open(Ruta(vp_.PathNTQ, "_articus.tmp"), std::ios::out | std::ios::trunc);
    }
    estado.ahorramas = Existe(vp_.PathNTQ, "ahorramas.cfg");
    // The comparison ignores letter case and surrounding spaces, so " Adicional.DAT" also counts
    // as the additional file.
    estado.adicional = support::toLower(support::trim(vp_.Fichero)) == "adicional.dat";
    // The converters run here, before the database is opened and before the layout is read.
    EjecutarConversores(nombreDado_, *form_);
}

void ImportacionArticulos::abrirBase() {
    base_ = dbaccess::Database::open(vp_.PathBase);
    articulos_ = base_->openRecordset("select * from articulo");
    // Record processing reaches the database through this pointer. cerrar clears it before closing
    // the database.
    estadoArticulos().base = base_.get();
    regla_ = LeerReglaSalto();
    // When pathmaj.txt exists without clkeymaj.txt, keys are not cleared for a record whose two
    // key values are zero.
    respetarTeclas_ =
        ExisteEnCarpetaControl("pathmaj.txt") && !ExisteEnCarpetaControl("clkeymaj.txt");
    ui::yield();
}

bool ImportacionArticulos::cargarFormato() {
    try {
        formato_ = LeerFormato(RutaFormato(vp_.PathNTQ, vp_.Fichero));
        return true;
    } catch (const support::RuntimeError& e) {
        EscribirLog("Salida por NoExiste1.");
        EscribirLog(
            fmt::format("{}: {}", RutaFormato(vp_.PathNTQ, vp_.Fichero).string(), e.description()));
        vp_.Exito = kExitoSinFormato;
        cerrar();
        return false;
    }
}

bool ImportacionArticulos::abrirFicheroArticulos() {
    const fs::path ruta = Ruta(vp_.PathFile, vp_.Fichero);
    try {
        if (!fondo_) {
            const std::uint64_t lineas = ContarLineas(ruta);
            // An empty file would make the step a division by zero. It is reported as error 11 and
            // ends like a missing file, with kExitoSinEntrada. The line count runs only in the
            // foreground, so in background mode an empty file goes on.
            if (lineas == 0) throw support::RuntimeError(11, "Division by zero (empty file)");
            paso_ = 100.0 / static_cast<double>(lineas);
            form_->BarraProgreso.setValue(0);
        }
        const support::CodePage& cp = support::CodePage::installation();
        fichero_ = std::make_unique<support::LineReader>(ruta, cp, DecodificacionArticulos(cp));
        EscribirLog("Fichero a importar:" + ruta.string());
        return true;
    } catch (const support::RuntimeError& e) {
        EscribirLog("Salida por NoExiste2.");
        EscribirLog(fmt::format("{}: {}", ruta.string(), e.description()));
        vp_.Exito = kExitoSinEntrada;
        cerrar();
        return false;
    }
}

void ImportacionArticulos::crearResultado() {
    const std::string nombre = NombreResultado(vp_.Fichero);
    EscribirLog("Fichero resultado:" + nombre);
    resultado_ = std::make_unique<support::LineWriter>(CarpetaControl() / nombre);
}

// Reads up to 30 lines at a time; LeerLote returns true at end of file and may report a read error
// besides the lines it filled. Those lines are processed before the error ends the import.
// Reaching the end or cancelling closes everything, then sets Exito to finished or cancelled.
void ImportacionArticulos::bucle() {
    std::vector<std::string> lote;
    lote.reserve(kLineasPorLote);
    bool fin = false;
    while (!fin && !vp_.Cancelar) {
        std::optional<std::string> errorLectura;
        fin = LeerLote(*fichero_, kLineasPorLote, lote, errorLectura);
        for (const std::string& linea : lote) {
            if (vp_.Cancelar) break;
            if (!procesarLinea(linea)) return;
        }
        if (errorLectura && !vp_.Cancelar) {
            EscribirLog("Datos incorrectos en fichero de artículos: " + *errorLectura);
            fallo(Fallo::Datos);
            return;
        }
    }
    cerrar();
    vp_.Exito = vp_.Cancelar ? kExitoCancelado : kExitoTerminado;
}

// Counts every line, blank ones included, so line numbers match the file; blank lines are skipped
// after the count. Returns false only when the line could not be cut into the record, after fallo
// has already ended the import.
bool ImportacionArticulos::procesarLinea(const std::string& linea) {
    if (!fondo_) mostrarProgreso();
    ui::yield();
    if (!fondo_ && form_->Lista.listCount() > kLineasVisibles) {
        form_->Lista.setTopIndex(form_->Lista.listCount() - kLineasVisibles);
    }
    ++contador_;
    if (linea.empty()) return true;
    // contador_ - 1 is this line's number: for the first line contador_ goes from 1 to 2, so 1 is
    // passed.
    avisoBytes_.revisar(linea, contador_ - 1);
    LimpiarRegistro();
    RegistroArticulo& r = registroArticulo();
    r.BAJA.valor = 0;
    // CortarLinea fills the shared record that LimpiarRegistro has just emptied, with BAJA reset
    // to 0 beforehand.
    const ResultadoCorte corte = CortarLinea(formato_, linea, regla_);
    if (corte.resultado != kDatoGuardado) {
        if (corte.resultado == kCodigoDesconocido) {
            EscribirLog(fmt::format("Código de campo desconocido en el formato: '{}' (línea {})",
                                    corte.campo->codigo, contador_ - 1));
        }
        // An unknown field code is treated as a layout fault and anything else as a data fault.
        // The kind only changes the message shown.
        fallo(corte.resultado == kCodigoDesconocido ? Fallo::Configuracion : Fallo::Datos);
        return false;
    }
    // Section 999 with code 999999 does not describe an article. It runs EjecutarCrfpvp and
    // BajaTotal on the database instead.
    if (r.MOS.valor == 999 && r.COD.valor == 999999) {
        EjecutarCrfpvp();
        BajaTotal(*base_);
    } else if (esBaja(r)) {
        baja(linea);
    } else if (esFicheroTeclas()) {
        ficheroTeclas();
    } else {
        articulo(linea);
    }
    return true;
}

void ImportacionArticulos::mostrarProgreso() {
    const std::string texto = fmt::format("{} : {}", Res(537), contador_);
    form_->LblProgreso.setCaption(texto);
    vp_.Porcentaje = texto;
    ui::ProgressBar& barra = form_->BarraProgreso;
    // The bar advances only while the sum stays under 100. At 99.75 with a step of 0.25 the sum is
    // 100, so the bar stays at 99.75.
    if (barra.value() + paso_ < 100) barra.setValue(barra.value() + paso_);
}

// A record is a withdrawal when it has a blank first text and a zero price, or a BAJA value of 2
// or more. Records from a key file or from the additional file never count.
bool ImportacionArticulos::esBaja(const RegistroArticulo& r) const {
    const bool sinTextoNiPrecio = support::trim(r.TXT[0].valor).empty() && r.PRC.valor == 0;
    return (sinTextoNiPrecio || r.BAJA.valor >= 2) && !esFicheroTeclas() &&
           !estadoArticulos().adicional;
}

void ImportacionArticulos::baja(const std::string& linea) {
    BajaArticulo(formato_.ambosSistemas, *base_, false, false, false);
    // After a withdrawal the lists are marked for reload, so the next record sees the code set
    // without the withdrawn article.
    estadoArticulos().listasCargadas = false;
    // A withdrawal line carries only the code, without the reason text that LineaResultado adds.
    if (resultado_) resultado_->writeLine(fmt::format("{} --> {}", linea, kResultadoBaja));
}

// In ordtec.dat a key is assigned when TEC >= 1 and JTEC >= 0, and cleared when both are 0 unless
// respetarTeclas_ is set. The other key file maps JTEC -1 to 0 and passes GPC and PLU as well. It
// assigns on any positive TEC and clears on TEC 0 whatever respetarTeclas_ says.
void ImportacionArticulos::ficheroTeclas() {
    RegistroArticulo& r = registroArticulo();
    using support::toInt16;
    if (vp_.Fichero == "ordtec.dat") {
        RegistroTecla t{toInt16(r.MOS.valor), 0, r.JTEC.valor, r.TEC.valor, r.COD.valor, 0, 0};
        if (r.TEC.valor >= 1 && r.JTEC.valor >= 0) AsignarTecla(t, *base_);
        if (r.TEC.valor == 0 && r.JTEC.valor == 0 && !respetarTeclas_) LimpiarTeclas(t, *base_);
        return;
    }
    if (r.JTEC.valor == -1) r.JTEC.valor = 0;
    RegistroTecla t{toInt16(r.MOS.valor), toInt16(r.GPC.valor), r.JTEC.valor,        r.TEC.valor,
                    r.COD.valor,          toInt16(r.PLU.valor), toInt16(r.MOS.valor)};
    if (r.TEC.valor > 0) {
        AsignarTecla(t, *base_);
    } else if (r.TEC.valor == 0) {
        LimpiarTeclas(t, *base_);
    }
}

void ImportacionArticulos::articulo(const std::string& linea) {
    RegistroArticulo& r = registroArticulo();
    // An additional-file record with code 0 skips ProcesarArticulo and reports
    // kResultadoAdicionalSinCodigo. Every other record's result comes from ProcesarArticulo and
    // goes to the result file.
    const std::int16_t codigo = estadoArticulos().adicional && r.COD.valor == 0
                                    ? kResultadoAdicionalSinCodigo
                                    : ProcesarArticulo(*base_, *articulos_);
    if (resultado_) resultado_->writeLine(LineaResultado(linea, codigo));
    // Long texts are saved only when TLarge was not given and at least one of the first 20 extra
    // lines is not blank. GuardarTextosLargos then writes all 60 lines.
    if (!r.TLarge.dado) {
        for (int i = 0; i < 20; ++i) {
            if (!support::trim(r.TXTExtra[static_cast<std::size_t>(i)]).empty()) {
                GuardarTextosLargos(*base_, r);
                break;
            }
        }
    }
    // Key handling runs for every article record, whatever its result.
    teclas();
}

void ImportacionArticulos::teclas() {
    RegistroArticulo& r = registroArticulo();
    RegistroTecla t{support::toInt16(r.MOS.valor), 0, r.JTEC.valor, r.TEC.valor, r.COD.valor, 0, 0};
    if (r.TEC.valor > 0 && r.JTEC.valor > -1) AsignarTecla(t, *base_);
    if (r.TEC.valor == 0 && r.JTEC.valor == 0 && !respetarTeclas_) LimpiarTeclas(t, *base_);
}

// The end of a line TrataDato refused: the rows of the earlier lines stay.
void ImportacionArticulos::fallo(Fallo tipo) {
    if (!fondo_ && vp_.MuestraMensajes) {
        if (vp_.Idioma != 0) {
            ui::msgBox(Res(392), ui::mb::Critical);
        } else {
            ui::msgBox(tipo == Fallo::Configuracion
                           ? "Datos incorrectos en fichero de configuración"
                           : "Datos incorrectos en fichero de artículos");
        }
    }
    // The result file gets the configuration message for both kinds of fault.
    if (resultado_) resultado_->writeLine("datos incorrectos en fichero de configuración...");
    cerrar();
    vp_.Exito = kExitoErrorFormato;
}

// Any other error (database, converters, files): the import ends in order, with what was
// written so far kept (the database commits before an error leaves it).
void ImportacionArticulos::errorEjecucion(const std::exception& e) {
    // Atrapar reduces the exception to a number and a description for the log.
    const ErrorAtrapado err = Atrapar(e);
    EscribirLog(fmt::format("Error en ImportarArticulos: {} {} (línea {})", err.numero,
                            err.descripcion, contador_ - 1));
    cerrar();
    vp_.Exito = kExitoErrorBase;
}

// Each member is checked or reset after closing, so a second call does nothing. The reader and
// result file close first, and the recordset closes before its database. The shared pointer is
// cleared before the database closes. A failure to close the result file is logged rather than
// thrown.
void ImportacionArticulos::cerrar() noexcept {
    fichero_.reset();
    if (resultado_) {
        try {
            resultado_->close();
        } catch (const std::exception& e) {
            EscribirLog(std::string("Fichero resultado: ") + e.what());
        }
        resultado_.reset();
    }
    if (articusTmp_.is_open()) articusTmp_.close();
    if (articulos_) articulos_->close();
    articulos_.reset();
    estadoArticulos().base = nullptr;
    if (base_) base_->close();
    base_.reset();
}

}  // namespace

// The entry point runs one import on a fresh object, so no state carries over between imports.
void ImportarArticulos(const std::string& fichero) {
    ImportacionArticulos(fichero).ejecutar();
}

}  // namespace ingesta
