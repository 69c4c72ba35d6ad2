#pragma once
#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "game/progression/CsvReader.h"

// Text-to-text map field filled from the underscore columns of a table.
using TextMap = std::map<std::string, std::string>;

// A text file handed out by a data bundle.
struct TextAsset {
  std::string name;
  std::string bytes;
};

// The numbers an honest table holds in a column: the value of an int or float field, or every
// number of a text field that lists whole numbers separated by "#" (vectors, tier lists). A cell
// with a number outside it — or NaN or an infinity in any number column — is refused: the row
// keeps the field's default and the log names the table, line and column.
struct CellRange {
  double min = 0;
  double max = 0;
};

// One public field of a record type, for matching table columns by name. Each record type lists
// its fields once, in a static Fields() table, with the range of each number column:
//   static std::span<const FieldInfo<BallData>> Fields();
// and its name for messages: static constexpr const char* RecordName = "BallData";
template <class T>
struct FieldInfo {
  // An int field read from the member names of an enumeration.
  struct EnumField {
    int T::*member;
    std::optional<int> (*parse)(std::string_view name);
  };
  using Member = std::variant<int T::*, float T::*, std::string T::*, EnumField, TextMap T::*>;

  std::string_view name;
  Member member;
  std::optional<CellRange> range = std::nullopt;
};

namespace datareader {
// Cell conversions: surrounding spaces are allowed, nothing else.
bool ParseInt(std::string_view text, int& out);
bool ParseFloat(std::string_view text, float& out);
bool IsTextTable(std::string_view text);
// Why a number cell is refused: NaN, an infinity, outside `range` or (with `whole`) a number that
// is not whole; "" when it is fine or is no number at all (then the conversion reports it).
std::string NumberProblem(std::string_view cell, const std::optional<CellRange>& range, bool whole);
// Why a "#" list of whole numbers is refused: a part that is not a whole number within `range`.
std::string ListProblem(std::string_view cell, const CellRange& range);
void LogRefusedCell(std::string_view fileName, std::string_view field, std::string_view cell, int line, int column,
                    std::string_view why);
void LogBadCell(std::string_view fileName, std::string_view field, std::string_view cell, bool withId,
                std::string_view rowId, int line);
void LogBadKey(std::string_view keyName, std::string_view typeName, std::size_t position, std::string_view key);
}  // namespace datareader

template <class T>
using RecordList = std::vector<std::shared_ptr<T>>;
template <class T, class K = std::string>
using RecordMap = std::unordered_map<K, std::shared_ptr<T>>;
template <class T, class K = std::string>
using RecordGroups = std::unordered_map<K, RecordList<T>>;

// Turns a table text into typed records by matching its header's column names to the record's
// field names. See CsvReader for the record format. The header row is the first record whose first
// cell holds "*"; data rows are the later records whose first cell holds "*"; every other record
// is a comment. The first cell of each row is dropped.
class DataReader {
 public:
  // The field of T with this name, or nullptr.
  template <class T>
  static const FieldInfo<T>* FindField(std::string_view name) {
    for (const FieldInfo<T>& field : T::Fields())
      if (field.name == name) return &field;
    return nullptr;
  }

  // All data rows of "Data/" + fileName in file order; no list when the resource is missing.
  template <class T>
  static std::optional<RecordList<T>> LoadImportData(std::string_view fileName) {
    return Load<T>(fileName, {});
  }
  // As LoadImportData, also copying every "_" column into the record's map field dicDataName.
  template <class T>
  static std::optional<RecordList<T>> LoadImportDicData(std::string_view fileName, std::string_view dicDataName) {
    return Load<T>(fileName, dicDataName);
  }

  // The records of a table text (the reader behind the loaders; also for bundles and tests).
  template <class T>
  static RecordList<T> ParseTable(std::string_view text, std::string_view fileName, std::string_view dicDataName = {});

  // Rows keyed by their field keyName; the first row wins for a repeated key.
  template <class T, class K = std::string>
  static std::optional<RecordMap<T, K>> LoadTable(std::string_view fileName, std::string_view keyName) {
    return LoadTable<T, K>(LoadImportData<T>(fileName), keyName);
  }
  template <class T, class K = std::string>
  static std::optional<RecordMap<T, K>> LoadTable(const std::optional<RecordList<T>>& list, std::string_view keyName);
  template <class T, class K = std::string>
  static std::optional<RecordMap<T, K>> LoadDicTable(std::string_view fileName, std::string_view keyName,
                                                     std::string_view dicName) {
    return LoadTable<T, K>(LoadImportDicData<T>(fileName, dicName), keyName);
  }

  // Rows grouped by their field keyName, in file order within a group.
  template <class T, class K = std::string>
  static std::optional<RecordGroups<T, K>> LoadTableList(std::string_view fileName, std::string_view keyName) {
    return LoadTableList<T, K>(LoadImportData<T>(fileName), keyName);
  }
  template <class T, class K = std::string>
  static std::optional<RecordGroups<T, K>> LoadTableList(const std::optional<RecordList<T>>& list,
                                                         std::string_view keyName);

  // The row or group of `key`; nullptr when the map is missing or lacks the key.
  template <class T, class K>
  static std::shared_ptr<T> GetTableRow(const std::optional<RecordMap<T, K>>& dataDict, const K& key) {
    if (!dataDict) return nullptr;
    auto it = dataDict->find(key);
    return it == dataDict->end() ? nullptr : it->second;
  }
  template <class T, class K>
  static const RecordList<T>* GetTableList(const std::optional<RecordGroups<T, K>>& dataDict, const K& key) {
    if (!dataDict) return nullptr;
    auto it = dataDict->find(key);
    return it == dataDict->end() ? nullptr : &it->second;
  }

  // The bytes of a text resource (a TextAsset, or its text); none for anything else.
  static std::optional<std::string> GetBytes(const std::any& obj);

 private:
  template <class T>
  static std::optional<RecordList<T>> Load(std::string_view fileName, std::string_view dicDataName) {
    std::optional<std::string> text = engine::Resources::LoadText("Data/" + std::string(fileName));
    if (!text) {
      engine::Log::Warn("not found file :" + std::string(fileName));
      return std::nullopt;
    }
    return ParseTable<T>(*text, fileName, dicDataName);
  }

  // Why the cell is refused for its field (see CellRange); "" when it may be converted.
  template <class T>
  static std::string Refusal(const FieldInfo<T>& field, const std::string& cell) {
    return std::visit(
        [&](const auto& member) -> std::string {
          using M = std::decay_t<decltype(member)>;
          if constexpr (std::is_same_v<M, int T::*>) {
            return datareader::NumberProblem(cell, field.range, true);
          } else if constexpr (std::is_same_v<M, float T::*>) {
            return datareader::NumberProblem(cell, field.range, false);
          } else if constexpr (std::is_same_v<M, std::string T::*>) {
            return field.range ? datareader::ListProblem(cell, *field.range) : std::string();
          } else {
            return {};
          }
        },
        field.member);
  }

  // Sets one field from its cell; false when the text does not convert.
  template <class T>
  static bool SetField(T& record, const FieldInfo<T>& field, const std::string& cell) {
    return std::visit(
        [&](const auto& member) -> bool {
          using M = std::decay_t<decltype(member)>;
          if constexpr (std::is_same_v<M, int T::*>) {
            int v = 0;
            const bool ok = datareader::ParseInt(cell, v);
            record.*member = ok ? v : 0;
            return ok;
          } else if constexpr (std::is_same_v<M, float T::*>) {
            float v = 0;
            const bool ok = datareader::ParseFloat(cell, v);
            record.*member = ok ? v : 0.0f;
            return ok;
          } else if constexpr (std::is_same_v<M, std::string T::*>) {
            record.*member = cell;
            return true;
          } else if constexpr (std::is_same_v<M, typename FieldInfo<T>::EnumField>) {
            std::optional<int> v = member.parse(cell);
            record.*(member.member) = v.value_or(0);
            return v.has_value();
          } else {
            return true;  // a map field has no column of its own
          }
        },
        field.member);
  }

  // The key of a record under field `field`, as K; none when it has no such key.
  template <class K, class T>
  static std::optional<K> KeyOf(const T& record, const FieldInfo<T>& field) {
    return std::visit(
        [&](const auto& member) -> std::optional<K> {
          using M = std::decay_t<decltype(member)>;
          if constexpr (std::is_same_v<M, TextMap T::*>) {
            return std::nullopt;
          } else {
            if constexpr (std::is_same_v<M, typename FieldInfo<T>::EnumField>) {
              return ConvertKey<K>(record.*(member.member));
            } else {
              return ConvertKey<K>(record.*member);
            }
          }
        },
        field.member);
  }
  template <class K, class V>
  static std::optional<K> ConvertKey(const V& value) {
    if constexpr (std::is_same_v<K, V>) {
      return value;
    } else if constexpr (std::is_same_v<K, std::string> && std::is_arithmetic_v<V>) {
      return std::to_string(value);
    } else if constexpr (std::is_same_v<K, int> && std::is_same_v<V, std::string>) {
      int v = 0;
      if (!datareader::ParseInt(value, v)) return std::nullopt;
      return v;
    } else {
      return std::nullopt;
    }
  }
  template <class K>
  static bool IsEmptyKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
      return key.empty();
    else
      return false;
  }
  template <class K>
  static std::string KeyText(const std::optional<K>& key) {
    if (!key) return "";
    if constexpr (std::is_same_v<K, std::string>)
      return *key;
    else
      return std::to_string(*key);
  }
};

template <class T>
RecordList<T> DataReader::ParseTable(std::string_view text, std::string_view fileName, std::string_view dicDataName) {
  RecordList<T> records;
  if (!datareader::IsTextTable(text)) {
    engine::Log::Error("error datafile=" + std::string(fileName) + " is not a text table");
    return records;
  }
  TextMap T::*dicMember = nullptr;
  if (!dicDataName.empty()) {
    const FieldInfo<T>* dic = FindField<T>(dicDataName);
    if (dic && std::holds_alternative<TextMap T::*>(dic->member))
      dicMember = std::get<TextMap T::*>(dic->member);
    else
      engine::Log::Warn("error datafile=" + std::string(fileName) + " has no map field " + std::string(dicDataName) +
                        " in " + std::string(T::RecordName));
  }

  CsvReader reader(text);
  std::vector<std::string> cells;
  bool haveHeader = false;
  while (reader.ReadRecord(cells))
    if (!cells.empty() && cells[0].find('*') != std::string::npos) {
      haveHeader = true;
      break;
    }
  if (!haveHeader) {
    engine::Log::Error("error datafile=" + std::string(fileName) + " has no header row (a first cell holding \"*\")");
    return records;
  }

  struct Column {
    std::string name;
    const FieldInfo<T>* field;
  };
  std::vector<Column> columns;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const FieldInfo<T>* field = FindField<T>(cells[i]);
    if (field && std::holds_alternative<TextMap T::*>(field->member)) field = nullptr;
    columns.push_back({cells[i], field});
  }

  while (reader.ReadRecord(cells)) {
    if (cells.empty() || cells[0].empty() || cells[0].find('*') == std::string::npos) continue;
    auto record = std::make_shared<T>();
    const std::string_view rowId = cells.size() > 1 ? std::string_view(cells[1]) : std::string_view();
    for (std::size_t j = 1; j < cells.size() && j - 1 < columns.size(); ++j) {
      const Column& column = columns[j - 1];
      const std::string& cell = cells[j];
      if (dicMember && !column.name.empty() && column.name[0] == '_') ((*record).*dicMember)[column.name] = cell;
      if (!column.field || cell.empty()) continue;
      if (const std::string why = Refusal(*column.field, cell); !why.empty()) {
        datareader::LogRefusedCell(fileName, column.name, cell, reader.RecordLine(), static_cast<int>(j) + 1, why);
        continue;
      }
      if (!SetField(*record, *column.field, cell)) {
        const bool isEnum = std::holds_alternative<typename FieldInfo<T>::EnumField>(column.field->member);
        datareader::LogBadCell(fileName, column.name, cell, !isEnum, rowId, reader.RecordLine());
      }
    }
    records.push_back(std::move(record));
  }
  return records;
}

template <class T, class K>
std::optional<RecordMap<T, K>> DataReader::LoadTable(const std::optional<RecordList<T>>& list,
                                                     std::string_view keyName) {
  if (!list) return std::nullopt;
  RecordMap<T, K> map;
  map.reserve(list->size());
  const FieldInfo<T>* field = FindField<T>(keyName);
  if (!field) return map;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::shared_ptr<T>& record = (*list)[i];
    std::optional<K> key = KeyOf<K>(*record, *field);
    if (!key || IsEmptyKey(*key) || map.contains(*key)) {
      datareader::LogBadKey(keyName, std::string(T::RecordName), i, KeyText(key));
      continue;
    }
    map.emplace(std::move(*key), record);
  }
  return map;
}

template <class T, class K>
std::optional<RecordGroups<T, K>> DataReader::LoadTableList(const std::optional<RecordList<T>>& list,
                                                            std::string_view keyName) {
  if (!list) return std::nullopt;
  RecordGroups<T, K> groups;
  const FieldInfo<T>* field = FindField<T>(keyName);
  if (!field) return groups;
  for (const std::shared_ptr<T>& record : *list)
    if (std::optional<K> key = KeyOf<K>(*record, *field)) groups[*key].push_back(record);
  return groups;
}
