/*
 * Gives network tests real peers to talk to, and a way to run frames while they wait. HttpServer
 * listens from its constructor on; one thread accepts connections and hands each to a worker,
 * which reads the request, looks up its path and plays the chosen answer. Routes and recorded
 * targets are shared between the test and the workers under one mutex, and a single stop flag ends
 * all the threads. TlsServer runs openssl as a child process, and ok() must be checked before use,
 * since its port stays 0 if any step of the setup failed.
 */
#pragma once
// Local servers for the network tests: a plain HTTP server on 127.0.0.1 run
// in-process, and an HTTPS server (openssl s_server) with a certificate made
// at test time. Nothing listens beyond the loopback address.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/web/webrequest.h"

namespace webtest {

// A tiny HTTP/1.0 server: one answer per path, chosen by the test.
class HttpServer {
 public:
  struct Answer {
    // Stall reads the request and sends nothing until the server stops. Endless sends a body until
    // the client closes or the server stops.
    enum class Kind { Body, Stall, Endless, Redirect } kind = Kind::Body;
    int status = 200;
    std::string body;
    std::string location;           // Redirect
    // Without the header, the client learns the end of the body from the connection closing.
    bool sendLength = true;         // Content-Length header
    // Negative means the real size is announced.
    long long claimedLength = -1;   // a Content-Length other than the body's
  };

  HttpServer() {
    // Close-on-exec keeps this socket out of the openssl processes that a test may start.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname reads back below.
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because the loop uses fd_. Clients may connect even before it runs, as the
    // listening socket queues them.
    accept_ = std::thread([this] { AcceptLoop(); });
  }

  ~HttpServer() {
    // The order matters: once the accept thread is joined, workers_ can no longer grow and may be
    // walked without a lock. The socket is closed last because that thread polls it.
    stop_ = true;
    accept_.join();
    for (auto& t : workers_) t.join();
    ::close(fd_);
  }

  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  void Route(const std::string& path, Answer a) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(a);
  }
  void Json(const std::string& path, std::string body, int status = 200) {
    Answer a;
    a.body = std::move(body);
    a.status = status;
    Route(path, std::move(a));
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Request targets as received (path and query).
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms limit is what lets the loop notice stop_ when nobody connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      workers_.emplace_back([this, c] { Serve(c); });
    }
  }

  bool SendAll(int c, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
      // A client may hang up in mid-answer, as with a body over its limit. MSG_NOSIGNAL turns that
      // into a failed send instead of a signal that would end the test process. One send may take
      // only part of the data, hence the offset.
      ssize_t n = ::send(c, s.data() + off, s.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return false;
      off += static_cast<size_t>(n);
    }
    return true;
  }

  void Serve(int c) {
    std::string req;
    char buf[2048];
    while (req.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    std::string target;
    // Takes the second word of the request line. For "GET /stall HTTP/1.1" the spaces are at 3 and
    // 10, so 6 characters from position 4 give "/stall".
    if (auto sp = req.find(' '); sp != std::string::npos) target = req.substr(sp + 1, req.find(' ', sp + 1) - sp - 1);
    std::string path = target.substr(0, target.find('?'));
    Answer a;
    bool known = false;
    {
      std::lock_guard lock(mutex_);
      // Recorded before any answer goes out, and for unknown paths too, so a test can wait on
      // targets() to learn that a stalled request has arrived.
      targets_.push_back(target);
      if (auto it = routes_.find(path); it != routes_.end()) {
        // The copy lets the answer be sent after the lock is released; a stalled worker would
        // otherwise block Route and targets().
        a = it->second;
        known = true;
      }
    }
    if (!known) {
      a.status = 404;
      a.body = "not found";
    }
    switch (a.kind) {
      case Answer::Kind::Stall:
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        break;
      case Answer::Kind::Endless: {
        SendAll(c, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n");
        std::string chunk(8192, 'x');
        while (!stop_ && SendAll(c, chunk)) {
        }
        break;
      }
      case Answer::Kind::Redirect:
        SendAll(c, "HTTP/1.0 302 Found\r\nLocation: " + a.location + "\r\nContent-Length: 0\r\n\r\n");
        break;
      case Answer::Kind::Body: {
        std::string head = "HTTP/1.0 " + std::to_string(a.status) + " X\r\nContent-Type: application/json\r\n";
        long long len = a.claimedLength >= 0 ? a.claimedLength : static_cast<long long>(a.body.size());
        if (a.sendLength) head += "Content-Length: " + std::to_string(len) + "\r\n";
        SendAll(c, head + "\r\n" + a.body);
        break;
      }
    }
    ::shutdown(c, SHUT_RDWR);
    ::close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread accept_;
  std::vector<std::thread> workers_;  // accept thread only
  mutable std::mutex mutex_;
  std::map<std::string, Answer> routes_;
  std::vector<std::string> targets_;
};

inline std::string TempDir(const char* tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("ricochet-") + tag + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so tmpl then holds the real name. An empty
  // result means failure.
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

// Runs `argv` in `dir`, stdout and stderr to `out` (a pipe's write end or -1).
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& dir, int out) {
  // Built before the fork, so the child need not allocate memory while other threads' locks may be
  // held. The pointers refer to the strings in args.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // _exit leaves without running the exit handlers and flushing the buffers inherited from the
    // test process.
    if (::chdir(dir.c_str()) != 0) _exit(126);
    // Only standard output goes to `out`; input and errors use /dev/null. dup2 clears
    // close-on-exec on the copy, so the pipe's end survives the exec.
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(out >= 0 ? out : devnull, 1);
    ::dup2(devnull, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline bool Run(const std::vector<std::string>& args, const std::string& dir) {
  pid_t pid = Spawn(args, dir, -1);
  if (pid < 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// An HTTPS server on 127.0.0.1 with a self-signed certificate made now; it
// serves the files of its folder (each file holds a whole HTTP answer).
class TlsServer {
 public:
  TlsServer() : dir_(TempDir("tls")) {
    if (dir_.empty()) return;
    // The certificate names the IP address because clients connect by it and check it. The key has
    // no passphrase, so the server can start without a prompt.
    if (!Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", "key.pem", "-out", "cert.pem", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
              "subjectAltName=IP:127.0.0.1"},
             dir_))
      return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = Spawn({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", "cert.pem", "-key", "key.pem", "-HTTP"},
                 dir_, fds[1]);
    ::close(fds[1]);
    // s_server prints "ACCEPT 127.0.0.1:<port>" once it listens.
    std::string seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char buf[256];
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      // The parent has closed its copy of the write end, so a child that exits early shows up here
      // as end of file, and the wait stops before the deadline.
      if (n <= 0) break;
      seen.append(buf, static_cast<size_t>(n));
      if (auto at = seen.find("ACCEPT 127.0.0.1:"); at != std::string::npos) {
        auto end = seen.find('\n', at);
        if (end != std::string::npos) port_ = std::atoi(seen.c_str() + at + 17);
      }
    }
    ::close(fds[0]);
  }

  ~TlsServer() {
    // The guard matters: kill with -1 would signal every process the user may signal. Waiting
    // reaps the child before its folder is removed.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  bool ok() const { return port_ != 0; }
  std::string caFile() const { return dir_ + "/cert.pem"; }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  void Serve(const std::string& name, const std::string& json) {
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // test asks for it.
    std::ofstream(dir_ + "/" + name, std::ios::binary)
        << "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: " << json.size() << "\r\n\r\n"
        << json;
  }

 private:
  std::string dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Steps frames until `done` or `seconds` of wall time have passed.
template <typename Step>
bool StepUntil(Step step, const std::function<bool()>& done, double seconds = 5) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock, so one that already holds succeeds without a step.
  // The short sleep gives the network threads time to work between frames.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace webtest
