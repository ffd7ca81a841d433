// The program built with the UTF-8 code page (65001) in its manifest: extensions outside every
// legacy code page, kept in the settings file as UTF-8, are read at start and used by a run.
#include <gtest/gtest.h>

#include "WineTest.h"

namespace {

class Utf8CodePage : public wt::ProgramFolderTest {};

TEST_F(Utf8CodePage, ExtensionsOutsideEveryLegacyCodePageAreReadFromTheSettingsAndUsed) {
    const std::vector<std::string> extensions = {"é", "表", "한", "😀"};
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        SCOPED_TRACE(extensions[i]);
        const int slot = static_cast<int>(i) + 2;
        std::string settings = "[Option]\r\nMaskType=" + std::to_string(slot) + "\r\nCopyType=2\r\n";
        for (std::size_t j = 0; j < extensions.size(); ++j) {
            settings += "MaskName" + std::to_string(j + 2) + "=" + extensions[j] + "\r\n";
        }
        wt::WriteBytes(ini, settings);
        const std::string folder = dir + "\\" + std::to_string(slot);
        wt::MakeDirectory(folder);
        wt::WriteBytes(folder + "\\report.txt", "alpha");

        wt::Process program(exe, {folder + "\\report.txt"}, dir);
        wt::DialogAnswerer answerer(program.Id(), IDNO);
        ASSERT_EQ(program.WaitExit(60000), 0);
        EXPECT_TRUE(answerer.Seen().empty()) << "copy mode asks nothing";

        // Under any other code page the name would be the bytes misread, or a "?".
        EXPECT_EQ(wt::ReadBytes(folder + "\\report." + extensions[i]), "alpha");
        EXPECT_EQ(wt::ReadBytes(folder + "\\report.txt"), "alpha");
        // Saved back on close, still as UTF-8 (this runner reads the file in its own code page:
        // the bytes are the judge).
        const std::string saved = wt::ReadBytes(ini);
        for (std::size_t j = 0; j < extensions.size(); ++j) {
            const std::string line = "MaskName" + std::to_string(j + 2) + "=" + extensions[j] + "\r\n";
            EXPECT_NE(saved.find(line), std::string::npos) << line << "in:\n" << saved;
        }
    }
}

TEST_F(Utf8CodePage, OnlyTheNamedFilesOfTheNamesTableAreConvertedAndRecycled) {
    for (const wt::NamesCase& c : wt::NamesCases()) {
        const wt::LaidOutCase laid = wt::LayOut(dir, c);
        wt::Process program(exe, laid.paths, dir);
        wt::DialogAnswerer answerer(program.Id(), IDYES);
        EXPECT_EQ(program.WaitExit(60000), 0) << c.what << ": the program did not close by itself";
        EXPECT_EQ(answerer.Seen().size(), 1u) << c.what << ": one confirmation for the batch";
        wt::ExpectOnlyTheNamedFilesConverted(laid.folder, c, laid.before);
    }
}

}  // namespace
