#pragma once

#include <string_view>

namespace dbaccess {
class Recordset;
}

namespace ingesta {

// The picture column of a family or vendor row being edited or added, from the trimmed picture
// text of its data line: "NO IMAGE" leaves `imagen` as it is; a path to an existing file is
// stored as given; anything else (empty, a file that does not exist) clears it, so that a
// picture the scales can no longer find is not kept. A path starting with a separator is taken
// from the root, any other from the current folder; letter case is not significant, and '\'
// separates components as '/' does.
void AplicarImagen(dbaccess::Recordset& rs, std::string_view ruta);

}  // namespace ingesta
