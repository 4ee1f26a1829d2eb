#pragma once
// CConfig: the configuration object that start-up waits for (Main.Init proceeds once it is
// ready) and that carries the local-mode flag to the social session. Nothing is fetched from
// the configuration address, so it is ready as soon as it is constructed; it dispatches no
// events, but stays a dispatcher so that listeners may be attached as to any other.
#include "kit/EventDispatcher.h"

#include <string>

class CConfig : public kit::EventDispatcher {
public:
    // `address` is the server base given at start-up followed by "config.xml"; it is kept
    // for diagnostics only.
    explicit CConfig(std::string address);

    bool ready() const { return _ready; }
    bool local() const { return _local; }
    void setLocal(bool value) { _local = value; }
    const std::string& address() const { return _address; }

private:
    std::string _address;
    bool _ready = false;
    bool _local = false;
};
