/*
 * Shared fixture and helpers for the ingesta tests. SetUp builds a unique temporary installation
 * and points INGESTA_CONTROL_DIR and the settings paths at it. It also restores the importer table
 * and clears the article record and state; TearDown undoes these and deletes the tree. The log
 * helpers decode logtessel.txt with the installation code page before splitting it, so accented
 * texts can be searched as written. Grabadora swaps every importer entry for a recorder that logs
 * each call in order and can run a hook with the form.
 */
#include "instalacion.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ingesta/control/var_publics.h"
#include "ingesta/frmimportar/frmimportar.h"
#include "ingesta/importararticulos/registro_articulo.h"
#include "support/codepage.h"

namespace ingesta::test {

namespace fs = std::filesystem;

void Instalacion::SetUp() {
    std::string plantilla = (fs::temp_directory_path() / "ingesta-XXXXXX").string();
    // mkdtemp creates the folder with a unique name in place of XXXXXX; a null result aborts
    // SetUp.
    ASSERT_NE(mkdtemp(plantilla.data()), nullptr);
    raiz = plantilla;
    control = raiz / "control";
    ntq = raiz / "ntq";
    etc = ntq / "etc";
    files = raiz / "files";
    base = raiz / "gestion.db";
    fs::create_directories(control);
    fs::create_directories(etc);
    fs::create_directories(files);
    setenv("INGESTA_CONTROL_DIR", control.c_str(), 1);
    DescargarVarPublics();
    // The importer table is reset here and in TearDown, so a Grabadora installed by one test never
    // reaches the next.
    restablecerImportadores();
    LimpiarRegistro();
    estadoArticulos() = EstadoArticulos{};
    VarPublics& vp = varPublics();
    vp.PathNTQ = ntq.string();
    vp.PathFile = files.string();
    vp.PathBase = base.string();
}

void Instalacion::TearDown() {
    DescargarVarPublics();
    restablecerImportadores();
    unsetenv("INGESTA_CONTROL_DIR");
    std::error_code ec;
    fs::remove_all(raiz, ec);
}

void Instalacion::escribir(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Instalacion::leer(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// Splits on LF and drops one trailing CR per line, so CR LF and LF files give the same lines. A
// last line with no ending is kept, and a final newline adds no empty line.
std::vector<std::string> partirLineas(const std::string& texto) {
    std::vector<std::string> out;
    std::istringstream in(texto);
    std::string linea;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        out.push_back(linea);
    }
    return out;
}

}  // namespace

std::vector<std::string> Instalacion::lineas(const fs::path& path) {
    return partirLineas(leer(path));
}

std::vector<std::string> Instalacion::lineasDelLog() const {
    std::vector<std::string> out;
    const std::string texto = leer(ntq / "logtessel.txt");
    // Decoding comes before splitting, so the lines compared are text in the test's own encoding
    // rather than the stored bytes.
    for (const auto& l : partirLineas(support::CodePage::installation().decodeLenient(texto))) {
        const auto flecha = l.find("-->");
        out.push_back(flecha == std::string::npos ? l : l.substr(flecha + 3));
    }
    return out;
}

bool Instalacion::logContiene(const std::string& texto) const {
    for (const auto& l : lineasDelLog()) {
        if (l.find(texto) != std::string::npos) return true;
    }
    return false;
}

void Grabadora::instalar() {
    Importadores& t = importadores();
    // registrar makes one recorder per name. Each recorder captures this, so the Grabadora must
    // stay alive until TearDown restores the table.
    auto registrar = [this](const char* nombre) {
        return [this, nombre](frmimportar& f) {
            llamadas.emplace_back(nombre);
            if (alLlamar) alLlamar(f);
        };
    };
    t.CmdTramos_Click = registrar("CmdTramos_Click");
    t.CmdFichas_Click = registrar("CmdFichas_Click");
    t.CmdClientes_Click = registrar("CmdClientes_Click");
    t.CmdTaras_Click = registrar("CmdTaras_Click");
    t.CmdFamilias_Click = registrar("CmdFamilias_Click");
    t.CmdVend_Click = registrar("CmdVend_Click");
    // This entry receives a file name rather than a form. It records the name in brackets and
    // hands alLlamar the form held in the settings, but only when one is set.
    t.ImportarArticulos = [this](const std::string& fichero) {
        llamadas.push_back("ImportarArticulos(" + fichero + ")");
        if (alLlamar) {
            if (auto form = varPublics().FrmImportar) alLlamar(*form);
        }
    };
    t.adaptaGigante = [this](frmimportar& f, const std::string& path) {
        llamadas.push_back("adaptaGigante(" + path + ")");
        if (alLlamar) alLlamar(f);
    };
}

}  // namespace ingesta::test
