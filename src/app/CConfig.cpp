#include "app/CConfig.h"

#include <utility>

// Nothing is loaded from the address, so there is nothing to wait for.
CConfig::CConfig(std::string address) : _address(std::move(address)) { _ready = true; }
