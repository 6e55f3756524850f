/*
 * Checks the JSON text layer in three ways: the styled writer against JsonCpp's StyledWriter on
 * ASCII samples, the same writer against literal bytes, and the lookup of a member by number.
 * Samples given as text pass through Parsed first, so the reader is exercised along with the
 * writer and the lookup.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/NJsonText.h"

namespace {

// A failed parse is recorded against the running test but does not end it, since a fatal ASSERT
// cannot be used in a function that returns a value.
NJson::Value Parsed(const char* text) {
    NJson::Value v;
    EXPECT_TRUE(NJsonParse(text, v)) << text;
    return v;
}

// On ASCII text the layout is JsonCpp's StyledWriter's, byte for byte, for every shape of value.
TEST(StyledText, LayoutMatchesTheLibraryWriterOnAscii) {
    // The long arrays matter because StyledWriter keeps a short array of scalars on one line and
    // breaks it up past its right margin.
    const char* cases[] = {
        "{}",
        "[]",
        "\"plain\"",
        "17",
        "{\"protocol\":\"129\",\"OTP\":\"\",\"client\":\"1.000000\",\"os\":\"2\"}",
        "{\"a\":[],\"b\":{},\"c\":null,\"d\":true,\"e\":-3,\"f\":2.5,\"g\":18446744073709551615}",
        "{\"ITEM\":[{\"NID\":\"1\",\"COUNT\":\"2\"},{\"NID\":\"3\",\"COUNT\":\"4\"}],\"MONSTER\":[{\"NID\":"
        "\"9\"}]}",
        "[1,2,3,\"four\",[],{}]",
        "[\"a long enough string to pass the margin\",\"and another one that is long enough\"]",
        "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]",
        "[[1,2],[3]]",
        "{\"x\":{\"y\":{\"z\":[\"deep\"]}}}",
        "{\"esc\":\"q\\\" b\\\\ n\\n t\\t r\\r f\\f b\\b c\\u0001 del\\u007f slash/\"}",
    };
    NJson::StyledWriter library;
    for (const char* text : cases) {
        NJson::Value v = Parsed(text);
        EXPECT_EQ(NJsonWriteStyled(v), library.write(v)) << text;
    }
}

TEST(StyledText, RequestBytes) {
    NJson::Value v(NJson::objectValue);
    v["protocol"] = "129";
    v["UID"] = "7";
    v["OTP"] = "";
    EXPECT_EQ(NJsonWriteStyled(v),
              "{\n   \"OTP\" : \"\",\n   \"UID\" : \"7\",\n   \"protocol\" : \"129\"\n}\n");
}

TEST(StyledText, TextBytesPassUnescaped) {
    NJson::Value v(NJson::objectValue);
    v["Nick"] = "\xEC\x8A\xA4\xED\x83\x80 \"q\"";  // Korean, then quotes
    v["FID"] = "";
    // C3 opens a two-byte UTF-8 sequence and "(" cannot continue it, so a writer that decoded its
    // input would alter these bytes.
    v["Raw"] = std::string("\xFF\xC3(\x01", 4);  // not UTF-8: kept as it is, control escaped
    EXPECT_EQ(NJsonWriteStyled(v),
              "{\n   \"FID\" : \"\",\n   \"Nick\" : \"\xEC\x8A\xA4\xED\x83\x80 \\\"q\\\"\",\n"
              "   \"Raw\" : \"\xFF\xC3(\\u0001\"\n}\n");
    // And it reads back to the same bytes.
    NJson::Value back = Parsed(NJsonWriteStyled(v).c_str());
    EXPECT_EQ(back["Nick"].asString(), v["Nick"].asString());
}

TEST(JsonByIdx, MemberNamedByTheIndexElseTheDefault) {
    NJson::Value v = Parsed("{\"0\": \"zero\", \"12\": \"twelve\", \"-1\": \"minus\", \"x\": \"1\"}");
    const NJson::Value none("none");
    EXPECT_EQ(getByIdx(v, 0, none).asString(), "zero");
    EXPECT_EQ(getByIdx(v, 12, none).asString(), "twelve");
    EXPECT_EQ(getByIdx(v, -1, none).asString(), "minus");
    // The member "x" holds the text "1", but the lookup goes by name, so index 1 finds nothing.
    EXPECT_EQ(getByIdx(v, 1, none).asString(), "none");
    // An array or a scalar has no named members: the default, and no exception.
    EXPECT_EQ(getByIdx(Parsed("[\"a\", \"b\"]"), 0, none).asString(), "none");
    EXPECT_EQ(getByIdx(NJson::Value(5), 0, none).asString(), "none");
    EXPECT_EQ(getByIdx(NJson::Value(), 0, none).asString(), "none");
}

}  // namespace
