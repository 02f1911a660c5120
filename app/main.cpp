/*
 * Turns the command line into options, then reports an error, prints help or version, or runs the
 * game.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::string program = argc > 0 ? argv[0] : "ricochet";
  // With an argc of 0 there is no program name to skip and the range is empty.
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s\n(see %s --help)\n", program.c_str(), parsed.error.c_str(), program.c_str());
    return 64;
  }
  if (parsed.options.help) {
    std::fputs(app::HelpText(program).c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts(app::VersionText().c_str());
    return 0;
  }
  return app::Run(parsed.options, program);
}
