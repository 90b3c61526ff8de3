// Writes the built-in lists, one entry a line, for tools that pick lines at
// random from files: given.txt (the male given names, the default) and
// surnames.txt, in the folder named by the only argument.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "names/name_table.h"

namespace {

bool write_list(const std::string& path,
                std::span<const std::string_view> list) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  bool ok = true;
  for (std::string_view entry : list) {
    ok = ok && std::fwrite(entry.data(), 1, entry.size(), file) == entry.size();
    ok = ok && std::fputc('\n', file) != EOF;
  }
  return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    (void)std::fprintf(stderr, "usage: write_lists FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!write_list(folder + "/given.txt", namedice::male_given_names) ||
      !write_list(folder + "/surnames.txt", namedice::surnames)) {
    (void)std::fprintf(stderr, "write_lists: cannot write to %s\n", argv[1]);
    return 1;
  }
  return 0;
}
