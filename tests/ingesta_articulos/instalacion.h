#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ingesta::test {

// A fresh installation in a temporary folder: the control folder (INGESTA_CONTROL_DIR),
// PathNTQ with etc/, PathFile and the path of the management database; a fresh settings module
// pointing at them. Removed again at the end.
class Instalacion : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to `path` as is (bytes), creating its folders.
    static void escribir(const std::filesystem::path& path, const std::string& text);
    static std::string leer(const std::filesystem::path& path);
    // The lines of a text file without their CR LF endings.
    static std::vector<std::string> lineas(const std::filesystem::path& path);
    // The lines of logtessel.txt without their date and time prefix.
    std::vector<std::string> lineasDelLog() const;
    bool logContiene(const std::string& texto) const;

    std::filesystem::path raiz, control, ntq, etc, files, base;
};

}  // namespace ingesta::test
