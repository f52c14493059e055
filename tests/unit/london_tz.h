// The process's zone set to London (or another zone) for one test and put
// back after it, so that the system's own conversions can be checked against
// known changes. Natively only: under Wine the run itself sets TZ.
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

class LondonTz {
public:
    void Set(const char* zone = "Europe/London") {
#ifndef _WIN32
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        had_ = tz != nullptr;
        setenv("TZ", zone, 1);
        tzset();
        set_ = true;
#endif
    }
    void Restore() {
#ifndef _WIN32
        if (!set_) return;
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        set_ = false;
#endif
    }

private:
    std::string saved_;
    bool had_ = false;
    bool set_ = false;
};
