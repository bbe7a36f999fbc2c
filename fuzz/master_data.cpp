/*
 * Builds one scratch installation for the master-data fuzz targets and runs a real import on each
 * input. The first call to importMasterFile constructs the static Installation: the folder tree, a
 * layout for price ranges, a seeded management database, the process-wide paths in varPublics, a
 * silent headless host and a loaded import form. Every later call reuses that same form and
 * database, so imports accumulate rows across inputs.
 */
#include "master_data.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "ingesta/control/var_publics.h"
#include "schema/schema.h"
#include "scratch.h"
#include "ui/headless_host.h"

namespace fuzz {

namespace {

// Constructed only once, by the function-local static in importMasterFile, so its setup runs on
// the first input alone.
struct Installation {
    ui::HeadlessHost host;
    std::shared_ptr<ingesta::frmimportar> form;

    Installation() {
        const auto root = scratchFolder() / "ingesta";
        std::filesystem::create_directories(root / "control");
        std::filesystem::create_directories(root / "ntq" / "etc");
        std::filesystem::create_directories(root / "files");
        ::setenv("INGESTA_CONTROL_DIR", (root / "control").c_str(), 1);
        // The price ranges are cut by a layout of the control folder.
        std::filesystem::create_directories(root / "control" / "etc");
        // Fixed columns: COD 1-6, WGH 7, TRM1 8-13, PRC1 14-19, TRM2 20-25, PRC2 26-31, each line
        // ending in CRLF.
        const std::string tramos =
            "1\r\n\"COD\",\"\",1,6,0\r\n\"WGH\",\"\",7,7,0\r\n\"TRM1\",\"\",8,13,0\r\n"
            "\"PRC1\",\"\",14,19,0\r\n\"TRM2\",\"\",20,25,0\r\n\"PRC2\",\"\",26,31,0\r\n";
        writeScratch("ingesta/control/etc/tramos.dat.fia",
                     reinterpret_cast<const std::uint8_t*>(tramos.data()), tramos.size());
        const auto base = root / "gestion.db";
        auto db = schema::createManagementDatabase(base.string());
        db->execute("insert into seccion (codi_ident, secc_maqui, borrado) values (1, 11, false)");
        db->execute("insert into seccion (codi_ident, secc_maqui, borrado) values (2, 12, false)");
        // Articles 1 to 3 exist beforehand, so inputs naming them meet existing rows as well as
        // new ones.
        for (int codigo = 1; codigo <= 3; ++codigo) {
            db->execute(
                "insert into articulo (codigo, borrado, codi_pes, usatramos, tran_plu) values (" +
                std::to_string(codigo) + ", false, 'X', false, 'S')");
        }
        // Closed before the form opens the database through PathBase.
        db->close();
        ingesta::VarPublics& vp = ingesta::varPublics();
        vp.PathNTQ = (root / "ntq").string();
        vp.PathFile = (root / "files").string();
        vp.PathBase = base.string();
        vp.MuestraMensajes = false;
        // The host is silenced and installed before the form is created and loaded, so loading
        // already sees it.
        host.setEcho(false);
        ui::setHost(&host);
        form = ingesta::frmImportar();
        form->load();
    }
};

}  // namespace

void importMasterFile(std::string_view file, Importer importer, const std::uint8_t* data,
                      std::size_t size) {
    static Installation installation;
    // Each input overwrites the same data file; the database is not reset between inputs.
    writeScratch(std::string("ingesta/files/") + std::string(file), data, size);
    importer(*installation.form);
}

}  // namespace fuzz
