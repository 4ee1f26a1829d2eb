#include "comms/Shell.h"

#include "comms/Users.h"

Shell::Shell() : m_users(std::make_shared<Users>()) {}
Shell::~Shell() = default;
