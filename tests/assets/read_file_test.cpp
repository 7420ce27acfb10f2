/*
 * Checks read_file against the real file system: full content, an empty file, a missing path and a
 * folder. The tests that write a file remove it at their end, and error_of turns a thrown
 * std::runtime_error into its message.
 */
#include "assets/read_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <string>

namespace {

std::string temp_path(const char* name) {
  // The process id keeps test runs going on at the same time from sharing a file.
  return (std::filesystem::temp_directory_path() / (std::string("qv7rf-") + std::to_string(::getpid()) + name)).string();
}

std::string error_of(const std::string& path) {
  try {
    qv7assets::read_file(path);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(ReadFile, ReturnsEveryByte) {
  std::string path = temp_path("bytes");
  std::string data("ab\0\xff\ncd", 7);
  // The temporary stream closes at the end of this statement, so the bytes are on file before
  // read_file opens it.
  std::ofstream(path, std::ios::binary) << data;
  std::vector<uint8_t> bytes = qv7assets::read_file(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), data);
  std::remove(path.c_str());
}

TEST(ReadFile, EmptyFileGivesNoBytes) {
  std::string path = temp_path("empty");
  std::ofstream(path, std::ios::binary).close();
  EXPECT_TRUE(qv7assets::read_file(path).empty());
  std::remove(path.c_str());
}

TEST(ReadFile, MissingFileNamesThePath) {
  std::string path = temp_path("missing");
  EXPECT_EQ(error_of(path), "cannot open file: " + path);
}

TEST(ReadFile, FolderIsAShortReadNotAHugeAllocation) {
  std::string dir = std::filesystem::temp_directory_path().string();
  EXPECT_EQ(error_of(dir), "short read: " + dir);
}

}  // namespace
