// CmdFamilias_Click: the family file fampos.dat into fam_code, one row per section and family,
// with the family's name, its section's number on the scales, an optional display position and
// an optional picture.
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
#include "ingesta/frmimportar/mapa_secciones.h"
#include "ingesta/frmimportar/regla_imagen.h"
#include "ingesta/importararticulos/editar_registro.h"
#include "support/text.h"

namespace ingesta {

namespace {

// Joined to PathFile both by CmdFamilias_Click, which ends the import as having no input when the
// file is absent, and by abrir, which opens it.
constexpr std::string_view kFichero = "fampos.dat";
constexpr std::string_view kEspera =
    "Importando el Fichero. Puede tardar varios minutos. Por favor, espere";
// Passed to TerminarConError together with the line number reached when an exception ends the
// import.
constexpr AvisoFallo kAviso{"Fallo en la lectura del archivo FAMPOS.DAT", "ERROR : FAMPOS.DAT"};

// One line of fampos.dat: section 1-2, family 3-5, name 6-40, picture from 41.
struct LineaFamilia {
    // Columns 1-2; besides the key, it selects the scales' section number through mapa_.
    std::int16_t seccion;
    std::int16_t familia;
    std::string_view nombre;
    std::string_view imagen;
};

// The picture is the whole rest of the line from column 41, so it can be empty.
LineaFamilia Cortar(std::string_view linea) {
    return {Entero16(Columna(linea, 1, 2)), Entero16(Columna(linea, 3, 5)), Columna(linea, 6, 40),
            ColumnaFinal(linea, 41)};
}

class ImportacionFamilias {
  public:
    explicit ImportacionFamilias(frmimportar& form) : form_(form), vp_(varPublics()) {}
    void ejecutar();

  private:
    bool abrir();
    void bucle();
    void familia(const LineaFamilia& f);
    void cerrar() noexcept;

    frmimportar& form_;
    VarPublics& vp_;
    MapaSecciones mapa_;
    std::unique_ptr<dbaccess::Database> base_;
    std::unique_ptr<dbaccess::Recordset> familias_;
    std::unique_ptr<FicheroMaestro> fichero_;
};

void ImportacionFamilias::ejecutar() {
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

bool ImportacionFamilias::abrir() {
    base_ = dbaccess::Database::open(vp_.PathBase);
    // Without the section map the import ends as if there were no input, before the file or the
    // fam_code recordset is opened.
    if (!mapa_.Cargar(*base_)) {
        cerrar();
        TerminarImportacion(form_, kExitoSinEntrada);
        return false;
    }
    fichero_ = std::make_unique<FicheroMaestro>(Ruta(vp_.PathFile, kFichero));
    familias_ = base_->openRecordset("select * from fam_code");
    form_.BarraProgreso.setValue(0);
    form_.LblProgreso.setVisible(true);
    return true;
}

void ImportacionFamilias::bucle() {
    // The bar reaches 100 on the last line; a file of one line shows 100 at once instead of
    // failing on the division.
    const double divisor = static_cast<double>(fichero_->lineas()) - 1;
    std::string linea;
    while (fichero_->siguiente(linea)) {
        MostrarLinea(form_, fichero_->numero(), Porcentaje(fichero_->numero() - 1, divisor));
        // Blank lines still advance the progress but write nothing.
        if (support::trim(linea).empty()) continue;
        familia(Cortar(linea));
    }
}

void ImportacionFamilias::familia(const LineaFamilia& f) {
    dbaccess::Recordset& rs = *familias_;
    bool encontrada = false;
    // An empty table skips the search, so the first family always adds a row.
    if (rs.recordCount() > 0) {
        rs.moveLast();
        // The key is the section and family pair; a pair repeated in the file updates the row its
        // first line wrote.
        rs.findFirst(fmt::format("codi_ident = {} and codi_fam={}", f.seccion, f.familia));
        encontrada = !rs.noMatch();
    }
    if (encontrada) {
        EditarRegistro(rs);
    } else {
        rs.addNew();
        // Without famplu, new rows get Index 0 and existing rows keep theirs; with it, every row
        // takes the family number below.
        if (!vp_.famplu) rs.set("Index", 0);
    }
    rs.set("codi_ident", f.seccion);
    rs.set("secc_maqui", mapa_[f.seccion]);
    rs.set("codi_Fam", f.familia);
    rs.set("txt_fam", f.nombre);
    if (vp_.famplu) rs.set("Index", f.familia);
    AplicarImagen(rs, f.imagen);
    rs.update();
}

// Each member is checked or reset, so this works after a partial abrir.
void ImportacionFamilias::cerrar() noexcept {
    fichero_.reset();
    if (familias_) familias_->close();
    familias_.reset();
    if (base_) base_->close();
    base_.reset();
}

}  // namespace

void CmdFamilias_Click(frmimportar& form) {
    EmpezarImportacion(form, kEspera);
    if (!Existe(varPublics().PathFile, kFichero)) {
        TerminarImportacion(form, kExitoSinEntrada);
        return;
    }
    ImportacionFamilias(form).ejecutar();
}

}  // namespace ingesta
