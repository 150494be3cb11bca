#pragma once
// The four saved connection lists that the configuration pages offer again: GSM phone
// numbers with their PINs, GPRS access points, Direct IP hosts and NTRIP casters. Each
// list is a member of its page: it loads its file in the root of the device file system
// when the page is built and writes it back when the page is destroyed (SavedListFile).
// Texts are UTF-8; the pages convert to and from their wide strings.
#include <string>
#include <vector>

#include "links/SavedListFile.h"

struct GsmEntry {
  std::string pin;    // 9 bytes with the terminator; kept protected
  std::string phone;  // 22; the key
  bool operator==(const GsmEntry&) const = default;
};

struct GprsEntry {
  std::string pin;       // 33; kept protected
  std::string apn;       // 33; the key
  std::string login;     // 33
  std::string password;  // 33; kept protected
  bool operator==(const GprsEntry&) const = default;
};

struct DipEntry {
  std::string host;  // 36; the key
  int port = 0;
  bool operator==(const DipEntry&) const = default;
};

struct NtripEntry {
  std::string host;  // 33; the key
  int port = 0;
  std::string login;     // 33
  std::string password;  // 33; kept protected
  std::string station;   // 33
  bool operator==(const NtripEntry&) const = default;
};

namespace links {

// One list of entries of type Entry, stored in its file as the Traits say.
template <class Entry, class Traits>
class SavedList {
 public:
  SavedList() : file_(Traits::kFileName, Traits::Fields(), Traits::kKeyField) {}

  // Every entry, in list order.
  std::vector<Entry> Entries() const {
    std::vector<Entry> entries;
    for (const links::SavedRecord& record : file_.Records()) entries.push_back(Traits::FromRecord(record));
    return entries;
  }
  int Count() const { return int(file_.Records().size()); }
  // See SavedListFile::AddOrUpdate: the entry with the same key is replaced in place,
  // else appended while fewer than 99 are stored; false when nothing was stored.
  bool AddOrUpdate(const Entry& entry) { return file_.AddOrUpdate(Traits::ToRecord(entry)); }
  // The same, saying why nothing was stored.
  SavedListFile::SaveOutcome Save(const Entry& entry) { return file_.Save(Traits::ToRecord(entry)); }

 private:
  links::SavedListFile file_;
};

struct GsmListTraits {
  static constexpr const wchar_t* kFileName = L"gsm_data.txt";
  static constexpr size_t kKeyField = 1;
  static std::vector<FieldSpec> Fields();
  static GsmEntry FromRecord(const SavedRecord& r);
  static SavedRecord ToRecord(const GsmEntry& e);
};
struct GprsListTraits {
  static constexpr const wchar_t* kFileName = L"gprs_data.txt";
  static constexpr size_t kKeyField = 1;
  static std::vector<FieldSpec> Fields();
  static GprsEntry FromRecord(const SavedRecord& r);
  static SavedRecord ToRecord(const GprsEntry& e);
};
struct DipListTraits {
  static constexpr const wchar_t* kFileName = L"dip_data.txt";
  static constexpr size_t kKeyField = 0;
  static std::vector<FieldSpec> Fields();
  static DipEntry FromRecord(const SavedRecord& r);
  static SavedRecord ToRecord(const DipEntry& e);
};
struct NtripListTraits {
  static constexpr const wchar_t* kFileName = L"ntrip_data.txt";
  static constexpr size_t kKeyField = 0;
  static std::vector<FieldSpec> Fields();
  static NtripEntry FromRecord(const SavedRecord& r);
  static SavedRecord ToRecord(const NtripEntry& e);
};

}  // namespace links

using CGsmList = links::SavedList<GsmEntry, links::GsmListTraits>;
using CGprsList = links::SavedList<GprsEntry, links::GprsListTraits>;
using CDipList = links::SavedList<DipEntry, links::DipListTraits>;
using CNtripList = links::SavedList<NtripEntry, links::NtripListTraits>;
