#include "engine/core/debug.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/core/object.h"

namespace eng {
namespace {

struct LogState {
  std::mutex mutex;
  // Replaced whole on every change, so a line hands its sinks a snapshot
  // without copying them (a chain of blasts logs a thousand lines a frame).
  using Sinks = std::vector<std::pair<int, Debug::Sink>>;
  std::shared_ptr<const Sinks> sinks = std::make_shared<const Sinks>();
  int nextId = 1;
  bool echo = true;
  LogType echoLeast = LogType::Log;
  std::ofstream file;
  std::string filePath;
  int64_t maxBytes = 0;
};

LogState& State() {
  static LogState s;
  return s;
}

const char* LevelName(LogType t) {
  switch (t) {
    case LogType::Warning: return "warning";
    case LogType::Error: return "error";
    default: return "info";
  }
}

void RotateIfNeeded(LogState& s) {
  if (!s.file.is_open() || s.maxBytes <= 0) return;
  if (static_cast<int64_t>(s.file.tellp()) < s.maxBytes) return;
  s.file.close();
  std::error_code ec;
  std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
  s.file.open(s.filePath, std::ios::app);
}

}  // namespace

void Debug::Write(LogType type, std::string_view text, const Object* context) {
  LogLine line{type, std::string(text), context ? context->name() : std::string()};
  LogState& s = State();
  std::shared_ptr<const LogState::Sinks> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo && type >= s.echoLeast) std::fprintf(stderr, "[%s] %s\n", LevelName(type), line.text.c_str());
    if (s.file.is_open()) {
      s.file << '[' << LevelName(type) << "] " << line.text << '\n';
      s.file.flush();
      RotateIfNeeded(s);
    }
    sinks = s.sinks;
  }
  for (auto& [id, sink] : *sinks) sink(line);
}

void Debug::Log(std::string_view text, const Object* context) { Write(LogType::Log, text, context); }
void Debug::LogWarning(std::string_view text, const Object* context) { Write(LogType::Warning, text, context); }
void Debug::LogError(std::string_view text, const Object* context) { Write(LogType::Error, text, context); }

int Debug::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  auto next = std::make_shared<LogState::Sinks>(*s.sinks);
  next->emplace_back(id, std::move(sink));
  s.sinks = std::move(next);
  return id;
}

void Debug::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  auto next = std::make_shared<LogState::Sinks>(*s.sinks);
  std::erase_if(*next, [id](auto& p) { return p.first == id; });
  s.sinks = std::move(next);
}

void Debug::SetEchoToStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

void Debug::SetStderrLevel(LogType least) {
  std::lock_guard lock(State().mutex);
  State().echoLeast = least;
}

void Debug::OpenLogFile(const std::string& dir, int64_t maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  s.filePath = (std::filesystem::path(dir) / "ricochet.log").string();
  s.maxBytes = maxBytes;
  s.file.open(s.filePath, std::ios::app);
}

void Debug::CloseLogFile() {
  std::lock_guard lock(State().mutex);
  State().file.close();
}

LogCapture::LogCapture() {
  sinkId_ = Debug::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
