#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "instalacion.h"
#include "unused_display.h"

namespace ingesta::test {
namespace {

using Comando = Instalacion;

// Runs `ingesta configure` with `argumentos` as if a display were there (Qt offscreen, so that
// no window could ever show); returns the exit status and puts the output in `texto`.
int configure(const std::string& argumentos, std::string& texto) {
    const std::string linea = "env -u WAYLAND_DISPLAY DISPLAY=:0 QT_QPA_PLATFORM=offscreen '" +
                              std::string(INGESTA_COMMAND) + "' configure " + argumentos + " 2>&1";
    FILE* p = popen(linea.c_str(), "r");
    if (p == nullptr) return -1;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        texto.append(buffer, n);
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Without a working folder the editor would read and write the layouts of /etc.
TEST_F(Comando, ConfigureNeedsAnExistingWorkingFolder) {
    for (const std::string& argumentos :
         {std::string(), "--ntq '" + (raiz / "nada").string() + "'"}) {
        SCOPED_TRACE(argumentos);
        std::string texto;
        EXPECT_EQ(configure(argumentos, texto), 64) << texto;
        EXPECT_NE(texto.find("--ntq"), std::string::npos) << texto;
    }
}

// A service or a stale remote session leaves DISPLAY set to a display nobody serves: the
// command says so instead of being ended by the window toolkit.
TEST_F(Comando, ConfigureOnADisplayThatCannotBeOpenedSaysSo) {
    const std::string linea =
        "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY='" + tessel::testing::unusedDisplay() +
        "' '" + std::string(INGESTA_COMMAND) + "' configure --ntq '" + ntq.string() + "' 2>&1";
    FILE* p = popen(linea.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string texto;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        texto.append(buffer, n);
    const int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st)) << texto;
    EXPECT_EQ(WEXITSTATUS(st), 69) << texto;
    EXPECT_NE(texto.find("configure: the display cannot be opened"), std::string::npos) << texto;
}

}  // namespace
}  // namespace ingesta::test
