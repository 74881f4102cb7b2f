#pragma once
#include <memory>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace vr::test {

// A real CalDAV server on 127.0.0.1 at a free port, with its own storage
// folder, for as long as the object lives.
class DavServer {
 public:
  enum class Kind { kRadicale, kXandikos };
  static constexpr char kUser[] = "ana";
  static constexpr char kPassword[] = "s3cret pass";

  // Nothing when the server is not installed or does not answer in time.
  static std::unique_ptr<DavServer> Start(Kind kind);
  ~DavServer() { Stop(); }

  // The address a user types: the server's root.
  std::string RootUrl() const;
  std::string Url(const std::string& path) const;
  void Stop() { process_.Stop(); }
  // Starts again on the same port and storage.
  bool Restart();
  Kind kind() const { return kind_; }

 private:
  DavServer(Kind kind, int port) : kind_(kind), port_(port) {}
  bool Launch();

  Kind kind_;
  int port_;
  TempFolder folder_;
  ProcessGroup process_;
};

// The second client: curl with the server's user. Returns the status code
// and the body of the answer, nothing when curl could not run.
struct CurlAnswer {
  int status = 0;
  std::string body;
};
std::optional<CurlAnswer> Curl(const std::string& method, const std::string& url,
                               const std::string& body = {}, const std::string& extraHeader = {});

}  // namespace vr::test
