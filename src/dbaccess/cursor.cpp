/*
 * Moves a position over row slots and steps past dead ones. live_ is kept in step by reset, append
 * and kill, so eof() and bof() need no scan; rank() counts the live slots before the position on
 * each call.
 */
#include "dbaccess/cursor.h"

namespace dbaccess {

void Cursor::reset(long slots) {
    dead_.assign(static_cast<size_t>(slots), false);
    live_ = slots;
    // With no slots this sets 0, which equals size(), so the cursor starts at EOF.
    pos_ = slots > 0 ? 0 : slots;
}

void Cursor::first() {
    pos_ = -1;
    next();
}

void Cursor::last() {
    pos_ = size();
    prev();
}

void Cursor::next() {
    do
        ++pos_;
    while (pos_ < size() && dead(pos_));
}

void Cursor::prev() {
    do
        --pos_;
    while (pos_ >= 0 && dead(pos_));
}

void Cursor::move(long n) {
    for (; n > 0 && pos_ < size(); --n)
        next();
    for (; n < 0 && pos_ >= 0; ++n)
        prev();
    if (pos_ > size()) pos_ = size();
    if (pos_ < -1) pos_ = -1;
}

long Cursor::rank() const {
    if (eof() || bof()) return -1;
    long r = 0;
    for (long i = 0; i < pos_; ++i)
        r += !dead(i);
    return r;
}

void Cursor::append() {
    const bool atEof = pos_ >= size();
    dead_.push_back(false);
    ++live_;
    if (atEof) pos_ = size();
}

void Cursor::kill(long slot) {
    if (dead(slot)) return;
    dead_[static_cast<size_t>(slot)] = true;
    --live_;
}

}  // namespace dbaccess
