// CmdVend_Click: the vendor file venpos.dat into vendedor, one row per vendor code, marked for
// transmission to the scales. The frame is the family import's; inside a line a failing step is
// passed over, so that one vendor the database refuses does not stop the others.
#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/controles_maestros.h"
#include "ingesta/frmimportar/fichero_maestro.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/frmimportar/mapa_secciones.h"
#include "ingesta/frmimportar/regla_imagen.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/dates.h"
#include "support/text.h"

namespace ingesta {

namespace {

constexpr std::string_view kFichero = "venpos.dat";
constexpr std::string_view kEspera =
    "Importando el Fichero. Puede tardar varios minutos. Por favor, espere";
constexpr AvisoFallo kAviso{"Fallo en la lectura del archivo VENPOS.DAT", "ERROR : VENPOS.DAT"};

// One line of venpos.dat: section 1-2, vendor 3-6, name 7-36, key 37-38, picture from 39.
struct LineaVendedor {
    std::int16_t seccion;
    std::int16_t codigo;
    std::string_view nombre;
    std::int16_t tecla;
    std::string_view imagen;
};

LineaVendedor Cortar(std::string_view linea) {
    return {Entero16(Columna(linea, 1, 2)), Entero16(Columna(linea, 3, 6)), Columna(linea, 7, 36),
            Entero16(Columna(linea, 37, 38)), ColumnaFinal(linea, 39)};
}

class ImportacionVendedores {
  public:
    explicit ImportacionVendedores(frmimportar& form) : form_(form), vp_(varPublics()) {}
    void ejecutar();

  private:
    bool abrir();
    void bucle();
    void vendedor(const LineaVendedor& v);
    void escribir(dbaccess::Recordset& rs, const LineaVendedor& v);
    bool paso(const std::function<void()>& sentencia);
    void cerrar() noexcept;

    frmimportar& form_;
    VarPublics& vp_;
    MapaSecciones mapa_;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<FicheroMaestro> fichero_;
};

void ImportacionVendedores::ejecutar() {
    try {
        if (!abrir()) return;
        bucle();
        cerrar();
        TerminarImportacion(form_, kExitoTerminado);
    } catch (const std::exception& e) {
        const std::size_t linea = fichero_ ? fichero_->numero() : 0;
        cerrar();
        TerminarConError(form_, e, linea, kAviso);
    }
}

bool ImportacionVendedores::abrir() {
    base_ = dbaccess::Database::open(vp_.PathBase);
    if (!mapa_.Cargar(*base_)) {
        cerrar();
        TerminarImportacion(form_, kExitoSinEntrada);
        return false;
    }
    fichero_ = std::make_unique<FicheroMaestro>(Ruta(vp_.PathFile, kFichero));
    form_.BarraProgreso.setValue(0);
    form_.LblProgreso.setVisible(true);
    return true;
}

// A file of one line imports its vendor like any other line: its bar shows 100 rather than
// failing on the division by N - 1.
void ImportacionVendedores::bucle() {
    const double divisor = static_cast<double>(fichero_->lineas()) - 1;
    std::string linea;
    while (fichero_->siguiente(linea)) {
        MostrarLinea(form_, fichero_->numero(), Porcentaje(fichero_->numero() - 1, divisor));
        if (support::trim(linea).empty()) continue;
        vendedor(Cortar(linea));
    }
}

// Every step of a line is passed over on error, one by one, as the import always did; the
// error is logged with its line. Without a recordset the later steps have nothing to act on.
void ImportacionVendedores::vendedor(const LineaVendedor& v) {
    std::unique_ptr<dbaccess::Recordset> rs;
    if (!paso([&] {
            rs = base_->openRecordset(
                fmt::format("select * from vendedor where ident_vend={}", v.codigo));
        })) {
        return;
    }
    paso([&] {
        if (rs->eof()) {
            rs->addNew();
        } else {
            EditarRegistro(*rs);
        }
    });
    escribir(*rs, v);
    paso([&] { rs->update(); });
    rs->close();
}

void ImportacionVendedores::escribir(dbaccess::Recordset& rs, const LineaVendedor& v) {
    paso([&] { rs.set("tienda", 0); });
    paso([&] { rs.set("tec_vend", v.tecla); });
    paso([&] { rs.set("codi_ident", v.seccion); });
    paso([&] { rs.set("secc_maqui", mapa_[v.seccion]); });
    paso([&] { rs.set("ident_vend", v.codigo); });
    paso([&] { rs.set("codi_vend", v.codigo); });
    paso([&] { rs.set("nombre", v.nombre); });
    paso([&] { rs.set("prog_vend", "*"); });
    paso([&] { rs.set("tran_vend", "-"); });
    paso([&] { rs.set("borrado", false); });
    paso([&] { rs.set("fecha", support::DateTime::now()); });
    paso([&] { AplicarImagen(rs, v.imagen); });
}

// Runs one step of a line; an error is logged ("VENPOS.DAT línea N: Error:...") and passed
// over. Returns whether the step ran without error.
bool ImportacionVendedores::paso(const std::function<void()>& sentencia) {
    try {
        sentencia();
        return true;
    } catch (const std::exception& e) {
        const ErrorAtrapado error = Atrapar(e);
        EscribirLog(fmt::format("VENPOS.DAT línea {}: Error:{} --> {}", fichero_->numero(),
                                error.numero, error.descripcion));
        return false;
    }
}

void ImportacionVendedores::cerrar() noexcept {
    fichero_.reset();
    if (base_) base_->close();
    base_.reset();
}

}  // namespace

void CmdVend_Click(frmimportar& form) {
    EmpezarImportacion(form, kEspera);
    if (!Existe(varPublics().PathFile, kFichero)) {
        TerminarImportacion(form, kExitoSinEntrada);
        return;
    }
    ImportacionVendedores(form).ejecutar();
}

}  // namespace ingesta
