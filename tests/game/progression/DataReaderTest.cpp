/*
 * Exercises the path from table text to typed records. CsvReader cuts text into records of string
 * cells, DataReader matches those cells to a record type's fields through the header row marked
 * with an asterisk, and the keyed loads then index the rows by one named field. Lists and vectors
 * stay strings in the shipped record types and are split when a getter is called. Faults are
 * checked through engine::LogCapture, which has to exist before the call whose messages it should
 * hold. One test swaps the global asset root and puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "game/progression/BallData.h"
#include "game/progression/CharacterData.h"
#include "game/progression/CsvReader.h"
#include "game/progression/DataReader.h"
#include "game/progression/MissionData.h"

namespace {

using Records = std::vector<std::vector<std::string>>;

// Drains the reader until ReadRecord returns false. The same cells vector is passed to each call
// and copied into the result, so ReadRecord has to replace its contents rather than append to
// them.
Records ReadAll(std::string_view text) {
  CsvReader reader(text);
  Records out;
  std::vector<std::string> cells;
  while (reader.ReadRecord(cells)) out.push_back(cells);
  return out;
}

// One empty cell at the end of a record is dropped, and only one: "a,b," gives two cells while
// "a,b,," gives three. By the same rule a lone comma, which is two empty cells, leaves one.
TEST(CsvReaderTest, SplitsRecordsAndCells) {
  const struct {
    const char* what;
    std::string text;
    Records records;
  } cases[] = {
      {"plain", "a,b,c\n", {{"a", "b", "c"}}},
      {"trailing empty cell dropped", "a,b,\n", {{"a", "b"}}},
      {"only the last empty cell dropped", "a,b,,\n", {{"a", "b", ""}}},
      {"inner empty cell kept", "a,,b", {{"a", "", "b"}}},
      {"quoted comma", "\"a, b\",c", {{"a, b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
      {"quoted cell over lines", "\"one\ntwo\",x\ny", {{"one\ntwo", "x"}, {"y"}}},
      {"quoted cell over CR LF", "\"one\r\ntwo\"\r\nz", {{"one\ntwo"}, {"z"}}},
      {"escaped newline", "a\\nb,c", {{"a\nb", "c"}}},
      {"control bytes before records", "\r\n\r\n\ta,b\r\n\n\nc\r", {{"a", "b"}, {"c"}}},
      {"byte order mark", "\xEF\xBB\xBF*,ID", {{"*", "ID"}}},
      {"unterminated quote runs to the end", "\"open\nrest", {{"open\nrest"}}},
      {"text after a closing quote", "\"a\"tail,b", {{"atail", "b"}}},
      {"quote inside a plain cell", "ab\"c,d", {{"ab\"c", "d"}}},
      {"quoted empty cell", "\"\",x", {{"", "x"}}},
      {"lone comma", ",", {{""}}},
      {"empty text", "", {}},
  };
  // Comparing whole record lists also catches extra records: line breaks and tabs ahead of a
  // record are skipped, so blank lines add nothing. Within quotes a CR LF pair arrives as a single
  // newline.
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text), c.records) << c.what;
}

TEST(CsvReaderTest, ReportsTheLineOfEachRecord) {
  CsvReader reader("a\n\n\"b\nc\"\nd\r\ne");
  std::vector<std::string> cells;
  std::vector<int> lines;
  while (reader.ReadRecord(cells)) lines.push_back(reader.RecordLine());
  EXPECT_EQ(lines, (std::vector<int>{1, 3, 5, 6}));
}

// A record type with one field of every kind the reader fills.
enum class Colour { Red = 0, Green = 1, Blue = 2 };
// Names must match exactly. An empty result marks the cell as bad, which the reader logs and
// stores as 0, the same number as Red.
std::optional<int> ParseColour(std::string_view name) {
  if (name == "Red") return 0;
  if (name == "Green") return 1;
  if (name == "Blue") return 2;
  return std::nullopt;
}

// The defaults of Name, Count and Weight differ from empty and zero, so a test can tell a field
// that kept its default from one that was zeroed.
struct TestRecord {
  std::string ID;
  std::string Name = "unnamed";
  int Count = 5;
  float Weight = 1.5f;
  int Colour = 0;
  // Filled only when the parse call names this field as its dictionary; a plain parse leaves it
  // empty.
  TextMap Extra;

  // Appears in the messages about repeated and empty keys, while parse errors carry the table name
  // instead.
  static constexpr const char* RecordName = "TestRecord";
  static std::span<const FieldInfo<TestRecord>> Fields() {
    // Static storage keeps the returned span valid after the function ends. The names here are
    // what header cells and the key argument of LoadTable are matched against, and the enumeration
    // entry pairs its int member with the parser for its names.
    static const FieldInfo<TestRecord> fields[] = {
        {"ID", &TestRecord::ID},
        {"Name", &TestRecord::Name},
        {"Count", &TestRecord::Count},
        {"Weight", &TestRecord::Weight},
        {"Colour", FieldInfo<TestRecord>::EnumField{&TestRecord::Colour, &ParseColour}},
        {"Extra", &TestRecord::Extra},
    };
    return fields;
  }
};

// The fixed name TestTable is what the expected log lines contain as datafile. An empty dic
// selects the plain form.
RecordList<TestRecord> Parse(std::string_view text, std::string_view dic = {}) {
  return DataReader::ParseTable<TestRecord>(text, "TestTable", dic);
}

// The first line lacks the asterisk, so it is passed over and the second becomes the header. After
// that a row counts only if its first cell is an asterisk, which drops Beta and Gamma and leaves
// rows 1 and 4.
TEST(DataReaderTest, HeaderDataRowsAndComments) {
  engine::LogCapture log;
  auto rows = Parse("title line, ignored\n*,ID,Name\n*,1,Alpha\nnote,2,Beta\n,3,Gamma\n*,4,Delta");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->ID, "1");
  EXPECT_EQ(rows[0]->Name, "Alpha");
  EXPECT_EQ(rows[1]->ID, "4");
  EXPECT_TRUE(log.Lines().empty());
}

// Row 2 has empty cells and row 3 stops before Name; neither is an error. Number cells may carry
// surrounding spaces, a plus sign or an exponent, so 2e1 reads as 20.
TEST(DataReaderTest, CellsConvertToTheirFieldsAndEmptyCellsKeepDefaults) {
  engine::LogCapture log;
  auto rows = Parse(
      "*,ID,Count,Weight,Colour,Name,Foo\n"
      "*,1, 12 ,-0.25,Blue,\"a, b\",ignored\n"
      "*,2,,,,\n"
      "*,3,+7,2e1,Green\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Count, 12);
  // The float values in this test have exact binary forms, so plain equality is enough.
  EXPECT_EQ(rows[0]->Weight, -0.25f);
  EXPECT_EQ(rows[0]->Colour, 2);
  EXPECT_EQ(rows[0]->Name, "a, b");
  EXPECT_EQ(rows[1]->Count, 5);
  EXPECT_EQ(rows[1]->Weight, 1.5f);
  EXPECT_EQ(rows[1]->Name, "unnamed");
  EXPECT_EQ(rows[2]->Count, 7);
  EXPECT_EQ(rows[2]->Weight, 20.0f);
  EXPECT_EQ(rows[2]->Colour, 1);
  EXPECT_TRUE(log.Lines().empty());  // the unknown column Foo says nothing
}

TEST(DataReaderTest, BadCellsAreLoggedAndZeroed) {
  engine::LogCapture log;
  auto rows = Parse("*,ID,Count,Weight,Colour,Name\n*,9,abc,1.5.2,Purple,ok\n*,10,3000000000\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Count, 0);
  EXPECT_EQ(rows[0]->Weight, 0.0f);
  EXPECT_EQ(rows[0]->Colour, 0);
  EXPECT_EQ(rows[0]->Name, "ok");  // loading goes on with the next cell
  EXPECT_EQ(rows[1]->Count, 0);    // out of range for an int
  EXPECT_TRUE(log.Contains("error datafile=TestTable fieldinfo=Count fieldinfoValue=abc  ID 9 (line 2)"));
  EXPECT_TRUE(log.Contains("error datafile=TestTable fieldinfo=Weight fieldinfoValue=1.5.2  ID 9"));
  // Enumeration cells name no row.
  EXPECT_TRUE(log.Contains("error datafile=TestTable fieldinfo=Colour fieldinfoValue=Purple (line 2)"));
  EXPECT_TRUE(log.Contains("fieldinfoValue=3000000000  ID 10 (line 3)"));
  // Three bad cells in the first row and one in the second, with one message per cell.
  EXPECT_EQ(log.Lines().size(), 4u);
}

// NaN and infinities are no value of any number column: the row keeps the field's default.
TEST(DataReaderTest, NaNAndInfinitiesAreRefusedInEveryNumberColumn) {
  engine::LogCapture log;
  auto rows = Parse("*,ID,Count,Weight\n*,1,nan,inf\n*,2,-inf,1e39\n*,3,+inf,NaN\n");
  ASSERT_EQ(rows.size(), 3u);
  // Unlike unreadable text such as abc, which turns into 0, these cells leave the defaults 5 and
  // 1.5 in place.
  for (const auto& row : rows) {
    EXPECT_EQ(row->Count, 5) << row->ID;
    EXPECT_EQ(row->Weight, 1.5f) << row->ID;
  }
  EXPECT_TRUE(log.Contains("error datafile=TestTable line 2 column 3 (Count): 'nan' is not a number (NaN)"));
  EXPECT_TRUE(log.Contains("error datafile=TestTable line 2 column 4 (Weight): 'inf' is infinite"));
  // A float ends near 3.4e38, so 1e39 has no finite value in this column even though it is written
  // as an ordinary number.
  EXPECT_TRUE(log.Contains("line 3 column 4 (Weight): '1e39' is too large for its column"));
  // Three rows with two refused cells each.
  EXPECT_EQ(log.Lines().size(), 6u);
}

// The shipped tables' columns carry the range an honest table stays in; a cell outside it (a
// ball scale of 1e30 made the ball invisible) is refused with its line and column, and the row
// keeps the field's default.
TEST(DataReaderTest, AbsurdNumbersAreRefusedWithTheirLineAndColumn) {
  // Columns in the messages are counted from 1 and include the asterisk cell, which makes BallSca
  // column 7 and LightFlag column 9.
  const char* header = "*,ID,Name,ColliderType,BallPos,BallRot,BallSca,BallStartPos,LightFlag\n";
  const struct {
    const char* row;
    const char* message;
  } cases[] = {
      {"*,1,Ball_1,0,0#0#0,0#0#0,1e30#100#100,0#0#0,0",
       "line 2 column 7 (BallSca): '1e30#100#100' part '1e30' is outside 1..10000"},
      {"*,1,Ball_1,0,0#0#0,0#0#0,0#0#0,0#0#0,0", "column 7 (BallSca): '0#0#0' part '0' is outside 1..10000"},
      {"*,1,Ball_1,0,0#0#0,0#0#0,100#nan#100,0#0#0,0", "(BallSca): '100#nan#100' part 'nan' is not a number (NaN)"},
      {"*,1,Ball_1,0,0#0#0,0#0#0,100##100,0#0#0,0", "(BallSca): '100##100' part '' is not a whole number"},
      {"*,1,Ball_1,0,99999999#0#0,0#0#0,100#100#100,0#0#0,0", "column 5 (BallPos): '99999999#0#0' part"},
      {"*,1,Ball_1,0,0#0#0,0#36001#0,100#100#100,0#0#0,0", "column 6 (BallRot): '0#36001#0' part '36001'"},
      {"*,1,Ball_1,1e9,0#0#0,0#0#0,100#100#100,0#0#0,0", "column 4 (ColliderType): '1e9' is outside 0..100"},
      {"*,1,Ball_1,0,0#0#0,0#0#0,100#100#100,0#0#0,2", "column 9 (LightFlag): '2' is outside 0..1"},
      {"*,1,Ball_1,2.5,0#0#0,0#0#0,100#100#100,0#0#0,0", "column 4 (ColliderType): '2.5' is not a whole number"},
  };
  for (const auto& c : cases) {
    // A fresh capture per case lets the check for exactly one line apply to that case alone.
    engine::LogCapture log;
    auto rows = DataReader::ParseTable<BallData>(std::string(header) + c.row + "\n", "BallData");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->Name, "Ball_1");                    // the rest of the row is read
    // Holds for the cases with a good scale too: cells are in hundredths, so 100#100#100 is also
    // 1.0.
    EXPECT_EQ(rows[0]->GetBallSca(), engine::Vec3(1.0f));  // the default scale, never 0 or 1e28
    ASSERT_EQ(log.Lines().size(), 1u) << c.row;
    // rfind with position 0 can match only at the start, so this tests the prefix of the message.
    EXPECT_EQ(log.Lines()[0].text.rfind("error datafile=BallData line 2 column ", 0), 0u) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains(c.message)) << log.Lines()[0].text;
    // Zero is both the default and the value in the good cells, so one check covers the cases that
    // refuse this column and those that do not.
    EXPECT_EQ(rows[0]->ColliderType, 0);
    EXPECT_EQ(rows[0]->LightFlag, 0);
  }
  // A refused mission list keeps its default: no tiers rather than a billion-gold one.
  engine::LogCapture log;
  auto missions = DataReader::ParseTable<MissionData>(
      "*,ID,Type,Stars,Target,RewardValue\n*,7,99,3,1#2#3,10#20#3000000000\n", "MissionData");
  ASSERT_EQ(missions.size(), 1u);
  EXPECT_EQ(missions[0]->Type, 0);
  // One bad part refuses the whole list: 10 and 20 are dropped along with 3000000000, so the tiers
  // cannot shift against their targets.
  EXPECT_TRUE(missions[0]->GetRewardValue().empty());
  EXPECT_EQ(missions[0]->GetTarget(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(log.Contains("column 3 (Type): '99' is outside 0..34"));
  EXPECT_TRUE(log.Contains("column 6 (RewardValue): '10#20#3000000000' part '3000000000'"));
}

// A short row leaves the missing columns at their defaults, and cells beyond the last header
// column are ignored.
TEST(DataReaderTest, ShortAndLongRows) {
  auto rows = Parse("*,ID,Name,Count\n*,1\n*,2,Two,3,extra,cells\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Name, "unnamed");
  EXPECT_EQ(rows[1]->Count, 3);
}

TEST(DataReaderTest, TablesWithoutHeaderOrNotTextGiveNoRows) {
  engine::LogCapture log;
  EXPECT_TRUE(Parse("ID,Name\n1,Alpha\n").empty());
  EXPECT_TRUE(log.Contains("error datafile=TestTable has no header row"));
  // The explicit length of 9 takes in the NUL after the digit 1. Without it the string would end
  // before that byte and the text would parse as a normal table.
  EXPECT_TRUE(Parse(std::string("*,ID\n*,1\0\x01", 9)).empty());
  EXPECT_TRUE(log.Contains("error datafile=TestTable is not a text table"));
}

TEST(DataReaderTest, DictionaryFormCopiesUnderscoreColumns) {
  auto rows = Parse("*,ID,_colour,_size,Name\n*,1,red,,Alpha\n", "Extra");
  ASSERT_EQ(rows.size(), 1u);
  // Keys keep their underscore, and an empty cell is stored as an empty string, whereas an empty
  // cell of a typed column is skipped.
  EXPECT_EQ(rows[0]->Extra, (TextMap{{"_colour", "red"}, {"_size", ""}}));
  EXPECT_EQ(rows[0]->Name, "Alpha");
  // The plain form leaves the map alone.
  EXPECT_TRUE(Parse("*,ID,_colour\n*,1,red\n")[0]->Extra.empty());
}

TEST(DataReaderTest, KeyedTablesKeepTheFirstRowOfARepeatedKey) {
  std::optional<RecordList<TestRecord>> list =
      Parse("*,ID,Name,Count\n*,1,First,1\n*,1,Second,2\n*,,Empty,3\n*,2,Two,2\n");
  // Started after the parse above, so the line count below belongs to the keyed load alone.
  engine::LogCapture log;
  auto map = DataReader::LoadTable<TestRecord>(list, "ID");
  ASSERT_TRUE(map);
  // Four rows give two entries: the second row with key 1 and the row with the empty key are left
  // out.
  EXPECT_EQ(map->size(), 2u);
  EXPECT_EQ(map->at("1")->Name, "First");
  // Four lines each for the repeated key and the empty one.
  ASSERT_EQ(log.Lines().size(), 8u);
  EXPECT_EQ(log.Lines()[0].text, "ID ID");
  EXPECT_EQ(log.Lines()[1].text, "TestRecord");
  // The third line matches the row's place in the list counted from 0 (1 for Second, 2 for Empty),
  // and the fourth is the key itself.
  EXPECT_EQ(log.Lines()[2].text, "1");
  EXPECT_EQ(log.Lines()[3].text, "1");
  EXPECT_EQ(log.Lines()[3].level, engine::LogLevel::Error);
  EXPECT_EQ(log.Lines()[6].text, "2");
  EXPECT_EQ(log.Lines()[7].text, "");
  // The second row is still there in the list form.
  auto groups = DataReader::LoadTableList<TestRecord>(list, "ID");
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->at("1").size(), 2u);
  EXPECT_EQ(groups->at("1")[1]->Name, "Second");
  // Keys of an int field, as ints.
  auto byCount = DataReader::LoadTable<TestRecord, int>(list, "Count");
  ASSERT_TRUE(byCount);
  // Second and Two both have Count 2, and the earlier row wins.
  EXPECT_EQ(byCount->at(2)->Name, "Second");
  // Its empty ID does not matter here, because the key is taken from Count.
  EXPECT_EQ(DataReader::GetTableRow(byCount, 3)->Name, "Empty");
}

// An absent list gives an absent result, while an unknown field gives a map that exists but is
// empty. Lookups return null both for an absent container and for an unknown key.
TEST(DataReaderTest, MissingListsFieldsAndKeys) {
  std::optional<RecordList<TestRecord>> none;
  EXPECT_FALSE(DataReader::LoadTable<TestRecord>(none, "ID"));
  EXPECT_FALSE(DataReader::LoadTableList<TestRecord>(none, "ID"));
  std::optional<RecordList<TestRecord>> list = Parse("*,ID\n*,1\n");
  auto noField = DataReader::LoadTable<TestRecord>(list, "Nope");
  ASSERT_TRUE(noField);
  EXPECT_TRUE(noField->empty());
  auto map = DataReader::LoadTable<TestRecord>(list, "ID");
  EXPECT_EQ(DataReader::GetTableRow(map, std::string("2")), nullptr);
  EXPECT_NE(DataReader::GetTableRow(map, std::string("1")), nullptr);
  std::optional<RecordMap<TestRecord>> noMap;
  EXPECT_EQ(DataReader::GetTableRow(noMap, std::string("1")), nullptr);
  std::optional<RecordGroups<TestRecord>> noGroups;
  EXPECT_EQ(DataReader::GetTableList(noGroups, std::string("1")), nullptr);
}

TEST(DataReaderTest, LoadsFromTheAssetFolderAndReportsMissingFiles) {
  const auto saved = engine::Resources::AssetRoot();
  std::random_device rd;
  // The random suffix keeps runs that share the temporary folder apart.
  const auto root = std::filesystem::temp_directory_path() / ("assets_" + std::to_string(rd()));
  std::filesystem::create_directories(root / "Data");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load below reads it.
  std::ofstream(root / "Data" / "Things.txt") << "*,ID,Name\n*,7,Seven\n";
  engine::Resources::SetAssetRoot(root);
  engine::LogCapture log;
  auto rows = DataReader::LoadImportData<TestRecord>("Things");
  auto missing = DataReader::LoadImportData<TestRecord>("Nope");
  auto missingMap = DataReader::LoadTable<TestRecord>("Nope", "ID");
  // Restored and cleaned up before the assertions, since a failing ASSERT leaves the test at once
  // and would leave later tests with the wrong root.
  engine::Resources::SetAssetRoot(saved);
  std::filesystem::remove_all(root);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]->Name, "Seven");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missingMap);
  // One message from the list load and one from the keyed load.
  EXPECT_EQ(log.Count("not found file :Nope"), 2);
}

// Missing and unreadable parts count as 0 and parts past the third are ignored. These strings are
// assigned directly, so the range checks of ParseTable do not apply to them.
TEST(DataReaderTest, VectorCellsAreHundredths) {
  const struct {
    const char* cell;
    engine::Vec3 expected;
  } cases[] = {
      {"0#50#-120", {0.0f, 0.5f, -1.2f}},
      {"100#100#100", {1, 1, 1}},
      {"1#2", {0.01f, 0.02f, 0}},
      {"1#2#3#4", {0.01f, 0.02f, 0.03f}},
      {"", {0, 0, 0}},
      {"x#5#y", {0, 0.05f, 0}},
  };
  for (const auto& c : cases) {
    BallData ball;
    ball.BallPos = c.cell;
    const engine::Vec3 v = ball.GetBallPos();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-6f) << c.cell << " [" << i << "]";
  }
  CharacterData character;
  character.IconPos = "-250#1000#0";
  EXPECT_EQ(character.GetIconPos(), engine::Vec3(-2.5f, 10.0f, 0.0f));
}

TEST(DataReaderTest, MissionListsSplitAtHash) {
  MissionData mission;
  mission.Name = "Bronze#Silver#Gold";
  mission.Target = "10#20#30";
  mission.RewardValue = "100#200#400";
  EXPECT_EQ(mission.GetName(0), "Bronze");
  EXPECT_EQ(mission.GetName(2), "Gold");
  // An index past the last name falls back to the last one, so 5 gives the third name.
  EXPECT_EQ(mission.GetName(5), "Gold");
  EXPECT_EQ(mission.GetTarget(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(mission.GetRewardValue(), (std::vector<int>{100, 200, 400}));
  EXPECT_EQ(MissionData().GetName(0), "");
  EXPECT_EQ(MissionData().RewardType, 1);
}

// The argument may hold text by value, through a shared pointer or as a std::string. Other
// contents, including none, give an empty result.
TEST(DataReaderTest, BytesOfTextResources) {
  EXPECT_EQ(DataReader::GetBytes(TextAsset{"A", "abc"}), "abc");
  EXPECT_EQ(DataReader::GetBytes(std::make_shared<const TextAsset>(TextAsset{"A", "xyz"})), "xyz");
  EXPECT_EQ(DataReader::GetBytes(std::string("s")), "s");
  EXPECT_FALSE(DataReader::GetBytes(42));
  EXPECT_FALSE(DataReader::GetBytes(std::any()));
}

}  // namespace
