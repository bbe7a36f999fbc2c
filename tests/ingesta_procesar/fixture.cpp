/*
 * Implements the Procesar fixture. SetUp makes a temporary root with control and ntq folders,
 * exports INGESTA_CONTROL_DIR, resets the settings module and points PathNTQ and PathBase into
 * that root. It then creates the management database with the schema module and opens the driver's
 * recordset on articulo before resetting the article state and the current record. TearDown undoes
 * this: recordset before database, then import lists, state, settings and environment, and the
 * folder last. The helpers open a fresh recordset for each call, so each one sees what earlier
 * helpers wrote.
 */
#include "fixture.h"

#include <cstdlib>
#include <fstream>

#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/listas_articulo.h"
#include "schema/schema.h"
#include "support/codepage.h"

namespace ingesta::test {

namespace fs = std::filesystem;

// ArticuloEnviado sets each of these marks to "S", and the new-article test expects each to be
// empty.
const std::vector<std::string> kMarcasEnvio{
    "tran_en",        "tran_el",  "tran_plu",     "tran_pluSC10", "tran_texto",
    "tran_textosc10", "tran_tx1", "tran_tx1SC10", "tran_cb",      "tran_cbsc10"};

void Procesar::SetUp() {
    std::string plantilla = (fs::temp_directory_path() / "procesar-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so the unique path is read back from
    // plantilla.
    ASSERT_NE(mkdtemp(plantilla.data()), nullptr);
    raiz = plantilla;
    control = raiz / "control";
    ntq = raiz / "ntq";
    fs::create_directories(control);
    fs::create_directories(ntq / "etc");
    // Overwrite flag 1 replaces any value already in the environment.
    setenv("INGESTA_CONTROL_DIR", control.c_str(), 1);
    DescargarVarPublics();
    VarPublics& vp = varPublics();
    vp.PathNTQ = ntq.string();
    vp.PathBase = (raiz / "gestion.db").string();
    vp.Fichero = "fart.dat";
    // The schema module creates the tables at PathBase. articulos is the recordset that Procesar1
    // hands to ProcesarArticulo.
    db = schema::createManagementDatabase(vp.PathBase);
    articulos = db->openRecordset("select * from articulo");
    estadoArticulos() = EstadoArticulos{};
    LimpiarRegistro();
}

void Procesar::TearDown() {
    // The recordset is released before the database it was opened on.
    articulos.reset();
    db.reset();
    listasImportacion() = ListasImportacion{};
    estadoArticulos() = EstadoArticulos{};
    DescargarVarPublics();
    unsetenv("INGESTA_CONTROL_DIR");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(raiz, ec);
}

RegistroArticulo& Procesar::RegistroBase() {
    LimpiarRegistro();
    RegistroArticulo& r = registroArticulo();
    Dar(r.COD, 123);
    Dar(r.PLU, 45);
    Dar(r.MOS, 2);
    Dar(r.PRC, 125.0);
    Dar(r.WGH, std::string("W"));
    Dar(r.FAM, 7);
    Dar(r.TXT[0], std::string("MANZANA"));
    return r;
}

std::int16_t Procesar::Procesar1() {
    return ProcesarArticulo(*db, *articulos);
}

void Procesar::ArticuloEnviado() {
    Dar(RegistroBase().TLT[0], 3);
    // The base article must go in as new before its marks are set.
    ASSERT_EQ(Procesar1(), kResultadoCambiado);
    auto rs = Abrir("select * from articulo where codigo=123");
    ASSERT_FALSE(rs->eof());
    rs->edit();
    for (const auto& marca : kMarcasEnvio)
        rs->set(marca, "S");
    rs->set("tran_textoel", "S");
    rs->set("tran_ep", "S");
    rs->set("PRC3", 1);
    rs->update();
}

dbaccess::Value Procesar::Columna(std::int32_t codigo, const std::string& columna) {
    auto rs =
        Abrir("select * from articulo where borrado=false and codigo=" + std::to_string(codigo));
    // Only live rows count here. A missing one fails the test and yields Null.
    if (rs->eof()) {
        ADD_FAILURE() << "no article " << codigo;
        return {};
    }
    return rs->get(columna);
}

std::unique_ptr<dbaccess::Recordset> Procesar::Abrir(const std::string& sql) {
    return db->openRecordset(sql);
}

long Procesar::Contar(const std::string& tablaYCondicion) {
    // The text is pasted after "from", so callers can add a condition, as in "teclas where
    // borrado=true".
    auto rs = db->openRecordset("select count(*) as n from " + tablaYCondicion);
    return rs->get("n").toLong();
}

void Procesar::Marcador(const std::string& nombre) {
    const fs::path ruta = control / nombre;
    fs::create_directories(ruta.parent_path());
    // An empty file is enough here. create_directories also allows names that include subfolders.
    std::ofstream(ruta) << "";
}

void Procesar::NuevaImportacion() {
    estadoArticulos().listasCargadas = false;
}

std::vector<std::string> Procesar::Lista() {
    std::vector<std::string> lineas;
    const auto& lista = frmImportar()->Lista;
    for (int i = 0; i < lista.listCount(); ++i)
        lineas.push_back(lista.list(i));
    return lineas;
}

void Procesar::AnadirSeccion(std::int32_t codiIdent, std::int32_t seccMaqui) {
    auto rs = Abrir("select * from seccion");
    rs->addNew();
    rs->set("codi_ident", codiIdent);
    rs->set("secc_maqui", seccMaqui);
    rs->set("borrado", false);
    rs->update();
}

void Procesar::Insertar(const std::string& tabla,
                        std::initializer_list<std::pair<const char*, dbaccess::Value>> columnas) {
    auto rs = Abrir("select * from " + tabla);
    rs->addNew();
    // Each given pair is set on the new row in order, and update writes the row once.
    for (const auto& [columna, valor] : columnas)
        rs->set(columna, valor);
    rs->update();
}

dbaccess::Value Procesar::Valor(const std::string& sql, const std::string& columna) {
    auto rs = Abrir(sql);
    // eof means no row, so Null is returned instead of reading a column.
    return rs->eof() ? dbaccess::Value{} : rs->get(columna);
}

long Procesar::LineasDelLog(const std::string& texto) {
    // Opened in binary, so the \r of CRLF lines stays in each line read.
    std::ifstream log(ntq / "logtessel.txt", std::ios::binary);
    long n = 0;
    for (std::string linea; std::getline(log, linea);) {
        // Lines are decoded from the installation code page before matching, so accented text can
        // be searched.
        if (support::CodePage::installation().decodeLenient(linea).find(texto) != std::string::npos)
            ++n;
    }
    return n;
}

}  // namespace ingesta::test
