// Links planted by an archive, or lying on the disk: extraction never makes one and packing
// never follows one, so nothing outside the output folder is read or written. The archives are
// made as users' archives are: by the 7-Zip program storing links (-snl), and as Python's
// zipfile makes them, with a link's mode in the external attributes.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_fixtures.h"
#include "support/temp_folder.h"

namespace oxlip::test {
namespace {

namespace fs = std::filesystem;

constexpr char kDeep[] = "a/b/c/d/e/f/g/h";
// From the folder of kDeep below an output folder, this climbs to the test's own folder.
constexpr char kClimb[] = "../../../../../../../../etc/passwd";

class PlantedLinks : public InTempFolder {
 protected:
  void SetUp() override {
    WriteFile(dir() + "etc/passwd", "-----BEGIN PRIVATE KEY-----");
    WriteFile(Key(), "-----BEGIN PRIVATE KEY-----");
  }
  std::string Key() { return dir() + "keys/id_rsa"; }

  // Everything outside the output folders and archives, with each file's time.
  std::map<std::string, std::pair<Item, fs::file_time_type>> Outside() {
    std::map<std::string, std::pair<Item, fs::file_time_type>> files;
    for (const auto& [name, item] : ListTree(dir()))
      if (name.rfind("out", 0) != 0 && name.rfind("re-", 0) != 0)
        files[name] = {item, fs::last_write_time(dir() + name)};
    return files;
  }
};

TEST_F(PlantedLinks, ExtractionWritesTargetsAsTextAndARepackHoldsNothingFromOutside) {
  if (!HaveSevenZipProgram()) GTEST_SKIP() << "7zz is not installed";
  fs::create_directories("src/a/b/c/d/e/f/g");
  fs::create_symlink(kClimb, std::string("src/") + kDeep);
  fs::create_symlink(Key(), "src/abs");
  WriteFile("src/keep.txt", "k");
  ASSERT_EQ(RunSevenZipProgram(dir() + "src", "a -snl ../7zz.7z *"), 0);
  ASSERT_EQ(RunSevenZipProgram(dir() + "src", "a -tzip -snl ../7zz.zip *"), 0);
  fs::remove_all("src");
  MakeZip("by-mode.zip",
          {FakeEntry::Link(kDeep, kClimb), FakeEntry::Link("abs", Key()), {"keep.txt", "k"}});
  // The tree each archive must extract to: the links' targets as the text of small files.
  Listing expected = {{kDeep, {false, 34, Crc(kClimb)}},
                      {"abs", {false, static_cast<std::int64_t>(Key().size()), Crc(Key())}},
                      {"keep.txt", {false, 1, Crc("k")}}};
  std::string folder;
  for (char part = 'a'; part <= 'g'; ++part)
    expected[folder += (folder.empty() ? "" : "/") + std::string(1, part)] = {true, 0, 0};
  auto before = Outside();
  for (const std::string archive : {"7zz.7z", "7zz.zip", "by-mode.zip"}) {
    SCOPED_TRACE(archive);
    ASSERT_TRUE(ListArchive(archive)["abs"].link);  // or this test proves nothing
    ASSERT_EQ(ExtractTo(archive, "out-" + archive), 0);
    EXPECT_EQ(ListTree("out-" + archive), expected);
    // A later pack of the folder, as the mod packing and the backups do.
    EXPECT_EQ(RunArchiver("a \"..\\re-" + archive + ".7z\" * -r -mx9", "out-" + archive), 0);
    EXPECT_EQ(RunArchiver("a -tzip \"..\\re-" + archive + ".zip\" * -r", "out-" + archive), 0);
    EXPECT_EQ(ListArchive("re-" + archive + ".7z"), expected);
    EXPECT_EQ(ListArchive("re-" + archive + ".zip"), expected);
  }
  EXPECT_EQ(Outside(), before);
}

// The 7-Zip program without -snl stores what a link points at; here a link on disk is left
// out, so packing a workspace cannot pull in a key or another folder through one.
TEST_F(PlantedLinks, PackingLeavesLinksOnDiskOut) {
  WriteFile("inst/mods/real.jar", "jar");
  WriteFile("inst/saves/w/level.dat", "lv");
  fs::create_symlink(Key(), "inst/mods/evil.jar");
  fs::create_symlink(dir() + "keys", "inst/saves/keys");
  fs::create_symlink(dir() + "nowhere", "inst/dangling");
  WriteFile("inst/list.txt", "mods\\evil.jar\r\nsaves\\keys\r\nmods\\real.jar\r\n");
  Listing expected = {{"mods", {true, 0, 0}},
                      {"mods/real.jar", {false, 3, Crc("jar")}},
                      {"saves", {true, 0, 0}},
                      {"saves/w", {true, 0, 0}},
                      {"saves/w/level.dat", {false, 2, Crc("lv")}}};
  EXPECT_EQ(RunArchiver("a \"..\\all.7z\" mods saves dangling -r", "inst"), 0);
  EXPECT_EQ(RunArchiver("a -tzip \"..\\all.zip\" * -r -x!list.txt", "inst"), 0);
  EXPECT_EQ(RunArchiver("u -tzip \"..\\listed.zip\" @list.txt", "inst"), 0);
  EXPECT_EQ(RunArchiver("a \"..\\named.7z\" mods\\evil.jar saves\\keys", "inst"), 0);
  EXPECT_EQ(ListArchive("all.7z"), expected);
  EXPECT_EQ(ListArchive("all.zip"), expected);
  EXPECT_EQ(ListArchive("listed.zip"), (Listing{{"mods/real.jar", {false, 3, Crc("jar")}}}));
  EXPECT_TRUE(ListArchive("named.7z").empty());
}

}  // namespace
}  // namespace oxlip::test
