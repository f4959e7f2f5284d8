// The engine's job entry: the dual-disk relay or the direct pipeline.
#include "StorrowCore/StorrowEngine.h"
#include "pipeline/CopyPipeline.h"
#include "pipeline/DualRelay.h"
#include "pipeline/IoBuffer.h"

namespace StorrowCore {

CopyReport StorrowEngine::run(const CopyConfiguration& configuration, CopyControl& control,
                              const RecordHandler& onRecord, const ProgressHandler& progress, Records records) {
  // One piece buffer for the whole job, both relay phases included.
  engine::IoBuffer buffer;
  const bool inReport = records == Records::inReport;
  if (configuration.isDual())
    return engine::runViaPrimary(configuration, control, onRecord, progress, buffer, inReport);
  return engine::runDirect(configuration, std::nullopt, engine::SourceProofs{}, false, control, onRecord, progress,
                           buffer, inReport);
}

}  // namespace StorrowCore
