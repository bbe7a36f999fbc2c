// A stand-in child for the launcher tests: records the argument vector and one variable of the
// environment it was started with, so a test can see exactly what reached it.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    const char* out = std::getenv("ZIP_PROBE_OUT");
    if (out == nullptr) return 2;
    std::ofstream file(out, std::ios::app);
    for (int i = 0; i < argc; ++i)
        file << "argv[" << i << "]=" << argv[i] << '\n';
    const char* var = std::getenv("ZIP_PROBE_VAR");
    file << "ZIP_PROBE_VAR=" << (var != nullptr ? var : "(unset)") << '\n';
    return 0;
}
