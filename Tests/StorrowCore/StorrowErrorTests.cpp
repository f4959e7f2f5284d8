/*
 * Pins down the message each error made here shows to a user, and the kind, payload and reason it
 * keeps for code that inspects it. One table compares whole messages, and a second test reads the
 * parts back and compares errors with each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "StorrowCore/StorrowError.h"

using StorrowCore::StorrowError;

namespace {

TEST(StorrowError, Descriptions) {
  struct Case {
    StorrowError error;
    std::string description;
  };
  const Case cases[] = {
      {StorrowError::unsafePath("/tmp"), "不安全的路径（重叠、符号链接或非普通文件）：/tmp"},
      {StorrowError::invalidConfiguration("请至少选择一个目标目录"), "请至少选择一个目标目录"},
      {StorrowError::changed("/media/CARD"), "设备或源文件在任务中发生变化：/media/CARD"},
      {StorrowError::targetChanged("/backup/A001.MOV", "内容哈希与来源不一致"),
       "目标文件复核未通过（内容哈希与来源不一致）：/backup/A001.MOV。已完成文件保留，请检查目标盘后重试。"},
      {StorrowError::insufficientSpace("/backup"), "目标剩余空间不足：/backup"},
      {StorrowError::io("/backup：Permission denied"), "/backup：Permission denied"},
      {StorrowError::cancelled(), "任务已取消；已完成文件保留，重新导入会复核，未完成临时文件已清理。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.errorDescription(), c.description);
    // A handler that only knows std::exception must show the same text as errorDescription().
    EXPECT_STREQ(c.error.what(), c.description.c_str());
  }
}

TEST(StorrowError, KeepsItsPayload) {
  StorrowError error = StorrowError::targetChanged("/backup/a", "大小不一致");
  EXPECT_EQ(error.kind(), StorrowError::Kind::targetChanged);
  EXPECT_EQ(error.payload(), "/backup/a");
  EXPECT_EQ(error.reason(), "大小不一致");
  EXPECT_FALSE(error.isCancelled());
  EXPECT_TRUE(StorrowError::cancelled().isCancelled());
  EXPECT_EQ(StorrowError::unsafePath("/a"), StorrowError::unsafePath("/a"));
  // The payloads are equal here, so the kind alone has to make the errors differ.
  EXPECT_FALSE(StorrowError::unsafePath("/a") == StorrowError::changed("/a"));
}

}  // namespace
