/*
 * Sets up and tears down a throwaway installation for the article-import tests. SetUp makes a
 * unique temporary root with control, ntq/etc and files folders, and points INGESTA_CONTROL_DIR
 * and the settings paths at it. It also clears the article record and state, and TearDown deletes
 * the whole tree. The log helpers read ntq/logtessel.txt and strip each line's prefix before
 * searching it.
 */
#include "instalacion.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/registro_articulo.h"

namespace ingesta::test {

namespace fs = std::filesystem;

void Instalacion::SetUp() {
    std::string plantilla = (fs::temp_directory_path() / "ingesta-art-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder, so each test gets its own root;
    // the assertion stops SetUp if that fails.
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
    // The settings are dropped before this installation's paths are written into them, so nothing
    // set by an earlier test carries over.
    DescargarVarPublics();
    LimpiarRegistro();
    estadoArticulos() = EstadoArticulos{};
    VarPublics& vp = varPublics();
    vp.PathNTQ = ntq.string();
    vp.PathFile = files.string();
    vp.PathBase = base.string();
}

void Instalacion::TearDown() {
    DescargarVarPublics();
    unsetenv("INGESTA_CONTROL_DIR");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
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

std::vector<std::string> Instalacion::lineas(const fs::path& path) {
    std::vector<std::string> out;
    std::istringstream in(leer(path));
    std::string linea;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        out.push_back(linea);
    }
    return out;
}

std::vector<std::string> Instalacion::lineasDelLog() const {
    std::vector<std::string> out;
    for (const auto& l : lineas(ntq / "logtessel.txt")) {
        // Everything up to and including the first "-->" is cut off, and a line without one is
        // kept whole. So "x --> Fichero resultado:fart.log" becomes " Fichero resultado:fart.log".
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

}  // namespace ingesta::test
