// The start of the benchmarks that drive the program's windows: an offscreen
// application with the program installed over a temporary program folder and
// settings file, then Google Benchmark's run.
#pragma once

#include <functional>

// Runs the benchmarks of the program; prepare (when given) runs once the
// program is installed (a benchmark's own message-box answers, say). Returns
// main's exit code.
int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {});
