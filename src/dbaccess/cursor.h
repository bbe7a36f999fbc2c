#pragma once

#include <cstddef>
#include <vector>

namespace dbaccess {

// A position over a sequence of row slots, some of which may be dead (deleted through the
// recordset). Positions run from -1 (BOF) to size() (EOF); moves skip dead slots.
class Cursor {
  public:
    void reset(long slots);
    long size() const { return static_cast<long>(dead_.size()); }
    long live() const { return live_; }
    long pos() const { return pos_; }
    void setPos(long p) { pos_ = p; }

    bool eof() const { return live_ == 0 || pos_ >= size(); }
    bool bof() const { return live_ == 0 || pos_ < 0; }
    bool dead(long slot) const { return dead_[static_cast<size_t>(slot)]; }
    // On a slot killed since the position moved there (the row deleted through the recordset).
    bool onDead() const { return pos_ >= 0 && pos_ < size() && dead(pos_); }

    void first();  // REQUIRES: live() > 0
    void last();   // REQUIRES: live() > 0
    void next();   // to the next live slot or EOF
    void prev();   // to the previous live slot or BOF
    // n live slots forward (back when negative), stopping at EOF/BOF.
    void move(long n);
    // 0-based rank of the current slot among the live ones; -1 at EOF/BOF.
    long rank() const;

    void append();  // a new live slot at the end; the position does not move
    void kill(long slot);

  private:
    std::vector<bool> dead_;
    long live_ = 0;
    long pos_ = -1;
};

}  // namespace dbaccess
