/*
 * Runs a small HTTP or HTTPS server on an ephemeral loopback port, answering one request per
 * connection with whatever the test's handler returns. The constructor loads the optional TLS
 * certificate, binds and starts an accept thread; each accepted connection gets its own worker
 * thread running Serve, which reads the request head, records method and path, calls the handler,
 * and writes the head and a possibly cut or chunked body. A pipe acts as the stop signal: each
 * poll in the accept loop and the workers also watches its read end, and the destructor writes one
 * byte to it and joins every thread. The request log and the counters of connections, failed
 * handshakes and body bytes share one mutex. RefusingPort holds a port that is bound but never
 * listening.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vr::testing {
namespace {

// Reason phrase for the status line; codes not listed, such as 503, fall back to a generic phrase.
const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// One accepted connection, plain or TLS.
class Conn {
 public:
  // Takes ownership of the socket and, when non-null, the TLS session; the destructor closes both.
  Conn(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  ~Conn() {
    if (ssl_) {
      SSL_shutdown(ssl_);  // close_notify, so the client sees a clean end
      SSL_free(ssl_);
    }
    close(fd_);
  }
  // Gives the byte count, 0 when the peer has closed, or a negative value on error, from either
  // SSL_read or recv; callers treat anything not positive as the end.
  long Read(char* buf, size_t n) {
    if (ssl_) return SSL_read(ssl_, buf, static_cast<int>(n));
    return recv(fd_, buf, n, 0);
  }
  // Loops until every byte is taken, as one write may accept only part; a zero or negative result
  // ends the attempt with false, and MSG_NOSIGNAL keeps a vanished peer from raising SIGPIPE on
  // the plain path.
  bool Write(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      long n = ssl_ ? SSL_write(ssl_, data.data() + done, static_cast<int>(data.size() - done))
                    : send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // TLS may already hold decrypted bytes while the socket shows nothing readable, so Serve reads
  // those before polling again.
  bool Pending() const { return ssl_ && SSL_pending(ssl_) > 0; }
  int fd() const { return fd_; }

 private:
  int fd_;
  SSL* ssl_;
};

// Waits until `fd` can be read; false when the server is stopping.
bool WaitReadable(int fd, int wakeFd) {
  // The second entry is the stop pipe; since its byte is never drained it stays readable, so every
  // waiter sees the stop.
  pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  for (;;) {
    int n = poll(p, 2, -1);
    // A signal interrupting poll is not a stop and the wait is retried; any other poll error is
    // treated as one.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (p[1].revents & POLLIN)) return false;
    // Any event on the socket, including hang-up or error, counts as readable, so the following
    // read can report the end.
    if (p[0].revents) return true;
  }
}

// Content-Length uses declaredLength when it is non-negative, so a test can announce a length
// other than the real one, e.g. 10 for a 4-byte body; kChunked adds the chunked header, other
// framings add neither and the body then ends when the connection closes, and every response asks
// the client to close.
std::string Head(const TestResponse& r) {
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
  for (const std::string& h : r.headers) head += h + "\r\n";
  if (r.framing == TestResponse::Framing::kLength)
    head += "Content-Length: " +
            std::to_string(r.declaredLength >= 0 ? r.declaredLength
                                                 : static_cast<long long>(r.body.size())) +
            "\r\n";
  if (r.framing == TestResponse::Framing::kChunked) head += "Transfer-Encoding: chunked\r\n";
  return head + "Connection: close\r\n\r\n";
}

}  // namespace

TestServer::TestServer(Handler handler, const Pem* tls) : handler_(std::move(handler)) {
  std::signal(SIGPIPE, SIG_IGN);  // a client that leaves early must not end the test
  if (tls) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The PEM text is read from memory buffers; on any failure the context is freed and
    // construction throws, so no server runs with a half-set context.
    BIO* certBio = BIO_new_mem_buf(tls->cert.data(), static_cast<int>(tls->cert.size()));
    BIO* keyBio = BIO_new_mem_buf(tls->key.data(), static_cast<int>(tls->key.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 &&
              SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) {
      SSL_CTX_free(ctx);
      throw std::runtime_error("test server: bad certificate");
    }
    ssl_ = ctx;
  }
  // The wake pipe exists before any thread starts, since the accept loop and each worker poll its
  // read end.
  if (pipe(wake_) != 0) throw std::runtime_error("pipe");
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // ephemeral
  socklen_t len = sizeof addr;
  // Binding port 0 lets the system pick a free port; getsockname reads back which one, and that is
  // what the URLs report.
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      listen(listenFd_, 64) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("test server: cannot listen");
  port_ = ntohs(addr.sin_port);
  // The accept thread starts last, once every member it uses is set.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestServer::~TestServer() {
  char c = 'x';
  (void)!write(wake_[1], &c, 1);  // never drained: wakes every waiting thread
  // The accept loop is joined first, so no new worker can be added after the list is taken out
  // under the lock.
  acceptThread_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Workers are joined outside the lock, because Serve takes the same mutex to record requests
    // and counters; joining while holding it could deadlock.
    workers.swap(workers_);
  }
  for (std::thread& t : workers) t.join();
  // Sockets and the pipe close only after every thread has stopped polling them.
  close(listenFd_);
  close(wake_[0]);
  close(wake_[1]);
  SSL_CTX_free(static_cast<SSL_CTX*>(ssl_));
}

std::string TestServer::Url(const std::string& path) const { return UrlFor("127.0.0.1", path); }

// UrlFor lets a test name this same port under another host name, so a redirect can point here
// under a host that differs from 127.0.0.1.
std::string TestServer::UrlFor(const std::string& host, const std::string& path) const {
  return std::string(ssl_ ? "https://" : "http://") + host + ":" + std::to_string(port_) + path;
}

std::vector<TestRequest> TestServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

int TestServer::Connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connections_;
}

int TestServer::FailedHandshakes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failedHandshakes_;
}

size_t TestServer::BodyBytesSent() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bodyBytes_;
}

// Loops until the stop pipe becomes readable and skips a failed accept; the connection count and
// the new worker are added under the lock the destructor uses to take the worker list.
void TestServer::AcceptLoop() {
  while (WaitReadable(listenFd_, wake_[0])) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    ++connections_;
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

void TestServer::Serve(int fd) {
  SSL* ssl = nullptr;
  if (ssl_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ssl_));
    SSL_set_fd(ssl, fd);
    // On a failed handshake the OpenSSL error queue is cleared so it does not linger on this
    // thread, the socket is closed without a Conn, and only the failure count changes.
    if (SSL_accept(ssl) != 1) {
      ERR_clear_error();
      SSL_free(ssl);
      close(fd);
      std::lock_guard<std::mutex> lock(mutex_);
      ++failedHandshakes_;
      return;
    }
  }
  Conn conn(fd, ssl);

  std::string in;
  char buf[4096];
  // Reads until the blank line ending the head or until at least 64 KiB have arrived; any body the
  // client sent is ignored.
  while (in.find("\r\n\r\n") == std::string::npos && in.size() < 65536) {
    // Buffered TLS data is read first, because poll cannot see bytes already decrypted inside the
    // session.
    if (!conn.Pending() && !WaitReadable(fd, wake_[0])) return;
    long n = conn.Read(buf, sizeof buf);
    if (n <= 0) return;
    in.append(buf, static_cast<size_t>(n));
  }
  TestRequest req;
  // The request line is split at its first two spaces, e.g. "GET /a?b HTTP/1.1" gives method GET
  // and path /a?b; a head with fewer spaces is dropped with no reply and no record.
  size_t sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return;
  req.method = in.substr(0, sp1);
  req.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the handler runs, so the request is logged even when the handler then drops
    // the connection.
    requests_.push_back(req);
  }

  TestResponse r = handler_(req);
  // dropConnection closes the socket with no reply at all.
  if (r.dropConnection) return;
  if (!conn.Write(Head(r))) return;
  if (req.method != "HEAD") {
    // sendBytes caps the body sent, e.g. 1 of a 5000-byte body sends one byte; HEAD gets no body,
    // and under chunked framing the closing zero chunk is added only when the whole body went out,
    // so a cut body looks unfinished.
    std::string body = r.body.substr(0, std::min(r.sendBytes, r.body.size()));
    bool whole = body.size() == r.body.size();
    std::string wire = body;
    if (r.framing == TestResponse::Framing::kChunked) {
      char size[32];
      std::snprintf(size, sizeof size, "%zx\r\n", body.size());
      wire = body.empty() ? "" : size + body + "\r\n";
      if (whole) wire += "0\r\n\r\n";
    }
    // Only body bytes that were written are counted, not chunk framing, and nothing is counted
    // when the write fails.
    if (!conn.Write(wire)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    bodyBytes_ += body.size();
  }
  // Paired with a cut body, this leaves the client waiting on an answer that never completes.
  if (r.holdOpen) {
    // Until the client goes away (or the server stops).
    while (WaitReadable(fd, wake_[0]) && conn.Read(buf, sizeof buf) > 0) {
    }
  }
}

// Binds a loopback socket to a system-chosen port but never calls listen, so connecting to Port()
// is refused while the object lives and the port stays taken.
RefusingPort::RefusingPort() {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot reserve a port");
  port_ = ntohs(addr.sin_port);  // bound, never listening: connections are refused
}

RefusingPort::~RefusingPort() { close(fd_); }

}  // namespace vr::testing
