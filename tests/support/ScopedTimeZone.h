// A time zone put in force for a test: POSIX systems only.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace nudgeon {

// Puts a POSIX time-zone rule in force through TZ for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule)
    {
        if (const char* current = std::getenv("TZ")) {
            hadZone_ = true;
            saved_ = current;
        }
        Use(rule);
    }
    ~ScopedTimeZone()
    {
        if (hadZone_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void Use(const char* rule)
    {
        setenv("TZ", rule, 1);
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string saved_;
};

} // namespace nudgeon
