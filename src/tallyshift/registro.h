#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tallyshift {

// The log of the last run, "registro.txt" in the program folder (installation code page, lines
// ended by CR LF). Each call opens the file for appending, writes one line and closes it again,
// so that what was written survives whatever happens next.
class Registro {
  public:
    explicit Registro(std::filesystem::path path) : path_(std::move(path)) {}

    // The log of `programFolder`; an existing file is found without regard to letter case.
    static Registro in(const std::filesystem::path& programFolder);

    const std::filesystem::path& path() const { return path_; }

    // Deletes the file when it exists. Throws support::RuntimeError kErrPathFileAccess (75)
    // when it exists and cannot be deleted.
    void remove() const;

    // The selection query, exactly as executed.
    void query(std::string_view sql) const;
    // "número de registros:" and the number of selected rows in six digits.
    void rowCount(long rows) const;
    // One line naming a run of rows that did not reach its archive and why; those rows stay in
    // the working database.
    void runNotCopied(std::string_view archiveName, std::string_view table, long rows,
                      std::string_view reason) const;
    // One line naming the error that stopped the run.
    void runStopped(std::string_view reason) const;

  private:
    std::filesystem::path path_;
};

// "número de registros:000042" for 42.
std::string rowCountLine(long rows);

}  // namespace tallyshift
