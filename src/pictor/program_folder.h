#pragma once

#include <filesystem>
#include <string_view>

namespace pictor {

// The program folder and the way the program names things in it: Windows-style paths such as
// "\resul\" or "\t01\ser.cfg", relative to the folder.
class ProgramFolder {
  public:
    explicit ProgramFolder(std::filesystem::path root);

    // PICTOR_HOME when it is set and not empty; else the folder of the running executable, or,
    // when pictor is installed (support::installedPrefix), ~/.local/share/tessel/pictor.
    static ProgramFolder locate();

    const std::filesystem::path& root() const { return root_; }

    // Maps `windowsPath` (components separated by "\", leading and trailing "\" optional) into
    // the folder. Each component is looked up without regard to letter case, as the original
    // platform did; from the first component that does not exist on, the rest is taken as
    // written. "\resul\" gives <root>/resul even before that folder exists.
    std::filesystem::path operator()(std::string_view windowsPath) const;

  private:
    std::filesystem::path root_;
};

}  // namespace pictor
