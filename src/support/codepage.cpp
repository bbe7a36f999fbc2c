/*
 * Converts text between UTF-8 and a named code page behind one CodePage interface. makeImpl
 * returns a shared Windows-1252 or UTF-8 converter for their known aliases, and an iconv converter
 * for any other name. Every public call clears its output and passes to the Impl's decode, strict
 * or lenient, or to its encode. Strict decoding throws RuntimeError kErrInvalidArgument naming the
 * first bad byte and its offset. Lenient decoding substitutes for bad bytes, and encoding writes
 * "?" for what the target cannot hold. The installation page is built on first use from
 * TESSEL_CODEPAGE under a mutex, and refreshInstallation makes the next use read the variable
 * again.
 */
#include "support/codepage.h"

#include <fmt/format.h>
#include <iconv.h>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "support/runtime_error.h"
#include "support/text.h"
#include "support/utf8.h"

namespace support {

class CodePage::Impl {
  public:
    explicit Impl(std::string name) : name_(std::move(name)) {}
    virtual ~Impl() = default;
    const std::string& name() const { return name_; }
    // Only the UTF-8 implementation overrides this to return true.
    virtual bool isUtf8() const { return false; }
    // Appends the decoded `bytes` to `out`. Strict: throws at the first invalid byte.
    virtual void decode(std::string_view bytes, std::string& out, bool strict) const = 0;
    // No implementation fails on input. What cannot be encoded, or is not well-formed UTF-8,
    // becomes '?'.
    virtual void encode(std::string_view utf8, std::string& out) const = 0;

  protected:
    [[noreturn]] void throwInvalid(std::string_view bytes, std::size_t offset) const {
        // The byte is printed as two upper-case hex digits, so a byte of value 10 appears as
        // "0x0A".
        throw RuntimeError(kErrInvalidArgument,
                           fmt::format("Invalid {} data: byte 0x{:02X} at offset {}", name_,
                                       static_cast<unsigned char>(bytes[offset]), offset));
    }

  private:
    std::string name_;
};

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Zero as the sentinel means byte 0 looks undefined in the table. The constructor therefore treats
// b == 0 as defined.
constexpr char32_t kUndefined = 0;

// Windows-1252 0x80..0x9F; kUndefined marks the five bytes the code page leaves undefined.
constexpr std::array<char32_t, 32> kHigh1252 = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178};

class Windows1252 final : public CodePage::Impl {
  public:
    Windows1252() : Impl("Windows-1252") {
        for (unsigned b = 0; b < 256; ++b) {
            // Bytes outside 0x80..0x9F map to the code point of the same number; for example, 0xE9
            // becomes U+00E9.
            char32_t cp = (b >= 0x80 && b < 0xA0) ? kHigh1252[b - 0x80] : b;
            defined_[b] = cp != kUndefined || b == 0;
            std::string seq;
            // Undefined bytes decode leniently to the C1 control of the same number.
            utf8::append(seq, cp == kUndefined ? b : cp);
            // Each byte's UTF-8 form is stored once, so decoding a non-ASCII byte is one lookup
            // and one append.
            utf8_[b] = seq;
        }
    }

    // ASCII reads and writes alike in both forms; it is copied in runs, since most lines of
    // the host files and of our logs are nothing else.
    void decode(std::string_view bytes, std::string& out, bool strict) const override {
        // The run ends at a non-ASCII byte, which is converted alone; ++i then passes it. For "ab"
        // + 0xE9 + "c", the run copies "ab", byte 2 is converted, and the next run copies "c" and
        // ends the loop.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            i = appendAsciiRun(bytes, i, out);
            if (i == bytes.size()) break;
            auto b = static_cast<unsigned char>(bytes[i]);
            // Lenient decoding still accepts the five undefined bytes, turning them into C1
            // controls.
            if (strict && !defined_[b]) throwInvalid(bytes, i);
            out += utf8_[b];
        }
    }

    void encode(std::string_view text, std::string& out) const override {
        for (std::size_t i = 0; i < text.size();) {
            i = appendAsciiRun(text, i, out);
            if (i == text.size()) break;
            // A length of 0 means a malformed byte: it becomes one '?' and only that byte is
            // skipped. A sequence such as C3 A9 decodes to U+00E9 and is written as 0xE9.
            std::size_t len = utf8::sequenceLength(text, i);
            out += len == 0 ? '?' : byteOf(utf8::decode(text, i, len));
            i += len == 0 ? 1 : len;
        }
    }

  private:
    // Appends the bytes below 0x80 from `from` on; returns where the run ends.
    static std::size_t appendAsciiRun(std::string_view s, std::size_t from, std::string& out) {
        std::size_t end = from;
        // Eight bytes are tested at a time; memcpy reads them whatever their alignment. If any
        // high bit is set, the loop stops and the byte loop finds the exact end. With 11 ASCII
        // bytes and then 0xE9, the word loop reaches 8 and the byte loop stops at 11.
        for (std::uint64_t w; end + 8 <= s.size(); end += 8) {
            std::memcpy(&w, s.data() + end, 8);
            if (w & 0x8080808080808080ull) break;
        }
        while (end < s.size() && static_cast<unsigned char>(s[end]) < 0x80)
            ++end;
        out.append(s.data() + from, end - from);
        return end;
    }

    static char byteOf(char32_t cp) {
        if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
        // A linear search of the 32 entries. The kUndefined check keeps code point 0 from matching
        // an undefined slot.
        for (std::size_t k = 0; k < kHigh1252.size(); ++k) {
            if (kHigh1252[k] == cp && cp != kUndefined) return static_cast<char>(0x80 + k);
        }
        // The C1 controls of the undefined bytes go back to those bytes (lenient round trip).
        if (cp >= 0x80 && cp < 0xA0 && kHigh1252[cp - 0x80] == kUndefined) {
            return static_cast<char>(cp);
        }
        // Any other code point, for example U+0100, becomes '?'.
        return '?';
    }

    std::array<bool, 256> defined_{};
    // Both tables are filled in the constructor and only read afterwards, by the single shared
    // instance.
    std::array<std::string, 256> utf8_;
};

class Utf8 final : public CodePage::Impl {
  public:
    Utf8() : Impl("UTF-8") {}
    bool isUtf8() const override { return true; }

    // Strict decoding throws at the first malformed byte. Lenient decoding writes U+FFFD for each
    // malformed byte.
    void decode(std::string_view bytes, std::string& out, bool strict) const override {
        copyValid(bytes, out, strict, nullptr);
    }

    // Malformed bytes become "?" rather than U+FFFD.
    void encode(std::string_view text, std::string& out) const override {
        copyValid(text, out, false, "?");
    }

  private:
    // Copies well-formed runs whole; a malformed byte throws (strict) or is replaced.
    void copyValid(std::string_view s, std::string& out, bool strict,
                   const char* replacement) const {
        // `runStart` marks the first byte not yet copied. Well-formed bytes are only skipped over,
        // then appended in one piece at a bad byte or at the end. For "a", 0xFF, "b" the output is
        // "a", then EF BF BD, then "b".
        std::size_t runStart = 0, i = 0;
        while (i < s.size()) {
            if (static_cast<unsigned char>(s[i]) < 0x80) {
                ++i;
                continue;
            }
            std::size_t len = utf8::sequenceLength(s, i);
            if (len != 0) {
                i += len;
                continue;
            }
            if (strict) throwInvalid(s, i);
            out.append(s.substr(runStart, i - runStart));
            if (replacement)
                out += replacement;
            else
                utf8::append(out, kReplacement);
            runStart = ++i;
        }
        out.append(s.substr(runStart));
    }
};

// Any other code page, through glibc's iconv. A descriptor is not reentrant, so each direction
// has one descriptor guarded by a mutex; conversions of one line are short.
class Iconv final : public CodePage::Impl {
  public:
    explicit Iconv(std::string name) : Impl(std::move(name)) {
        toUtf8_ = iconv_open("UTF-8", this->name().c_str());
        fromUtf8_ = iconv_open(this->name().c_str(), "UTF-8");
        // kBad is iconv_open's failure value. close() releases whichever descriptor did open
        // before the throw.
        if (toUtf8_ == kBad || fromUtf8_ == kBad) {
            close();
            throw RuntimeError(kErrInvalidArgument,
                               fmt::format("Unknown code page \"{}\"", this->name()));
        }
    }
    ~Iconv() override { close(); }

    void decode(std::string_view bytes, std::string& out, bool strict) const override {
        // Lenient decoding writes one U+FFFD per unconvertible input byte and goes on one byte
        // later.
        convert(toUtf8_, bytes, out, [&](std::size_t offset, std::string& o) {
            if (strict) throwInvalid(bytes, offset);
            utf8::append(o, kReplacement);
            return std::size_t{1};
        });
    }

    void encode(std::string_view text, std::string& out) const override {
        // One '?' stands for the whole UTF-8 character at `offset`, so a character of three bytes
        // gives one '?', not three.
        convert(fromUtf8_, text, out, [&](std::size_t offset, std::string& o) {
            o += '?';
            return utf8::charSize(text, offset);
        });
    }

  private:
    static inline const iconv_t kBad = reinterpret_cast<iconv_t>(-1);

    void close() {
        if (toUtf8_ != kBad) iconv_close(toUtf8_);
        if (fromUtf8_ != kBad) iconv_close(fromUtf8_);
    }

    // Converts `in` and appends it to `out`; at an unconvertible position `onInvalid(offset,
    // out)` writes the substitute and returns how many input bytes it stands for.
    template <typename OnInvalid>
    void convert(iconv_t cd, std::string_view in, std::string& out, OnInvalid onInvalid) const {
        // The lock covers the whole conversion, because the descriptor's shift state belongs to
        // every caller.
        std::lock_guard lock(mutex_);
        // Resets the shift state so nothing from a previous conversion carries into this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char chunk[1024];
        while (inLeft > 0) {
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            // errno is saved before out.append, which could change it.
            int err = errno;
            out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
            if (rc != static_cast<std::size_t>(-1)) break;
            // E2BIG only means the chunk filled up; the next pass starts with an empty chunk.
            if (err == E2BIG) continue;
            std::size_t offset = static_cast<std::size_t>(inPtr - in.data());
            // Any other error stops at `inPtr`. Capping the skip at `inLeft` keeps a substitute
            // that claims more bytes than remain from running past the input.
            std::size_t skip = std::min(onInvalid(offset, out), inLeft);
            inPtr += skip;
            inLeft -= skip;
            // The state is reset again after the skip, so conversion resumes at the next
            // character.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }

    iconv_t toUtf8_ = kBad;
    iconv_t fromUtf8_ = kBad;
    mutable std::mutex mutex_;
};

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> aliases) {
    for (auto alias : aliases) {
        if (equalsNoCase(name, alias)) return true;
    }
    return false;
}

std::shared_ptr<const CodePage::Impl> makeImpl(std::string_view name) {
    // Each built-in converter is created once, on first call, and shared by every CodePage that
    // names it.
    static const auto windows1252 = std::make_shared<const Windows1252>();
    static const auto utf8 = std::make_shared<const Utf8>();
    // Matching ignores case, so "cp1252" also returns the shared Windows-1252 converter rather
    // than an iconv one.
    if (isOneOf(name, {"Windows-1252", "Windows1252", "CP1252", "1252"})) return windows1252;
    if (isOneOf(name, {"UTF-8", "UTF8", "65001"})) return utf8;
    // A name iconv does not know throws here; "ISO-8859-15", for example, goes to iconv.
    return std::make_shared<const Iconv>(std::string(name));
}

std::mutex installationMutex;
// Null before the first installation() call and again after each refresh.
std::unique_ptr<CodePage> installationPage;

}  // namespace

const CodePage& CodePage::installation() {
    std::lock_guard lock(installationMutex);
    if (!installationPage) {
        // An unset or empty variable falls back to Windows-1252.
        const char* env = std::getenv("TESSEL_CODEPAGE");
        std::string_view name = (env && *env) ? env : "Windows-1252";
        // If named() throws, installationPage stays null, and the next call tries again.
        installationPage = std::make_unique<CodePage>(named(name));
    }
    return *installationPage;
}

void CodePage::refreshInstallation() {
    std::lock_guard lock(installationMutex);
    // The old object is kept alive: callers may still hold a reference to it.
    static std::vector<std::unique_ptr<CodePage>> retired;
    // The next installation() call reads TESSEL_CODEPAGE again.
    if (installationPage) retired.push_back(std::move(installationPage));
}

CodePage CodePage::named(std::string_view name) {
    // Copies of the returned CodePage share one Impl through the shared_ptr.
    return CodePage(makeImpl(name));
}

const std::string& CodePage::name() const noexcept {
    return impl_->name();
}
bool CodePage::isUtf8() const noexcept {
    return impl_->isUtf8();
}

std::string CodePage::decode(std::string_view bytes) const {
    std::string out;
    decodeInto(bytes, out);
    return out;
}

std::string CodePage::decodeLenient(std::string_view bytes) const {
    std::string out;
    decodeLenientInto(bytes, out);
    return out;
}

std::string CodePage::encode(std::string_view utf8) const {
    std::string out;
    encodeInto(utf8, out);
    return out;
}

void CodePage::decodeInto(std::string_view bytes, std::string& out) const {
    // The Into forms replace the caller's contents rather than appending to them.
    out.clear();
    impl_->decode(bytes, out, true);
}

void CodePage::decodeLenientInto(std::string_view bytes, std::string& out) const {
    // Decoding never throws for a bad byte here, since strict is false.
    out.clear();
    impl_->decode(bytes, out, false);
}

void CodePage::encodeInto(std::string_view utf8, std::string& out) const {
    // The same replace-not-append rule holds for encoding.
    out.clear();
    impl_->encode(utf8, out);
}

}  // namespace support
