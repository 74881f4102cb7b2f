/*
 * Runs a real CalDAV server (radicale or xandikos) as a child process group on a loopback port,
 * and drives it with curl as a second client. Start checks that the program is on PATH, asks the
 * kernel for a free port, then Launch writes the server's files into the object's temporary
 * folder, spawns it and polls until the port accepts TCP connections. Restart stops the process
 * group and runs Launch again, so the port and the stored collections under the same folder carry
 * over. Curl makes curl print the HTTP status after the body and splits the two apart again.
 */
#include "DavServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace vr::test {
namespace {

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<DavServer> DavServer::Start(Kind kind) {
  if (!OnPath(kind == Kind::kRadicale ? "radicale" : "xandikos")) return nullptr;
  std::unique_ptr<DavServer> server(new DavServer(kind, FreePort()));
  if (server->port_ == 0 || !server->Launch()) return nullptr;
  return server;
}

bool DavServer::Launch() {
  std::vector<std::string> args;
  if (kind_ == Kind::kRadicale) {
    // Radicale gets a plain-text password file holding the one user and a config that binds to the
    // chosen port, checks that file, allows each user only their own collections and stores data
    // in "collections" inside the folder.
    const std::string users = folder_.Write("users", std::string(kUser) + ":" + kPassword + "\n");
    const std::string config =
        folder_.Write("config", "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                                    "\n[auth]\ntype = htpasswd\nhtpasswd_filename = " + users +
                                    "\nhtpasswd_encryption = plain\ndelay = 0\n"
                                    "[rights]\ntype = owner_only\n[storage]\nfilesystem_folder = " +
                                    folder_.File("collections") + "\n[logging]\nlevel = warning\n");
    args = {"radicale", "--config", config};
  } else {
    // Xandikos authenticates nobody itself (it is meant to sit behind a
    // proxy that does); the credentials we send are ignored.
    args = {"xandikos",
            "--defaults",
            "-d",
            folder_.File("dav"),
            "-l",
            "127.0.0.1",
            "-p",
            std::to_string(port_),
            "--current-user-principal",
            std::string("/") + kUser + "/"};
  }
  if (!Spawn(args, &process_)) return false;
  // Polls every 50 ms for up to 30 s. On a false return the spawned group keeps running until Stop
  // or the destructor ends it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Accepts(port_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool DavServer::Restart() {
  Stop();
  return Launch();
}

std::string DavServer::RootUrl() const { return Url("/"); }

std::string DavServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// The request body goes to a file in a scratch folder and is passed as "@path" to --data-binary,
// so curl sends its bytes unchanged; the folder lives until RunForOutput has returned.
std::optional<CurlAnswer> Curl(const std::string& method, const std::string& url,
                               const std::string& body, const std::string& extraHeader) {
  TempFolder scratch;
  std::vector<std::string> args = {
      "curl",       "-s",
      "-X",         method,
      "-u",         std::string(DavServer::kUser) + ":" + DavServer::kPassword,
      "-w",         "\n%{http_code}",
      "--max-time", "20"};
  if (!body.empty()) {
    args.push_back("--data-binary");
    args.push_back("@" + scratch.Write("body", body));
    args.push_back("-H");
    args.push_back("Content-Type: text/calendar; charset=utf-8");
  }
  if (!extraHeader.empty()) {
    args.push_back("-H");
    args.push_back(extraHeader);
  }
  args.push_back(url);
  std::optional<std::string> out = RunForOutput(args, std::chrono::seconds(30));
  if (!out) return std::nullopt;
  // Because -w prints a newline and then the status code, the last newline splits them: output
  // "<multistatus/>\n207" gives status 207 and body "<multistatus/>". Output without any newline
  // gives nothing.
  const size_t line = out->rfind('\n');
  if (line == std::string::npos) return std::nullopt;
  return CurlAnswer{std::atoi(out->c_str() + line + 1), out->substr(0, line)};
}

}  // namespace vr::test
