#pragma once

#include <exception>
#include <string>

namespace ingesta {

// A trapped error as the logs write it: its number (0 for an error that carries none) and its
// description.
struct ErrorAtrapado {
    int numero;
    std::string descripcion;
};
ErrorAtrapado Atrapar(const std::exception& e);

}  // namespace ingesta
