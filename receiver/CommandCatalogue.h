#pragma once
// The formatting rules of the board receiver's command lines: port letters, positions,
// text arguments and the printf-style line itself. The operations that use them are the
// CBoardReceiver members in BoardReceiver*.cpp.
#include <cstddef>
#include <optional>
#include <string>

namespace receiver {

// The port letters a command accepts; any other port number is sent as "A".
enum class PortLetterSet {
  AtoF,  // 1 B, 2 C, 3 D, 4 E, 5 F
  ABD,   // 1 B, 3 D
  ABDF,  // 1 B, 3 D, 5 F
};
char PortLetter(int port, PortLetterSet set);

// "ddmm.mmmmmmm,N" / "dddmm.mmmmmmm,E": whole degrees without leading zeros, minutes
// with two integer digits and seven decimals, then the hemisphere word. nullopt for a
// value that is not a latitude (longitude): not finite or beyond 90 (180) degrees.
std::optional<std::string> FormatLatitude(double degrees);
std::optional<std::string> FormatLongitude(double degrees);
// "latitude,H,longitude,H,height" with the height to six decimals, as SetBasePosition
// and SetKnownPoint send them; nullopt when a value cannot be sent.
std::optional<std::string> FormatPositionFields(double latitude, double longitude, double height);

// A text argument converted to the system code page and cut to maxBytes on a character
// boundary. nullopt when the value holds CR, LF, "$", "*" or ",": such a value would
// change the shape of the command line (a second command, a fake checksum, extra
// fields), so the operation refuses it and sends nothing. A null pointer is empty text.
std::optional<std::string> TextArgument(const wchar_t* text, size_t maxBytes);

// A command line from a printf-style format, with CR LF appended. The line is never cut,
// so a long argument cannot push the CR LF off its end.
std::string CommandLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Command words of the code tables (ReceiverCodes.h), with each command's rule for codes
// outside the table. An empty word means "send nothing" where the rule says so.
std::string OnOffWord(bool on);                // "ON" / "OFF"
std::string BaseFormatWord(int format);        // 1 RT2, 3 CMR, 4 CMP, 5 ATM, any other RT3
std::string RtkModeWord(int mode);             // 0 BAS, 1 ROV, any other empty
std::string RadioTypeWord(int type);           // 0 PDL .. 5 LFA, 6 NONE, any other empty
std::string RadioSpeedWord(int speed);         // 0 4800 .. 5 19200, any other empty
std::string RadioSensitivityWord(int code);    // 1 MED, 2 HIG, 3 OFF, any other LOW
std::string RadioChannelModeWord(int mode);    // 1 MAN, any other AUT
std::string AntennaReductionWord(int mode);    // 0 OFF, 2 ARP, any other ON
std::string AntennaHeightModeWord(int mode);   // 1 S, any other V
std::string KnownPointReferenceWord(int ref);  // 0 PC1, 1 ARP, any other SPT
std::string NmeaMessageWord(int message);      // the NMEA message table, 0 to 14; any other empty

}  // namespace receiver
