#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads the comma-separated records of a data table:
// - a record is one line, ending at a carriage return or a line feed; bytes below 32 (empty
//   lines, stray line ends, tabs) are skipped before each record, and a UTF-8 byte order mark at
//   the start of the text;
// - the two characters backslash and n are turned into a line feed before a line is split;
// - cells are separated by commas; a cell that begins with a double quote runs to the next lone
//   double quote: commas inside it are kept, two double quotes stand for one, and it may go on
//   over the following lines (each line break becomes a line feed); text between the closing
//   quote and the next comma is kept too;
// - an empty cell at the very end of a line is not counted.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  // Reads the next record into `cells`; false at the end of the text.
  bool ReadRecord(std::vector<std::string>& cells);
  // Line number (from 1) at which the last record read starts.
  int RecordLine() const { return recordLine_; }

 private:
  // The next raw line, without its line break; false at the end of the text.
  bool ReadLine(std::string& line);

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int recordLine_ = 0;
};
