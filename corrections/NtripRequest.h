#pragma once
// The request a caster expects: NTRIP 2.0 (HTTP/1.1 with Ntrip-Version) or 1.0, for a
// mount point's stream or for the source table ("/"), with Basic authentication when
// there is a user. The text holds the login: it is sent and never logged.
#include <string>

#include "corrections/CorrectionUrl.h"

namespace corrections {

std::string UserAgent();  // "NTRIP Ombrel/<version>"
std::string BuildNtripRequest(const SourceSpec& spec, bool version2, bool sourceTable);
// "Basic " and the base64 of "user:password".
std::string BasicAuthorization(const std::string& user, const std::string& password);

}  // namespace corrections
