#pragma once
// The JSON name-to-path tables of the sounds and effects:
//   {"<list>": [{"<name>": "...", "path": "..."}, ...]}
// mapped by field name: a missing text field reads as "". Anything else than that shape
// (not JSON, no list, a row that is not an object, a field that is not text) is refused with
// one "解析错误: " line and gives no rows.
#include <string>
#include <utility>
#include <vector>

namespace name_table {

// (name, path) in file order; false when the text is refused.
bool Read(const std::string& text, const char* listKey, const char* nameKey, const std::string& tableName,
          std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace name_table
