#pragma once
// Where the program keeps its settings in the per-user settings store, and the names of
// the values. The application loads and saves the correction-link values; a tool that
// keeps a value of its own (the NMEA output port, the network sheet's position option)
// reads and writes it under the same section.
namespace toolbase {

inline constexpr const wchar_t* kCompanyKey = L"Veltaro";
inline constexpr const wchar_t* kApplicationName = L"GNSS Ombrel";
inline constexpr const wchar_t* kSettingsSection = L"Settings";

inline constexpr const wchar_t* kNtripAddressKey = L"NtripAddress";
inline constexpr const wchar_t* kNtripPortKey = L"NtripPort";
inline constexpr const wchar_t* kNtripUserKey = L"NtripUser";
inline constexpr const wchar_t* kNtripPasswordKey = L"NtripPassword";
inline constexpr const wchar_t* kNtripMountPointKey = L"NtripMountPoit";  // so spelled in the store
inline constexpr const wchar_t* kIpAddressKey = L"IpAddress";
inline constexpr const wchar_t* kIpPortKey = L"IpPort";
inline constexpr const wchar_t* kDialGsmKey = L"DialGsm";
inline constexpr const wchar_t* kConnectNtripKey = L"ConnectNtrip";
inline constexpr const wchar_t* kConnectIpKey = L"ConnectIp";
inline constexpr const wchar_t* kNetworkProtocolKey = L"NetworkProtocol";
inline constexpr const wchar_t* kIsExternalGpsKey = L"IsExternalGps";
inline constexpr const wchar_t* kSendPosToNetKey = L"SendPosToNet";
inline constexpr const wchar_t* kNmeaPortIndexKey = L"NMEAPortIndex";

}  // namespace toolbase
