#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace support {

// A code page used by the files exchanged with other programs. Inside the programs all text is
// UTF-8; a CodePage converts between that and the bytes of a file.
//
// Windows-1252 and UTF-8 are converted by built-in tables; any other name is handed to iconv
// (e.g. "ISO-8859-1", "CP850"). Objects are immutable and safe to share between threads.
class CodePage {
  public:
    // The installation's code page: the one named by the environment variable TESSEL_CODEPAGE,
    // Windows-1252 when the variable is unset or empty. Looked up once per process.
    // Throws RuntimeError kErrInvalidArgument when the variable names an unknown code page.
    static const CodePage& installation();

    // Forgets the cached installation code page (for tests that change TESSEL_CODEPAGE; not
    // while other threads use it: references handed out earlier stay valid until exit).
    static void refreshInstallation();

    // The code page of that name ("Windows-1252", "CP1252", "UTF-8", "ISO-8859-1", ...; letter
    // case ignored). Throws RuntimeError kErrInvalidArgument when iconv does not know it.
    static CodePage named(std::string_view name);

    // Canonical name, as used in error descriptions ("Windows-1252", "UTF-8", or the given name).
    const std::string& name() const noexcept;

    // Code page bytes -> UTF-8. Throws RuntimeError kErrInvalidArgument naming the code page and
    // the offending byte offset when `bytes` holds a byte (sequence) the code page does not
    // define: for Windows-1252 the bytes 0x81 0x8D 0x8F 0x90 0x9D; for UTF-8 any malformed
    // sequence (overlong forms and surrogates included).
    std::string decode(std::string_view bytes) const;

    // Like decode(), but never fails: an undefined Windows-1252 byte becomes the C1 control of
    // the same number (as the original platform did, so it survives a round trip), and every
    // other invalid byte becomes U+FFFD.
    std::string decodeLenient(std::string_view bytes) const;

    // UTF-8 -> code page bytes. A character the code page cannot represent is written as '?'
    // (one per character), so that a log or result line is never lost for one odd letter.
    // Malformed UTF-8 in `utf8` is also written as '?'. Never fails.
    std::string encode(std::string_view utf8) const;

    // The same conversions writing into `out` (its previous content replaced, its capacity
    // reused), for readers and writers that convert line after line without allocating.
    void decodeInto(std::string_view bytes, std::string& out) const;
    void decodeLenientInto(std::string_view bytes, std::string& out) const;
    void encodeInto(std::string_view utf8, std::string& out) const;

    // True when this is UTF-8 (decode/encode only validate).
    bool isUtf8() const noexcept;

    // The conversion behind a CodePage; defined and built only inside the library.
    class Impl;
    explicit CodePage(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

  private:
    std::shared_ptr<const Impl> impl_;
};

}  // namespace support
