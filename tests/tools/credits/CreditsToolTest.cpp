#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/tools/credits/Notice.h"
#include "apps/tools/credits/Paragraphs.h"
#include "apps/tools/credits/ShellLists.h"

using namespace credits;

namespace {

// --- The lists of scripts/deps ------------------------------------------------------------------

TEST(ShellArray, ReadsTheWordsOfOneArray) {
  // The wanted array sits between two others, and the last one mentions `libraries` inside a
  // reference, which must not be taken for its definition. The plus signs of libc++-dev must pass
  // as part of a plain package name.
  const std::string script =
      "#!/usr/bin/env bash\n"
      "fonts=(fonts-a fonts-b)\n"
      "libraries=(\n"
      "  libsdl2-dev libglm-dev   # maths\n"
      "  # a whole comment line\n"
      "  libc++-dev\n"
      ")\n"
      "packages=(\n  \"${libraries[@]}\" cmake\n)\n";
  std::string error;
  // Three words from three lines: the trailing comment and the whole comment line add nothing.
  EXPECT_EQ(ReadShellArray(script, "libraries", error),
            (std::vector<std::string>{"libsdl2-dev", "libglm-dev", "libc++-dev"}));
  EXPECT_EQ(ReadShellArray(script, "fonts", error), (std::vector<std::string>{"fonts-a", "fonts-b"}));
}

TEST(ShellArray, RefusesWhatItCannotReadAndSaysWhere) {
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"other=(a-b)\n", "there is no list libraries=( ... )"},
      {"x=1\nlibraries=(\n  libsdl2-dev\n", "line 2: libraries is never closed"},
      {"libraries=(\n)\n", "line 1: libraries is empty"},
      {"libraries=(\n  \"${more[@]}\"\n)\n", "line 2: \"\"${more[@]}\"\" in libraries is not a plain package name"},
      {"libraries=(\n  LibUpper\n)\n", "line 2: \"LibUpper\" in libraries is not a plain package name"},
      {"libraries=(a-b) extra\n", "line 1: text after the end of libraries"},
  };
  for (const Case& c : cases) {
    std::string error;
    // The script is printed on failure, since the loop would not otherwise show which case broke.
    EXPECT_FALSE(ReadShellArray(c.script, "libraries", error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

// --- Debian's paragraph format ------------------------------------------------------------------

TEST(Paragraphs, FieldsContinuationsAndBlankLines) {
  // Covers both forms of blank: a "." alone on a continuation line is an empty line of text, while
  // an empty line or one of only spaces ends the paragraph. Two separators in a row must not make
  // an empty paragraph between them. A continuation may start with a space or a tab.
  const auto paragraphs = ReadParagraphs(
      "Package: a\n"
      "Description:\tshort text\n"
      " first line\n"
      " .\n"
      "\tthird line\n"
      "\n"
      "  \n"
      "Package: b\n");
  // Must stop the test on failure, because the lines below index both paragraphs.
  ASSERT_EQ(paragraphs.size(), 2u);
  // Asked for in lower case on purpose: field names match whatever their case.
  const Field* d = paragraphs[0].Find("description");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->first, "short text");
  EXPECT_EQ(d->more, (std::vector<std::string>{"first line", "", "third line"}));
  // Text() joins only the continuation lines, each ended by a newline; the "short text" on the
  // field's own line is left out.
  EXPECT_EQ(d->Text(), "first line\n\nthird line\n");
  EXPECT_EQ(paragraphs[1].Value("Package"), "b");
  // Value gives an empty string for a missing field, so only Find, which returns a pointer, can
  // tell missing from empty.
  EXPECT_EQ(paragraphs[1].Value("Missing"), "");
}

// --- Copyright files ------------------------------------------------------------------------------

const char* kMachineReadable =
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: Widget\n"
    "Source: https://example.org/widget\n"
    "\n"
    "Files: src/odd/*\n"
    "Copyright: 1999 Someone Else\n"
    "License: GPL-2+\n"
    "\n"
    "Files: debian/* *\n"
    "Copyright: 2001-2010   Ann  Author <ann@example.org>\n"
    "           (c) 2011 Bob\n"
    "License: Zlib or Expat\n"
    "\n"
    "License: Expat\n"
    " Permission is hereby granted.\n"
    " .\n"
    " THE SOFTWARE IS PROVIDED AS IS.\n"
    "\n"
    "License: Zlib\n"
    " This software is provided as-is.\n";

TEST(Copyright, MachineReadableFilesGiveTheMainFilesHoldersAndLicence) {
  const Notice n = ReadCopyright(kMachineReadable);
  EXPECT_TRUE(n.machineReadable);
  EXPECT_EQ(n.name, "Widget");
  EXPECT_EQ(n.homepage, "https://example.org/widget");
  EXPECT_EQ(n.licence, "Zlib or Expat");
  // Runs of spaces squeezed; a line starting with its years gets the sign, others stay as written.
  EXPECT_EQ(n.copyright, (std::vector<std::string>{"\u00A9 2001-2010 Ann Author <ann@example.org>", "(c) 2011 Bob"}));
  // A compound licence takes the standalone text of each licence it names.
  EXPECT_NE(n.licenceText.find("Expat:\nPermission is hereby granted.\n\nTHE SOFTWARE IS PROVIDED AS IS."),
            std::string::npos);
  EXPECT_NE(n.licenceText.find("Zlib:\nThis software is provided as-is."), std::string::npos);
}

TEST(Copyright, ALicenceTextInTheFilesParagraphIsTakenAsItStands) {
  const Notice n = ReadCopyright(
      "Format: x\nUpstream-Name: Tiny\n\nFiles: *\nCopyright: 2020 T\nLicense: Expat\n Own words.\n\n"
      "License: Expat\n Other words.\n");
  // The standalone Expat paragraph holds other words, so the next check shows that the text beside
  // the files wins over it.
  EXPECT_EQ(n.licence, "Expat");
  EXPECT_EQ(n.licenceText, "Own words.\n");
}

TEST(Copyright, ANameThatIsOnlyPartOfALongerOneIsNotMatched) {
  const Notice n =
      ReadCopyright("Format: x\n\nFiles: *\nCopyright: 2020 T\nLicense: GPL-2+\n\nLicense: GPL-2\n Two.\n");
  // GPL-2 is a prefix of GPL-2+ but a different licence, so its text is not borrowed and the
  // result stays empty.
  EXPECT_EQ(n.licenceText, "");
  EXPECT_EQ(n.name, "");  // no Upstream-Name: the tool names it from the package
}

TEST(Copyright, FreeFormFilesAreReadByTheirWording) {
  // The shape of Debian's fluid-soundfont-gm file: public domain mentioned in the samples' history
  // before the licence heading that grants the MIT licence.
  const Notice n = ReadCopyright(
      "It was downloaded from\n<http://www.example.org/fluid.tar.gz>\n\n"
      "Copyright:\n\n    Copyright \u00A9 2000-2002, 2008 Frank Wen\n    Copyright (C) 2008 Toby\n\n"
      "\"Fluid was constructed in part from samples found in the public domain\"\n\n"
      "License:\n\n From README:\n  \"I hereby release Fluid under the MIT license, as described in COPYING.\"\n\n"
      "The Debian packaging is licensed under the GNU General Public License.\n");
  // Without a Format field the text is read as free prose, and no name is taken from it.
  EXPECT_FALSE(n.machineReadable);
  EXPECT_EQ(n.name, "");
  // The "MIT license" wording is reported under Debian's name for it, Expat. Neither the public
  // domain remark before it nor the GPL sentence about the packaging after it may win.
  EXPECT_EQ(n.licence, "Expat");
  EXPECT_EQ(n.homepage, "http://www.example.org/fluid.tar.gz");
  EXPECT_EQ(n.copyright, (std::vector<std::string>{"\u00A9 2000-2002, 2008 Frank Wen", "\u00A9 2008 Toby"}));
  EXPECT_NE(n.licenceText.find("I hereby release Fluid"), std::string::npos);
}

TEST(Copyright, AFileWithoutALicenceForItsFilesNamesNone) {
  EXPECT_EQ(ReadCopyright("Format: x\n\nFiles: docs/*\nCopyright: 2020 T\nLicense: Expat\n").licence, "");
  EXPECT_EQ(ReadCopyright("Just some words.\n").licence, "");
}

// --- Versions ---------------------------------------------------------------------------------------

TEST(Versions, TheUpstreamPartOfADebianVersion) {
  struct Case {
    const char* debian;
    const char* upstream;
  } cases[] = {
      {"2.26.5+dfsg-1", "2.26.5"},
      {"1:3.24+dfsg-2", "3.24"},
      {"3-2", "3"},
      {"0.0~git20220908.8b5f1f3+dfsg-1", "0.0~git20220908.8b5f1f3"},
      {"1.2.3-4-5", "1.2.3-4"},
      {"7", "7"},
  };
  // The epoch before the colon, the revision after the last hyphen and the +dfsg mark all go:
  // 1:3.24+dfsg-2 gives 3.24. Only the last hyphen counts, so 1.2.3-4-5 keeps 1.2.3-4, and 7 has
  // nothing to lose.
  for (const Case& c : cases) EXPECT_EQ(UpstreamVersion(c.debian), c.upstream) << c.debian;
}

TEST(Versions, OnlyInstalledPackagesOfTheStatusFile) {
  // One package is installed, one is removed with its configuration left behind, and one has no
  // Status field; only the first may be listed.
  const auto installed = ReadStatus(
      "Package: libsdl2-dev\nStatus: install ok installed\nVersion: 2.26.5+dfsg-1\nDescription: Simple DirectMedia "
      "Layer"
      "\n development files\n\n"
      "Package: gone\nStatus: deinstall ok config-files\nVersion: 1-1\n\n"
      "Package: nothing-else\n");
  ASSERT_EQ(installed.size(), 1u);
  EXPECT_EQ(installed[0].first, "libsdl2-dev");
  // The version is already cut to its upstream part, and the synopsis below is the Description's
  // first line without its continuation.
  EXPECT_EQ(installed[0].second.version, "2.26.5");
  EXPECT_EQ(installed[0].second.synopsis, "Simple DirectMedia Layer");
}

}  // namespace
