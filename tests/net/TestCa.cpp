/*
 * Builds throwaway X.509 certificates for tests with OpenSSL: a P-256 root that the TestCa
 * constructor creates and keeps, server certificates signed by that root on request, and server
 * certificates that sign themselves. Make assembles every certificate, AddExt attaches its
 * extensions, and CertText and KeyText turn the results into PEM text handed back in a Pem pair.
 * The root's key and certificate are released from their smart pointers into raw members and freed
 * only in the destructor, so Issue can sign with them for the whole life of the TestCa. Serial
 * numbers come from one process-wide atomic counter.
 */
#include "TestCa.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace vr::testing {
namespace {

// Next serial number; the atomic increment in Make gives each certificate made in this process its
// own serial, even when several threads issue at once.
std::atomic<long> gSerial{1};

// Deleters that let unique_ptr free OpenSSL objects with their matching free calls.
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// Turns a failed OpenSSL call into an exception named after that call, so a broken setup stops the
// test instead of yielding a half-built certificate.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

KeyPtr NewKey() {
  KeyPtr key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "EVP_EC_gen");
  return key;
}

// Adds one extension given in OpenSSL's config-string form; the context names issuer and subject,
// which values such as "hash" for the subject key identifier need, and no config database is
// consulted.
void AddExt(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "X509V3_EXT_conf_nid");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key`, named `cn`, signed by `issuerKey` (by `key` itself when null).
X509Ptr Make(EVP_PKEY* key, const char* cn, X509* issuerCert, EVP_PKEY* issuerKey, bool ca,
             const std::string& altNames) {
  X509Ptr cert(X509_new());
  // Version value 2 means an X.509 v3 certificate, which the extensions below require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), gSerial++);
  // Valid from one hour ago to one day ahead, so a small clock difference cannot make a fresh
  // certificate not yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                             -1, -1, 0);
  // With no issuer certificate the new certificate names itself as issuer, giving a self-signed
  // one.
  X509* issuer = issuerCert ? issuerCert : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
  // A CA gets critical basic constraints and key usage for signing certificates; a server
  // certificate gets CA:FALSE, server authentication and the caller's altNames in config form,
  // e.g. "DNS:localhost".
  if (ca) {
    AddExt(cert.get(), issuer, NID_basic_constraints, "critical,CA:TRUE");
    AddExt(cert.get(), issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExt(cert.get(), issuer, NID_basic_constraints, "CA:FALSE");
    AddExt(cert.get(), issuer, NID_ext_key_usage, "serverAuth");
    AddExt(cert.get(), issuer, NID_subject_alt_name, altNames.c_str());
  }
  AddExt(cert.get(), issuer, NID_subject_key_identifier, "hash");
  // Signed with issuerKey when given, otherwise with the certificate's own key, using a SHA-256
  // digest.
  Check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
  return cert;
}

// Writes the certificate as PEM into a memory BIO and copies the buffer out before the BIO is
// freed, because BIO_get_mem_data only points into the BIO's own storage.
std::string CertText(X509* cert) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(bio.get(), cert);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(n));
}

// The private key is written with no cipher or passphrase, so a server can load it from the text
// alone.
std::string KeyText(EVP_PKEY* key) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(n));
}

}  // namespace

// The root has no issuer, so it signs itself, and is marked as a CA; its PEM text is kept for
// clients to trust, while key and certificate are released into the members for Issue to sign
// with.
TestCa::TestCa() {
  KeyPtr key = NewKey();
  X509Ptr cert = Make(key.get(), "VeskoRiLi Test CA", nullptr, nullptr, true, "");
  cert_ = CertText(cert.get());
  key_ = key.release();
  x509_ = cert.release();
}

// Frees what the constructor released from its smart pointers.
TestCa::~TestCa() {
  X509_free(static_cast<X509*>(x509_));
  EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

// Each call makes a fresh key pair and a server certificate named "test server", signed with this
// root's key and naming the root as issuer.
Pem TestCa::Issue(const std::string& altNames) const {
  KeyPtr key = NewKey();
  X509Ptr cert = Make(key.get(), "test server", static_cast<X509*>(x509_),
                      static_cast<EVP_PKEY*>(key_), false, altNames);
  return Pem{CertText(cert.get()), KeyText(key.get())};
}

// Uses no root at all: the certificate is signed by its own new key, so it does not chain to this
// TestCa's root.
Pem TestCa::SelfSigned(const std::string& altNames) {
  KeyPtr key = NewKey();
  X509Ptr cert = Make(key.get(), "self-signed server", nullptr, nullptr, false, altNames);
  return Pem{CertText(cert.get()), KeyText(key.get())};
}

}  // namespace vr::testing
