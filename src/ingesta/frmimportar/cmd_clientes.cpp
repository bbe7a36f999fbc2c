// CmdClientes_Click: the client file clientes.dat into cliente, one row per client code, revived
// when it was deleted and marked for transmission to the scales.
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "dbaccess/database.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/controles_maestros.h"
#include "ingesta/frmimportar/fichero_maestro.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/numbers.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

constexpr std::string_view kFichero = "clientes.dat";
constexpr std::string_view kEspera =
    "Importando el Fichero. Puede tardar varios minutos. Por favor, espere";
constexpr AvisoFallo kAviso{"Fallo en la lectura del archivo CLIENTES.dat", "ERROR : CLIENTES.DAT"};

// The discount, in hundredths, starts at column 281 and counts only on a longer line.
constexpr std::size_t kColumnaDescuento = 281;

// One line of clientes.dat.
struct LineaCliente {
    std::int32_t codigo;      // 1-5
    std::string_view nombre;  // 6-105
    std::string_view data3;   // 106-130
    std::string_view data1;   // 131-230, first 50
    std::string_view data4;   // 231-255, first 20
    std::string_view adc2;    // 256-280, first 20
    double descuento;         // from 281, / 100
};

// A discount too large for a number (a column of digits gone wrong) is an overflow, as the old
// conversion raised it, rather than an infinite discount stored for the scales.
double Descuento(std::string_view linea) {
    if (support::charLength(linea) <= kColumnaDescuento) return 0;
    const double descuento = support::val(support::mid(linea, kColumnaDescuento)) / 100;
    if (!std::isfinite(descuento)) throw support::RuntimeError(support::kErrOverflow, "Overflow");
    return descuento;
}

LineaCliente Cortar(std::string_view linea) {
    return {Entero32(Columna(linea, 1, 5)),
            Columna(linea, 6, 105),
            Columna(linea, 106, 130),
            support::left(Columna(linea, 131, 230), 50),
            support::left(Columna(linea, 231, 255), 20),
            support::left(Columna(linea, 256, 280), 20),
            Descuento(linea)};
}

class ImportacionClientes {
  public:
    explicit ImportacionClientes(frmimportar& form) : form_(form), vp_(varPublics()) {}
    void ejecutar();

  private:
    void abrir();
    void bucle();
    void cliente(const LineaCliente& c);
    void cerrar() noexcept;

    frmimportar& form_;
    VarPublics& vp_;
    std::unique_ptr<FicheroMaestro> fichero_;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<dbaccess::Recordset> clientes_;
};

void ImportacionClientes::ejecutar() {
    try {
        abrir();
        bucle();
        cerrar();
        TerminarImportacion(form_, kExitoTerminado);
    } catch (const std::exception& e) {
        const std::size_t linea = fichero_ ? fichero_->numero() : 0;
        cerrar();
        TerminarConError(form_, e, linea, kAviso);
    }
}

void ImportacionClientes::abrir() {
    fichero_ = std::make_unique<FicheroMaestro>(Ruta(vp_.PathFile, kFichero));
    base_ = dbaccess::Database::open(vp_.PathBase);
    clientes_ = base_->openRecordset("select * from cliente");
    EscribirLog(fmt::format("Registros:{}", fichero_->lineas()));
    form_.BarraProgreso.setValue(0);
    form_.LblProgreso.setVisible(true);
}

// The bar is i × 100 / (N + 1), so it never reaches 100 and never divides by zero.
void ImportacionClientes::bucle() {
    const double divisor = static_cast<double>(fichero_->lineas()) + 1;
    std::string linea;
    while (fichero_->siguiente(linea)) {
        MostrarLinea(form_, fichero_->numero(), Porcentaje(fichero_->numero() - 1, divisor));
        if (support::trim(linea).empty()) continue;
        cliente(Cortar(linea));
    }
}

void ImportacionClientes::cliente(const LineaCliente& c) {
    dbaccess::Recordset& rs = *clientes_;
    bool encontrado = false;
    if (rs.recordCount() > 0) {
        rs.moveLast();
        rs.findFirst(fmt::format("cod_cli = {}", c.codigo));
        encontrado = !rs.noMatch();
    }
    if (encontrado) {
        EditarRegistro(rs);
    } else {
        rs.addNew();
    }
    rs.set("borrado", false);
    rs.set("cod_cli", c.codigo);
    rs.set("nom_cli", c.nombre);
    rs.set("Data3", c.data3);
    rs.set("Data1", c.data1);
    rs.set("Data4", c.data4);
    rs.set("adc2", c.adc2);
    rs.set("factura", 0);
    rs.set("discount", c.descuento);
    rs.set("tran_cli", "");
    rs.update();
}

void ImportacionClientes::cerrar() noexcept {
    fichero_.reset();
    if (clientes_) clientes_->close();
    clientes_.reset();
    if (base_) base_->close();
    base_.reset();
}

}  // namespace

void CmdClientes_Click(frmimportar& form) {
    EmpezarImportacion(form, kEspera);
    if (!Existe(varPublics().PathFile, kFichero)) {
        TerminarImportacion(form, kExitoSinEntrada);
        return;
    }
    ImportacionClientes(form).ejecutar();
}

}  // namespace ingesta
