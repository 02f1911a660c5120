// `fuzz_regressions TARGET DIR...`: runs one fuzz target on every file in the
// folders (in name order), as libFuzzer runs a corpus, in the ordinary build.
// A fault stops the program in the input that shows it; the last name printed
// is that input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define RICOCHET_FUZZ_TARGET(name) extern "C" int name##_TestOneInput(const uint8_t* data, size_t size);
#include "fuzz_targets.inc"
#undef RICOCHET_FUZZ_TARGET

namespace {

using TestOneInput = int (*)(const uint8_t*, size_t);

struct Target {
  const char* name;
  TestOneInput run;
};

#define RICOCHET_FUZZ_TARGET(name) {#name, name##_TestOneInput},
const Target kTargets[] = {
#include "fuzz_targets.inc"
};
#undef RICOCHET_FUZZ_TARGET

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const Target* target = nullptr;
  for (const Target& t : kTargets)
    if (argc > 1 && std::strcmp(argv[1], t.name) == 0) target = &t;
  if (!target) {
    std::fprintf(stderr, "usage: %s TARGET DIR...; targets:", argv[0]);
    for (const Target& t : kTargets) std::fprintf(stderr, " %s", t.name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(argv[i], ec))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::printf("%s\n", file.c_str());
    std::fflush(stdout);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t kNothing = 0;  // libFuzzer never hands over a null pointer
    target->run(bytes.empty() ? &kNothing : bytes.data(), bytes.size());
  }
  std::printf("%zu inputs\n", files.size());
  return 0;
}
