/*
 * Hands every argument, the program name included, to zip::Launch, then exits with 0.
 */
#include <string>
#include <vector>

#include "zip/launcher.h"

int main(int argc, char** argv) {
    zip::Launch(std::vector<std::string>(argv, argv + argc));
    return 0;
}
