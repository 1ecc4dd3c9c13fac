#pragma once
// A generator of damaged data files for the start-up check's tests and the damaged-data soak: for
// each file of data/, the file removed, cut short, and, for each of its keys (for a flip-book file,
// each key of its first definition), the value of the wrong type, the key left out, and the first
// number below it at -1, -1e30, 1e308, 1e999 and NaN.
#include <optional>
#include <string>
#include <vector>

struct DamagedData {
    std::string file;                 // as under data/
    std::string damage;               // what was done, e.g. "TrailStayTime = -1e30"
    std::optional<std::string> text;  // the damaged text; nothing: the file is removed
    std::string key;                  // the member the refusal must name; "" for damage to the whole file
    bool mayBeAccepted = false;       // the damage can leave a usable file: -1 where -1 is in range, or an
                                      // optional flip-book field left out
};

// The damaged variants of `files` (as under data/) read from <root>/data.
std::vector<DamagedData> DamagedVariants(const std::string& root, const std::vector<std::string>& files);
