#include "apps/tools/credits/Notice.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace credits {

namespace {

// Runs of spaces and tabs become one space (copyright files align their columns).
std::string Squeeze(std::string_view s) {
  std::string out;
  for (char c : Trim(s)) {
    const bool space = c == ' ' || c == '\t';
    // Tabs are stored as spaces, so testing for a stored space covers mixed runs too: "a \t b"
    // becomes "a b".
    if (space && !out.empty() && out.back() == ' ') continue;
    out += space ? ' ' : c;
  }
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A holder's line as the credits show it: a line that starts with its years gets the sign.
std::string HolderLine(std::string_view line) {
  std::string s = Squeeze(line);
  // "2013-2022 Niels Lohmann" gets the sign, while a line that starts with a name stays as it is.
  // The cast matters because isdigit is undefined for negative char values, which UTF-8 bytes can
  // be.
  if (!s.empty() && std::isdigit(static_cast<unsigned char>(s[0]))) s = "\u00A9 " + s;
  return s;
}

bool ListsAllFiles(const Field& files) {
  for (const std::string& line : files.Lines()) {
    std::istringstream words(line);
    std::string w;
    while (words >> w)
      if (w == "*") return true;
  }
  return false;
}

// The standalone text of each licence named in `expression` ("public-domain or Expat").
std::string TextsFor(const std::string& expression, const std::vector<Paragraph>& paragraphs) {
  // Paragraphs with Files or Format are left out because their License field describes files or
  // the whole package; the ones that remain define a licence by name.
  std::vector<std::pair<std::string, std::string>> standalone;
  for (const Paragraph& p : paragraphs)
    if (!p.Find("Files") && !p.Find("Format"))
      if (const Field* l = p.Find("License"); l && !l->first.empty()) standalone.emplace_back(l->first, l->Text());
  for (const auto& [name, text] : standalone)
    if (name == expression) return text;
  // A compound expression: the text of every licence it names, each under its name.
  std::string texts;
  // The texts come out in the file's order, not the expression's. In "public-domain or Expat",
  // Expat is found at 17, after a space, and ends at 22, the end of the string, so it counts.
  for (const auto& [name, text] : standalone) {
    const auto at = expression.find(name);
    if (at == std::string::npos) continue;
    const auto end = at + name.size();
    // Keeps a name from matching the start of a longer one: "GPL-2" in "GPL-2+ or Expat" ends at a
    // "+", so it is passed over.
    const auto boundary = [&](std::size_t i) {
      return i >= expression.size() || expression[i] == ' ' || expression[i] == ',';
    };
    if ((at == 0 || expression[at - 1] == ' ') && boundary(end)) texts += name + ":\n" + text + "\n";
  }
  return texts;
}

// Needs at least one paragraph, which ReadCopyright checks. If no paragraph covers all files,
// licence stays empty, and the caller has to deal with that.
Notice ReadMachineReadable(const std::vector<Paragraph>& paragraphs) {
  Notice n;
  const Paragraph& header = paragraphs.front();
  n.name = header.Value("Upstream-Name");
  n.homepage = header.Value("Source");
  for (const Paragraph& p : paragraphs) {
    const Field* files = p.Find("Files");
    if (!files || !ListsAllFiles(*files)) continue;
    if (const Field* c = p.Find("Copyright"))
      for (const std::string& line : c->Lines())
        if (!line.empty()) n.copyright.push_back(HolderLine(line));
    if (const Field* l = p.Find("License")) {
      n.licence = Squeeze(l->first);
      // A License field with only a name points to a text elsewhere in the file, so that is looked
      // up; otherwise its own continuation lines are the text.
      n.licenceText = l->more.empty() ? TextsFor(n.licence, paragraphs) : l->Text();
    }
    break;
  }
  return n;
}

// Licences recognised by their wording in a free-form file; the earliest mention wins.
struct Wording {
  const char* phrase;
  const char* licence;
};
constexpr Wording kWordings[] = {
    {"mit license", "Expat"},
    {"permission is hereby granted, free of charge", "Expat"},
    {"gnu lesser general public license", "LGPL"},
    {"gnu general public license", "GPL"},
    {"sil open font license", "OFL-1.1"},
    {"public domain", "public-domain"},
};

Notice ReadFreeForm(std::string_view text) {
  Notice n;
  n.machineReadable = false;
  n.licenceText = std::string(text);
  const std::string lower = Lower(text);
  // The grant follows a "License" heading when the file has one; words before it (a history of
  // where the samples came from) say nothing about the licence.
  const auto heading = lower.find("\nlicense");
  const std::size_t from = heading == std::string::npos ? 0 : heading;
  // npos is the largest value, so the first phrase found always beats it, and a failed search,
  // which is npos too, never passes the "<" test.
  std::size_t earliest = std::string::npos;
  for (const Wording& w : kWordings)
    if (const auto at = lower.find(w.phrase, from); at < earliest) {
      earliest = at;
      n.licence = w.licence;
    }
  // The order gives https precedence: an https address is taken even when an http one comes
  // earlier in the text.
  for (const char* scheme : {"https://", "http://"})
    if (const auto at = text.find(scheme); at != std::string_view::npos) {
      auto end = text.find_first_of(" \t\r\n<>\"", at);
      n.homepage = std::string(text.substr(at, end == std::string_view::npos ? text.size() - at : end - at));
      break;
    }
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::string s = Trim(line);
    if (Lower(s).rfind("copyright", 0) != 0) continue;
    s = Trim(s.substr(9));
    for (const char* mark : {"\u00A9", "(c)", "(C)", ":"})
      if (s.rfind(mark, 0) == 0) s = Trim(s.substr(std::string_view(mark).size()));
    if (!s.empty()) n.copyright.push_back(HolderLine(s));
  }
  return n;
}

}  // namespace

Notice ReadCopyright(std::string_view text) {
  const std::vector<Paragraph> paragraphs = ReadParagraphs(text);
  const bool machineReadable = !paragraphs.empty() && paragraphs.front().Find("Format");
  return machineReadable ? ReadMachineReadable(paragraphs) : ReadFreeForm(text);
}

std::string UpstreamVersion(std::string_view v) {
  // The dash is cut before the plus so that a dash inside the upstream part survives:
  // "1.0-rc1+ds-2" becomes "1.0-rc1+ds", then "1.0-rc1". Cutting the plus first would leave "1.0".
  // The last dash is used for the same reason.
  if (const auto colon = v.find(':'); colon != std::string_view::npos) v = v.substr(colon + 1);
  if (const auto dash = v.rfind('-'); dash != std::string_view::npos) v = v.substr(0, dash);
  if (const auto plus = v.find('+'); plus != std::string_view::npos) v = v.substr(0, plus);
  return std::string(v);
}

std::vector<std::pair<std::string, Installed>> ReadStatus(std::string_view text) {
  std::vector<std::pair<std::string, Installed>> installed;
  for (const Paragraph& p : ReadParagraphs(text)) {
    const std::string name = p.Value("Package");
    // The leading space matters: "install ok installed" matches, but "install ok not-installed"
    // and "install ok half-installed" do not.
    if (name.empty() || p.Value("Status").find(" installed") == std::string::npos) continue;
    installed.push_back({name, Installed{UpstreamVersion(p.Value("Version")), p.Value("Description")}});
  }
  return installed;
}

}  // namespace credits
