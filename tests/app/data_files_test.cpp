/*
 * Each test builds a throwaway folder and hands its path to preflight_data_files, checking first
 * the folder state it reports and then how it matches file names.
 */
#include "app/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_util.h"

namespace {

using qv7engine::FolderState;

TEST(PreflightDataFiles, SaysWhetherTheFolderIsThere) {
  qv7test::TempDir dir;
  std::filesystem::create_directories(dir.file("empty"));
  // Asked for below as "plain/", an existing file must come out as not_a_folder, never as absent.
  qv7test::write_text(dir.file("plain"), "x");
  const std::pair<std::string, FolderState> cases[] = {
      {dir.file("empty/"), FolderState::present},
      {dir.file("empty"), FolderState::present},
      {dir.file("none/"), FolderState::absent},
      {dir.file("none/deeper/"), FolderState::absent},
      {dir.file("plain/"), FolderState::not_a_folder},
  };
  for (const auto& [path, state] : cases) {
    const qv7engine::DataCheck c = qv7engine::preflight_data_files(path);
    EXPECT_EQ(c.folder, state) << path;
    EXPECT_EQ(c.dir, path);
    // None of these paths holds a data file, so the full required list is missing even where the
    // folder is present.
    EXPECT_EQ(c.missing_required.size(), std::size(qv7engine::kRequiredDataFiles)) << path;
    EXPECT_FALSE(c.ok()) << path;
  }
}

TEST(PreflightDataFiles, FilesFoundWithoutRegardToCase) {
  qv7test::TempDir dir;
  // The files are empty, so the name alone satisfies the check.
  for (const char* name : {"QV7.MIX", "qv7md.mix", "Language.mix", "langmd.MIX"}) qv7test::write_text(dir.file(name), "");
  const qv7engine::DataCheck c = qv7engine::preflight_data_files(dir.path() + "/");
  EXPECT_TRUE(c.ok());
  EXPECT_EQ(c.folder, FolderState::present);
  EXPECT_EQ(c.missing_optional.size(), std::size(qv7engine::kOptionalDataFiles));
}

}  // namespace
