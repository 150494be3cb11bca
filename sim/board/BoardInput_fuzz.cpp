// Whatever the program (or a caster) sends: command lines into the board firmware,
// request heads into the caster, answer heads and chunked bodies into the NTRIP client.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sim/board/BoardTestRig.h"
#include "sim/board/TcpNetworkLinks.h"
#include "sim/caster/Caster.h"
#include "sim/common/SerialLine.h"
#include "sim/common/Tcp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  {
    sim::board::BoardConfig config;
    config.timeScale.factor = 0.01;
    sim::board::testing::Rig rig(config);
    sim::LineAssembler lines;
    lines.Feed(input, [&rig](const std::string& line) { rig.firmware.OnLine(line); });
    rig.scheduler.Advance(5000);
    // A source table that arrived is relayed in one piece.
    rig.firmware.OnLine("$PQVRQ,NTR,TBL\r\n");
    rig.scheduler.Advance(100);
  }
  {
    sim::caster::CasterConfig config;
    config.table = sim::caster::SourceTable::Parse(input);
    config.mounts.push_back({"M", "u", "p"});
    sim::caster::AnswerRequest(config, input);
  }
  {
    sim::board::CasterAnswerHead head;
    sim::board::ParseCasterAnswerHead(input, &head);
    std::string table, decoded;
    sim::board::SourceTableLines(input, &table);
    sim::ChunkedDecoder chunks;
    chunks.Feed(input, &decoded);
    std::string base64;
    sim::Base64Decode(input, &base64);
  }
  return 0;
}
