#pragma once
// DevServerOptions: baize-devserver's command line.
//   baize-devserver [--port P] [--http-port H] [--seed S]
// P and H are 0 (a free port, printed at start) to 65535; S is any unsigned 32-bit number.
// Options take "--name value" or "--name=value".
#include <cstdint>
#include <string>
#include <vector>

struct DevServerOptions {
    int port = -1;      // -1: the LOCAL_PORT setting, the port the client's local mode uses
    int httpPort = 8722;
    std::uint32_t seed = 1;
    bool help = false;
    std::string error;  // set when the line could not be read

    static DevServerOptions parse(const std::vector<std::string>& args);
    static std::string usage();
};
