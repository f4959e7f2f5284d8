/*
 * Builds the error values of the library, each with a kind, a payload and a finished message for
 * the user. The named constructors pair each kind with the values it needs, and the constructor
 * composes the message once, so later readers only fetch it.
 */
#include "StorrowCore/StorrowError.h"

namespace StorrowCore {
namespace {

std::string describe(StorrowError::Kind kind, const std::string& payload, const std::string& reason) {
  switch (kind) {
    case StorrowError::Kind::unsafePath: return "不安全的路径（重叠、符号链接或非普通文件）：" + payload;
    case StorrowError::Kind::invalidConfiguration:
    // For these two kinds the payload is already the whole message, whereas for the others that
    // use it, it is a path set into a sentence.
    case StorrowError::Kind::io: return payload;
    case StorrowError::Kind::changed: return "设备或源文件在任务中发生变化：" + payload;
    case StorrowError::Kind::targetChanged:
      // The reason comes first in the text although the path is the first payload value.
      return "目标文件复核未通过（" + reason + "）：" + payload + "。已完成文件保留，请检查目标盘后重试。";
    case StorrowError::Kind::insufficientSpace: return "目标剩余空间不足：" + payload;
    case StorrowError::Kind::cancelled: return "任务已取消；已完成文件保留，重新导入会复核，未完成临时文件已清理。";
  }
  return payload;
}

}  // namespace

// The message is made from the members because the parameters have been moved from by then. This
// needs kind_, payload_ and reason_ to be declared before description_, as members are initialised
// in declaration order.
StorrowError::StorrowError(Kind kind, std::string payload, std::string reason)
    : kind_(kind),
      payload_(std::move(payload)),
      reason_(std::move(reason)),
      description_(describe(kind_, payload_, reason_)) {}

StorrowError StorrowError::unsafePath(std::string path) { return {Kind::unsafePath, std::move(path), {}}; }
StorrowError StorrowError::invalidConfiguration(std::string message) {
  return {Kind::invalidConfiguration, std::move(message), {}};
}
StorrowError StorrowError::changed(std::string path) { return {Kind::changed, std::move(path), {}}; }
StorrowError StorrowError::targetChanged(std::string path, std::string reason) {
  return {Kind::targetChanged, std::move(path), std::move(reason)};
}
StorrowError StorrowError::insufficientSpace(std::string path) {
  return {Kind::insufficientSpace, std::move(path), {}};
}
StorrowError StorrowError::io(std::string message) { return {Kind::io, std::move(message), {}}; }
StorrowError StorrowError::cancelled() { return {Kind::cancelled, {}, {}}; }

}  // namespace StorrowCore
