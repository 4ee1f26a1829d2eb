#include "Trace.h"

#include <cstdio>

namespace kit {
namespace {
void writeToStdout(const TraceLine& l) {
    std::printf("%s.%s: %s\n", l.cls.c_str(), l.method.c_str(), l.text.c_str());
    std::fflush(stdout);
}
TraceSink& sink() {
    static TraceSink s = writeToStdout;
    return s;
}
} // namespace

TraceSink setTraceSink(TraceSink s) {
    TraceSink old = std::move(sink());
    sink() = s ? std::move(s) : TraceSink(writeToStdout);
    return old;
}

void trace(std::string_view cls, std::string_view method, std::string_view file, int line,
           std::string text) {
    TraceLine l{std::string(cls), std::string(method), std::string(file), line, std::move(text)};
    sink()(l);
}

} // namespace kit
