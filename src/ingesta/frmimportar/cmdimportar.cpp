#include <array>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "ingesta/control/en_importacion.h"
#include "ingesta/control/errores.h"
#include "ingesta/control/rutas.h"
#include "ingesta/control/string_table.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/controles_maestros.h"
#include "ingesta/frmimportar/ficheros_tienda.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/frmimportar/importers.h"
#include "ingesta/importararticulos/escribir_log.h"
#include "support/text.h"
#include "ui/host.h"

namespace ingesta {

namespace {

// The fixed master-data files, in the order they are compared, with the log line of each.
struct Destino {
    std::string_view nombre;
    std::string_view lineaEs;
    std::string_view lineaEn;
    std::function<void(frmimportar&)> Importadores::*importador;
};

const std::array<Destino, 6> kDestinos{{
    {"TARAS.DAT", "Importando Fichero : TARAS.DAT", "Importing file : TARAS.DAT",
     &Importadores::CmdTaras_Click},
    {"FICHAS.DAT", "Importando Fichero : FICHAS.DAT", "Importing file : FICHAS.DAT",
     &Importadores::CmdFichas_Click},
    {"CLIENTES.DAT", "Importando Fichero : Clientes.DAT", "Importing file : Clientes.DAT",
     &Importadores::CmdClientes_Click},
    {"TRAMOS.DAT", "Importando Fichero : Tramos.DAT", "Importing file : Tramos.DAT",
     &Importadores::CmdTramos_Click},
    {"FAMPOS.DAT", "Importando Fichero : FAMPOS.DAT", "Importing file : FAMPOS.DAT",
     &Importadores::CmdFamilias_Click},
    {"VENPOS.DAT", "Importando Fichero : VENPOS.DAT", "Importing file : VENPOS.DAT",
     &Importadores::CmdVend_Click},
}};

constexpr std::string_view kEsperaEs =
    "Importando el Fichero. Puede tardar varios minutos. Por favor, espere";

void logOpcional(std::string_view es, std::string_view en) {
    const VarPublics& vp = varPublics();
    if (vp.ActivarLog) EscribirLog(vp.Idioma == 0 ? es : en);
}

}  // namespace

void frmimportar::cmdimportar_Click() {
    auto vivo = weak_from_this().lock();
    EnImportacion enCurso;
    VarPublics& vp = varPublics();
    try {
        if (support::toUpper(support::trim(txtfichero.text())) == "PLRM.ASC") FusionarPlrm();
        numTienda = LeerNumeroTienda();
        vp.Exito = kExitoEnCurso;
        vp.Cancelar = false;
        vp.Fichero = std::string(support::trim(txtfichero.text()));
        deshabilitarControles();
        LblAyuda.setCaption(vp.Idioma != 0 ? Res(152) : std::string(kEsperaEs));
        ui::yield();
        EscribirLog(LblAyuda.caption() + "...:" + vp.Fichero);
        despacharImportacion();
    } catch (const std::exception& e) {
        const ErrorAtrapado error = Atrapar(e);
        terminarConError(fmt::format("{} Desc.:{}", error.numero, error.descripcion));
    }
    rehabilitarControles();
}

void frmimportar::despacharImportacion() {
    if (ExisteEnCarpetaControl("gigante.txt")) {
        despacharGigante();
    } else {
        rutaGigante.clear();
        modoGigante.clear();
        despacharPorNombre();
    }
}

// Host article mode: whatever name was chosen, the host export becomes fart.dat and is imported.
// The article import takes its file and layout from Fichero, so Fichero names fart.dat too.
void frmimportar::despacharGigante() {
    const ModoGigante gigante = LeerGigante();
    rutaGigante = gigante.ruta;
    modoGigante = gigante.modo;
    adaptaGigante(rutaGigante + PrefijoTienda(numTienda) + "fart.sec");
    varPublics().Fichero = "fart.dat";
    importadores().ImportarArticulos("fart.dat");
}

// The whole name is compared, so a name with a folder in front goes to the article import.
void frmimportar::despacharPorNombre() {
    const VarPublics& vp = varPublics();
    const std::string nombre = support::toUpper(vp.Fichero);
    for (const Destino& d : kDestinos) {
        if (nombre == d.nombre) {
            logOpcional(d.lineaEs, d.lineaEn);
            (importadores().*(d.importador))(*this);
            return;
        }
    }
    logOpcional("Importando Fichero : " + vp.Fichero, "Importing file : " + vp.Fichero);
    importadores().ImportarArticulos(vp.Fichero);
}

void frmimportar::deshabilitarControles() {
    DeshabilitarControles(*this);
}

// Only these come back after an import; the others wait for the next load of the form.
void frmimportar::rehabilitarControles() {
    cmdimportar.setEnabled(true);
    for (int i = 0; i < 3; ++i)
        Command1[i].setEnabled(true);
    CmdFichas.setEnabled(true);
    CmdTaras.setEnabled(true);
    txtfichero.setEnabled(true);
}

// The dispatcher's own steps (the merge, the shop number, the file look-ups) can fail; the
// import then ends with a run-time error status instead of leaving the form disabled.
void frmimportar::terminarConError(const std::string& descripcion) {
    varPublics().Exito = kExitoErrorEjecucion;
    EscribirLog("Err. Importando " + std::string(support::trim(txtfichero.text())) + ": " +
                descripcion);
}

}  // namespace ingesta
