/*
 * Gives tests a TLS server with a certificate they can choose to trust. TestAuthority signs a
 * TlsIdentity for a host name, and TlsFront loads it into the credentials that its sessions share.
 * An acceptor thread takes connections and starts a thread for each, which does the handshake,
 * connects to the backend and relays until one side ends or the front is destroyed. The threads
 * notice the end through stop_, which the accept and relay loops check between polls of at most 50
 * ms. The counters are atomic, so a test can read them while clients are being served.
 */
#pragma once
// For the tests of the TLS link only: a certificate authority made at test time (GnuTLS,
// ECDSA P-256, valid for a day) that issues server certificates for a host name, and a
// TLS front on loopback that decrypts for a plain TCP server behind it (a scripted test
// server or ombrel-sim caster), as a caster behind a TLS proxy is run.
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace corrections::testing {

// A certificate and its private key, in PEM.
struct TlsIdentity {
  // Both are PEM text. TlsFront reads them in its constructor, and GnuTLS keeps its own copy, so
  // an identity need not outlive that call.
  std::string certificate, key;
};

// Holds a self-signed CA certificate and its key for as long as the object lives. The handles are
// freed in the destructor, which is why copying is deleted.
class TestAuthority {
 public:
  explicit TestAuthority(const std::string& name) {
    key_ = NewKey();
    Check(gnutls_x509_crt_init(&certificate_));
    Describe(certificate_, "CN=" + name, 1);
    Check(gnutls_x509_crt_set_key(certificate_, key_));
    // Marks the certificate as a CA; -1 sets no limit on the length of the chain below it.
    Check(gnutls_x509_crt_set_basic_constraints(certificate_, 1, -1));
    Check(gnutls_x509_crt_set_key_usage(certificate_, GNUTLS_KEY_KEY_CERT_SIGN | GNUTLS_KEY_CRL_SIGN));
    unsigned char id[64];
    size_t size = sizeof id;
    Check(gnutls_x509_crt_get_key_id(certificate_, 0, id, &size));
    Check(gnutls_x509_crt_set_subject_key_id(certificate_, id, size));
    // Issuer and subject are the same certificate, which makes it self-signed. Signing comes last
    // because the signature covers the fields set above.
    Check(gnutls_x509_crt_sign2(certificate_, certificate_, key_, GNUTLS_DIG_SHA256, 0));
  }
  ~TestAuthority() {
    gnutls_x509_crt_deinit(certificate_);
    gnutls_x509_privkey_deinit(key_);
  }
  TestAuthority(const TestAuthority&) = delete;
  TestAuthority& operator=(const TestAuthority&) = delete;

  // The authority's own certificate, as a trusted-certificates file holds it.
  std::string CertificatePem() const { return Pem(certificate_); }

  // A server certificate for the DNS name `host`, issued by this authority.
  TlsIdentity Issue(const std::string& host) const {
    gnutls_x509_privkey_t key = NewKey();
    gnutls_x509_crt_t crt;
    Check(gnutls_x509_crt_init(&crt));
    // The authority itself has serial 1, so the first certificate issued gets 2. Serials of one
    // issuer have to differ.
    Describe(crt, "CN=" + host, ++serial_);
    Check(gnutls_x509_crt_set_key(crt, key));
    // The 0 says that this is no CA, so the certificate cannot be used to issue others.
    Check(gnutls_x509_crt_set_basic_constraints(crt, 0, -1));
    Check(gnutls_x509_crt_set_key_usage(crt, GNUTLS_KEY_DIGITAL_SIGNATURE));
    Check(gnutls_x509_crt_set_key_purpose_oid(crt, GNUTLS_KP_TLS_WWW_SERVER, 0));
    // TLS clients compare the host name they asked for with this alternative name, so a test can
    // provoke a mismatch by issuing for another host.
    Check(gnutls_x509_crt_set_subject_alt_name(crt, GNUTLS_SAN_DNSNAME, host.data(),
                                               static_cast<unsigned>(host.size()), GNUTLS_FSAN_SET));
    Check(gnutls_x509_crt_sign2(crt, certificate_, key_, GNUTLS_DIG_SHA256, 0));
    TlsIdentity identity{Pem(crt), ""};
    gnutls_datum_t pem{};
    // GnuTLS allocates the PEM text, which is copied into the string and then released with
    // gnutls_free.
    Check(gnutls_x509_privkey_export2(key, GNUTLS_X509_FMT_PEM, &pem));
    identity.key.assign(reinterpret_cast<const char*>(pem.data), pem.size);
    gnutls_free(pem.data);
    gnutls_x509_crt_deinit(crt);
    gnutls_x509_privkey_deinit(key);
    return identity;
  }

 private:
  // GnuTLS reports errors as negative numbers. Throwing makes a failed setup step end the test
  // there and not later as a puzzling handshake error.
  static void Check(int result) {
    if (result < 0) throw std::runtime_error(std::string("GnuTLS: ") + gnutls_strerror(result));
  }
  static gnutls_x509_privkey_t NewKey() {
    gnutls_x509_privkey_t key;
    Check(gnutls_x509_privkey_init(&key));
    Check(gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1),
                                       0));
    return key;
  }
  static void Describe(gnutls_x509_crt_t crt, const std::string& dn, int serial) {
    Check(gnutls_x509_crt_set_version(crt, 3));
    const unsigned char number[] = {static_cast<unsigned char>(serial)};
    Check(gnutls_x509_crt_set_serial(crt, number, sizeof number));
    const std::time_t now = std::time(nullptr);
    // Validity starts an hour in the past, so that a small clock difference does not make a new
    // certificate count as not yet valid.
    Check(gnutls_x509_crt_set_activation_time(crt, now - 3600));
    Check(gnutls_x509_crt_set_expiration_time(crt, now + 86400));
    Check(gnutls_x509_crt_set_dn(crt, dn.c_str(), nullptr));
  }
  static std::string Pem(gnutls_x509_crt_t crt) {
    gnutls_datum_t pem{};
    Check(gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_PEM, &pem));
    std::string text(reinterpret_cast<const char*>(pem.data), pem.size);
    gnutls_free(pem.data);
    return text;
  }

  gnutls_x509_privkey_t key_ = nullptr;
  gnutls_x509_crt_t certificate_ = nullptr;
  mutable int serial_ = 1;
};

// Listens on 127.0.0.1 (a free port), does the TLS handshake with `identity` and relays
// both ways between the client and 127.0.0.1:backendPort, one thread per client.
class TlsFront {
 public:
  // Sets up credentials and the listening socket before it starts the acceptor, which uses both.
  TlsFront(const TlsIdentity& identity, int backendPort) : backendPort_(backendPort) {
    gnutls_certificate_allocate_credentials(&credentials_);
    // A gnutls_datum_t has a pointer to non-const bytes, hence the casts; the strings are only
    // read.
    const gnutls_datum_t certificate{
        reinterpret_cast<unsigned char*>(const_cast<char*>(identity.certificate.data())),
        static_cast<unsigned>(identity.certificate.size())};
    const gnutls_datum_t key{reinterpret_cast<unsigned char*>(const_cast<char*>(identity.key.data())),
                             static_cast<unsigned>(identity.key.size())};
    if (gnutls_certificate_set_x509_key_mem(credentials_, &certificate, &key, GNUTLS_X509_FMT_PEM) < 0)
      throw std::runtime_error("the TLS front cannot use its certificate");
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listen_, 8);
    // The address was bound with port 0, so the system picked a free port, and getsockname tells
    // which one.
    socklen_t length = sizeof address;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  // The order matters: with the acceptor joined, clients_ can no longer grow while it is walked,
  // and with the clients joined, no session uses the credentials that are freed last.
  ~TlsFront() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& client : clients_) client.join();
    close(listen_);
    gnutls_certificate_free_credentials(credentials_);
  }
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  int Port() const { return port_; }
  // Counts connections before their handshake, so a client that rejects the certificate raises
  // this number and not Handshakes().
  int Accepted() const { return accepted_; }
  int Handshakes() const { return handshakes_; }
  // Bytes of the server behind sent on to TLS clients.
  size_t BytesToClients() const { return bytesToClients_; }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      // Waits at most 50 ms at a time, so that the destructor is not held up by an accept that has
      // nothing to take.
      if (poll(&p, 1, 50) <= 0) continue;
      const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++accepted_;
      clients_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  void Serve(int fd) {
    gnutls_session_t session;
    gnutls_init(&session, GNUTLS_SERVER);
    gnutls_set_default_priority(session);
    gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, credentials_);
    gnutls_transport_set_int(session, fd);
    gnutls_handshake_set_timeout(session, 5000);
    int r;
    // Errors that are not fatal, such as an interrupted call or a warning alert, leave the
    // handshake resumable, so it is called again.
    do r = gnutls_handshake(session);
    while (r < 0 && gnutls_error_is_fatal(r) == 0);
    // The backend is contacted after the handshake has succeeded, so a client that fails it does
    // not show up at the server behind.
    const int backend = r < 0 ? -1 : ConnectBackend();
    if (backend >= 0) {
      ++handshakes_;
      Relay(session, fd, backend);
      close(backend);
      // Tells the client that the stream ended on purpose, without waiting for its own closing
      // message.
      gnutls_bye(session, GNUTLS_SHUT_WR);
    }
    gnutls_deinit(session);
    close(fd);
  }

  int ConnectBackend() const {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(backendPort_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
  }

  // Copies in both directions on one thread until either side closes or fails, or stop_ is set.
  void Relay(gnutls_session_t session, int fd, int backend) {
    char buffer[4096];
    while (!stop_) {
      pollfd p[2] = {{fd, POLLIN, 0}, {backend, POLLIN, 0}};
      // GnuTLS may hold decrypted bytes that poll cannot see on the socket. A record of 16384
      // bytes needs four reads of 4096, and after the first one the rest sits in the session. With
      // bytes pending, poll is skipped and revents stays 0, so the client side is read first.
      if (gnutls_record_check_pending(session) == 0 && poll(p, 2, 50) <= 0) continue;
      // Hang-up and error count as readable: the read then returns 0 or an error and ends the
      // relay, where ignoring them would make poll return at once again and again.
      if (gnutls_record_check_pending(session) > 0 || (p[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t n = gnutls_record_recv(session, buffer, sizeof buffer);
        if (n == GNUTLS_E_AGAIN || n == GNUTLS_E_INTERRUPTED) continue;
        if (n <= 0 || send(backend, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) return;
      }
      if ((p[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t n = recv(backend, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        // One send may take just part of the buffer: if 1000 of 4096 bytes go out, the next call
        // starts at offset 1000 with 3096 left.
        for (ssize_t done = 0; done < n;) {
          const ssize_t sent = gnutls_record_send(session, buffer + done, static_cast<size_t>(n - done));
          if (sent == GNUTLS_E_AGAIN || sent == GNUTLS_E_INTERRUPTED) continue;
          if (sent <= 0) return;
          done += sent;
        }
        // Added once the whole block has been sent, so a block cut off by a failing client is not
        // counted.
        bytesToClients_ += static_cast<size_t>(n);
      }
    }
  }

  int backendPort_;
  gnutls_certificate_credentials_t credentials_ = nullptr;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0}, handshakes_{0};
  std::atomic<size_t> bytesToClients_{0};
  std::thread acceptor_;
  std::vector<std::thread> clients_;  // only the acceptor adds, the destructor joins after it
};

}  // namespace corrections::testing
