/*
 * Maps each of the four entry types to and from the flat records that the list file stores. Values
 * are matched by position alone, so Fields, FromRecord and ToRecord of one list must keep the same
 * order, and kKeyField counts in that order too. Changing the order also changes how files already
 * on a device are read.
 */
#include "links/SavedLists.h"

#include <cstdlib>

namespace links {
namespace {

constexpr FieldSpec Text(size_t width) { return {FieldKind::Text, width}; }
constexpr FieldSpec Secret(size_t width) { return {FieldKind::Secret, width}; }
constexpr FieldSpec Integer() { return {FieldKind::Integer, 0}; }

// Reads the decimal number at the start of the text: "12x" gives 12, and a text without leading
// digits gives 0.
int Number(const std::string& text) { return int(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

std::vector<FieldSpec> GsmListTraits::Fields() { return {Secret(9), Text(22)}; }
GsmEntry GsmListTraits::FromRecord(const SavedRecord& r) { return {r[0], r[1]}; }
SavedRecord GsmListTraits::ToRecord(const GsmEntry& e) { return {e.pin, e.phone}; }

std::vector<FieldSpec> GprsListTraits::Fields() { return {Secret(33), Text(33), Text(33), Secret(33)}; }
GprsEntry GprsListTraits::FromRecord(const SavedRecord& r) { return {r[0], r[1], r[2], r[3]}; }
SavedRecord GprsListTraits::ToRecord(const GprsEntry& e) { return {e.pin, e.apn, e.login, e.password}; }

std::vector<FieldSpec> DipListTraits::Fields() { return {Text(36), Integer()}; }
DipEntry DipListTraits::FromRecord(const SavedRecord& r) { return {r[0], Number(r[1])}; }
SavedRecord DipListTraits::ToRecord(const DipEntry& e) { return {e.host, std::to_string(e.port)}; }

std::vector<FieldSpec> NtripListTraits::Fields() {
  return {Text(33), Integer(), Text(33), Secret(33), Text(33)};
}
NtripEntry NtripListTraits::FromRecord(const SavedRecord& r) {
  return {r[0], Number(r[1]), r[2], r[3], r[4]};
}
SavedRecord NtripListTraits::ToRecord(const NtripEntry& e) {
  return {e.host, std::to_string(e.port), e.login, e.password, e.station};
}

}  // namespace links
