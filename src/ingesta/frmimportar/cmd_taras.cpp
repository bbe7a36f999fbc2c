// CmdTaras_Click: the tare file taras.dat into tipotara, one row per tare number. Lines that are
// no tare are skipped without a word; any other error ends the import where it happened.
#include <memory>
#include <optional>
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
#include "support/text.h"
#include "ui/host.h"

namespace ingesta {

namespace {

constexpr std::string_view kFichero = "taras.dat";
constexpr std::string_view kEspera = "Importando el Fichero. Por favor, espere";
constexpr AvisoFallo kAviso{"Fallo en la lectura del archivo taras.dat", "ERROR : TARAS.DAT"};
constexpr double kValorMaximo = 10000;  // a tare value must stay below it

struct Tara {
    std::int32_t tipo;
    std::int32_t valor;
};

// The tare of a line: number in columns 1-2, value from column 3, both numeric as a whole; none
// for a number below 1 or a value of 10000 or more. The value is compared before it is
// converted, so that a huge one is skipped like any other too large.
std::optional<Tara> LeerTara(std::string_view linea) {
    const std::string_view numero = support::mid(linea, 1, 2);
    const std::string_view valor = support::mid(linea, 3);
    if (!support::isNumeric(numero) || !support::isNumeric(valor)) return std::nullopt;
    const std::int32_t tipo = support::toInt32(numero);
    if (tipo < 1 || support::toDouble(valor) >= kValorMaximo) return std::nullopt;
    const std::int32_t entero = support::toInt32(valor);
    if (entero >= kValorMaximo) return std::nullopt;
    return Tara{tipo, entero};
}

class ImportacionTaras {
  public:
    explicit ImportacionTaras(frmimportar& form) : form_(form), vp_(varPublics()) {}
    void ejecutar();

  private:
    void tara(const Tara& t);
    void cerrar() noexcept;

    frmimportar& form_;
    VarPublics& vp_;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<FicheroMaestro> fichero_;
};

void ImportacionTaras::ejecutar() {
    try {
        base_ = dbaccess::Database::open(vp_.PathBase);
        const std::filesystem::path ruta = Ruta(vp_.PathFile, kFichero);
        EscribirLog("Importando Fichero : " + ruta.string());
        fichero_ = std::make_unique<FicheroMaestro>(ruta);
        std::string linea;
        while (fichero_->siguiente(linea)) {
            // No progress is shown, but the window and a terminal's progress line stay alive.
            ui::yield();
            if (const std::optional<Tara> t = LeerTara(linea)) tara(*t);
        }
        cerrar();
        TerminarImportacion(form_, kExitoTerminado);
    } catch (const std::exception& e) {
        const std::size_t linea = fichero_ ? fichero_->numero() : 0;
        cerrar();
        TerminarConError(form_, e, linea, kAviso);
    }
}

void ImportacionTaras::tara(const Tara& t) {
    auto rs = base_->openRecordset(fmt::format("select * from tipotara where tipo={}", t.tipo));
    if (rs->eof()) {
        rs->addNew();
    } else {
        EditarRegistro(*rs);
    }
    rs->set("tipo", t.tipo);
    rs->set("valor", t.valor);
    rs->set("tran_el", " ");
    rs->update();
    rs->close();
}

void ImportacionTaras::cerrar() noexcept {
    fichero_.reset();
    if (base_) base_->close();
    base_.reset();
}

}  // namespace

// The tare import disables the same controls as the others (not two fewer), since it yields
// between lines; it enables them again at its end, whatever the ending.
void CmdTaras_Click(frmimportar& form) {
    EmpezarImportacion(form, kEspera);
    if (!Existe(varPublics().PathFile, kFichero)) {
        TerminarImportacion(form, kExitoSinEntrada);
        return;
    }
    ImportacionTaras(form).ejecutar();
}

}  // namespace ingesta
