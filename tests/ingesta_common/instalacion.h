#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingesta/frmimportar/importers.h"

namespace ingesta::test {

// A fresh installation in a temporary folder: the control folder (INGESTA_CONTROL_DIR),
// PathNTQ with etc/, PathFile and the path of the management database; a fresh settings module
// pointing at them, a clean article record and the real importer table. Removed again at the
// end.
class Instalacion : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to `path` as is (bytes), creating its folders.
    static void escribir(const std::filesystem::path& path, const std::string& text);
    static std::string leer(const std::filesystem::path& path);
    // The lines of a text file as stored (bytes), without their CR LF endings.
    static std::vector<std::string> lineas(const std::filesystem::path& path);
    // The lines of logtessel.txt, decoded, without their date and time prefix.
    std::vector<std::string> lineasDelLog() const;
    // True when some log line (without prefix) contains `texto`.
    bool logContiene(const std::string& texto) const;

    std::filesystem::path raiz, control, ntq, etc, files, base;
};

// Replaces every entry of the importer table by one that records its call as
// "name" or "name(argument)" (and runs `alLlamar` when set).
struct Grabadora {
    std::vector<std::string> llamadas;
    std::function<void(frmimportar&)> alLlamar;
    void instalar();
};

}  // namespace ingesta::test
