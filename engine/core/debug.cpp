#include "engine/core/debug.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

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
  std::FILE* file = nullptr;
  std::string filePath;
  std::string pending;  // plain lines not yet written out
  int64_t maxBytes = 0;
  int64_t fileBytes = 0;  // counted as written, pending lines included
  ~LogState();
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

void WritePending(LogState& s) {
  if (!s.file || s.pending.empty()) return;
  std::fwrite(s.pending.data(), 1, s.pending.size(), s.file);
  std::fflush(s.file);
  s.pending.clear();
}

void CloseFile(LogState& s) {
  if (!s.file) return;
  WritePending(s);
  std::fclose(s.file);
  s.file = nullptr;
}

LogState::~LogState() { CloseFile(*this); }

void OpenFile(LogState& s) {
  s.file = std::fopen(s.filePath.c_str(), "a");
  // Lines already wait in `pending` until the frame ends; a second buffer
  // in the stream would only split that one write into several.
  if (s.file) std::setvbuf(s.file, nullptr, _IONBF, 0);
  std::error_code ec;
  auto size = std::filesystem::file_size(s.filePath, ec);
  s.fileBytes = ec ? 0 : static_cast<int64_t>(size);
}

void RotateIfNeeded(LogState& s) {
  if (!s.file || s.maxBytes <= 0 || s.fileBytes < s.maxBytes) return;
  CloseFile(s);
  std::error_code ec;
  std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
  OpenFile(s);
}

// Plain lines wait until the frame ends (a chain of blasts logs a thousand
// lines in one frame, and a write for each took longer than the frame's
// physics); warnings and errors go out at once, so the lines that explain a
// crash are on disk when it happens.
constexpr size_t kMostPending = 64 * 1024;

void WriteToFile(LogState& s, LogType type, std::string_view text) {
  size_t before = s.pending.size();
  s.pending.append("[").append(LevelName(type)).append("] ").append(text).push_back('\n');
  s.fileBytes += static_cast<int64_t>(s.pending.size() - before);
  if (type != LogType::Log || s.pending.size() >= kMostPending) WritePending(s);
  RotateIfNeeded(s);
}

}  // namespace

void Debug::Write(LogType type, std::string_view text, const Object* context) {
  LogState& s = State();
  std::shared_ptr<const LogState::Sinks> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.echo && type >= s.echoLeast)
      std::fprintf(stderr, "[%s] %.*s\n", LevelName(type), static_cast<int>(text.size()), text.data());
    if (s.file) WriteToFile(s, type, text);
    if (!s.sinks->empty()) sinks = s.sinks;
  }
  if (!sinks) return;  // the usual case in play: a line costs no copy
  LogLine line{type, std::string(text), context ? context->name() : std::string()};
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
  CloseFile(s);
  OpenFile(s);
}

void Debug::Flush() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  WritePending(s);
}

void Debug::CloseLogFile() {
  std::lock_guard lock(State().mutex);
  CloseFile(State());
}

LogCapture::LogCapture() {
  sinkId_ = Debug::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { Stop(); }

void LogCapture::Stop() {
  if (sinkId_) Debug::RemoveSink(std::exchange(sinkId_, 0));
}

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
