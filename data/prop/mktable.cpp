// Turns the text sources of the shipped :PROP: tables into table files, each one ordinary
// SQLite table named as its file, with the key fields as its primary key.
//
//   ds_mktable OUTDIR FILE.tsv...
//
// Each source is tab-separated: a header line of field names (a trailing * marks a key
// field), then one record per line. Lines starting with # are comments. A record with the
// wrong number of fields stops the build with the file and line named.
#include <fstream>
#include <iostream>
#include <sstream>

#include "desktop/data/DataStore.h"
#include "frame/HostError.h"

using namespace deskside;

namespace {
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      out.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: ds_mktable OUTDIR FILE.tsv...\n";
    return 2;
  }
  DataStore store;
  store.setAlias("OUT", argv[1]);
  for (int i = 2; i < argc; ++i) {
    std::filesystem::path src = argv[i];
    std::ifstream in(src);
    if (!in) {
      std::cerr << src << ": cannot be read\n";
      return 1;
    }
    std::string table = ":OUT:" + src.stem().string() + ".DB";
    std::string line;
    long lineNo = 0;
    std::size_t nFields = 0;
    std::vector<std::vector<std::string>> records;
    try {
      while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        auto cells = splitTabs(line);
        if (nFields == 0) {
          std::vector<FieldDef> fields;
          for (auto& c : cells) {
            bool key = !c.empty() && c.back() == '*';
            fields.push_back({key ? c.substr(0, c.size() - 1) : c, key});
          }
          store.createTable(table, fields);
          nFields = fields.size();
          continue;
        }
        if (cells.size() != nFields) {
          std::cerr << src.string() << ":" << lineNo << ": " << cells.size() << " fields, the header has "
                    << nFields << "\n";
          return 1;
        }
        records.push_back(std::move(cells));
      }
      // One write for the whole file: a commit per record would make the build crawl.
      store.appendRecords(table, records);
    } catch (const HostError& e) {
      std::cerr << src.string() << ":" << lineNo << ": " << e.text() << "\n";
      return 1;
    }
  }
  return 0;
}
