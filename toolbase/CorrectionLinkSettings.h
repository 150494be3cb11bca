#pragma once
// The correction-link settings the application keeps for the whole run: loaded from
// the settings store at start-up, handed to the main menu as a copy, taken back when
// the menu ends with OK, and written at the end. The Differential Mode sheet works on
// a copy of its own and hands back the "out" fields on OK.
#include <string>

struct CorrectionLinkSettings {
  int ntripPort = 0;             // NtripPort
  std::wstring ntripAddress;     // NtripAddress
  std::wstring ntripUser;        // NtripUser
  std::wstring ntripPassword;    // NtripPassword (stored protected)
  std::wstring ntripMountPoint;  // NtripMountPoit (so spelled in the store)
  int ipPort = 0;                // IpPort
  std::wstring ipAddress;        // IpAddress
  bool dialGsm = false;          // DialGsm: written, never read
  bool connectNtrip = false;     // ConnectNtrip: written, never read
  bool connectIp = false;        // ConnectIp: written, never read
  bool isExternalGps = false;    // IsExternalGps: read (true only for 1), never written
  int networkProtocol = 0;       // NetworkProtocol: 1 NTRIP, 0 Direct IP

  bool operator==(const CorrectionLinkSettings&) const = default;

  // The fields a tool hands back on OK: everything but the external-receiver flag,
  // which belongs to the handheld and is only read.
  void TakeBackFrom(const CorrectionLinkSettings& edited) {
    const bool external = isExternalGps;
    *this = edited;
    isExternalGps = external;
  }
};
