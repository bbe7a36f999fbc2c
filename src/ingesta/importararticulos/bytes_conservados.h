#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/line_file.h"

namespace ingesta {

// Host systems of the DOS era put bytes into their files that Windows-1252 leaves without a
// character (0x81, 0x8D, 0x8F, 0x90, 0x9D), and NUL bytes. The original import read the files
// byte by byte and carried them along; so does this one: they decode to the C1 control of the
// same number (U+0000 for NUL) and encode back to the same byte wherever the text is written
// (database texts keep the character, the result file the byte). Whether such a field is a
// format error is left to TrataDato and the layout, as for any other text.

// How the article file is read in `codePage`: leniently where that keeps every byte
// (Windows-1252); strictly elsewhere, where a lenient decoding would change the text (a
// malformed UTF-8 sequence then still ends the import as a data error).
support::LineReader::Decoding DecodificacionArticulos(const support::CodePage& codePage);

// The column (characters, counted from 1) of the first character of `linea` that stands for
// such a byte: NUL or U+0081, U+008D, U+008F, U+0090, U+009D; 0 when there is none.
std::size_t ColumnaByteConservado(std::string_view linea);

// Writes one system-log line per import naming the first line and column that carry such a
// byte, so that whoever reads the log learns that the file holds them without the import
// stopping for it.
class AvisoBytesConservados {
  public:
    void revisar(std::string_view linea, std::int32_t numeroLinea);

  private:
    bool avisado_ = false;
};

}  // namespace ingesta
