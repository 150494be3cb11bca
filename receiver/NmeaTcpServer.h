#pragma once
// NMEA over TCP: the sentences of the NMEA relay (receiver/RelayedSentences.h) served to
// any number of TCP clients, as the usual NMEA servers do on port 10110; gpsd reads it as
// tcp://127.0.0.1:10110. Each client gets the sentences from its connection on, whole.
//
// The reader thread only queues: Offer copies the sentence into each client's bounded
// queue and never waits on a socket. A client whose queue is full (it does not read, or
// reads slower than the receiver talks) is dropped and the log says so, so that no client
// can slow the receiver or grow the program's memory. What clients send is read and
// thrown away. One thread of its own accepts and writes; it sleeps until there is work.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "receiver/SentenceSink.h"

namespace receiver {

struct NmeaTcpLimits {
  size_t maxClients = 16;             // a client beyond them is closed at once
  size_t maxQueuedBytes = 64 * 1024;  // about 30 s of a 10-sentence epoch a second
};

class NmeaTcpServer : public SentenceSink {
 public:
  using Log = std::function<void(const std::string& line)>;
  explicit NmeaTcpServer(Log log = {}, NmeaTcpLimits limits = {});
  ~NmeaTcpServer() override;  // Stop()
  NmeaTcpServer(const NmeaTcpServer&) = delete;
  NmeaTcpServer& operator=(const NmeaTcpServer&) = delete;

  // Listens on host (an IPv4 or IPv6 literal) and port (0: one the system picks). False
  // with the reason when the address cannot be used.
  bool Start(const std::string& host, int port, std::string* error);
  void Stop();
  bool IsListening() const { return listenFd_ >= 0; }
  int Port() const { return port_; }

  // A sentence as the receiver sent it: queued for every client when it is one of the
  // relayed kinds, else ignored. Called on the reader thread; never blocks on a client.
  void Offer(std::string_view sentence) override;

  size_t Clients() const { return clientCount_; }
  uint64_t DroppedClients() const { return droppedClients_; }

 private:
  struct Client {
    int fd = -1;
    std::string peer;
    std::string queue;
    bool overflowed = false;
  };
  void Run();
  void Accept();
  void Wake();
  // Writes what the socket takes; false when the client is gone.
  static bool Flush(Client& client);
  void Drop(size_t index, const std::string& why);

  Log log_;
  NmeaTcpLimits limits_;
  int listenFd_ = -1;
  int wakeFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::mutex mutex_;  // guards clients_
  std::vector<Client> clients_;
  std::atomic<size_t> clientCount_{0};
  std::atomic<uint64_t> droppedClients_{0};
};

}  // namespace receiver
