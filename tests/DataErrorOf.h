#pragma once
// The line of the engine::DataError that `read` throws, or "" when it reads without one.
#include <string>

#include "engine/platform/DataFile.h"

template <class F>
std::string DataErrorOf(F&& read) {
    try {
        read();
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}
