/*
 * Makes a throwaway CA and a server certificate with OpenSSL and writes them as PEM files. The
 * constructor runs the whole chain: make two keys, self-sign the CA, sign the server certificate
 * with the CA's key, then write both certificates and the server's key. It returns at the first
 * failure, which leaves ok_ false.
 */
#include "test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace plonq_test {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Parses the value text as the extension nid and appends it to subject. The context gives access
// to both certificates, because values such as "hash" and "keyid" are computed from their keys.
bool AddExtension(X509* issuer, X509* subject, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, subject, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool added = X509_add_ext(subject, ext, -1) == 1;
  // X509_add_ext stores a copy, so this one is still ours to free.
  X509_EXTENSION_free(ext);
  return added;
}

// issuer == nullptr makes a self-signed certificate.
Cert MakeCert(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial) {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  X509* c = cert.get();
  X509_NAME* name = X509_get_subject_name(c);
  // Version numbers count from zero, so 2 means X.509 v3, which extensions require. Validity
  // starts an hour back to tolerate clock differences and ends a day ahead.
  bool ok = X509_set_version(c, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(c), serial) == 1 &&
            X509_gmtime_adj(X509_getm_notBefore(c), -3600) && X509_gmtime_adj(X509_getm_notAfter(c), 86400) &&
            X509_set_pubkey(c, key) == 1 &&
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) == 1 &&
            X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1;
  X509* signer = issuer ? issuer : c;
  // The "hash" value needs the public key set above. The CA gets this identifier too, and the
  // server certificate's "keyid:always" later reads it from there.
  ok = ok && AddExtension(signer, c, NID_subject_key_identifier, "hash");
  if (issuer) {
    ok = ok && AddExtension(signer, c, NID_authority_key_identifier, "keyid:always") &&
         AddExtension(signer, c, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExtension(signer, c, NID_key_usage, "critical,digitalSignature") &&
         AddExtension(signer, c, NID_ext_key_usage, "serverAuth") &&
         AddExtension(signer, c, NID_subject_alt_name, "IP:127.0.0.1");
  } else {
    ok = ok && AddExtension(signer, c, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(signer, c, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  // Signing comes last because the signature covers every field and extension set before.
  ok = ok && X509_sign(c, issuer ? issuerKey : key, EVP_sha256()) > 0;
  if (!ok) return nullptr;
  return cert;
}

bool WriteCert(const std::string& path, X509* cert) {
  BIO* bio = BIO_new_file(path.c_str(), "w");
  if (!bio) return false;
  const bool ok = PEM_write_bio_X509(bio, cert) == 1;
  BIO_free(bio);
  return ok;
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
  BIO* bio = BIO_new_file(path.c_str(), "w");
  if (!bio) return false;
  // No cipher is passed, so the key is written unencrypted and loads without a password.
  const bool ok = PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  BIO_free(bio);
  return ok;
}

}  // namespace

TestCertificates::TestCertificates() {
  if (!dir_.ok()) return;
  caFile_ = dir_.File("ca.pem");
  certFile_ = dir_.File("server.pem");
  keyFile_ = dir_.File("server-key.pem");

  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  if (!caKey || !serverKey) return;
  Cert ca = MakeCert("plonq test CA", caKey.get(), nullptr, nullptr, 1);
  if (!ca) return;
  Cert server = MakeCert("127.0.0.1", serverKey.get(), ca.get(), caKey.get(), 2);
  if (!server) return;
  ok_ = WriteCert(caFile_, ca.get()) && WriteCert(certFile_, server.get()) &&
        WriteKey(keyFile_, serverKey.get());
}

}  // namespace plonq_test
