#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/numbers.h"

namespace support::testing {

// Sets environment variables for the life of the guard and puts the old values back at the end.
class EnvGuard {
  public:
    EnvGuard() = default;
    ~EnvGuard() {
        for (const auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const std::string& name, const char* value) {
        save(name);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

  private:
    void save(const std::string& name) {
        if (saved_.contains(name)) return;
        const char* old = std::getenv(name.c_str());
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

// Points LC_ALL at `locale` for the life of the guard and makes the number conversions look the
// separator up again, before and after.
class LocaleGuard {
  public:
    explicit LocaleGuard(const char* locale) {
        env_.set("LC_ALL", locale);
        refreshDecimalSeparator();
    }
    ~LocaleGuard() { refreshDecimalSeparator(); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    EnvGuard& env() { return env_; }

  private:
    EnvGuard env_;
};

}  // namespace support::testing
