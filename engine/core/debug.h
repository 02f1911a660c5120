#pragma once
#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

enum class LogType { Log, Warning, Error };

struct LogLine {
  LogType type;
  std::string text;
  std::string context;  // name of the context object, when one was given
};

// Formats values as log texts read them: booleans "True"/"False", floats in
// their shortest round-trip form, integers in decimal.
inline std::string ToText(bool v) { return v ? "True" : "False"; }
inline std::string ToText(std::string_view v) { return std::string(v); }
inline std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
inline std::string ToText(const std::string& v) { return v; }
inline std::string ToText(char v) { return std::string(1, v); }
template <std::floating_point F>
std::string ToText(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
template <std::integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>)
std::string ToText(I v) {
  return std::to_string(v);
}
template <typename T>
  requires std::is_enum_v<T>
std::string ToText(T v) {
  return std::to_string(static_cast<std::underlying_type_t<T>>(v));
}

// Concat("Level ", 3, " won: ", true) -> "Level 3 won: True"
template <typename... Args>
std::string Concat(const Args&... args) {
  std::string out;
  (out += ... += ToText(args));
  return out;
}

class Debug {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Log(std::string_view text, const Object* context = nullptr);
  static void LogWarning(std::string_view text, const Object* context = nullptr);
  static void LogError(std::string_view text, const Object* context = nullptr);
  static void Write(LogType type, std::string_view text, const Object* context = nullptr);

  // Sinks receive every line; the returned id removes the sink again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Standard error echo (on by default; tests turn it off to stay quiet).
  static void SetEchoToStderr(bool on);
  // The least level echoed there (everything to start with); sinks and the
  // log file still get every line.
  static void SetStderrLevel(LogType least);
  // A log file in `dir` that rotates once it grows past `maxBytes` (keeps one old file).
  static void OpenLogFile(const std::string& dir, int64_t maxBytes = 1 << 20);
  static void CloseLogFile();
  // Writes out the log file's buffered plain lines (the runtime does at the end of every frame).
  static void Flush();
};

// Captures log lines while it lives; tests assert on them.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }
  // Captures nothing more (the game itself keeps no lines: benchmarks time it so).
  void Stop();

 private:
  std::vector<LogLine> lines_;
  int sinkId_ = 0;
};

}  // namespace eng
