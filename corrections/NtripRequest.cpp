/*
 * Builds the request text from a source spec, with the protocol version and target chosen by two
 * flags.
 */
#include "corrections/NtripRequest.h"

#include <sodium.h>

namespace corrections {

#ifndef OMBREL_VERSION
#define OMBREL_VERSION "0"
#endif

std::string UserAgent() { return std::string("NTRIP Ombrel/") + OMBREL_VERSION; }

std::string BasicAuthorization(const std::string& user, const std::string& password) {
  const std::string login = user + ":" + password;
  // The encoded length counts a terminating zero: "a:b" is 3 bytes, needs 5 here, and is cut to 4
  // characters below.
  std::string encoded(sodium_base64_ENCODED_LEN(login.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(encoded.data(), encoded.size(), reinterpret_cast<const unsigned char*>(login.data()),
                    login.size(), sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encoded.size() - 1);  // the terminating zero
  return "Basic " + encoded;
}

std::string BuildNtripRequest(const SourceSpec& spec, bool version2, bool sourceTable) {
  // For the source table the mount point is ignored.
  const std::string path = sourceTable ? "/" : "/" + spec.mountPoint;
  std::string request = "GET " + path + (version2 ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n");
  // A colon in the host means an IPv6 address, which needs brackets to keep it apart from the
  // port, as in [::1]:2101.
  const bool v6 = spec.host.find(':') != std::string::npos;
  request += "Host: " + (v6 ? "[" + spec.host + "]" : spec.host) + ":" + std::to_string(spec.port) + "\r\n";
  if (version2) request += "Ntrip-Version: Ntrip/2.0\r\n";
  request += "User-Agent: " + UserAgent() + "\r\n";
  // Without a user no login is sent, even if a password is set.
  if (!spec.user.empty())
    request += "Authorization: " + BasicAuthorization(spec.user, spec.password) + "\r\n";
  if (version2) request += "Connection: close\r\n";
  request += "\r\n";
  return request;
}

}  // namespace corrections
