// The one order in which the system lists paths and names, as a file browser shows them:
// runs of digits compared by numeric value, letters without regard to case, and remaining
// ties broken by code points so that the order is total and the same on every machine.
// Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace StorrowCore {

// Negative, zero or positive as a sorts before, equal to, or after b. Zero only for equal texts.
int finderCompare(std::string_view a, std::string_view b);
inline bool finderLess(std::string_view a, std::string_view b) { return finderCompare(a, b) < 0; }

// finderCompare's work for one text done once (digit runs read, letters folded), for sorting
// many texts: comparing two keys gives what finderCompare gives for their texts, mostly by
// comparing a few bytes. The key refers to its text, which must stay alive and in place while
// the key is used.
class FinderKey {
 public:
  explicit FinderKey(std::string_view text);

  int compare(const FinderKey& other) const;

 private:
  std::string elements_;  // the elements (folded code points, runs by value) as ordered bytes
  std::string_view text_;
};

// The positions of `texts` in finder order; texts that compare equal keep their positions'
// order (a stable sort).
std::vector<std::size_t> finderOrder(const std::vector<std::string_view>& texts);

}  // namespace StorrowCore
