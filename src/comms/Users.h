#pragma once
// Users: the room's table of 128 user slots; slot 0 is the local player after a login.
#include <array>
#include <cstdint>
#include <string>

struct User {
    int idx = -1;  // the server's index; -1 marks a free slot
    std::string name;
    std::string uid;
    int table = -1;
    int seat = -1;
    int rating = 1200;
    std::int64_t vcash = 0;
};

class Users {
public:
    static constexpr int MAX_USERS = 128;
    std::array<User, MAX_USERS> m_users{};
};
