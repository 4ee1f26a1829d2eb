#pragma once
// The only exceptions the kit throws. Everything else is reported through events or trace
// lines, so game code never has to guard a call that merely fails.
#include <stdexcept>
#include <string>

namespace kit {

struct ArgumentError : std::runtime_error { using std::runtime_error::runtime_error; };
struct IOError : std::runtime_error { using std::runtime_error::runtime_error; };
struct EOFError : std::runtime_error { using std::runtime_error::runtime_error; };
struct AssetError : std::runtime_error { using std::runtime_error::runtime_error; };

} // namespace kit
