// How a job ended, as the end-of-job sound hears it. Plain value; any thread.
#pragma once

namespace Quillmere {

enum class TransferOutcome { completed, warning, cancelled };

}  // namespace Quillmere
