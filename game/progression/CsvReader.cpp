#include "game/progression/CsvReader.h"

namespace {

void ReplaceEscapedNewlines(std::string& line) {
  std::size_t at = 0;
  while ((at = line.find("\\n", at)) != std::string::npos) {
    line.replace(at, 2, "\n");
    at += 1;
  }
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

bool CsvReader::ReadLine(std::string& line) {
  if (pos_ >= text_.size()) return false;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
  line.assign(text_.substr(start, pos_ - start));
  // One line break: CR LF, CR or LF.
  if (pos_ < text_.size()) {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }
  ReplaceEscapedNewlines(line);
  return true;
}

bool CsvReader::ReadRecord(std::vector<std::string>& cells) {
  cells.clear();
  // Skip control bytes (empty lines, stray line ends, tabs) before the record.
  while (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) < 32) {
    if (text_[pos_] == '\n' || (text_[pos_] == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) ++line_;
    ++pos_;
  }
  recordLine_ = line_;
  std::string line;
  if (!ReadLine(line)) return false;

  std::string cell;
  std::size_t i = 0;
  for (;;) {
    cell.clear();
    if (i < line.size() && line[i] == '"') {
      // Quoted cell: up to the next lone quote, over line breaks if need be.
      ++i;
      bool closed = false;
      while (!closed) {
        if (i >= line.size()) {
          std::string next;
          if (!ReadLine(next)) break;  // unterminated at the end of the text: keep what we have
          cell += '\n';
          line = std::move(next);
          i = 0;
          continue;
        }
        const char ch = line[i];
        if (ch == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            cell += '"';
            i += 2;
          } else {
            closed = true;
            ++i;
          }
        } else {
          cell += ch;
          ++i;
        }
      }
      // Anything after the closing quote belongs to the cell up to the next comma.
      while (i < line.size() && line[i] != ',') cell += line[i++];
    } else {
      while (i < line.size() && line[i] != ',') cell += line[i++];
    }
    cells.push_back(cell);
    if (i >= line.size()) break;
    ++i;  // the comma
    // "a,b," has two cells: the empty cell after the last comma is not counted.
    if (i >= line.size()) break;
  }
  return true;
}
