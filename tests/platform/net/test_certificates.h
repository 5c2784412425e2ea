#pragma once
#include <string>

#include "tests/support/TempDir.h"

namespace plonq_test {

// A throwaway certificate authority and a server certificate it signed for 127.0.0.1
// (subjectAltName IP:127.0.0.1), written as PEM files into a temporary folder that is removed again.
class TestCertificates {
 public:
  TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  bool ok() const { return ok_; }
  const std::string& caFile() const { return caFile_; }
  const std::string& certFile() const { return certFile_; }
  const std::string& keyFile() const { return keyFile_; }

 private:
  plonq::test::TempDir dir_{"net"};
  bool ok_ = false;
  std::string caFile_, certFile_, keyFile_;
};

}  // namespace plonq_test
