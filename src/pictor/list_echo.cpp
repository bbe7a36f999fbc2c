#include "pictor/list_echo.h"

#include <fmt/format.h>

namespace pictor {

ListEcho::ListEcho(ui::ListBox& list, std::FILE* out, std::string prefix)
    : list_(list), out_(out), prefix_(std::move(prefix)), known_(list.listCount()) {
    subscription_ = list_.subscribe([this](ui::Control&, ui::Prop what) {
        if (what == ui::Prop::Items || what == ui::Prop::All) EchoNewEntries();
    });
}

ListEcho::~ListEcho() {
    list_.unsubscribe(subscription_);
}

void ListEcho::EchoNewEntries() {
    const int count = list_.listCount();
    for (int i = known_; i < count; ++i)
        fmt::print(out_, "{}{}\n", prefix_, list_.list(i));
    known_ = count;
    // Whoever reads the stream sees each line while the run goes on, not at its end.
    std::fflush(out_);
}

}  // namespace pictor
