/*
 * Reads and writes the record types from test_records through json::read, json::write, Codec and
 * Writer, checking accepted forms, error messages with positions, and round trips. A record reads
 * from an object keyed by field name or from an array holding its fields in order; unknown keys
 * are skipped, while duplicate keys and missing required fields are errors. Errors name the
 * offending value's kind and the expected type in the reader's line-and-column form. Collection
 * has a field that is written but not read, and the last group drives the streaming writer
 * directly, including its piece-by-piece hand-out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "test_records.hpp"

namespace {

using namespace test_records;

struct ErrorCase {
    const char* json;
    const char* message;
};

// An empty string stands for a successful read, so tables list "" for sound input.
template <class R>
std::string error_of(std::string_view json) {
    auto result = json::read<R>(json);
    return result ? "" : result.error().message();
}

// Takes the array by reference so N is deduced and every row is checked, each failing row printing
// its own JSON.
template <class R, std::size_t N>
void expect_errors(const ErrorCase (&cases)[N]) {
    for (const auto& c : cases) EXPECT_EQ(error_of<R>(c.json), c.message) << c.json;
}

TEST(RecordRead, NameDataAcceptedForms) {
    const char* cases[] = {
        R"({"name":"A"})",
        R"(["A"])",
        R"({"n\u0061me":"A"})",
        R"({"name":"A","extra":[1,{"x":null}]})",
        R"({"extra":{"deep":[[{}],"s",-1.5e3,true]},"name":"A","Name":"B"})",
        " \n\t{ \"name\" : \"A\" }\r\n\n",
    };
    for (const char* json : cases) {
        auto r = json::read<NameData>(json);
        ASSERT_TRUE(r.has_value()) << json << ": " << r.error().message();
        EXPECT_EQ(r->name, "A") << json;
    }
}

TEST(RecordRead, NameDataErrors) {
    // A missing field is reported at the closing brace, "{}" at column 2. Scalar type errors point
    // at the value's end (5 at 1, -7 at 2, 1.5 at 3); for a list or object the column stays on the
    // character before its bracket, the colon at 8 in {"name":[1]}. An extra array entry is
    // trailing characters at its first character, column 6 in ["A","B"].
    const ErrorCase cases[] = {
        {"{}", "missing field `name` at line 1 column 2"},
        {"[]", "invalid length 0, expected struct NameData with 1 element at line 1 column 2"},
        {R"({"name":"A","name":"B"})", "duplicate field `name` at line 1 column 18"},
        {R"({"Name":"A"})", "missing field `name` at line 1 column 12"},
        {"null", "invalid type: null, expected struct NameData at line 1 column 4"},
        {"true", "invalid type: boolean `true`, expected struct NameData at line 1 column 4"},
        {"5", "invalid type: integer `5`, expected struct NameData at line 1 column 1"},
        {"-7", "invalid type: integer `-7`, expected struct NameData at line 1 column 2"},
        {"1.5", "invalid type: floating point `1.5`, expected struct NameData at line 1 column 3"},
        {"\"x\"", "invalid type: string \"x\", expected struct NameData at line 1 column 3"},
        {R"({"name":5})", "invalid type: integer `5`, expected a string at line 1 column 9"},
        {R"({"name":[1]})", "invalid type: sequence, expected a string at line 1 column 8"},
        {R"({"name":{}})", "invalid type: map, expected a string at line 1 column 8"},
        {R"(["A","B"])", "trailing characters at line 1 column 6"},
        {R"(["A",])", "trailing comma at line 1 column 6"},
        {R"({"name":"A",})", "trailing comma at line 1 column 13"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"name":"A"} x)", "trailing characters at line 1 column 14"},
        {R"({"name":"A"}{})", "trailing characters at line 1 column 13"},
        {R"({"name":"A","x":[1,]})", "trailing comma at line 1 column 20"},
        {R"({"name":"A","x":{"y":tru}})", "expected ident at line 1 column 25"},
        {"{\n  \"name\": 5\n}", "invalid type: integer `5`, expected a string at line 2 column 11"},
    };
    expect_errors<NameData>(cases);
}

// The input stops right after the second key, yet the error is the duplicate at column 18, where
// that key ends, so the key is checked before any value is read.
TEST(RecordRead, DuplicateIsReportedBeforeTheValueIsRead) {
    EXPECT_EQ(error_of<NameData>(R"({"name":"A","name":)"), "duplicate field `name` at line 1 column 18");
}

TEST(RecordRead, PathDataValueKinds) {
    // Array order is path_type, runway_number, start, end, path_width. Integer fields take their
    // type's full range, and 1e39, beyond the float range, is accepted as positive infinity.
    const char* accepted = "[0,-2147483648,4294967295,7,1e39]";
    auto r = json::read<PathData>(accepted);
    ASSERT_TRUE(r.has_value()) << r.error().message();
    EXPECT_EQ(r->runway_number, INT32_MIN);
    EXPECT_EQ(r->start, UINT32_MAX);
    EXPECT_EQ(r->end, 7u);
    EXPECT_TRUE(std::isinf(r->path_width) && r->path_width > 0);

    // Object keys may come in any order; the braces list the fields in declaration order.
    auto object = json::read<PathData>(R"({"path_width":0.1,"end":4,"start":2,"runway_number":-3,"path_type":1})");
    ASSERT_TRUE(object.has_value()) << object.error().message();
    EXPECT_EQ(*object, (PathData{1, -3, 2, 4, 0.1f}));
}

TEST(RecordRead, PathDataErrors) {
    // Whole-valued floats are still refused for integer fields, and the message shows them in the
    // f64 text form, so 1e3 appears as 1000.0. A negative or too large integer is an invalid
    // value, any other kind an invalid type, and 1e400 fails with the reader's out of range error.
    const ErrorCase cases[] = {
        {"[0,0,-1,0,1]", "invalid value: integer `-1`, expected u32 at line 1 column 7"},
        {"[0,0,1.0,0,1]", "invalid type: floating point `1.0`, expected u32 at line 1 column 8"},
        {"[0,0,1e3,0,1]", "invalid type: floating point `1000.0`, expected u32 at line 1 column 8"},
        {"[0,0,-0.0,0,1]", "invalid type: floating point `-0.0`, expected u32 at line 1 column 9"},
        {"[0,0,4294967296,0,1]", "invalid value: integer `4294967296`, expected u32 at line 1 column 15"},
        {"[0,0,\"1\",0,1]", "invalid type: string \"1\", expected u32 at line 1 column 8"},
        {"[0,0,null,0,1]", "invalid type: null, expected u32 at line 1 column 9"},
        {"[0,0,true,0,1]", "invalid type: boolean `true`, expected u32 at line 1 column 9"},
        {"[0,0,[],0,1]", "invalid type: sequence, expected u32 at line 1 column 5"},
        {"[0,0,{},0,1]", "invalid type: map, expected u32 at line 1 column 5"},
        {"[0,3000000000,0,0,1]", "invalid value: integer `3000000000`, expected i32 at line 1 column 13"},
        {"[0,-2147483649,0,0,1]", "invalid value: integer `-2147483649`, expected i32 at line 1 column 14"},
        {"[0,1.5,0,0,1]", "invalid type: floating point `1.5`, expected i32 at line 1 column 6"},
        {"[0,0,0,0,null]", "invalid type: null, expected f32 at line 1 column 13"},
        {"[0,0,0,0,\"1\"]", "invalid type: string \"1\", expected f32 at line 1 column 12"},
        {"[0,0,0,0,1e400]", "number out of range at line 1 column 14"},
        {"[0,0,0,0]", "invalid length 4, expected struct PathData with 5 elements at line 1 column 9"},
        {"[0,0,0,0,1,2]", "trailing characters at line 1 column 12"},
        {"[0,0,0,0,1,]", "trailing comma at line 1 column 12"},
        {R"({"path_type":1,"runway_number":0,"start":-1,"end":0,"path_width":1})",
         "invalid value: integer `-1`, expected u32 at line 1 column 43"},
        {R"({"path_type":1,"runway_number":0,"start":1.0,"end":0,"path_width":1})",
         "invalid type: floating point `1.0`, expected u32 at line 1 column 44"},
    };
    expect_errors<PathData>(cases);
}

TEST(RecordRead, FacilityDataOptionalRegion) {
    struct Case {
        const char* json;
        std::optional<std::string> region;
    };
    // Absent or null leaves region empty in the object form, but the array form still has six
    // places and needs null in the fifth.
    const Case cases[] = {
        {R"({"latitude":1,"longitude":2,"num_runways":3,"icao":"LLBG","magvar":0.5})", std::nullopt},
        {R"({"latitude":1,"longitude":2,"num_runways":3,"icao":"LLBG","region":null,"magvar":0.5})", std::nullopt},
        {R"({"region":"LL","latitude":1,"longitude":2,"num_runways":3,"icao":"LLBG","magvar":0.5})", "LL"},
        {R"([1,2,3,"LLBG",null,0.5])", std::nullopt},
        {R"([1,2,3,"LLBG","LL",0.5])", "LL"},
    };
    for (const auto& c : cases) {
        auto r = json::read<FacilityData>(c.json);
        ASSERT_TRUE(r.has_value()) << c.json << ": " << r.error().message();
        EXPECT_EQ(r->region, c.region) << c.json;
        EXPECT_EQ(r->icao, "LLBG");
        EXPECT_EQ(r->magvar, 0.5f);
    }
    // Writing emits region as null when it is empty and gives whole doubles a .0, so latitude 1
    // becomes 1.0.
    FacilityData written{1, 2, 3, "LLBG", std::nullopt, 0.5f};
    EXPECT_EQ(json::write(written),
              R"({"latitude":1.0,"longitude":2.0,"num_runways":3,"icao":"LLBG","region":null,"magvar":0.5})");
}

// A present region must be a string or null; latitude is an f64, so null is refused there.
TEST(RecordRead, FacilityDataErrors) {
    const ErrorCase cases[] = {
        {R"({"icao":"X"})", "missing field `latitude` at line 1 column 12"},
        {R"({"latitude":1,"num_runways":3,"icao":"X","magvar":0})", "missing field `longitude` at line 1 column 52"},
        {R"({"latitude":1,"longitude":2,"num_runways":3,"icao":"X","region":5})",
         "invalid type: integer `5`, expected a string at line 1 column 65"},
        {R"({"latitude":null})", "invalid type: null, expected f64 at line 1 column 16"},
        {R"([1,2,3,"LLBG"])", "invalid length 4, expected struct FacilityData with 6 elements at line 1 column 14"},
    };
    expect_errors<FacilityData>(cases);
}

TEST(RecordRead, ConfigurationForms) {
    const Configuration expected{8080, "db", {1, 2, 3, 4, 5}};
    // The same configuration arrives as an object, with unknown nested keys skipped, or as a
    // three-entry array whose last entry is the key bindings; trailing newlines count as
    // whitespace.
    const char* cases[] = {
        R"({"sim_port":8080,"database":"db","key_bindings":[1,2,3,4,5]})",
        R"({"key_bindings":[1,2,3,4,5],"x":{"y":[{}]},"database":"db","sim_port":8080})",
        R"([8080,"db",[1,2,3,4,5]])",
        "{\"sim_port\":8080,\"database\":\"db\",\"key_bindings\":[1,2,3,4,5]}\n\n\n",
    };
    for (const char* json : cases) {
        auto r = json::read<Configuration>(json);
        ASSERT_TRUE(r.has_value()) << json << ": " << r.error().message();
        EXPECT_EQ(*r, expected) << json;
    }
    // 65535, the u16 maximum, and an empty database name are both accepted.
    auto edge = json::read<Configuration>(R"({"sim_port":65535,"database":"","key_bindings":[0,0,0,0,0]})");
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(edge->sim_port, 65535);
}

// sim_port is a u16 and key_bindings an array of exactly five i32 values; fewer is an invalid
// length, more is trailing characters.
TEST(RecordRead, ConfigurationErrors) {
    // Port at column 55; key bindings at column 45.
    const ErrorCase cases[] = {
        {R"({"database":"d","key_bindings":[0,0,0,0,0],"sim_port":65536})",
         "invalid value: integer `65536`, expected u16 at line 1 column 59"},
        {R"({"database":"d","key_bindings":[0,0,0,0,0],"sim_port":-1})",
         "invalid value: integer `-1`, expected u16 at line 1 column 56"},
        {R"({"database":"d","key_bindings":[0,0,0,0,0],"sim_port":8080.0})",
         "invalid type: floating point `8080.0`, expected u16 at line 1 column 60"},
        {R"({"database":"d","key_bindings":[0,0,0,0,0],"sim_port":8e3})",
         "invalid type: floating point `8000.0`, expected u16 at line 1 column 57"},
        {R"({"database":"d","key_bindings":[0,0,0,0,0],"sim_port":"8080"})",
         "invalid type: string \"8080\", expected u16 at line 1 column 60"},
        {R"({"database":"d","key_bindings":[0,0,0,0,0],"sim_port":null})",
         "invalid type: null, expected u16 at line 1 column 58"},
        {R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4]})",
         "invalid length 4, expected an array of length 5 at line 1 column 53"},
        {R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4,5,6]})", "trailing characters at line 1 column 56"},
        {R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4,5,]})", "trailing comma at line 1 column 56"},
        {R"({"sim_port":1,"database":"d","key_bindings":null})",
         "invalid type: null, expected an array of length 5 at line 1 column 48"},
        {R"({"sim_port":1,"database":"d","key_bindings":"x"})",
         "invalid type: string \"x\", expected an array of length 5 at line 1 column 47"},
        {R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4,1.5]})",
         "invalid type: floating point `1.5`, expected i32 at line 1 column 56"},
        {R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4,2147483648]})",
         "invalid value: integer `2147483648`, expected i32 at line 1 column 63"},
        {R"({"sim_port":1,"key_bindings":[0,0,0,0,0]})", "missing field `database` at line 1 column 41"},
        {R"([8080,"db"])", "invalid length 2, expected struct Configuration with 3 elements at line 1 column 11"},
        {R"([8080,"db",[0,0,0,0,0],1])", "trailing characters at line 1 column 24"},
        {"\"text\"", "invalid type: string \"text\", expected struct Configuration at line 1 column 6"},
        {"{\"sim_port\":1,\"database\":\"d\",\"key_bindings\":[0,0,0,0,0]}\n{}",
         "trailing characters at line 2 column 1"},
        {"\xEF\xBB\xBF{\"sim_port\":1,\"database\":\"d\",\"key_bindings\":[0,0,0,0,0]}",
         "expected value at line 1 column 1"},
    };
    expect_errors<Configuration>(cases);
}

TEST(RecordRead, CommandForms) {
    // command is read as an ordinary string: the last error row has command "a" and fails only on
    // the text after the record.
    const char* cases[] = {
        R"({"command":"set_frequency","frequency":121})",
        R"({"frequency":121,"command":"set_frequency"})",
        " \r\n{\"command\":\"set_frequency\",\"other\":[1],\"frequency\":121}\t\n",
        R"(["set_frequency",121])",
    };
    for (const char* json : cases) {
        auto r = json::read<FrequencySetCommand>(json);
        ASSERT_TRUE(r.has_value()) << json << ": " << r.error().message();
        EXPECT_EQ(r->command, "set_frequency");
        EXPECT_EQ(r->frequency, 121u);
    }
    const ErrorCase errors[] = {
        {R"(["set_frequency"])",
         "invalid length 1, expected struct FrequencySetCommand with 2 elements at line 1 column 17"},
        {R"({"command":"set_frequency","frequency":-5})",
         "invalid value: integer `-5`, expected u32 at line 1 column 41"},
        {R"({"command":"set_frequency"})", "missing field `frequency` at line 1 column 27"},
        {R"({"command":"a","frequency":1} {"x":1})", "trailing characters at line 1 column 31"},
    };
    expect_errors<FrequencySetCommand>(errors);
}

// The flag takes only true or false: 1, a quoted "true" and null are each refused.
TEST(RecordRead, FlagKind) {
    EXPECT_TRUE(json::read<Switch>(R"({"on":true})")->on);
    EXPECT_FALSE(json::read<Switch>("[false]")->on);
    const ErrorCase cases[] = {
        {R"({"on":1})", "invalid type: integer `1`, expected a boolean at line 1 column 7"},
        {R"({"on":"true"})", "invalid type: string \"true\", expected a boolean at line 1 column 12"},
        {R"({"on":null})", "invalid type: null, expected a boolean at line 1 column 10"},
    };
    expect_errors<Switch>(cases);
    EXPECT_EQ(json::write(Switch{true}), R"({"on":true})");
}

// The exact text json::write produces for the sample's airport, reused to build expected output
// and input documents.
constexpr const char* facility_json =
    R"({"latitude":1.5,"longitude":2.0,"num_runways":1,"icao":"LLBG","region":"LL","magvar":0.5})";

// phase is set to Second so the write test can see it and the read-back test can see it dropped.
Collection sample_collection() {
    Collection c;
    c.airport = FacilityData{1.5, 2.0, 1, "LLBG", "LL", 0.5f};
    c.paths = {PathData{1, -2, 3, 4, 0.25f}};
    c.names = {NameData{"A"}, NameData{"B"}};
    c.phase = Phase::Second;
    return c;
}

// Fields are written as airport, names, paths, phase, unlike the array order that reads them
// (airport, paths, names); phase is written as its enumerator name.
TEST(RecordWrite, CollectionUsesItsWriteOrderAndWriteOnlyField) {
    EXPECT_EQ(
        json::write(sample_collection()),
        std::string(R"({"airport":)") + facility_json +
            R"(,"names":[{"name":"A"},{"name":"B"}],"paths":[{"path_type":1,"runway_number":-2,"start":3,"end":4,"path_width":0.25}],"phase":"Second"})");
}

// phase is written but not read, so the read-back value holds First while every other field
// round-trips.
TEST(RecordRead, CollectionReadsBackWithoutTheWriteOnlyField) {
    auto r = json::read<Collection>(json::write(sample_collection()));
    ASSERT_TRUE(r.has_value()) << r.error().message();
    Collection expected = sample_collection();
    expected.phase = Phase::First;
    EXPECT_EQ(*r, expected);
}

TEST(RecordRead, CollectionAcceptedForms) {
    const std::string f = facility_json;
    // Because phase is skipped on read, it may hold any value, even a nested object, or appear
    // twice without a duplicate error; the array form has no place for it.
    const std::string cases[] = {
        "{\"airport\":" + f + ",\"paths\":[],\"names\":[]}",
        "{\"names\":[],\"phase\":{\"nested\":[1,[2]]},\"paths\":[],\"airport\":" + f + "}",
        "{\"phase\":\"First\",\"phase\":\"Second\",\"airport\":" + f + ",\"paths\":[],\"names\":[]}",
        "[" + f + ",[],[]]",
    };
    for (const auto& json : cases) {
        auto r = json::read<Collection>(json);
        ASSERT_TRUE(r.has_value()) << json << ": " << r.error().message();
        EXPECT_EQ(r->airport->icao, "LLBG");
        EXPECT_TRUE(r->paths.empty() && r->names.empty());
    }
}

// airport is required and may not be null. The array row with a name record in the second place
// fails on path_type, which shows that place is paths, and a fourth array entry is trailing
// characters.
TEST(RecordRead, CollectionErrors) {
    const std::string f = facility_json;
    const std::pair<std::string, std::string> cases[] = {
        {"{}", "missing field `airport` at line 1 column 2"},
        {"{\"paths\":[],\"names\":[]}", "missing field `airport` at line 1 column 23"},
        {"{\"airport\":" + f + ",\"names\":[]}", "missing field `paths` at line 1 column 112"},
        {"{\"airport\":null,\"paths\":[],\"names\":[]}",
         "invalid type: null, expected struct FacilityData at line 1 column 15"},
        {"{\"airport\":" + f + ",\"paths\":null,\"names\":[]}",
         "invalid type: null, expected a sequence at line 1 column 113"},
        {"{\"airport\":{\"latitude\":\"x\"}}", "invalid type: string \"x\", expected f64 at line 1 column 26"},
        {"[" + f + ",[{\"name\":\"A\"}],[]]", "missing field `path_type` at line 1 column 104"},
        {"[" + f + ",[]]", "invalid length 2, expected struct Collection with 3 elements at line 1 column 94"},
        {"[" + f + ",[],[],\"First\"]", "trailing characters at line 1 column 98"},
        {"5", "invalid type: integer `5`, expected struct Collection at line 1 column 1"},
    };
    for (const auto& [json, message] : cases) EXPECT_EQ(error_of<Collection>(json), message) << json;
}

// The record's own object is the first level, so 126 skipped arrays inside it reach 127 and pass;
// with 127, the last opening bracket, at column 16+127 = 143, is the 128th level.
TEST(RecordRead, NestingLimitCountsTheRecordsOwnLevels) {
    const auto with_skipped_depth = [](std::size_t levels) {
        return R"({"name":"A","x":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    EXPECT_EQ(error_of<NameData>(with_skipped_depth(126)), "");
    EXPECT_EQ(error_of<NameData>(with_skipped_depth(127)), "recursion limit exceeded at line 1 column 143");
}

// An empty list writes as [], and a configuration writes its key bindings as a plain array inside
// the object form.
TEST(RecordWrite, ListsAndTopLevelValues) {
    EXPECT_EQ(json::write(std::vector<NameData>{}), "[]");
    EXPECT_EQ(json::write(std::vector<NameData>{{"x"}, {"y"}}), R"([{"name":"x"},{"name":"y"}])");
    EXPECT_EQ(json::write(Configuration{1, "d", {0, -1, 2, 3, 4}}),
              R"({"sim_port":1,"database":"d","key_bindings":[0,-1,2,3,4]})");
}

TEST(RecordRead, StreamingReadOfRecordsInsideCustomCode) {
    // A custom reader that takes records one by one from a larger document.
    json::Reader r(R"({"list":[{"name":"a"},["b"]]})");
    ASSERT_TRUE(r.begin_object().ok());
    ASSERT_EQ(**r.next_key(), "list");
    ASSERT_TRUE(r.begin_array().ok());
    std::vector<std::string> names;
    while (*r.next_element()) {
        NameData record;
        ASSERT_TRUE(json::Codec<NameData>::read(r, record).ok());
        names.push_back(record.name);
    }
    EXPECT_FALSE(r.next_key()->has_value());
    EXPECT_TRUE(r.finish().ok());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace

namespace {

// The writer places commas itself: after -1, after the empty object and the empty array, and
// before every key but the first. write_value writes a record's object form inline, and f32 uses
// the float text form, so 0.1f appears as 0.1.
TEST(RecordWrite, StreamingWriterPlacesCommas) {
    json::Writer w;
    w.begin_object();
    w.key("a");
    w.begin_array();
    w.i64(-1);
    w.begin_object();
    w.end_object();
    w.begin_array();
    w.end_array();
    w.u64(2);
    w.end_array();
    w.key("b");
    w.null();
    w.key("c");
    json::write_value(w, NameData{"n"});
    w.key("d");
    w.f32(0.1f);
    w.end_object();
    EXPECT_EQ(w.buffer(), R"({"a":[-1,{},[],2],"b":null,"c":{"name":"n"},"d":0.1})");
}

// Keys are escaped like string values: quote, backslash and newline become backslash escapes, and
// the last key's bytes are rewritten as the expected text shows.
TEST(RecordWrite, KeysAreWrittenAsStrings) {
    json::Writer w;
    w.begin_object();
    w.key("plain");
    w.u64(1);
    w.key("q\"u\\o\nte");
    w.u64(2);
    w.key("\xC3\xA9\xFF");
    w.u64(3);
    w.end_object();
    EXPECT_EQ(w.buffer(), "{\"plain\":1,\"q\\\"u\\\\o\\nte\":2,\"\xC3\xA9\xEF\xBF\xBD\":3}");
}

// Handed out in pieces, the text is handed at piece points once a piece is
// full, and the pieces joined are the whole text.
TEST(RecordWrite, PiecesJoinedAreTheWholeText) {
    // At each piece_point the buffer is handed out and cleared once it holds at least 8 bytes:
    // "[0,100" has 6 and waits, and ",200" brings it to 10, so the first piece goes. ",300,400" is
    // exactly 8 and goes too. The comma before each element travels with that element, and text
    // after the last point, ",1100]", stays in buffer.
    json::Writer w;
    std::vector<std::string> pieces;
    w.hand_out_pieces(8, [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
    w.begin_array();
    for (std::uint64_t n = 0; n < 12; ++n) {
        w.u64(n * 100);
        w.piece_point();
    }
    w.end_array();
    EXPECT_EQ(pieces, (std::vector<std::string>{"[0,100,200", ",300,400", ",500,600", ",700,800", ",900,1000"}));
    EXPECT_EQ(w.buffer(), ",1100]");
}

}  // namespace
