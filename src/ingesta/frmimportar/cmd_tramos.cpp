// CmdTramos_Click: the price ranges of PathFile/tramos.dat, cut by the layout
// etc/tramos.dat.fia of the control folder, into the `tramos` rows of the articles that exist.
// The steps keep the order of the original routine: files, log, database, layout, progress,
// the lines in batches of 100, the end.
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dbaccess/database.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/controles_maestros.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/frmimportar/limpia_campos.h"
#include "ingesta/importararticulos/contar_lineas.h"
#include "ingesta/importararticulos/cortar_linea.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/layout_file.h"
#include "ingesta/importararticulos/lote_lineas.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "support/line_file.h"
#include "support/runtime_error.h"
#include "ui/host.h"

namespace ingesta {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEspera =
    "Importando el Fichero. Puede tardar varios minutos. Por favor, espere";
constexpr AvisoFallo kAviso{"Fallo en la lectura del archivo Tramos.dat", "ERROR : TRAMOS.DAT"};
constexpr std::size_t kLineasPorLote = 100;
constexpr int kLineasEntrePausas = 50;
constexpr int kLineasVisibles = 10;

// Why a line ended the import as a format error.
enum class Fallo { Datos, Configuracion };

class ImportacionTramos {
  public:
    explicit ImportacionTramos(frmimportar& form) : vp_(varPublics()), form_(form) {}

    void ejecutar();

  private:
    bool ficherosPresentes();
    void abrir();
    bool bucle();
    void mostrarProgreso();
    bool procesarLinea(const std::string& linea);
    void escribirArticulo(const RegistroArticulo& r);
    void escribirTramo(const RegistroArticulo& r, const std::string& criterio);
    void fallo(Fallo tipo);
    void cerrar() noexcept;

    VarPublics& vp_;
    frmimportar& form_;
    fs::path datos_, formatoRuta_;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<dbaccess::Recordset> articulos_, tramos_;
    FormatoFichero formato_;
    std::unique_ptr<support::LineReader> fichero_;
    double paso_ = 0;
    std::size_t numeroLinea_ = 0;
    int contador_ = 0;
};

// Every ending gives the controls back, as the other fixed-file imports do, so that the form
// stays usable after an import the control started on it.
void ImportacionTramos::ejecutar() {
    EmpezarImportacion(form_, kEspera);
    if (!ficherosPresentes()) {
        TerminarImportacion(form_, kExitoSinEntrada);
        return;
    }
    EscribirLog("Fichero a importar:" + datos_.string());
    EscribirLog("Fichero de Configuración:" + formatoRuta_.string());
    try {
        abrir();
        if (!bucle()) return;
    } catch (const std::exception& e) {
        cerrar();
        TerminarConError(form_, e, numeroLinea_, kAviso);
        return;
    }
    cerrar();
    TerminarImportacion(form_, kExitoTerminado);
}

bool ImportacionTramos::ficherosPresentes() {
    datos_ = Ruta(vp_.PathFile, "tramos.dat");
    formatoRuta_ = EnCarpetaControl("etc/tramos.dat.fia");
    std::error_code ec;
    return fs::is_regular_file(datos_, ec) && fs::is_regular_file(formatoRuta_, ec);
}

void ImportacionTramos::abrir() {
    // A line of another import's adicional.dat must not reach TrataDato's code lookup.
    estadoArticulos().adicional = false;
    base_ = dbaccess::Database::open(vp_.PathBase);
    // Only live rows: a withdrawn row of the same code would take the ranges instead.
    articulos_ = base_->openRecordset("select * from articulo where borrado=false");
    tramos_ = base_->openRecordset("select * from tramos where borrado=false");
    formato_ = LeerFormato(formatoRuta_);
    const std::uint64_t lineas = ContarLineas(datos_);
    // An empty file has no line to advance the bar by; it ends at once without an error.
    paso_ = lineas == 0 ? 100.0 : 100.0 / static_cast<double>(lineas);
    form_.BarraProgreso.setValue(0);
    form_.LblProgreso.setVisible(true);
    fichero_ = std::make_unique<support::LineReader>(datos_);
}

// The lines in batches; false when a format error ended the import (already closed).
bool ImportacionTramos::bucle() {
    std::vector<std::string> lote;
    lote.reserve(kLineasPorLote);
    bool fin = false;
    while (!fin && !vp_.Cancelar) {
        std::optional<std::string> errorLectura;
        fin = LeerLote(*fichero_, kLineasPorLote, lote, errorLectura);
        for (const std::string& linea : lote) {
            if (vp_.Cancelar) break;
            if (!procesarLinea(linea)) return false;
        }
        if (errorLectura && !vp_.Cancelar) {
            EscribirLog("Datos incorrectos en fichero de Precio por Tramos: " + *errorLectura);
            fallo(Fallo::Datos);
            return false;
        }
    }
    return true;
}

// The window yields every 51st line only; the 1 ms pause of the old yield is left out, as in
// the article import, since it would cost two seconds per 100,000 lines.
void ImportacionTramos::mostrarProgreso() {
    const std::string texto = fmt::format("{} : {}", Res(537), ++numeroLinea_);
    form_.LblProgreso.setCaption(texto);
    vp_.Porcentaje = texto;
    ui::ProgressBar& barra = form_.BarraProgreso;
    if (barra.value() + paso_ < 100) barra.setValue(barra.value() + paso_);
    if (contador_ < kLineasEntrePausas) {
        ++contador_;
        return;
    }
    ui::yield();
    if (form_.Lista.listCount() > kLineasVisibles) {
        form_.Lista.setTopIndex(form_.Lista.listCount() - kLineasVisibles);
    }
    contador_ = 0;
}

// False when the line ended the import as a format error.
bool ImportacionTramos::procesarLinea(const std::string& linea) {
    mostrarProgreso();
    if (linea.empty()) return true;
    if (linea.find('\0') != std::string::npos) {
        EscribirLog(fmt::format(
            "Datos incorrectos en fichero de Precio por Tramos: línea {} binaria", numeroLinea_));
        fallo(Fallo::Datos);
        return false;
    }
    limpiaCampos();
    const ResultadoCorte corte = CortarLinea(formato_, linea, ReglaSalto{});
    if (corte.resultado != kDatoGuardado) {
        if (corte.resultado == kCodigoDesconocido) {
            EscribirLog(fmt::format("Código de campo desconocido en el formato: '{}' (línea {})",
                                    corte.campo->codigo, numeroLinea_));
        }
        fallo(corte.resultado == kCodigoDesconocido ? Fallo::Configuracion : Fallo::Datos);
        return false;
    }
    const RegistroArticulo& r = registroArticulo();
    if (!r.COD.dado || !(r.PRC1.dado || r.PRC2.dado)) return true;
    const std::string criterio = "codigo=" + std::to_string(r.COD.valor);
    articulos_->findFirst(criterio);
    if (articulos_->noMatch()) return true;
    escribirArticulo(r);
    escribirTramo(r, criterio);
    return true;
}

void ImportacionTramos::escribirArticulo(const RegistroArticulo& r) {
    dbaccess::Recordset& articulo = *articulos_;
    EditarFila(articulo);
    articulo.set("usatramos", true);
    if (r.WGH.dado) {
        const std::string& w = r.WGH.valor;
        articulo.set("codi_pes", (w == "0" || w == "P" || w == "W") ? "W" : "U");
    }
    articulo.set("tran_plu", "");
    articulo.update();
}

// The second range follows the presence of TRM2, not of PRC2. A withdrawn range row is left
// as it is: the article gets a live one.
void ImportacionTramos::escribirTramo(const RegistroArticulo& r, const std::string& criterio) {
    dbaccess::Recordset* tramo = tramos_.get();
    tramo->findFirst(criterio);
    if (tramo->noMatch()) {
        tramo->addNew();
        tramo->set("codigo", r.COD.valor);
    } else {
        EditarFila(*tramo);
    }
    const bool segundo = r.TRM2.dado;
    tramo->set("tramo1", (r.TRM1.valor == -1 ? 0 : r.TRM1.valor) / 1000.0);
    tramo->set("tramo2", segundo ? r.TRM2.valor / 1000.0 : 0.0);
    tramo->set("euros1", r.PRC1.valor / 100);
    tramo->set("precio1", 1.0);
    tramo->set("euros2", segundo ? r.PRC2.valor / 100 : 0.0);
    tramo->set("precio2", segundo ? 1.0 : 0.0);
    tramo->set("tran_tramo", "");
    tramo->update();
}

// A line TrataDato refused: the import stops there, the earlier lines stay imported.
void ImportacionTramos::fallo(Fallo tipo) {
    if (vp_.MuestraMensajes) {
        if (vp_.Idioma != 0) {
            ui::msgBox(Res(392), ui::mb::Critical);
        } else {
            ui::msgBox(tipo == Fallo::Datos ? "Datos incorrectos en fichero de Precio por Tramos."
                                            : "Datos incorrectos en fichero de configuración");
        }
    }
    cerrar();
    TerminarImportacion(form_, kExitoErrorFormato);
}

void ImportacionTramos::cerrar() noexcept {
    fichero_.reset();
    articulos_.reset();
    tramos_.reset();
    if (base_) base_->close();
    base_.reset();
}

}  // namespace

void CmdTramos_Click(frmimportar& form) {
    ImportacionTramos(form).ejecutar();
}

}  // namespace ingesta
