/*
 * Checks EscribirLog. Each call appends one line to logtessel.txt in PathNTQ: a date and time,
 * -->, the text and CRLF. The folder may be given with or without a trailing separator, and an
 * existing file is reused whatever its case. A line that cannot be written is dropped without an
 * error.
 */
#include <algorithm>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "instalacion.h"
#include "ingesta/control/var_publics.h"
#include "ingesta/importararticulos/escribir_log.h"

namespace ingesta::test {
namespace {

namespace fs = std::filesystem;

using Log = Instalacion;

TEST_F(Log, EachCallAppendsOneDatedLine) {
    EscribirLog("Estado de Back:False");
    EscribirLog("Año ñ");
    const std::string contenido = leer(ntq / "logtessel.txt");
    // Matched against the whole file, so the file must hold exactly these two lines and nothing
    // before or after.
    const std::regex forma(
        "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-->Estado de Back:False\r\n"
        "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d-->A\xF1o \xF1\r\n");
    EXPECT_TRUE(std::regex_match(contenido, forma)) << contenido;
}

TEST_F(Log, PathNtqMayEndInEitherSeparatorAndTheFileInAnyCase) {
    escribir(ntq / "LogTessel.TXT", "antes\r\n");
    // The same file serves all three spellings: no lowercase copy appears, and the old line stays
    // first. One old line plus three new ones give four newlines.
    for (const std::string& ajuste : {ntq.string() + "/", ntq.string() + "\\", ntq.string()}) {
        varPublics().PathNTQ = ajuste;
        EscribirLog(ajuste);
    }
    EXPECT_FALSE(fs::exists(ntq / "logtessel.txt"));
    const std::string contenido = leer(ntq / "LogTessel.TXT");
    EXPECT_EQ(contenido.rfind("antes\r\n", 0), 0u);
    EXPECT_NE(contenido.find("-->" + ntq.string() + "\\\r\n"), std::string::npos);
    EXPECT_EQ(std::count(contenido.begin(), contenido.end(), '\n'), 4);
}

TEST_F(Log, AnUnwritableLogLosesTheLineSilently) {
    varPublics().PathNTQ = (raiz / "no" / "existe").string();
    EXPECT_NO_THROW(EscribirLog("perdida"));
    // The missing folder is not created.
    EXPECT_FALSE(fs::exists(raiz / "no"));
    fs::create_directories(ntq / "logtessel.txt");  // a folder where the file should be
    varPublics().PathNTQ = ntq.string();
    EXPECT_NO_THROW(EscribirLog("perdida"));
}

}  // namespace
}  // namespace ingesta::test
