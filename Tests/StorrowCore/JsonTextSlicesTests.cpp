// Finding a JSON array's elements and an object's member in the text, without parsing it: a
// wrong cut would hand a reader a different document than the one in the file.
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "StorrowCore/JsonCoding.h"

using namespace StorrowCore;

namespace {

using Slices = std::optional<std::vector<std::string_view>>;

TEST(JsonTextSlices, AnArrayIsCutAtItsOwnCommasOnly) {
  struct Row {
    std::string_view text;
    Slices elements;
  } rows[] = {
      {"[]", std::vector<std::string_view>{}},
      {" \n[ \t]\r\n", std::vector<std::string_view>{}},
      {"[1]", std::vector<std::string_view>{"1"}},
      {R"([{"a":[1,2],"b":{"c":3}}, "x,]}"])",
       std::vector<std::string_view>{R"({"a":[1,2],"b":{"c":3}})", R"( "x,]}")"}},
      {R"(["a\"],[", "\\", "\\\"]"])", std::vector<std::string_view>{R"("a\"],[")", R"( "\\")", R"( "\\\"]")"}},
      {"[ 1 , [[]] ,null ]", std::vector<std::string_view>{"1 ", " [[]] ", "null "}},
      // Empty and broken elements are handed on: their own parse fails.
      {"[1,]", std::vector<std::string_view>{"1", ""}},
      {"[,]", std::vector<std::string_view>{"", ""}},
      {"[1 2]", std::vector<std::string_view>{"1 2"}},
      // Not an array as a whole.
      {"", std::nullopt},
      {"{}", std::nullopt},
      {"\xEF\xBB\xBF[]", std::nullopt},
      {"[1", std::nullopt},
      {"[1]]", std::nullopt},
      {"[1] x", std::nullopt},
      {"[1}", std::nullopt},
      {"[{]", std::nullopt},
      {R"(["abc])", std::nullopt},
      {R"(["abc\"])", std::nullopt},
      {R"(["abc\)", std::nullopt},
      {std::string_view("[{},{}\0,{}]", 10), std::nullopt},
      {std::string_view("[{}]\0", 5), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    EXPECT_EQ(json::arrayElementTexts(row.text), row.elements);
  }
}

TEST(JsonTextSlices, AMemberIsFoundOnlyWhereTheKeyIsPlainAndSingle) {
  struct Row {
    std::string_view text;
    std::optional<std::string_view> member;
  } rows[] = {
      {R"({"configuration":{"a":[1,{"b":"}"}]}})", R"({"a":[1,{"b":"}"}]})"},
      {R"( { "id" : "x,\"configuration\":1" , "configuration" : [1, 2] } )", "[1, 2]"},
      {R"({"configuration":null,"z":1})", "null"},
      {R"({"inner":{"configuration":1}})", std::nullopt},
      {R"({"configurations":1})", std::nullopt},
      {"{}", std::nullopt},
      // The reader keeps one of two: which one is not this function's guess.
      {R"({"configuration":1,"configuration":2})", std::nullopt},
      {R"({"configuration":1,"\u0063onfiguration":2})", std::nullopt},
      {R"({"\u0063onfiguration":2})", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text));
    EXPECT_EQ(json::memberText(row.text, "configuration"), row.member);
  }
}

}  // namespace
