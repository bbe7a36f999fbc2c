// CmdFichas_Click: the beef traceability records of PathFile/fichas.dat into `fichavacuno`, one
// row per record code, with every line, every field and the checkpoints of each record traced
// into the system log. The steps keep the order of the original routine: the file into the
// log, the database, then each record cut, looked up and written column by column.
#include <fmt/format.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "dbaccess/database.h"
#include "dbaccess/dialect.h"
#include "dbaccess/recordset.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/controles_maestros.h"
#include "ingesta/frmimportar/ficha_vacuno.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "ingesta/importararticulos/procesar_traza.h"
#include "support/line_file.h"
#include "support/runtime_error.h"
#include "support/text.h"

namespace ingesta {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEspera =
    "Importando el Fichero. Puede tardar varios minutos. Por favor, espere";
constexpr AvisoFallo kAviso{"Fallo en la lectura del archivo fichas.dat", "ERROR : FICHAS.DAT"};

// Lines of the file, and records, traced between two writes of the log. The pending lines are
// written before the error line too, so the log still shows how far a failed record got.
constexpr std::size_t kLineasPorVolcado = 1000;
constexpr std::size_t kRegistrosPorVolcado = 100;

class ImportacionFichas {
  public:
    explicit ImportacionFichas(frmimportar& form) : vp_(varPublics()), form_(form) {}

    void ejecutar();

  private:
    void registrarFichero();
    void registros();
    void procesarLinea(const std::string& linea);
    void escribirFicha(const FichaVacuno& f);
    void errorEjecucion(const std::exception& e);

    VarPublics& vp_;
    frmimportar& form_;
    fs::path ruta_;
    Traza traza_;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<dbaccess::Recordset> fichas_;
    std::size_t total_ = 0;
    std::size_t indice_ = 0;
};

void ImportacionFichas::ejecutar() {
    EmpezarImportacion(form_, kEspera);
    ruta_ = Ruta(vp_.PathFile, "fichas.dat");
    std::error_code ec;
    if (!fs::is_regular_file(ruta_, ec)) {
        TerminarImportacion(form_, kExitoSinEntrada);
        return;
    }
    try {
        traza_.abrir(RutaLog());
        traza_("Fichero:" + ruta_.string());
        registrarFichero();
        base_ = dbaccess::Database::open(vp_.PathBase);
        traza_(fmt::format("Registros:{}", total_));
        fichas_ = base_->openRecordset("select * from fichavacuno");
        registros();
        fichas_.reset();
        base_->close();
        traza_.volcar();
        TerminarImportacion(form_, kExitoTerminado);
    } catch (const std::exception& e) {
        errorEjecucion(e);
    }
    traza_.volcar();
}

// Every line into the log, and their number. The lines are not kept: the records are read
// again from the file, so that memory stays flat whatever its size.
void ImportacionFichas::registrarFichero() {
    support::LineReader lector(ruta_);
    std::string linea;
    while (lector.next(linea)) {
        traza_(linea);
        if (++total_ % kLineasPorVolcado == 0) traza_.volcar();
    }
}

void ImportacionFichas::registros() {
    support::LineReader lector(ruta_);
    std::string linea;
    for (indice_ = 0; indice_ < total_ && lector.next(linea); ++indice_) {
        MostrarLinea(form_, indice_ + 1, Porcentaje(indice_, static_cast<double>(total_)));
        if (support::trim(linea).empty()) continue;
        procesarLinea(linea);
        if ((indice_ + 1) % kRegistrosPorVolcado == 0) traza_.volcar();
    }
}

void ImportacionFichas::procesarLinea(const std::string& linea) {
    if (linea.find('\0') != std::string::npos) {
        throw support::RuntimeError(support::kErrTypeMismatch, "Binary data in the line");
    }
    const FichaVacuno f = CortarFicha(linea, [this](std::string_view v) { traza_(v); });
    traza_("Código:" + f.codigo);
    traza_("Texto:" + f.Texto);
    traza_("Fecha_Des:" + f.textoFechaDes);
    escribirFicha(f);
}

// The row is looked up by the code as it is stored, so that the same file imported twice
// updates its rows instead of adding them again; the code is quoted as a literal, whatever it
// holds. One recordset serves the whole file.
void ImportacionFichas::escribirFicha(const FichaVacuno& f) {
    const std::string codigo = CodigoFicha(f.codigo);
    dbaccess::Recordset* rs = fichas_.get();
    rs->findFirst("codigo=" + dbaccess::dialect::quoteText(codigo));
    if (rs->noMatch()) {
        rs->addNew();
    } else {
        EditarFila(*rs);
    }
    traza_("1.1");
    rs->set("codigo", codigo);
    rs->set("Identificador", f.Identificador);
    traza_("1.2");
    rs->set("codNacimiento", static_cast<double>(f.codNacimiento));
    rs->set("codCrianza", static_cast<double>(f.codCrianza));
    traza_("1.3");
    rs->set("codSacrificio", static_cast<double>(f.codSacrificio));
    rs->set("codDespiece", static_cast<double>(f.codDespiece));
    traza_("1.4");
    rs->set("codProduccion", static_cast<double>(f.codProduccion));
    rs->set("RSIsacrificio", f.RSIsacrificio);
    traza_("1.5");
    rs->set("RSIdespiece", f.RSIdespiece);
    rs->set("Categoria", static_cast<double>(f.Categoria));
    traza_("1.6");
    rs->set("Raza", static_cast<double>(f.Raza));
    rs->set("Edad", static_cast<double>(f.Edad));
    traza_("1.7");
    rs->set("Sexo", f.Sexo);
    rs->set("Peso", f.Peso);
    traza_("1.8");
    rs->set("Texto", f.Texto);
    rs->set("Lote", f.Lote);
    traza_("1.9");
    rs->set("Fecha_Nac", f.Fecha_Nac);
    rs->set("Fecha_Sac", f.Fecha_Sac);
    traza_("2.0");
    rs->set("Fecha_Des", f.Fecha_Des);
    rs->set("tranficha", "");
    traza_("2.1");
    rs->update();
}

// The rows written before the error stay; the log shows how far the record got.
void ImportacionFichas::errorEjecucion(const std::exception& e) {
    traza_.volcar();
    fichas_.reset();
    if (base_) base_->close();
    TerminarConError(form_, e, indice_ + 1, kAviso);
}

}  // namespace

void CmdFichas_Click(frmimportar& form) {
    ImportacionFichas(form).ejecutar();
}

}  // namespace ingesta
