// Linked into a build of the development server made for one test alone
// (ServerExitEndToEndTest.cpp), never into the server itself: a block allocated as the program
// starts, with every pointer to it lost, so the leak checker reports it as the server stops.
#include <cstdint>
#include <cstring>

namespace {

// The block's address, kept in a form no pointer scan reads; volatile, so the compiler keeps
// the store and with it the allocation.
volatile std::uintptr_t scrambled = 0;

[[maybe_unused]] const bool leaked = [] {
    char* block = new char[4096];
    std::memset(block, 0x5a, 4096);
    scrambled = reinterpret_cast<std::uintptr_t>(block) ^ 0x5a5a5a5a5a5aULL;
    return true;
}();

} // namespace
