/*
 * Starts an offscreen Qt application whose program folder and settings file sit in a temporary
 * directory, installs the program, runs the caller's preparation, then Google Benchmark's run.
 */
#include "window_bench.h"

#include "platform/application.h"
#include "platform/settings.h"
#include "shell/program.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare) {
  // Offscreen only when no platform is already chosen in the environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The directory lives until return, so it outlasts every benchmark.
  const QTemporaryDir dir;
  App::setPathForTesting(dir.path());
  settings::setFileForTesting(dir.filePath(QStringLiteral("Orvalis.ini")));
  program::install();
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
