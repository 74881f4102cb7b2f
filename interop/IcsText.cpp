#include "interop/IcsText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "base/Utf8.h"
#include "platform/ReadFile.h"

namespace vr {
namespace {

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// `prefix` in upper case.
bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
  if (line.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Upper(line[i]) != prefix[i]) return false;
  return true;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// Walks the content lines (a folded continuation starts with a blank and
// never holds BEGIN or END) and checks the component structure.
std::string CheckStructure(std::string_view text, const IcsLimits& limits) {
  std::vector<std::string_view> open;  // names of the components not ended yet
  size_t components = 0, lineNo = 0;
  bool closed = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ' ' || line[0] == '\t') continue;
    ++lineNo;
    if (closed) {
      // Several calendars in one file: libical gives them under one root.
      if (!StartsWithNoCase(line, "BEGIN:VCALENDAR")) return "日历结束之后还有内容";
      closed = false;
    }
    if (lineNo == 1 && !StartsWithNoCase(line, "BEGIN:VCALENDAR"))
      return "这不是日历文件（应以 BEGIN:VCALENDAR 开头）";
    if (StartsWithNoCase(line, "BEGIN:")) {
      open.push_back(line.substr(6));
      if (open.size() > limits.maxDepth) return "组件嵌套过深";
      if (++components > limits.maxComponents) return "文件中的条目过多";
    } else if (StartsWithNoCase(line, "END:")) {
      if (open.empty() || !SameNoCase(open.back(), line.substr(4)))
        return "文件结构错误（BEGIN 与 END 不配对）";
      open.pop_back();
      closed = open.empty();
    }
  }
  if (lineNo == 0) return "文件是空的";
  if (!closed) return "文件不完整（缺少 END:VCALENDAR）";
  return {};
}

}  // namespace

IcsParsed ParseIcsText(std::string_view text, const IcsLimits& limits) {
  IcsParsed out;
  if (text.size() > limits.maxBytes) {
    out.error = "文件太大";
    return out;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  if (text.find('\0') != std::string_view::npos || !IsValidUtf8(text)) {
    out.error = "这不是日历文件（含有非文本内容）";
    return out;
  }
  out.error = CheckStructure(text, limits);
  if (!out.error.empty()) return out;

  // libical needs a terminated string; errors in values become X-LIC-ERROR
  // properties that the mapping reads, never an abort.
  icalerror_set_errors_are_fatal(0);
  const std::string copy(text);
  IcalComponentPtr root(icalparser_parse_string(copy.c_str()));
  if (!root) {
    out.error = "无法读取日历内容";
    return out;
  }
  if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
    out.calendar = std::move(root);
    return out;
  }
  // Several calendars: merge their components into the first.
  IcalComponentPtr merged;
  for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
       c; c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
    icalcomponent_remove_component(root.get(), c);
    if (!merged) {
      merged.reset(c);
      continue;
    }
    IcalComponentPtr other(c);
    icalcomponent_merge_component(merged.get(), other.release());
  }
  if (!merged) {
    out.error = "文件中没有日历";
    return out;
  }
  out.calendar = std::move(merged);
  return out;
}

bool ReadIcsFile(const std::string& path, std::string& text, std::string& error,
                 const IcsLimits& limits) {
  // The kind is asked before the open: opening a FIFO for reading waits for
  // a writer, and the import would hang.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    error = "无法打开文件";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "这不是普通文件";
    return false;
  }
  const int fd = OpenRegularForReading(path);
  std::unique_ptr<std::FILE, FileClose> f(fd >= 0 ? fdopen(fd, "rb") : nullptr);
  if (!f && fd >= 0) close(fd);
  if (!f || fstat(fileno(f.get()), &st) != 0) {
    error = "无法打开文件";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > limits.maxBytes) {
    error = "文件太大";
    return false;
  }
  text.clear();
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) {
    text.append(buf, n);
    if (text.size() > limits.maxBytes) {  // grew while being read
      error = "文件太大";
      return false;
    }
  }
  if (std::ferror(f.get())) {
    error = "读取文件失败";
    return false;
  }
  return true;
}

}  // namespace vr
