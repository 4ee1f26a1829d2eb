#pragma once
// The whole client at a table on the headless backend for a benchmark (openHeadlessTable): the
// trace silenced and a fresh program before, and the program reset and the trace back after,
// whether the benchmark ran or stopped at a set-up that failed (`app` null, `error` set).
#include "support/HeadlessTable.h"
#include "kit/Trace.h"

#include <memory>
#include <string>

class BenchTable {
public:
    BenchTable(int width, int height) : previous_(kit::setTraceSink([](const kit::TraceLine&) {})) {
        resetWholeProgram();
        app = openHeadlessTable(width, height, error);
    }
    ~BenchTable() {
        app.reset();
        resetWholeProgram();
        kit::setTraceSink(previous_);
    }
    BenchTable(const BenchTable&) = delete;
    BenchTable& operator=(const BenchTable&) = delete;

    std::unique_ptr<kit::Application> app;
    std::string error;

private:
    kit::TraceSink previous_;
};
