// "queue.json" is reloaded at every start and rewritten with every change of the queue: the
// strict reader must refuse with JsonDecodeError only, and an accepted queue must survive its
// own save unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "JsonRoundTrip.h"
#include "Model/QueueJob.h"

using namespace Quillmere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::checkJsonRoundTrip(
      std::string_view(reinterpret_cast<const char*>(data), size),
      [](const StorrowCore::Json& value) { return queueFromJson(value); },
      [](const std::vector<QueueJob>& jobs) { return queueToJson(jobs); });
  return 0;
}
