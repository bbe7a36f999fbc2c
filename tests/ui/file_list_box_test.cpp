/*
 * Tests the file list box in two ways: a table of name, pattern and case-flag rows checks the
 * static matches function, and a fixture builds a real temporary folder so listing, sorting,
 * refreshing and error handling of a FileListBox on a form can be checked. SetUp must fill the
 * folder before a case points the control at it, and TearDown deletes the folder with everything
 * in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/runtime_error.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

namespace fs = std::filesystem;

// Each row is traced through matches; for example "fart.dat.fia" against "*.fia" is true because
// the star takes "fart.dat", while "fia" alone is false because the literal ".fia" still needs its
// dot.
TEST(FileListBoxMatch, Patterns) {
    struct Case {
        const char* name;
        const char* pattern;
        bool ignoreCase;
        bool expected;
    } cases[] = {
        {"tiendas.fia", "*.fia", false, true},
        {"TIENDAS.FIA", "*.fia", false, false},
        {"TIENDAS.FIA", "*.fia", true, true},
        {"Ñandú.FIA", "ñandú.fia", true, true},  // Latin capitals fold too
        {"fart.dat.fia", "*.fia", false, true},
        {"fia", "*.fia", false, false},
        {"a.fiax", "*.fia", false, false},
        {"a.fia", "?.fia", false, true},
        {"ñ.fia", "?.fia", false, true},  // '?' is one character, not one byte
        {"ab.fia", "?.fia", false, false},
        {"noext", "*.*", false, true},  // "*.*" lists everything
        {"x.txt", "*.dat; *.txt", false, true},
        {"x.txt", "", false, false},
        {"aXbXc", "a*b*c", false, true},
        {"abc", "a*b*c*d", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::FileListBox::matches(c.name, c.pattern, c.ignoreCase), c.expected)
            << c.name << " vs " << c.pattern << (c.ignoreCase ? " (ignoring case)" : "");
}

class FileListBoxFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing X characters in place, so the template must be a writable
        // std::string passed through data(), and dir is copied from it only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "ui-files-XXXXXX").string();
        // If the folder cannot be made, the case stops here, before any file is written.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Three .fia names that differ in case and one other extension, so some names match only
        // when case is ignored.
        for (auto n : {"b.fia", "A.FIA", "c.fia", "notes.txt"})
            std::ofstream(dir / n) << "x";
        fs::create_directory(dir / "sub.fia");  // folders are not files
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    // The form is declared before the list box because members are built in declaration order and
    // the list box registers with the form it is given.
    ui::Form form{"frmFiles"};
    ui::FileListBox files{form, "File1"};
};

TEST_F(FileListBoxFolder, ListsMatchingFilesSortedIgnoringCase) {
    files.setPattern("*.fia");
    files.setPath(dir.string());
    // With case respected, A.FIA does not match and sub.fia is a folder, which leaves two names.
    EXPECT_EQ(files.items(), (std::vector<std::string>{"b.fia", "c.fia"}));
    files.setIgnoreCase(true);
    // Sorting ignores case, so A.FIA comes first even though it would also come first by bytes;
    // b.fia and c.fia keep their order.
    EXPECT_EQ(files.items(), (std::vector<std::string>{"A.FIA", "b.fia", "c.fia"}));

    std::ofstream(dir / "B0.fia") << "x";
    EXPECT_EQ(files.listCount(), 3) << "the folder is read on demand";
    files.refresh();
    // Ignoring case, "b.fia" sorts before "B0.fia" because '.' comes before '0', so the new file
    // lands at index 2, between b.fia and c.fia.
    EXPECT_EQ(files.list(2), "B0.fia");
}

TEST_F(FileListBoxFolder, MissingFolderIsErrorSeventySixAndKeepsTheList) {
    files.setPath(dir.string());
    auto before = files.items();
    try {
        // A folder that does not exist throws support::RuntimeError with number 76; the path and
        // the list from the previous call must stay as they were.
        files.setPath((dir / "missing").string());
        FAIL() << "expected error 76";
    } catch (const support::RuntimeError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    EXPECT_EQ(files.path(), dir.string());
    EXPECT_EQ(files.items(), before);
    // An empty path does not throw and leaves the list empty.
    files.setPath("");
    EXPECT_EQ(files.listCount(), 0);
}

}  // namespace
